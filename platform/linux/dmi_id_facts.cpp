/*
 * Adds objects for four management classes from the kernel's DMI identity files under
 * sys/class/dmi/id. A static rule table gives, for each class, the file that must be readable for
 * its object to exist and the pairs of property and file to read. addDmiIdFacts walks the rules in
 * order and skips any class that already holds objects. Each file goes through identity, which
 * drops one trailing newline and re-encodes the rest with firmwareText.
 */
#include "platform/linux/dmi_id_facts.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/firmware_text.h"
#include "platform/linux/root_files.h"

namespace quarvel::linux_os {
namespace {

struct DmiIdRule {
    ManagementClass target;
    std::string_view presentWhen;  // the file whose presence makes the object; empty: always
    std::vector<std::pair<std::string_view, std::string_view>> properties;  // property, file
};

const std::array<DmiIdRule, 4>& dmiIdRules() {
    using C = ManagementClass;
    // Built once, on the first call, and shared by every later call.
    static const std::array<DmiIdRule, 4> rules{{
        {C::ComputerSystem, "", {{"Manufacturer", "sys_vendor"}, {"Model", "product_name"}}},
        {C::Bios,
         "bios_vendor",
         {{"Manufacturer", "bios_vendor"}, {"SMBIOSBIOSVersion", "bios_version"}}},
        {C::ComputerSystemProduct,
         "product_version",
         {{"IdentifyingNumber", "product_serial"}, {"Version", "product_version"}}},
        {C::Baseboard,
         "board_vendor",
         {{"Manufacturer", "board_vendor"}, {"Product", "board_name"}}},
    }};
    return rules;
}

// One identity file: the firmware's string with the line end the kernel adds taken off.
std::optional<std::string> identity(const std::filesystem::path& root, std::string_view file) {
    auto contents = readFileUnder(root, std::filesystem::path("sys/class/dmi/id") / file, 4096);
    if (!contents) return std::nullopt;
    // Only one trailing newline is taken off; other line ends and blanks stay in the value.
    if (contents->ends_with('\n')) contents->pop_back();
    return firmwareText(*contents);
}

}  // namespace

void addDmiIdFacts(const std::filesystem::path& root, MachineFacts& facts) {
    for (const DmiIdRule& rule : dmiIdRules()) {
        // A class that already has objects, from the SMBIOS table or an earlier call, keeps them,
        // and no object is added for it.
        if (!facts.objects(rule.target).empty()) continue;
        // A readable but empty file still counts as present, because identity then yields an empty
        // string, not nothing.
        if (!rule.presentWhen.empty() && !identity(root, rule.presentWhen)) continue;
        FactObject& object = facts.objects(rule.target).emplace_back();
        for (const auto& [property, file] : rule.properties) {
            auto value = identity(root, file);
            // An unreadable file gives a null value, so each object gets every property its rule
            // lists.
            object.set(property, value ? PropertyValue(*value) : PropertyValue::null());
        }
    }
}

}  // namespace quarvel::linux_os
