// Each captured machine, seen the ways a Linux machine can show itself, answers the inventory as
// dmidecode's independent decoding of the same firmware table says it should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/failure.h"
#include "inventory/inventory_summary.h"
#include "platform/linux/linux_management_source.h"
#include "tests/platform/linux/captured_root.h"
#include "tests/platform/linux/dmidecode_account.h"
#include "tests/platform/linux/property_value_printer.h"
#include "tests/platform/linux/smbios_builder.h"

namespace quarvel::linux_os {
namespace {

using testing::CapturedRoot;
using testing::ExpectedObjects;

// The classes expectSameAnswers queries, in this order; expected objects of any other class are
// never checked.
const std::vector<std::string> kClasses{
    "Win32_ComputerSystem", "Win32_PhysicalMemoryArray",   "Win32_PhysicalMemory",
    "Win32_Processor",      "Win32_ComputerSystemProduct", "Win32_BIOS",
    "Win32_BaseBoard",      "Quarvel_MemorySocket",        "Quarvel_ProcessorSocket"};

// The shared start of the notice about the udev record; each test appends how the firmware table
// was unavailable.
const std::string kFromUdev =
    "the memory facts come from udev's record, run/udev/data/+dmi:id: the firmware table ";

std::filesystem::path dumpPath(const std::string& name) {
    // QUARVEL_SMBIOS_DUMPS names the directory that holds the captured dump files.
    return std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / name;
}

// Every class answers with the expected objects, in order, property by property.
void expectSameAnswers(ManagementSource& source, const ExpectedObjects& expected) {
    // The source must be connected before any query.
    source.connect(localMoniker());
    for (const std::string& className : kClasses) {
        std::vector<const testing::ScriptedManagementSource::Properties*> wanted;
        for (const auto& [c, properties] : expected) {
            // Empty property lists are dropped, as scriptedSource drops them, so a class whose
            // only expected entry is empty must answer with no object.
            if (c == className && !properties.empty()) wanted.push_back(&properties);
        }
        std::size_t index = 0;
        source.query("Select * from " + className, [&](const ManagementObject& object) {
            SCOPED_TRACE(className + " object " + std::to_string(index));
            // ASSERT_LT leaves only this callback, not the query. Its failure still fails the
            // test, and index is not advanced for the surplus object.
            ASSERT_LT(index, wanted.size()) << "more objects than expected";
            for (const auto& [property, value] : *wanted[index]) {
                // The text comparison gives a readable message; the second comparison checks the
                // value itself, its kind included.
                EXPECT_EQ(valueText(object.read(property)), valueText(value)) << property;
                EXPECT_EQ(object.read(property), value) << property;
            }
            ++index;
        });
        // Catches a class that answers with fewer objects than expected.
        EXPECT_EQ(index, wanted.size()) << className;
    }
}

// The report and the address are the ones the expected answers give.
void expectSameSummary(const std::filesystem::path& root, const ExpectedObjects& expected) {
    // The wanted summary comes from the same summarizing code run over a scripted source holding
    // the expected objects, so only the machine facts differ between the two.
    LinuxManagementSource source(root);
    auto scripted = testing::scriptedSource(expected);
    InventorySummary got = summarizeInventory(source, "shop.test");
    InventorySummary want = summarizeInventory(scripted, "shop.test");
    EXPECT_EQ(got.report, want.report);
    EXPECT_EQ(got.lookupUrl, want.lookupUrl);
    // The ASSERT stops here before the loop could index past the shorter list.
    ASSERT_EQ(got.modules.size(), want.modules.size());
    for (std::size_t i = 0; i < got.modules.size(); ++i) {
        EXPECT_EQ(got.modules[i].slot, want.modules[i].slot);
        EXPECT_EQ(got.modules[i].size, want.modules[i].size);
        EXPECT_EQ(got.modules[i].speed, want.modules[i].speed);
    }
}

class DumpMachine : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Each dump is decoded before any tree is laid out, so the expectations never depend on
        // what the tested source reads.
        account = testing::dmidecodeAccount(dumpPath(GetParam()));
        // MemTotal is derived from the module sizes, and the same number reaches both meminfo and
        // the expectations through kernel.
        kernel.memTotalKilobytes = testing::plausibleMemTotalKilobytes(account);
        root.write("proc/meminfo", "MemTotal:       " + std::to_string(kernel.memTotalKilobytes) +
                                       " kB\nMemFree:         1234567 kB\n");
        // The arch file carries kernel.machine, "x86_64" by default, which computerSystem renames
        // to "x64-based PC".
        root.write("proc/sys/kernel/arch", kernel.machine + "\n");
    }

