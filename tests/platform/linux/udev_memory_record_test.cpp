/*
 * Tests for addUdevMemoryFacts, which turns a udev property record of "E:KEY=VALUE" lines into
 * MachineFacts objects of the PhysicalMemory, MemorySocket and PhysicalMemoryArray classes. Each
 * test builds a record as a string, parses it into a fresh MachineFacts with the helpers below,
 * and compares the PropertyValue that read() returns for a property against the expected one. A
 * null PropertyValue stands for a fact the record does not give or gives in a form the parser
 * rejects.
 */
#include "platform/linux/udev_memory_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/linux/property_value_printer.h"

namespace quarvel::linux_os {
namespace {

// Parses a record into an empty MachineFacts using the two-argument form of addUdevMemoryFacts,
// which leaves out no devices.
MachineFacts factsOf(const std::string& record) {
    MachineFacts facts;
    addUdevMemoryFacts(record, facts);
    return facts;
}

// The record as written with Windows line ends.
std::string withCrlf(const std::string& record) {
    // Every "\n" becomes "\r\n" and every other byte is copied, so "A\nB\n" becomes "A\r\nB\r\n".
    std::string crlf;
    for (char c : record) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// The DeviceLocator text of each PhysicalMemory object, in the order the parser stored them; tests
// compare this list to check both which modules exist and their order.
std::vector<std::string> locators(const MachineFacts& facts) {
    std::vector<std::string> seen;
    for (const auto& m : facts.objects(ManagementClass::PhysicalMemory)) {
        seen.push_back(valueText(m.read("DeviceLocator")));
    }
    return seen;
}

// Device keys take the number either after MEMORY_DEVICE_ or at the end of the key name, and both
// spellings must parse to the same module.
TEST(UdevMemoryRecord, BothKeySpellingsGiveTheSameModules) {
    const std::string numberFirst =
        "E:MEMORY_DEVICE_0_SIZE=8589934592\nE:MEMORY_DEVICE_0_TYPE=DDR3\n"
        "E:MEMORY_DEVICE_0_SPEED_MTS=1600\nE:MEMORY_DEVICE_0_LOCATOR=DIMM A\n";
    const std::string numberLast =
        "E:MEMORY_DEVICE_SIZE0=8589934592\nE:MEMORY_DEVICE_TYPE0=DDR3\n"
        "E:MEMORY_DEVICE_SPEED_MTS0=1600\nE:MEMORY_DEVICE_LOCATOR0=DIMM A\n";
    // The CRLF copy checks that the "\r" before each line feed is dropped rather than left at the
    // end of values such as "DIMM A".
    for (const std::string& record : {numberFirst, numberLast, withCrlf(numberFirst)}) {
        MachineFacts facts = factsOf(record);
        ASSERT_EQ(facts.objects(ManagementClass::PhysicalMemory).size(), 1u) << record;
        const FactObject& m = facts.objects(ManagementClass::PhysicalMemory)[0];
        EXPECT_EQ(m.read("Capacity"), "8589934592");
        EXPECT_EQ(m.read("MemoryType"), 24);
        EXPECT_EQ(m.read("Speed"), 1600);
        EXPECT_EQ(m.read("DeviceLocator"), "DIMM A");
        // A record with no MEMORY_ARRAY_ key yields no array object.
        EXPECT_TRUE(facts.objects(ManagementClass::PhysicalMemoryArray).empty());
    }
}

// The devices the firmware table places in an array of other memory are neither modules, sockets
// nor slots of the system's array, in either spelling of their keys.
TEST(UdevMemoryRecord, DevicesOfOtherMemoryAreLeftOut) {
    const std::string record =
        "E:MEMORY_ARRAY_NUM_DEVICES=2\n"
        "E:MEMORY_DEVICE_0_SIZE=8589934592\nE:MEMORY_DEVICE_0_LOCATOR=DIMM A\n"
        "E:MEMORY_DEVICE_SIZE1=268435456\nE:MEMORY_DEVICE_LOCATOR1=video\n"
        "E:MEMORY_DEVICE_2_PRESENT=0\nE:MEMORY_DEVICE_2_LOCATOR=DIMM B\n";
    MachineFacts facts;
    // The third argument lists device numbers to leave out. Device 1 ("video") is dropped. Number
    // 7 is not in the record and changes nothing.
    addUdevMemoryFacts(record, facts, {1, 7});
    EXPECT_EQ(locators(facts), std::vector<std::string>{"DIMM A"});
    ASSERT_EQ(facts.objects(ManagementClass::MemorySocket).size(), 2u);
    // Sockets include slots with nothing installed. The second socket is device 2, marked
    // PRESENT=0, which is never a module.
    EXPECT_EQ(facts.objects(ManagementClass::MemorySocket)[1].read("DeviceLocator"), "DIMM B");
    ASSERT_EQ(facts.objects(ManagementClass::PhysicalMemoryArray).size(), 1u);
    EXPECT_EQ(facts.objects(ManagementClass::PhysicalMemoryArray)[0].read("MemoryDevices"), 2);
    // Without the exclusion list, device 1 is an ordinary module next to DIMM A.
    EXPECT_EQ(locators(factsOf(record)), (std::vector<std::string>{"DIMM A", "video"}));
}

// Modules come out in numeric order of their device number: 2, 7, 10, not the text order "10",
// "2".
TEST(UdevMemoryRecord, OnlyInstalledVolatileModulesInNumberOrder) {
    // Only devices 2, 7 and 10 survive. The record also drops a device that is not present, one of
    // Flash type, sizes that are non-numeric, too large, followed by junk or zero, and an index
    // too large to parse. It ignores keys with no number, non-E lines, and lines without '='.
    // Device 1 has no E: size line at all.
    MachineFacts facts = factsOf(
        "I:123\n"
        "E:MEMORY_DEVICE_10_SIZE=1024\nE:MEMORY_DEVICE_10_LOCATOR=ten\n"
        "E:MEMORY_DEVICE_2_SIZE=2048\nE:MEMORY_DEVICE_2_LOCATOR=two\n"
        "E:MEMORY_DEVICE_3_PRESENT=0\nE:MEMORY_DEVICE_3_LOCATOR=empty socket\n"
        "E:MEMORY_DEVICE_4_SIZE=4096\nE:MEMORY_DEVICE_4_TYPE=Flash\nE:MEMORY_DEVICE_4_LOCATOR=rom\n"
        "E:MEMORY_DEVICE_5_SIZE=lots\nE:MEMORY_DEVICE_5_LOCATOR=garbled size\n"
        "E:MEMORY_DEVICE_6_SIZE=99999999999999999999999\nE:MEMORY_DEVICE_6_LOCATOR=overflow\n"
        "E:MEMORY_DEVICE_7_SIZE=512\nE:MEMORY_DEVICE_7_TYPE=Something New\n"
        "E:MEMORY_DEVICE_7_LOCATOR=new type\n"
        "E:MEMORY_DEVICE_9_SIZE=1024x\nE:MEMORY_DEVICE_9_LOCATOR=junk after the size\n"
        "E:MEMORY_DEVICE_11_SIZE=0\nE:MEMORY_DEVICE_11_LOCATOR=empty socket of size 0\n"
        "E:MEMORY_DEVICE_99999999999999999999_SIZE=1\nE:MEMORY_DEVICE_=1\nE:MEMORY_DEVICE_8=1\n"
        "E:NO_EQUALS\nS:MEMORY_DEVICE_1_SIZE=1\nE:MEMORY_DEVICE_1_LOCATOR\n");
    EXPECT_EQ(locators(facts), (std::vector<std::string>{"two", "new type", "ten"}));
    const auto& modules = facts.objects(ManagementClass::PhysicalMemory);
    // An unrecognised type name ("Something New") gives MemoryType 0, not null.
    EXPECT_EQ(modules[1].read("MemoryType"), 0);
    EXPECT_TRUE(modules[0].read("MemoryType").isNull()) << "no type key";
    EXPECT_TRUE(modules[0].read("Speed").isNull());
}

// A number the record states as anything but plain digits, or a speed no module has, is no value.
TEST(UdevMemoryRecord, ModuleSpeeds) {
    // The size line comes first so a module exists and only Speed varies. The cases accept plain
    // digits up to 2147483647, and one more is rejected.
    const PropertyValue null = PropertyValue::null();
    const std::vector<std::pair<std::string, PropertyValue>> cases{
        {"2666", 2666},       {"0", null},
        {"2666x", null},      {" 2666", null},
        {"-2666", null},      {"2147483647", 2147483647},
        {"2147483648", null}, {"18446744073709551615", null},
    };
    for (const auto& [speed, expected] : cases) {
        MachineFacts facts =
            factsOf("E:MEMORY_DEVICE_0_SIZE=1024\nE:MEMORY_DEVICE_0_SPEED_MTS=" + speed + "\n");
        ASSERT_EQ(facts.objects(ManagementClass::PhysicalMemory).size(), 1u) << speed;
        EXPECT_EQ(facts.objects(ManagementClass::PhysicalMemory)[0].read("Speed"), expected)
            << speed;
    }
}

// The sockets are the device entries that are memory slots: systemd's own count takes in the flash
// and ROM chips too.
TEST(UdevMemoryRecord, ArrayCapacityAndSlots) {
    struct Case {
        std::string record;
        // The expected MaxCapacity and MemoryDevices of the single array object.
        PropertyValue capacity, devices;
    };
    const PropertyValue null = PropertyValue::null();
    const std::string sixSocketsAndARomChip =
        "E:MEMORY_ARRAY_MAX_CAPACITY=206158430208\n"
        "E:MEMORY_DEVICE_0_SIZE=2097152\nE:MEMORY_DEVICE_0_TYPE=Flash\n"
        "E:MEMORY_DEVICE_0_LOCATOR=SYSTEM ROM\n"
        "E:MEMORY_DEVICE_1_SIZE=4294967296\nE:MEMORY_DEVICE_1_TYPE=DDR3\n"
        "E:MEMORY_DEVICE_1_LOCATOR=DIMM 1\n"
        "E:MEMORY_DEVICE_2_PRESENT=0\nE:MEMORY_DEVICE_2_TYPE=DDR3\n"
        "E:MEMORY_DEVICE_3_SIZE=4294967296\nE:MEMORY_DEVICE_3_TYPE=DDR3\n"
        "E:MEMORY_DEVICE_3_LOCATOR=DIMM 3\n"
        "E:MEMORY_DEVICE_4_PRESENT=0\nE:MEMORY_DEVICE_4_TYPE=Unknown\n"
        "E:MEMORY_DEVICE_5_PRESENT=0\nE:MEMORY_DEVICE_5_LOCATOR=DIMM 5\n"
        "E:MEMORY_DEVICE_6_PRESENT=0\nE:MEMORY_DEVICE_6_TYPE=Something New\n"
        "E:MEMORY_ARRAY_NUM_DEVICES=7\n";
    // MaxCapacity is the record's value divided by 1024. 206158430208 gives 201326592, and 1536
    // gives 1.5. 4398046511104 gives 4294967296, one past the 32-bit unsigned range, expected as a
    // double. MemoryDevices counts device entries other than the Flash one, not
    // MEMORY_ARRAY_NUM_DEVICES: NUM_DEVICES=2 with no device entries gives null. For a repeated
    // key the later line wins: 2048 / 1024 = 2.
    const std::vector<Case> cases{
        {sixSocketsAndARomChip, 201326592, 6},
        {withCrlf(sixSocketsAndARomChip), 201326592, 6},
        {"E:MEMORY_ARRAY_MAX_CAPACITY=34359738368\nE:MEMORY_ARRAY_NUM_DEVICES=2\n"
         "E:MEMORY_DEVICE_0_SIZE=1024\nE:MEMORY_DEVICE_1_PRESENT=0\n",
         33554432, 2},
        {"E:MEMORY_ARRAY_MAX_CAPACITY=4398046511104\nE:MEMORY_ARRAY_NUM_DEVICES=2\n", 4294967296.0,
         null},
        {"E:MEMORY_ARRAY_MAX_CAPACITY=1536\nE:MEMORY_DEVICE_0_SIZE=1024\n", 1.5, 1},
        {"E:MEMORY_ARRAY_MAX_CAPACITY=1024x\nE:MEMORY_DEVICE_0_SIZE=1024\n", null, 1},
        {"E:MEMORY_ARRAY_LOCATION=System Board Or Motherboard\n", null, null},
        {"E:MEMORY_ARRAY_MAX_CAPACITY=1024\nE:MEMORY_ARRAY_MAX_CAPACITY=2048\n", 2, null},
    };
    for (const Case& c : cases) {
        MachineFacts facts = factsOf(c.record);
        // Any MEMORY_ARRAY_ key, even a location alone, is enough for an array object.
        ASSERT_EQ(facts.objects(ManagementClass::PhysicalMemoryArray).size(), 1u) << c.record;
        const FactObject& array = facts.objects(ManagementClass::PhysicalMemoryArray)[0];
        EXPECT_EQ(array.read("MaxCapacity"), c.capacity) << c.record;
        EXPECT_EQ(array.read("MemoryDevices"), c.devices) << c.record;
        EXPECT_TRUE(array.read("Manufacturer").isNull());
        EXPECT_TRUE(array.read("Use").isNull()) << "the record does not say";
    }
    // The Flash device at number 0 is counted neither as a slot nor as a module.
    EXPECT_EQ(locators(factsOf(sixSocketsAndARomChip)),
              (std::vector<std::string>{"DIMM 1", "DIMM 3"}))
        << "the two installed modules, not the ROM chip";
}

// A carriage return before the line feed ends the line; one anywhere else is the value's own.
TEST(UdevMemoryRecord, ValuesBecomeUtf8AndKeepTheirBytes) {
    // The record is split at the first '=', so "=1" stays in the value. The byte 0xE9 is
    // re-encoded as UTF-8.
    MachineFacts facts =
        factsOf("E:MEMORY_DEVICE_0_SIZE=1024\nE:MEMORY_DEVICE_0_LOCATOR=Caf\xE9\r=1\r\n");
    // The expected bytes show that non-ASCII input is read as Windows-1252. 0xE9 becomes é here,
    // and 0x99 becomes ™ in the part-number case below.
    EXPECT_EQ(locators(facts), (std::vector<std::string>{"Caf\xC3\xA9\r=1"}));
}

// The module facts beyond the report, as Windows gives them: the firmware's type code, Windows'
// form factor code, and systemd's "Not Specified" (a string the firmware does not give) as none.
TEST(UdevMemoryRecord, ModuleFactsAsWindowsGivesThem) {
    const PropertyValue null = PropertyValue::null();
    struct Case {
        std::string keys;  // after MEMORY_DEVICE_0_SIZE
        const char* property;
        PropertyValue value;
    };
    // Each case adds one device key to a record that already has a size. The voltage cases show
    // the accepted form: digits, a point, and one to three fraction digits, scaled to thousandths,
    // so 1.35 gives 1350. The result must fit 65535, and RANK must be at most 15.
    const std::vector<Case> cases{
        {"TYPE=DDR4", "SMBIOSMemoryType", 0x1A},
        {"TYPE=LPDDR5", "SMBIOSMemoryType", 0x23},
        {"TYPE=Unknown", "SMBIOSMemoryType", 0x02},
        {"TYPE=Something New", "SMBIOSMemoryType", null},
        {"TYPE=Something New", "MemoryType", 0},
        {"", "SMBIOSMemoryType", null},
        {"FORM_FACTOR=SODIMM", "FormFactor", 12},
        {"FORM_FACTOR=DIMM", "FormFactor", 8},
        {"FORM_FACTOR=Proprietary Card", "FormFactor", 6},
        {"FORM_FACTOR=Row Of Chips", "FormFactor", 0},
        {"FORM_FACTOR=Chip", "FormFactor", 0},
        {"FORM_FACTOR=Something New", "FormFactor", 0},
        {"", "FormFactor", null},
        {"BANK_LOCATOR=P0 CHANNEL A", "BankLabel", "P0 CHANNEL A"},
        {"MANUFACTURER=Kingston", "Manufacturer", "Kingston"},
        {"MANUFACTURER=Not Specified", "Manufacturer", null},
        {"LOCATOR=Not Specified", "DeviceLocator", null},
        {"PART_NUMBER=KHX2933C17D4/16G", "PartNumber", "KHX2933C17D4/16G"},
        {"PART_NUMBER=Part\x99", "PartNumber", "Part\xE2\x84\xA2"},
        {"CONFIGURED_SPEED_MTS=2933", "ConfiguredClockSpeed", 2933},
        {"CONFIGURED_SPEED_MTS=0", "ConfiguredClockSpeed", null},
        {"CONFIGURED_SPEED_MTS=fast", "ConfiguredClockSpeed", null},
        {"FORM_FACTOR=Row Of Chips", "Quarvel_SMBIOSFormFactor", 0x0B},
        {"FORM_FACTOR=Chip", "Quarvel_SMBIOSFormFactor", 0x05},
        {"FORM_FACTOR=SODIMM", "Quarvel_SMBIOSFormFactor", 0x0D},
        {"FORM_FACTOR=Something New", "Quarvel_SMBIOSFormFactor", null},
        {"FORM_FACTOR=CAMM", "Quarvel_SMBIOSFormFactor", 0x11},
        {"FORM_FACTOR=CSODIMM", "Quarvel_SMBIOSFormFactor", 0x13},
        // systemd's name for every form past Die, of which the first is CAMM.
        {"FORM_FACTOR=<OUT OF SPEC>", "Quarvel_SMBIOSFormFactor", 0x11},
        {"FORM_FACTOR=<OUT OF SPEC>", "FormFactor", 0},
        {"TYPE_DETAIL=Registered (Buffered)", "TypeDetail", 0x2000},
        {"TYPE_DETAIL=Synchronous Unbuffered (Unregistered)", "TypeDetail", 0x4080},
        {"TYPE_DETAIL=Synchronous Registered (Buffered) LRDIMM", "TypeDetail", 0xA080},
        {"TYPE_DETAIL=Unknown", "TypeDetail", 0x0004},
        {"TYPE_DETAIL=Registered", "TypeDetail", 0},
        {"TYPE_DETAIL=XRegistered (Buffered)", "TypeDetail", 0},
        {"", "TypeDetail", null},
        {"RANK=2", "Attributes", 2},
        {"RANK=15", "Attributes", 15},
        {"RANK=16", "Attributes", null},
        {"RANK=99999999999999999999999", "Attributes", null},
        // systemd writes whole tenths of a volt with one digit: "1" for 1.2 V, "2" for 1.5 V.
        {"CONFIGURED_VOLTAGE=1.35", "ConfiguredVoltage", 1350},
        {"CONFIGURED_VOLTAGE=1.1", "ConfiguredVoltage", 1100},
        {"CONFIGURED_VOLTAGE=0.625", "ConfiguredVoltage", 625},
        {"CONFIGURED_VOLTAGE=65.535", "ConfiguredVoltage", 65535},
        {"CONFIGURED_VOLTAGE=65.536", "ConfiguredVoltage", null},
        {"CONFIGURED_VOLTAGE=1", "ConfiguredVoltage", null},
        {"CONFIGURED_VOLTAGE=1.2345", "ConfiguredVoltage", null},
        {"CONFIGURED_VOLTAGE=.5", "ConfiguredVoltage", null},
        {"CONFIGURED_VOLTAGE=1.", "ConfiguredVoltage", null},
        {"CONFIGURED_VOLTAGE=1.-5", "ConfiguredVoltage", null},
        {"CONFIGURED_VOLTAGE=99999999999999999999.5", "ConfiguredVoltage", null},
    };
    for (const Case& c : cases) {
        std::string record = "E:MEMORY_DEVICE_0_SIZE=1024\n";
        // An empty keys string leaves only the size line, so the case checks what the property is
        // when its key is absent.
        if (!c.keys.empty()) record += "E:MEMORY_DEVICE_0_" + c.keys + "\n";
        MachineFacts facts = factsOf(record);
        ASSERT_EQ(facts.objects(ManagementClass::PhysicalMemory).size(), 1u) << record;
        // The record is streamed with each failure so the failing case is named.
        EXPECT_EQ(facts.objects(ManagementClass::PhysicalMemory)[0].read(c.property), c.value)
            << record;
    }
}

}  // namespace
}  // namespace quarvel::linux_os
