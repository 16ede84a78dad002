/*
 * Checks scanInventory by scripting objects into a ScriptedManagementSource and reading back two
 * things: the SysInventory record it fills and the memory module rows it returns. The tests pin
 * the connect moniker and the order of the seven class queries. They also cover how each class's
 * properties land in the record, how memory arrays and module values are combined and formatted,
 * and how text values are cleaned for display. Finally, they show where a connect, query or
 * conversion failure stops the scan while earlier facts stay in place. Each check builds its own
 * source and record, so nothing carries over between cases.
 */
#include "inventory/scan.h"

#include <gtest/gtest.h>

#include "inventory/failure.h"
#include "tests/inventory/scripted_management_source.h"
#include "tests/inventory/typical_machine.h"

namespace quarvel {
namespace {

using testing::ScriptedManagementSource;
using testing::typicalMachine;

const double kMB = 1024.0 * 1024;

// The moniker asks for impersonation on the local machine's root\cimv2 namespace. The expected
// list is also the order in which the record gets filled, which the failure test below depends on.
TEST(Scan, ConnectsByTheLocalMonikerAndRunsTheSevenQueriesInOrder) {
    ScriptedManagementSource source;
    SysInventory record;
    scanInventory(source, record);
    EXPECT_EQ(source.moniker(), "winmgmts:{impersonationLevel=impersonate}!\\\\.\\root\\cimv2");
    EXPECT_EQ(source.queries(), (std::vector<std::string>{
                                    "Select * from Win32_ComputerSystem",
                                    "Select * from Win32_PhysicalMemoryArray",
                                    "Select * from Win32_PhysicalMemory",
                                    "Select * from Win32_Processor",
                                    "Select * from Win32_Bios",
                                    "Select * from Win32_ComputerSystemProduct",
                                    "Select * from Win32_Baseboard",
                                }));
}

// typicalMachine scripts every class once and memory modules twice, so each expectation traces
// back to one scripted property. For example, TotalPhysicalMemory 1073741824 bytes / 1024^3 gives
// installedGB 1, and MaxCapacity 4*1024*1024 KB / 1024^2 gives maxGB 4.
TEST(Scan, FillsTheRecordAndOneRowPerModule) {
    ScriptedManagementSource source = typicalMachine();
    SysInventory r;
    std::vector<MemoryModule> modules = scanInventory(source, r);

    EXPECT_EQ(r.sysManufacturer, PropertyValue("Acme"));
    EXPECT_EQ(r.sysModel, PropertyValue("X100"));
    EXPECT_EQ(r.installedGB, 1);
    EXPECT_EQ(r.sysType, PropertyValue("X86-based PC"));
    EXPECT_EQ(r.maxGB, 4);
    EXPECT_EQ(r.memManufacturer, PropertyValue("Acme Memory Co"));
    EXPECT_EQ(r.memDevices, PropertyValue(4));
    // Each module adds one item and a trailing comma to every list, so two modules give two
    // commas. A capacity of 536870912 bytes / 1048576 is 512 MB.
    EXPECT_EQ(r.capacityList, "512 MB,512 MB,");
    EXPECT_EQ(r.memoryTypeList, "21,21,");
    EXPECT_EQ(r.speedList, "667 MHz,667 MHz,");
    EXPECT_EQ(r.locatorList, "DIMM0,DIMM2,");
    EXPECT_EQ(r.moduleCount, 2);
    EXPECT_EQ(r.cpuName, PropertyValue("Acme Processor 800"));
    EXPECT_EQ(r.cpuManufacturer, PropertyValue("GenuineAcme"));
    EXPECT_EQ(r.cpuClock, PropertyValue(800));
    EXPECT_EQ(r.cpuExtClock, PropertyValue(200));
    EXPECT_EQ(r.biosManufacturer, PropertyValue("Acme BIOS Ltd"));
    EXPECT_EQ(r.biosVersion, PropertyValue("1.02"));
    EXPECT_EQ(r.productIdNumber, PropertyValue("SN-0042"));
    EXPECT_EQ(r.productVersion, PropertyValue("Rev A"));
    EXPECT_EQ(r.boardManufacturer, PropertyValue("Acme Boards"));
    EXPECT_EQ(r.boardProduct, PropertyValue("X100-MB"));

    // Rows follow the order of the scripted modules, so index 1 is the second one, DIMM2.
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[1].slot, "DIMM2");
    EXPECT_EQ(modules[1].size, "512 MB");
    EXPECT_EQ(modules[1].speed, "667 MHz");
}

// A source with no objects still answers every query, so nothing in the record changes: text facts
// stay empty, numbers stay 0 and the lists stay empty strings.
TEST(Scan, NoObjectsLeaveTheRecordAsItStarted) {
    ScriptedManagementSource source;
    SysInventory r;
    EXPECT_TRUE(scanInventory(source, r).empty());
    EXPECT_TRUE(r.sysManufacturer.isEmpty());
    EXPECT_TRUE(r.boardProduct.isEmpty());
    EXPECT_EQ(r.installedGB, 0);
    EXPECT_EQ(r.maxGB, 0);
    EXPECT_EQ(r.capacityList + r.memoryTypeList + r.speedList + r.locatorList, "");
    EXPECT_EQ(r.moduleCount, 0);
}

// Single-valued facts are overwritten by each object of their class, so the last one scripted
// decides. processorFacts instead gets one entry per processor, in scripted order.
TEST(Scan, TheLastObjectOfAClassWins) {
    ScriptedManagementSource source;
    source.add("Win32_Processor", {{"Name", "CPU 1"}});
    source.add("Win32_Processor", {{"Name", "CPU 2"}});
    source.add("Win32_BaseBoard", {{"Product", "Board 1"}});
    source.add("Win32_BaseBoard", {{"Product", "Board 2"}});
    SysInventory r;
    scanInventory(source, r);
    EXPECT_EQ(r.cpuName, PropertyValue("CPU 2"));
    EXPECT_EQ(r.boardProduct, PropertyValue("Board 2"));
    ASSERT_EQ(r.processorFacts.size(), 2u) << "every processor's facts are kept";
    EXPECT_EQ(r.processorFacts[0].name, PropertyValue("CPU 1"));
    EXPECT_EQ(r.processorFacts[1].name, PropertyValue("CPU 2"));
}

// The machine's memory is that of its system memory arrays together; the manufacturer is the last
// system memory array's, so a flash array listed last decides nothing.
TEST(Scan, SystemMemoryArraysAddUp) {
    using Properties = ScriptedManagementSource::Properties;
    // A null value is a property that is present but has no value. A default PropertyValue()
    // passed as use means the Use property is left out entirely. The cases compare both.
    const PropertyValue null = PropertyValue::null();
    auto array = [](PropertyValue use, PropertyValue kilobytes, PropertyValue sockets,
                    PropertyValue manufacturer) {
        Properties p{
            {"MaxCapacity", kilobytes}, {"MemoryDevices", sockets}, {"Manufacturer", manufacturer}};
        if (!use.isEmpty()) p.emplace_back("Use", use);  // empty: the property is absent
        return p;
    };
    // 48 * 1024 * 1024 = 50331648 kilobytes, which still fits the int32 MaxCapacity value.
    const std::int32_t k48GB = 48 * 1024 * 1024;
    struct Case {
        const char* what;
        std::vector<Properties> arrays;
        double maxGB;
        PropertyValue memDevices, memManufacturer;
    };
    // Use codes as the case names spell them: 0 reserved, 1 other, 2 unknown and 3 system memory
    // all count, as does a null or missing Use. Codes 4 video, 5 flash, 6 non-volatile RAM and 7
    // cache are skipped. The manufacturer comes from the last counted array, so a flash array
    // after a system array leaves "A".
    const std::vector<Case> cases{
        {"one array", {array(3, k48GB, 3, "Acme")}, 48, 3, "Acme"},
        {"one array, nothing stated", {array(3, null, null, null)}, 0, null, null},
        {"two arrays", {array(3, k48GB, 3, "A"), array(3, k48GB, 3, "B")}, 96, 6, "B"},
        {"a flash array last",
         {array(3, 4 * 1024 * 1024, 4, "A"), array(5, 2048, 1, "Flash Co")},
         4,
         4,
         "A"},
        {"video and cache arrays first",
         {array(4, 1024 * 1024, 1, "V"), array(7, 1024, 1, "C"), array(3, 1536 * 1024, 2, "S")},
         1.5,
         2,
         "S"},
        {"a null and an absent use count as system memory",
         {array(null, 512 * 1024, 2, "A"), array(PropertyValue(), 512 * 1024, 2, "B")},
         1,
         4,
         "B"},
        {"reserved, other and unknown uses count",
         {array(0, 1024 * 1024, 1, "R"), array(1, 1024 * 1024, 1, "O"),
          array(2, 1024 * 1024, 2, "U")},
         3,
         4,
         "U"},
        {"non-volatile RAM does not count",
         {array(3, 1024 * 1024, 2, "S"), array(6, k48GB, 3, "NV")},
         1,
         2,
         "S"},
        {"an array without capacity or sockets adds nothing",
         {array(3, 1024 * 1024, null, "A"), array(3, null, 2, "B"), array(3, 1024 * 1024, 2, "C")},
         2,
         4,
         "C"},
        {"no system memory array",
         {array(5, 2048, 1, "Flash Co")},
         0,
         PropertyValue(),
         PropertyValue()},
        {"arrays of terabytes",
         {array(3, 3.0 * 1024 * 1024 * 1024, 64, "A"), array(3, 3.0 * 1024 * 1024 * 1024, 64, "B")},
         6144,
         128,
         "B"},
    };
    // Capacity and sockets of counted arrays sum separately, each skipping nulls: (1 GB, null),
    // (null, 2) and (1 GB, 2) give 2 GB and 4 sockets. With no counted array, memDevices and
    // memManufacturer stay empty, but one counted array with all values null leaves them null. 3 *
    // 1024^3 KB is 3072 GB per array and is passed as a double because it exceeds an int32, so two
    // such arrays give 6144.
    for (const Case& c : cases) {
        // All cases share one loop, so the trace labels each failing expectation with its case
        // name.
        SCOPED_TRACE(c.what);
        ScriptedManagementSource source;
        for (const Properties& a : c.arrays) source.add("Win32_PhysicalMemoryArray", a);
        SysInventory r;
        scanInventory(source, r);
        EXPECT_EQ(r.maxGB, c.maxGB);
        EXPECT_EQ(r.memDevices, c.memDevices);
        EXPECT_EQ(r.memManufacturer, c.memManufacturer);
    }
}

// Whatever a value holds, the record, the lists and the rows get one line of text each, as it is
// shown: control characters as spaces, invisible ones gone, no White_Space at either end.
TEST(Scan, ValuesAsShown) {
    // ESC becomes a space, so "Acme\x1B[2J" reads "Acme [2J". Each of \r and \n also becomes a
    // space, which gives the two spaces in the model and in the first locator. As a result the
    // text "System Type: fake" stays inside the model's single line. The other escapes are dropped
    // or trimmed as the expectations show.
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem", {{"Manufacturer", "Acme\x1B[2J"},
                                        {"Model", "X100\r\nSystem Type: fake"},
                                        {"SystemType", "x64-based PC"}});
    source.add("Win32_PhysicalMemory",
               {{"Capacity", "536870912"},
                {"MemoryType", 21},
                {"Speed", 667},
                {"DeviceLocator", "DIMM0\r\nhttp://evil.example/\xC2\x85"}});
    source.add("Win32_PhysicalMemory", {{"Capacity", "536870912"},
                                        {"MemoryType", 21},
                                        {"Speed", 667},
                                        {"DeviceLocator",
                                         "\xE2\x80\xAE"
                                         "1MMID"}});
    source.add("Win32_BaseBoard", {{"Manufacturer", "Dell\xE2\x80\xAEmoc.live//:ptth"},
                                   {"Product", "MB\x7F\x0B\x0C\xE2\x80\xA8\xEF\xBB\xBF"}});
    SysInventory r;
    auto modules = scanInventory(source, r);
    EXPECT_EQ(r.sysManufacturer, PropertyValue("Acme [2J"));
    EXPECT_EQ(r.sysModel, PropertyValue("X100  System Type: fake"));
    EXPECT_EQ(r.sysType, PropertyValue("x64-based PC"));
    EXPECT_EQ(r.boardManufacturer, PropertyValue("Dellmoc.live//:ptth"));
    EXPECT_EQ(r.boardProduct, PropertyValue("MB"));
    // The cleaned text is what goes into the comma list as well as into each row's slot.
    EXPECT_EQ(r.locatorList, "DIMM0  http://evil.example/,1MMID,");
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].slot, "DIMM0  http://evil.example/");
    EXPECT_EQ(modules[1].slot, "1MMID");
}

