/*
 * Keeps what a machine reports as objects of named management classes, within bounds: kObjectLimit
 * objects per class and kTextLimit bytes per text. FactObject stores properties under
 * case-insensitive names, and MachineFacts groups objects by class. MachineFacts also gathers
 * notices of what the bounds cut; cuts() returns them with the text-cut notice added. The number
 * helpers turn unsigned amounts into PropertyValue integers, reals or decimal text.
 */
#include "platform/linux/machine_facts.h"

#include <algorithm>
#include <limits>

#include "inventory/grapheme_cut.h"

namespace quarvel::linux_os {
namespace {

struct ClassName {
    std::string_view name;
    ManagementClass c;
    std::string_view objects;  // what its objects are, in the user's words
};

// noteTooMany uses the find_if result here without checking it, so each ManagementClass needs an
// entry.
constexpr std::array<ClassName, kManagementClassCount> kClassNames{{
    {"Win32_ComputerSystem", ManagementClass::ComputerSystem, "computer systems"},
    {"Win32_PhysicalMemoryArray", ManagementClass::PhysicalMemoryArray, "memory arrays"},
    {"Win32_PhysicalMemory", ManagementClass::PhysicalMemory, "memory devices"},
    {"Win32_Processor", ManagementClass::Processor, "processors"},
    {"Win32_BIOS", ManagementClass::Bios, "BIOSes"},
    {"Win32_ComputerSystemProduct", ManagementClass::ComputerSystemProduct, "products"},
    {"Win32_BaseBoard", ManagementClass::Baseboard, "boards"},
    {"Quarvel_MemorySocket", ManagementClass::MemorySocket, "memory devices"},
    {"Quarvel_ProcessorSocket", ManagementClass::ProcessorSocket, "processors"},
}};

}  // namespace

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Only ASCII A to Z are folded; other bytes, UTF-8 included, must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<ManagementClass> managementClassNamed(std::string_view name) {
    for (const ClassName& known : kClassNames) {
        // Whole names only: "Win32_PhysicalMemory" never selects PhysicalMemoryArray, since the
        // sizes differ.
        if (sameIgnoringCase(known.name, name)) return known.c;
    }
    return std::nullopt;
}

void FactObject::set(std::string_view name, PropertyValue value) {
    // Only texts are cut. A 300-byte text becomes the prefix ending at graphemeCut(text, 256); a
    // text of exactly 256 bytes stays whole.
    if (const std::string* text = value.text(); text && text->size() > kTextLimit) {
        value = text->substr(0, graphemeCut(*text, kTextLimit));
        // The flag stays set even if a later set replaces this value with a short one.
        textCut_ = true;
    }
    // A replaced property keeps its first spelling and its place in insertion order.
    for (auto& [known, v] : properties_) {
        if (sameIgnoringCase(known, name)) {
            v = std::move(value);
            return;
        }
    }
    properties_.emplace_back(std::string(name), std::move(value));
}

PropertyValue FactObject::read(std::string_view name) const {
    for (const auto& [known, v] : properties_) {
        if (sameIgnoringCase(known, name)) return v;
    }
    // An unknown name reads the same as a property set to null.
    return PropertyValue::null();
}

bool FactObject::holdsAValue() const {
    // Properties set to null count as absent.
    return std::any_of(properties_.begin(), properties_.end(),
                       [](const auto& property) { return !property.second.isNull(); });
}

FactObject* MachineFacts::add(ManagementClass c) {
    std::vector<FactObject>& all = objects(c);
    // The 4097th add to a class returns null and notes the cut, so callers must check for null.
    if (all.size() == kObjectLimit) {
        noteTooMany(c);
        return nullptr;
    }
    // The pointer lies inside the class vector, and the next add to that class may move it.
    return &all.emplace_back();
}

void MachineFacts::noteTooMany(ManagementClass c) {
    leftOut_[static_cast<std::size_t>(c)] = true;
    auto known = std::find_if(kClassNames.begin(), kClassNames.end(),
                              [&](const ClassName& k) { return k.c == c; });
    const std::string limit = std::to_string(kObjectLimit);
    // This gives "more than 4096 memory devices: only the first 4096 are read". PhysicalMemory and
    // MemorySocket share that wording, so noteCut keeps a single line for both.
    noteCut("more than " + limit + " " + std::string(known->objects) + ": only the first " + limit +
            " are read");
}

void MachineFacts::noteCut(std::string notice) {
    // Duplicates are matched by exact text, and first-noted order is kept.
    if (std::find(cuts_.begin(), cuts_.end(), notice) == cuts_.end()) {
        cuts_.push_back(std::move(notice));
    }
}

std::vector<std::string> MachineFacts::cuts() const {
    // A copy, so the text-cut notice can be added while the method stays const.
    std::vector<std::string> all = cuts_;
    bool textCut = std::any_of(classes.begin(), classes.end(), [](const auto& objects) {
        return std::any_of(objects.begin(), objects.end(),
                           [](const FactObject& o) { return o.hadATextCut(); });
    });
    const std::string limit = std::to_string(kTextLimit);
    std::string textNotice =
        "texts longer than " + limit + " bytes: only their first " + limit + " bytes are read";
    // Added last, only when some object was cut and noteCut has not already stored the same words.
    if (textCut && std::find(all.begin(), all.end(), textNotice) == all.end()) {
        all.push_back(std::move(textNotice));
    }
    return all;
}

bool MachineFacts::holdNothing() const {
    // Also true when no object exists at all.
    return std::none_of(classes.begin(), classes.end(), [](const auto& objects) {
        return std::any_of(objects.begin(), objects.end(),
                           [](const FactObject& o) { return o.holdsAValue(); });
    });
}

PropertyValue unsignedNumber(std::uint64_t n) {
    // 2147483647 stays an int32; 2147483648 becomes a double, which rounds only above 2^53.
    if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return static_cast<std::int32_t>(n);
    }
    return static_cast<double>(n);
}

PropertyValue kilobytes(std::uint64_t bytes) {
    constexpr std::uint64_t kKilobyte = 1024;
    // 8192 bytes gives the integer 8, and 1536 gives 1.5.
    if (bytes % kKilobyte == 0) return unsignedNumber(bytes / kKilobyte);
    return static_cast<double>(bytes) / static_cast<double>(kKilobyte);
}

PropertyValue byteCount(std::uint64_t bytes) {
    // Decimal text keeps all 64 bits, where a double could round.
    return std::to_string(bytes);
}

}  // namespace quarvel::linux_os
