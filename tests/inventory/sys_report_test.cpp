/*
 * Checks the text report that summarizeInventory builds from a scripted source. The report has
 * five headed sections with CRLF line ends and one labelled line per fact, shows placeholder
 * values as Not Available, and shows memory sizes below 1 GB in MB. One test compares a full
 * machine line by line and then checks that every value is distinct. The other shows that absent
 * facts leave a label with nothing after it.
 */
#include "inventory/sys_report.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "inventory/inventory_summary.h"
#include "tests/inventory/typical_machine.h"

namespace quarvel {
namespace {

// Every line of the report carries a value of its own, so a line dropped, or one that shows
// another line's value, shows.
TEST(SysReport, ThirtyFiveLinesForAFullMachine) {
    auto source = testing::typicalMachine();
    // A second product object replaces typicalMachine's one, since the last object wins. Its
    // serial is a placeholder that the report prints as Not Available, and Rev B differs from
    // every other value in the report.
    source.add("Win32_ComputerSystemProduct",
               {{"IdentifyingNumber", "System Serial Number"}, {"Version", "Rev B"}});
    InventorySummary s = summarizeInventory(source, "shop.test");
    EXPECT_EQ(s.report,
              "************System**********\r\n"
              "\r\n"
              "System Manufacturer:Acme\r\n"
              "System Model: X100\r\n"
              "System Version: Rev B\r\n"
              "IdentifyingNumber: Not Available\r\n"
              "System Type: X86-based PC\r\n"
              "\r\n"
              "************Motherboard**********\r\n"
              "\r\n"
              "Mother Board Manufacturer: Acme Boards\r\n"
              "Motherboard Model: X100-MB\r\n"
              "\r\n"
              "************Processor**********\r\n"
              "\r\n"
              "Processor: Acme Processor 800\r\n"
              "Processor Manufacturer: GenuineAcme\r\n"
              "Processor Speed: 800\r\n"
              "Processor FSB: 200\r\n"
              "\r\n"
              "************Bios**********\r\n"
              "\r\n"
              "Bios: Acme BIOS Ltd\r\n"
              "Version: 1.02\r\n"
              "\r\n"
              "************Memory Details**********\r\n"
              "\r\n"
              "Memory Manufacturer: Acme Memory Co\r\n"
              "Installed RAM: 1 GB\r\n"
              "Maximum RAM: 4 GB\r\n"
              "Total Slots: 4\r\n"
              "Capacity: 512 MB,512 MB,\r\n"
              "Memory Type: 21,21,\r\n"
              "Speed: 667 MHz,667 MHz,\r\n"
              "Slots: DIMM0,DIMM2,\r\n");

    // Splits the report at each CRLF and skips lines without a colon. It then drops one space
    // after the first colon and requires each value to be non-empty and seen only once, so a fact
    // printed twice or under another label fails the insert.
    std::set<std::string_view> values;
    std::string_view rest = s.report;
    for (auto end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;  // a header or a blank line
        std::string_view value = line.substr(colon + 1);
        if (value.starts_with(' ')) value.remove_prefix(1);
        EXPECT_TRUE(!value.empty() && values.insert(value).second) << line;
    }
}

// The model "System Product Name" is a placeholder and becomes Not Available. 536241766 bytes
// round to 0.5 GB and print as 512 MB, and a maximum of 0 prints as 0 MB.
TEST(SysReport, NoBoardAndNoModulesLeaveLinesEndingAfterTheirLabels) {
    testing::ScriptedManagementSource source;
    source.add("Win32_ComputerSystem", {{"Manufacturer", "Acme"},
                                        {"Model", "System Product Name"},
                                        {"TotalPhysicalMemory", "536241766"},
                                        {"SystemType", "x64-based PC"}});
    InventorySummary s = summarizeInventory(source, "shop.test");
    EXPECT_EQ(s.report,
              "************System**********\r\n"
              "\r\n"
              "System Manufacturer:Acme\r\n"
              "System Model: Not Available\r\n"
              "System Version: \r\n"
              "IdentifyingNumber: \r\n"
              "System Type: x64-based PC\r\n"
              "\r\n"
              "************Motherboard**********\r\n"
              "\r\n"
              "Mother Board Manufacturer: \r\n"
              "Motherboard Model: \r\n"
              "\r\n"
              "************Processor**********\r\n"
              "\r\n"
              "Processor: \r\n"
              "Processor Manufacturer: \r\n"
              "Processor Speed: \r\n"
              "Processor FSB: \r\n"
              "\r\n"
              "************Bios**********\r\n"
              "\r\n"
              "Bios: \r\n"
              "Version: \r\n"
              "\r\n"
              "************Memory Details**********\r\n"
              "\r\n"
              "Memory Manufacturer: \r\n"
              "Installed RAM: 512 MB\r\n"
              "Maximum RAM: 0 MB\r\n"
              "Total Slots: \r\n"
              "Capacity: \r\n"
              "Memory Type: \r\n"
              "Speed: \r\n"
              "Slots: \r\n");
}

}  // namespace
}  // namespace quarvel