// A null capacity or speed drops only the number and keeps the unit, giving " MB" and " MHz". A
// null locator gives an empty slot and a bare comma. Sizes keep a fraction: 1610088448 / 1048576 =
// 1535.5 MB, and 8589934592 gives 8192 MB.
TEST(Scan, ModuleRowsFromNullAndFractionalValues) {
    struct Case {
        PropertyValue capacity, speed, locator;
        MemoryModule row;
        const char *capacityList, *speedList, *locatorList;
    };
    const Case cases[] = {
        {"536870912",
         PropertyValue::null(),
         "A1",
         {"A1", "512 MB", " MHz"},
         "512 MB,",
         " MHz,",
         "A1,"},
        {PropertyValue::null(), 1333, "A2", {"A2", " MB", "1333 MHz"}, " MB,", "1333 MHz,", "A2,"},
        {"1610088448", 800, "A3", {"A3", "1535.5 MB", "800 MHz"}, "1535.5 MB,", "800 MHz,", "A3,"},
        {"8589934592",
         3200,
         PropertyValue::null(),
         {"", "8192 MB", "3200 MHz"},
         "8192 MB,",
         "3200 MHz,",
         ","},
    };
    for (const Case& c : cases) {
        ScriptedManagementSource source;
        source.add("Win32_PhysicalMemory",
                   {{"Capacity", c.capacity}, {"Speed", c.speed}, {"DeviceLocator", c.locator}});
        SysInventory r;
        auto modules = scanInventory(source, r);
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_EQ(modules[0].slot, c.row.slot);
        EXPECT_EQ(modules[0].size, c.row.size);
        EXPECT_EQ(modules[0].speed, c.row.speed);
        EXPECT_EQ(r.capacityList, c.capacityList);
        EXPECT_EQ(r.speedList, c.speedList);
        EXPECT_EQ(r.locatorList, c.locatorList);
        // MemoryType is never scripted in these cases, so its list holds one empty item and its
        // comma.
        EXPECT_EQ(r.memoryTypeList, ",");
        EXPECT_EQ(r.moduleCount, 1);
    }
}