    // The answers are the expected ones; a real machine is far from every bound, so nothing is
    // said but what the test's tree shows of the machine.
    void check(const ExpectedObjects& expected, const std::vector<std::string>& said = {}) {
        std::vector<std::string> notices;
        // Every notice the source reports is collected for the final comparison.
        LinuxManagementSource source(root.path(),
                                     [&](const std::string& notice) { notices.push_back(notice); });
        expectSameAnswers(source, expected);
        expectSameSummary(root.path(), expected);
        // The notices must match exactly and in order; by default none is expected.
        EXPECT_EQ(notices, said);
    }

    std::vector<testing::DecodedStructure> account;
    testing::KernelView kernel;
    // Each test gets a fresh tree, removed when the fixture is destroyed.
    CapturedRoot root;
};

TEST_P(DumpMachine, FirmwareTableGivesWhatDmidecodeDecodes) {
    // Lays out the dump as the kernel's entry point and table files.
    root.layOutDump(dumpPath(GetParam()));
    check(testing::expectedFromTable(account, kernel));
}

TEST_P(DumpMachine, FirmwareTableWinsOverUdevRecordAndIdentityFiles) {
    root.layOutDump(dumpPath(GetParam()));
    // The udev record and identity files disagree with the table, yet the expectations are still
    // the table's, so neither overrides it.
    root.write("run/udev/data/+dmi:id",
               "E:MEMORY_DEVICE_0_SIZE=1024\nE:MEMORY_ARRAY_NUM_DEVICES=9\n");
    root.write("sys/class/dmi/id/sys_vendor", "Elsewhere Inc.\n");
    root.write("sys/class/dmi/id/board_vendor", "Elsewhere Inc.\n");
    check(testing::expectedFromTable(account, kernel));
}

TEST_P(DumpMachine, UdevRecordAloneGivesTheModulesToAnOrdinaryUser) {
    // No table is laid out, so the memory facts come from the record systemd's tool writes for the
    // same dump, and the notice says the table cannot be read.
    root.write("run/udev/data/+dmi:id", testing::udevRecordOf(dumpPath(GetParam())));
    root.write("proc/cpuinfo", testing::cpuinfoOf(account));
    check(testing::expectedFromUdevRecord(account, kernel), {kFromUdev + "cannot be read"});
}

TEST_P(DumpMachine, IdentityFilesAloneGiveTheNamesButNoModules) {
    // Only identity files and cpuinfo exist. The expectations hold names and a processor but no
    // memory, and no notice is expected.
    for (const auto& [file, contents] : testing::identityFilesOf(account)) {
        root.write("sys/class/dmi/id/" + file, contents);
    }
    root.write("proc/cpuinfo", testing::cpuinfoOf(account));
    check(testing::expectedFromIdentityFiles(account, kernel));
}

TEST_P(DumpMachine, DamagedEntryPointFallsBackToTheUdevRecord) {
    root.layOutDump(dumpPath(GetParam()));
    std::string entry =
        testing::readFile(root.path() / "sys/firmware/dmi/tables/smbios_entry_point");
    // XOR with a nonzero constant always changes the byte, so the stored sum cannot still match.
    entry[entry.size() - 1] =
        static_cast<char>(entry.back() ^ 0x5A);  // the checksum no longer holds
    root.write("sys/firmware/dmi/tables/smbios_entry_point", entry);
    // With the table rejected, the udev record supplies the memory facts; the two notices are
    // expected in this order.
    root.write("run/udev/data/+dmi:id", testing::udevRecordOf(dumpPath(GetParam())));
    root.write("proc/cpuinfo", testing::cpuinfoOf(account));
    check(testing::expectedFromUdevRecord(account, kernel),
          {"the firmware table's entry point fails its checksum: the table is not read",
           kFromUdev + "is not read"});
}

// A 2.x entry point that announces fewer structures than its table holds: the table is read to its
// length, and the disagreement said once.
TEST_P(DumpMachine, StructureCountTheTableDoesNotBearOutIsSaid) {
    root.layOutDump(dumpPath(GetParam()));
    std::string entry =
        testing::readFile(root.path() / "sys/firmware/dmi/tables/smbios_entry_point");
    // "_SM_" begins a 2.x entry point. A 3.x one starts otherwise and has no structure count, so
    // the test is skipped for it.
    if (!entry.starts_with("_SM_")) GTEST_SKIP() << "a 3.x entry point announces no count";
    // The structure count is the little-endian word at 0x1C and 0x1D: bytes 0x2A and 0x00 give 42.
    const std::size_t held =
        static_cast<unsigned char>(entry[0x1C]) + 256u * static_cast<unsigned char>(entry[0x1D]);
    entry.replace(0x1C, 2, testing::le(3, 2));
    // Both checksums are refitted after the count changes: first the intermediate one, whose range
    // starts at 0x10, then the whole entry's, whose length is the byte at 0x05. The outer one goes
    // last because its range covers the inner checksum byte.
    testing::fixChecksum(entry, 0x10, 0x0F, 0x15);
    testing::fixChecksum(entry, 0, static_cast<unsigned char>(entry[0x05]), 0x04);
    root.write("sys/firmware/dmi/tables/smbios_entry_point", entry);
    // The table file's size appears in the expected notice.
    const std::size_t bytes =
        std::filesystem::file_size(root.path() / "sys/firmware/dmi/tables/DMI");
    check(testing::expectedFromTable(account, kernel),
          {"the firmware table's entry point announces 3 structures where its " +
           std::to_string(bytes) + " bytes hold " + std::to_string(held) + ": all " +
           std::to_string(held) + " are read"});
}

