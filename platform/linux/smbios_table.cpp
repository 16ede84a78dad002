/*
 * Splits an SMBIOS table into structures that point into its bytes, without copying them.
 * parseSmbiosTable first checks the entry point with readEntryPoint, which gives either the
 * table's length (and, for 2.x, the structure count) or the text of a fault. It then walks the
 * table: each structure is a formatted area, whose length is its second byte, followed by a string
 * set that ends in two zero bytes. Every field read of SmbiosStructure goes through little, which
 * bounds it by the formatted area. Reading stops at the end-of-table structure, at damage, or at
 * kStructureLimit.
 */
#include "platform/linux/smbios_table.h"

#include <algorithm>
#include <numeric>

namespace quarvel::linux_os {
namespace {

// The end-of-table structure is counted in heldCount but never kept among the structures.
constexpr std::uint8_t kEndOfTable = 127;
constexpr std::size_t kHeaderLength = 4;

// Builds the value from the highest byte down, so bytes {0x34, 0x12} at size 2 give 0x1234. There
// is no bound check: callers keep offset + size within bytes.
std::uint64_t readLittle(Bytes bytes, std::size_t offset, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | bytes[offset + i];
    return value;
}

bool startsWith(Bytes bytes, std::string_view anchor) {
    return bytes.size() >= anchor.size() &&
           std::equal(anchor.begin(), anchor.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// The cast wraps the sum modulo 256 at each step, so a well-formed checksum byte brings the total
// to 0.
bool sumsToZero(Bytes bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), std::uint8_t{0},
                           [](std::uint8_t sum, std::uint8_t b) {
                               return static_cast<std::uint8_t>(sum + b);
                           }) == 0;
}

// How much of the table the entry point vouches for, and how many structures it announces (0:
// none announced).
struct TableExtent {
    std::size_t length = 0;
    std::size_t count = 0;
};

// The words for what is wrong with an entry point, as the user is told them.
constexpr std::string_view kNoAnchor = "has no SMBIOS anchor";
constexpr std::string_view kCutShort = "is shorter than its kind";
constexpr std::string_view kBadChecksum = "fails its checksum";
constexpr std::string_view kEmptyTable = "names a table of 0 bytes";

// What a well-formed entry point states, or what is wrong with it.
struct EntryPoint {
    TableExtent extent;
    std::string_view fault;
};

// 3.x gives only a 32-bit table length at 0x0C. 2.x gives a 16-bit length at 0x16 and a structure
// count at 0x1C, and its intermediate "_DMI_" area carries a checksum of its own.
EntryPoint readEntryPoint(Bytes entry) {
    if (startsWith(entry, "_SM3_")) {
        constexpr std::size_t kMinimumLength = 0x18;
        if (entry.size() < kMinimumLength) return {{}, kCutShort};
        std::size_t length = entry[0x06];
        if (length < kMinimumLength || length > entry.size()) return {{}, kCutShort};
        // The checksum covers exactly the length the entry point states, not every byte given.
        if (!sumsToZero(entry.first(length))) return {{}, kBadChecksum};
        const auto tableLength = static_cast<std::size_t>(readLittle(entry, 0x0C, 4));
        if (tableLength == 0) return {{}, kEmptyTable};
        // A count of 0 means none announced, so a 3.x table never sets announcedCount.
        return {{tableLength, 0}, {}};
    }
    if (startsWith(entry, "_SM_")) {
        constexpr std::size_t kMinimumLength = 0x1E;  // some 2.1 firmware states 1Eh for 1Fh
        // The intermediate area spans 0x10 to 0x1E, so 0x1F bytes are needed whatever length is
        // stated.
        if (entry.size() < 0x1F) return {{}, kCutShort};
        std::size_t length = entry[0x05];
        if (length < kMinimumLength || length > entry.size()) return {{}, kCutShort};
        Bytes intermediate = entry.subspan(0x10, 0x0F);
        if (!startsWith(intermediate, "_DMI_")) return {{}, kNoAnchor};
        if (!sumsToZero(entry.first(length)) || !sumsToZero(intermediate)) {
            return {{}, kBadChecksum};
        }
        const auto tableLength = static_cast<std::size_t>(readLittle(entry, 0x16, 2));
        if (tableLength == 0) return {{}, kEmptyTable};
        return {{tableLength, static_cast<std::size_t>(readLittle(entry, 0x1C, 2))}, {}};
    }
    return {{}, kNoAnchor};
}

// Where the string set that starts at offset ends: just past its closing pair of zero bytes.
std::optional<std::size_t> endOfStrings(Bytes table, std::size_t offset) {
    // A structure without strings still ends in two zero bytes, which this finds at offset itself.
    for (std::size_t i = offset; i + 1 < table.size(); ++i) {
        if (table[i] == 0 && table[i + 1] == 0) return i + 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> SmbiosStructure::little(std::size_t offset, std::size_t size) const {
    // Written as a subtraction so offset + size cannot overflow. With a 4-byte area, word(2) fits
    // (4 - 2 = 2), but dword(2) gives nothing.
    if (offset > formatted_.size() || formatted_.size() - offset < size) return std::nullopt;
    return readLittle(formatted_, offset, size);
}

std::optional<std::uint8_t> SmbiosStructure::byte(std::size_t offset) const {
    if (auto v = little(offset, 1)) return static_cast<std::uint8_t>(*v);
    return std::nullopt;
}

std::optional<std::uint16_t> SmbiosStructure::word(std::size_t offset) const {
    if (auto v = little(offset, 2)) return static_cast<std::uint16_t>(*v);
    return std::nullopt;
}

std::optional<std::uint32_t> SmbiosStructure::dword(std::size_t offset) const {
    if (auto v = little(offset, 4)) return static_cast<std::uint32_t>(*v);
    return std::nullopt;
}

std::optional<std::uint64_t> SmbiosStructure::qword(std::size_t offset) const {
    return little(offset, 8);
}

std::optional<std::string_view> SmbiosStructure::string(std::size_t offset) const {
    auto number = byte(offset);
    if (!number || *number == 0) return std::nullopt;
    auto chars = reinterpret_cast<const char*>(strings_.data());
    std::string_view rest(chars, strings_.size());
    // Strings are numbered from 1, and the empty string at the set's end stops the search. For
    // "A\0B\0\0", number 2 gives "B", while number 3 meets end 0 and gives nothing.
    for (std::uint8_t i = 1;; ++i) {
        std::size_t end = rest.find('\0');
        if (end == 0 || end == std::string_view::npos) return std::nullopt;  // past the last string
        if (i == *number) return rest.substr(0, end);
        rest.remove_prefix(end + 1);
    }
}

SmbiosTable parseSmbiosTable(Bytes entryPoint, Bytes table) {
    SmbiosTable parsed;
    std::vector<SmbiosStructure>& structures = parsed.structures;
    auto [extent, fault] = readEntryPoint(entryPoint);
    if (!fault.empty()) {
        parsed.entryPointFault = fault;
        return parsed;
    }
    // Shortness is noted before trimming; bytes past the stated length are never read.
    const bool shorterThanStated = table.size() < extent.length;
    table = table.first(std::min(table.size(), extent.length));

    std::size_t offset = 0;
    bool endOfTable = false;
    while (true) {
        const std::size_t left = table.size() - offset;
        if (left == 0) {
            // The bytes ran out where a structure ends: the end of a table that needs no
            // end-of-table structure, unless the entry point promised more bytes.
            parsed.stopsEarly = shorterThanStated;
            break;
        }
        // With fewer than 4 bytes left, a length of 0 sends the loop down the damage path.
        std::size_t length = left < kHeaderLength ? 0 : table[offset + 1];
        auto end = length < kHeaderLength || length > left ? std::nullopt
                                                           : endOfStrings(table, offset + length);
        if (!end) {
            parsed.stopsEarly = true;
            break;
        }
        Bytes formatted = table.subspan(offset, length);
        // The end-of-table structure ends the loop only once its string set has been found whole.
        if (formatted[0] == kEndOfTable) {
            endOfTable = true;
            break;
        }
        // Checked before adding, so a structure beyond the limit sets cut rather than being kept.
        if (structures.size() == kStructureLimit) {
            parsed.cut = true;
            break;
        }
        structures.emplace_back(formatted, table.subspan(offset + length, *end - offset - length));
        offset = *end;
    }
    parsed.heldCount = structures.size() + (endOfTable ? 1 : 0);
    // A differing count is reported only when the whole table was read.
    if (extent.count != 0 && extent.count != parsed.heldCount && !parsed.stopsEarly &&
        !parsed.cut) {
        parsed.announcedCount = extent.count;
    }
    return parsed;
}

}  // namespace quarvel::linux_os