// Installed memory is bytes / 1024^3 and the maximum is kilobytes / 1024^2. 536241766 bytes is
// about 0.4994 GB, expected as 0.5, and 17072009216 bytes is about 15.8997 GB, expected as 15.9.
// Both match rounding to one decimal, while 3072 * 1024^2 KB is exactly 3072.
TEST(Scan, InstalledAndMaximumMemoryInRoundedGigabytes) {
    struct Case {
        PropertyValue totalBytes, maxKilobytes;
        double installedGB, maxGB;
    };
    const Case cases[] = {
        {"2147483648", 2 * 1024 * 1024, 2, 2},
        {"536241766", 512 * 1024, 0.5, 0.5},  // 511.4 MB
        {"17072009216", 1024.0 * 1024 * 3072, 15.9, 3072},
        {PropertyValue::null(), PropertyValue::null(), 0, 0},  // a null keeps the start value
    };
    for (const Case& c : cases) {
        ScriptedManagementSource source;
        source.add("Win32_ComputerSystem", {{"TotalPhysicalMemory", c.totalBytes}});
        source.add("Win32_PhysicalMemoryArray", {{"MaxCapacity", c.maxKilobytes}});
        SysInventory r;
        scanInventory(source, r);
        EXPECT_EQ(r.installedGB, c.installedGB);
        EXPECT_EQ(r.maxGB, c.maxGB);
    }
}