INSTANTIATE_TEST_SUITE_P(SharedDumps, DumpMachine,
                         ::testing::Values("Asus-UX307LA.bin", "GigaByte-X399.bin",
                                           "Lenovo-ThinkPad-T480.bin", "SuperMicro-X9DBL.bin",
                                           "VMWare.bin"),
                         [](const auto& param) {
                             // A test name keeps the part before the first dot, with hyphens
                             // turned to underscores, since parameter names may hold only letters,
                             // digits and underscores. "Lenovo-ThinkPad-T480.bin" becomes
                             // "Lenovo_ThinkPad_T480".
                             std::string name = param.param.substr(0, param.param.find('.'));
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

TEST(CapturedMachine, TheSystemTypeIsTheTreesOwn) {
    CapturedRoot root;
    // Only an arch file exists. "aarch64" is reported as "ARM64-based PC", and with no meminfo the
    // total memory is null.
    root.write("proc/sys/kernel/arch", "aarch64\n");
    LinuxManagementSource source(root.path());
    ExpectedObjects expected{{"Win32_ComputerSystem",
                              {{"Manufacturer", PropertyValue::null()},
                               {"Model", PropertyValue::null()},
                               {"TotalPhysicalMemory", PropertyValue::null()},
                               {"SystemType", "ARM64-based PC"}}}};
    expectSameAnswers(source, expected);
    InventorySummary summary = summarizeInventory(source, "shop.test");
    // With no names, memory or processor facts, each lookup field is empty or zero.
    EXPECT_EQ(summary.lookupUrl,
              "http://shop.test/mc/quarvel.asp?manufacturer=&mdlname=&bName=&maxmemory=0 MB"
              "&totalslots=  (Currently Memory in 0 Slots)&memoryspeeds=&memorysize="
              "&processorspeed=&site=Brackenholme");

    // The tree is rewritten and the same source reconnected, so connect must read the tree again.
    // An empty arch file gives an empty system type, and 1024 kB gives 1048576 bytes.
    root.write("proc/sys/kernel/arch", "");
    root.write("proc/meminfo", "MemTotal: 1024 kB\n");
    source.connect(localMoniker());
    std::vector<std::string> types;
    source.query("Select * from Win32_ComputerSystem", [&](const ManagementObject& system) {
        types.push_back(valueText(system.read("SystemType")) + "|" +
                        valueText(system.read("TotalPhysicalMemory")));
    });
    EXPECT_EQ(types, std::vector<std::string>{"|1048576"})
        << "a tree that keeps no machine name has no system type, whatever runs the program";
}

TEST(CapturedMachine, NothingToReadIsAFailure) {
    CapturedRoot root;
    // Each file exists but holds nothing the source uses: an unrelated identity file, meminfo
    // without MemTotal, and cpuinfo with only a processor number.
    root.write("sys/class/dmi/id/unrelated", "x\n");
    root.write("proc/meminfo", "MemFree: 1 kB\n");
    root.write("proc/cpuinfo", "processor\t: 0\n");
    LinuxManagementSource source(root.path());
    try {
        source.connect(localMoniker());
        // Reached only when connect does not throw.
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.what(),
                  "No fact about the machine could be read under " + root.path().string());
    }
}

// Two processor sockets, each with its own array of three DIMM sockets and 48 GB: the machine has
// six sockets and 96 GB. The udev record keeps one array's capacity but counts every slot.
TEST(CapturedMachine, TwoMemoryArraysAddUp) {
    const std::filesystem::path dump = dumpPath("SuperMicro-X9DBL.bin");
    CapturedRoot table;
    table.layOutDump(dump);
    CapturedRoot udev;
    udev.write("run/udev/data/+dmi:id", testing::udevRecordOf(dump));
    // The table root must report both arrays' 96 GB and the udev root the last array's 48 GB; both
    // count six slots.
    for (const auto& [root, maximum] : {std::pair{&table, "96 GB"}, std::pair{&udev, "48 GB"}}) {
        LinuxManagementSource source(root->path());
        InventorySummary summary = summarizeInventory(source, "shop.test");
        EXPECT_NE(summary.report.find(std::string("\r\nMaximum RAM: ") + maximum +
                                      "\r\nTotal Slots: 6\r\n"),
                  std::string::npos)
            << summary.report;
        EXPECT_NE(summary.lookupUrl.find(std::string("&maxmemory=") + maximum +
                                         "&totalslots=6  (Currently Memory in 6 Slots)&"),
                  std::string::npos)
            << summary.lookupUrl;
    }
}

TEST(CapturedMachine, ProcessorsBrandStringNamesItOverTheFirmwaresWords) {
    CapturedRoot root;
    root.layOutDump(dumpPath("SuperMicro-X9DBL.bin"));
    // The two cpuinfo entries differ from the firmware's words. Each firmware processor is
    // expected to take the first entry's brand string and vendor, with its speed still 1800; the
    // second entry's words are used by neither.
    root.write("proc/cpuinfo",
               "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Brand String CPU\n"
               "processor\t: 1\nvendor_id\t: Other\nmodel name\t: Second\n");
    LinuxManagementSource source(root.path());
    source.connect(localMoniker());
    std::vector<std::string> seen;
    source.query("Select * from Win32_Processor", [&](const ManagementObject& cpu) {
        seen.push_back(valueText(cpu.read("Name")) + "|" + valueText(cpu.read("Manufacturer")) +
                       "|" + valueText(cpu.read("CurrentClockSpeed")));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Brand String CPU|GenuineIntel|1800",
                                              "Brand String CPU|GenuineIntel|1800"}));
}