// A property the scripted object lacks reads as null rather than failing. With no ExtClock,
// cpuExtClock is null; with no Speed, the list and the row get the bare unit.
TEST(Scan, AnUnknownPropertyReadsAsNull) {
    ScriptedManagementSource source;
    source.add("Win32_Processor", {{"Name", "CPU"}, {"CurrentClockSpeed", 2400}});
    source.add("Win32_PhysicalMemory", {{"Capacity", "1073741824"}, {"DeviceLocator", "B"}});
    SysInventory r;
    auto modules = scanInventory(source, r);
    EXPECT_TRUE(r.cpuExtClock.isNull());
    EXPECT_EQ(r.speedList, " MHz,");
    EXPECT_EQ(modules.at(0).speed, " MHz");
}

// A connect failure throws before any query is sent. A failing Win32_Processor query is the fourth
// one sent, after the modules have been recorded, so moduleCount keeps 2 and the processor facts
// stay empty.
TEST(Scan, FailuresEndTheScanWhereTheyHappen) {
    {
        ScriptedManagementSource source = typicalMachine();
        source.failConnect("cannot connect");
        SysInventory r;
        EXPECT_THROW(scanInventory(source, r), Failure);
        EXPECT_TRUE(source.queries().empty());
    }
    {
        ScriptedManagementSource source = typicalMachine();
        source.failQuery("Win32_Processor", "Invalid class");
        SysInventory r;
        EXPECT_THROW(scanInventory(source, r), Failure);
        EXPECT_EQ(source.queries().size(), 4u);
        EXPECT_EQ(r.moduleCount, 2);
        EXPECT_TRUE(r.cpuName.isEmpty());
    }
    {
        // One object's properties are read in turn. The model is therefore recorded before "lots"
        // fails conversion as TotalPhysicalMemory, and the system type after it is never set.
        ScriptedManagementSource source;
        source.add("Win32_ComputerSystem", {{"Manufacturer", "Acme"},
                                            {"Model", "X"},
                                            {"TotalPhysicalMemory", "lots"},
                                            {"SystemType", "x64-based PC"}});
        SysInventory r;
        try {
            scanInventory(source, r);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_STREQ(failure.what(), "Type mismatch: \"lots\" is not a number");
        }
        EXPECT_EQ(r.sysModel, PropertyValue("X"));
        EXPECT_TRUE(r.sysType.isEmpty());
    }
}

}  // namespace
}  // namespace quarvel