// A real machine as an ordinary user's quarvel-report sees it, pinned by the text itself rather
// than by what the same code would make: the firmware table and product_serial are closed to
// the user, the udev record and the other identity files are not.
TEST(CapturedMachine, AnOrdinaryUserSeesTheThinkPadsNamesAndModules) {
    const std::filesystem::path dump = dumpPath("Lenovo-ThinkPad-T480.bin");
    const auto account = testing::dmidecodeAccount(dump);
    CapturedRoot root;
    for (const auto& [file, contents] : testing::identityFilesOf(account)) {
        // product_serial is withheld, so IdentifyingNumber comes out empty in the report.
        if (file != "product_serial") root.write("sys/class/dmi/id/" + file, contents);
    }
    root.write("run/udev/data/+dmi:id", testing::udevRecordOf(dump));
    root.write("proc/cpuinfo", testing::cpuinfoOf(account));
    // A fixed MemTotal is used rather than the plausible one: 23792736 kB divided by 1048576 gives
    // the 22.69 GB in the report.
    root.write("proc/meminfo", "MemTotal:       23792736 kB\n");
    root.write("proc/sys/kernel/arch", "x86_64\n");
    LinuxManagementSource source(root.path());
    InventorySummary summary = summarizeInventory(source, "shop.test");
    EXPECT_EQ(summary.report,
              "************System**********\r\n\r\n"
              "System Manufacturer:LENOVO\r\n"
              "System Model: 20L8S07A14\r\n"
              "System Version: ThinkPad T480s\r\n"
              "IdentifyingNumber: \r\n"
              "System Type: x64-based PC\r\n\r\n"
              "************Motherboard**********\r\n\r\n"
              "Mother Board Manufacturer: LENOVO\r\n"
              "Motherboard Model: 20L8S07A14\r\n\r\n"
              "************Processor**********\r\n\r\n"
              "Processor: Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz\r\n"
              "Processor Manufacturer: Intel(R) Corporation\r\n"
              "Processor Speed: 1900\r\n"
              "Processor FSB: \r\n\r\n"
              "************Bios**********\r\n\r\n"
              "Bios: LENOVO\r\n"
              "Version: N22ET52W (1.29 )\r\n\r\n"
              "************Memory Details**********\r\n\r\n"
              "Memory Manufacturer: \r\n"
              "Installed RAM: 22.69 GB\r\n"
              "Maximum RAM: 32 GB\r\n"
              "Total Slots: 2\r\n"
              "Capacity: 8192 MB,16384 MB,\r\n"
              "Memory Type: 0,0,\r\n"
              "Speed: 2400 MHz,2400 MHz,\r\n"
              "Slots: ChannelA-DIMM0,ChannelB-DIMM0,\r\n");
    // The lookup address repeats the report's facts, with the board name equal to the model here.
    EXPECT_EQ(summary.lookupUrl,
              "http://shop.test/mc/quarvel.asp?manufacturer=LENOVO&mdlname=20L8S07A14"
              "&bName=20L8S07A14&maxmemory=32 GB&totalslots=2  (Currently Memory in 2 Slots)"
              "&memoryspeeds=2400 MHz,2400 MHz,&memorysize=8192 MB,16384 MB,&processorspeed=1900"
              "&site=Brackenholme");
}

}  // namespace
}  // namespace quarvel::linux_os
