/*
 * Checks reportJson, the machine-readable form of a scan, by feeding summarizeInventory scripted
 * management sources and comparing the parsed output field by field. jsonOf first runs each
 * document through validity, trailing-newline and optional schema checks. moduleOf narrows that to
 * the single module of a one-row Win32_PhysicalMemory source. The tests pin the rules the output
 * keeps: a fact the machine does not give is null, numbers are whole or null whatever type
 * arrives, and texts are trimmed, cleaned and free of placeholders. The raw identity facts are
 * kept in system.asRead, and the lookup address appears both as sent and as browserAddress encodes
 * it.
 */
#include "app/report_json.h"
#include "inventory/lookup_url.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "inventory/inventory_summary.h"
#include "tests/inventory/typical_machine.h"
#ifdef QUARVEL_CHECKS_REPORT_SCHEMA
#include "tests/app/report_schema.h"
#endif

namespace quarvel {
namespace {

using nlohmann::json;
using testing::ScriptedManagementSource;
using Properties = ScriptedManagementSource::Properties;

// The JSON of a scan, read back; the test fails if it is not valid JSON or breaks the schema.
json jsonOf(ScriptedManagementSource source, const std::optional<SocketFacts>& sockets = {}) {
    // "shop.test" is the host the lookup address is built on, the same one the command tests pass.
    InventorySummary summary = summarizeInventory(source, "shop.test");
    std::string text = reportJson(summary, sockets);
    // The command prints this text unchanged as its standard output, so the trailing newline is
    // part of what a user sees.
    EXPECT_TRUE(text.ends_with("}\n"));
    EXPECT_TRUE(json::accept(text)) << text;
#ifdef QUARVEL_CHECKS_REPORT_SCHEMA
    testing::expectHoldsToReportSchema(text);
#endif
    // With exceptions off, invalid text yields a discarded value instead of throwing, so the
    // failed EXPECT above is reported and the test carries on.
    return json::parse(text, nullptr, false);
}

// The JSON of the one module a machine has.
json moduleOf(const Properties& module) {
    // The source holds only this row, so modules[0] is the given module and every other section is
    // empty.
    ScriptedManagementSource source;
    source.add("Win32_PhysicalMemory", module);
    return jsonOf(source)["memory"]["modules"][0];
}

TEST(ReportJson, TheTypicalMachine) {
    auto source = testing::typicalMachine();
    // The expected lookupUrl is derived from the address the summary builds itself, so this test
    // checks the JSON rather than the address format.
    const std::string address = summarizeInventory(source, "shop.test").lookupUrl;
    const json processor = {{"name", "Acme Processor 800"},
                            {"manufacturer", "GenuineAcme"},
                            {"socket", nullptr},
                            {"speedMHz", 800},
                            {"maxSpeedMHz", nullptr},
                            {"fsbMHz", 200},
                            {"coreCount", nullptr},
                            {"threadCount", nullptr}};
    // The typical machine's two modules differ only in slot and bank, so one lambda builds both
    // expected objects.
    auto module = [](const char* slot, const char* bank) {
        return json{{"slot", slot},
                    {"bank", bank},
                    {"sizeBytes", 536870912},
                    {"type", "DDR2"},
                    {"typeCode", 21},
                    {"registered", nullptr},
                    {"buffering", nullptr},
                    {"formFactor", "DIMM"},
                    {"soldered", false},
                    {"rank", nullptr},
                    {"speedMTps", 667},
                    {"configuredSpeedMTps", 533},
                    {"configuredVoltageMillivolts", nullptr},
                    {"dataWidthBits", nullptr},
                    {"totalWidthBits", nullptr},
                    {"manufacturer", "Acme Memory"},
                    {"partNumber", "AM512-667"}};
    };
    const json expected = {
        {"schemaVersion", 2},
        {"system",
         {{"manufacturer", "Acme"},
          {"model", "X100"},
          {"version", "Rev A"},
          {"identifyingNumber", "SN-0042"},
          {"type", "X86-based PC"},
          {"asRead",
           {{"manufacturer", "Acme"},
            {"model", "X100"},
            {"version", "Rev A"},
            {"identifyingNumber", "SN-0042"}}}}},
        {"board", {{"manufacturer", "Acme Boards"}, {"model", "X100-MB"}}},
        {"bios", {{"manufacturer", "Acme BIOS Ltd"}, {"version", "1.02"}}},
        {"processor", processor},
        {"processors", {processor}},
        {"processorSockets",
         {{"count", nullptr}, {"populated", nullptr}, {"populatedButDisabled", nullptr}}},
        {"memory",
         {{"arrayManufacturer", "Acme Memory Co"},
          {"errorCorrection", nullptr},
          {"osReportedBytes", 1073741824},
          {"modulesTotalBytes", 1073741824},
          {"maximumBytes", 4294967296},
          {"slotCount", 4},
          {"sockets", nullptr},
          {"modules", {module("DIMM0", "BANK 0"), module("DIMM2", "BANK 1")}}}},
        {"lookupAddress", address},
        {"lookupUrl", browserAddress(address)},
    };
    // nlohmann's default object keeps its keys sorted, so this comparison ignores key order; the
    // raw-text check below pins that order.
    EXPECT_EQ(jsonOf(testing::typicalMachine()), expected);

    auto again = testing::typicalMachine();
    // Two-space indenting and the order in which keys are written are only visible in the text,
    // not in a parsed value.
    EXPECT_TRUE(reportJson(summarizeInventory(again, "shop.test"))
                    .starts_with("{\n  \"schemaVersion\": 2,\n  \"system\": {\n    "
                                 "\"manufacturer\": \"Acme\",\n"))
        << "sections and keys in the documented order, indented by two";
}

TEST(ReportJson, WhatTheMachineDoesNotGiveIsNull) {
    // A source with no rows in any class.
    json facts = jsonOf(ScriptedManagementSource());
    for (const char* section : {"system", "board", "bios", "processor", "processorSockets"}) {
        for (const auto& [key, value] : facts[section].items()) {
            // asRead is itself an object and is checked on its own below.
            if (key != "asRead") {
                EXPECT_TRUE(value.is_null()) << section << "." << key;
            }
        }
    }
    for (const auto& [key, value] : facts["system"]["asRead"].items()) {
        EXPECT_TRUE(value.is_null()) << "system.asRead." << key;
    }
    // Lists with no rows are empty arrays, not null, so a reader can always iterate them.
    EXPECT_EQ(facts["processors"], json::array());
    EXPECT_EQ(facts["memory"], json({{"arrayManufacturer", nullptr},
                                     {"errorCorrection", nullptr},
                                     {"osReportedBytes", nullptr},
                                     {"modulesTotalBytes", nullptr},
                                     {"maximumBytes", nullptr},
                                     {"slotCount", nullptr},
                                     {"sockets", nullptr},
                                     {"modules", json::array()}}));
    // An address is built even when no fact is known.
    EXPECT_TRUE(facts["lookupAddress"].is_string());

    // With only Capacity given, every other module field is null, soldered included. In the
    // typical machine, soldered comes out false.
    json module = moduleOf({{"Capacity", "1024"}});
    for (const auto& [key, value] : module.items()) {
        if (key != "sizeBytes") {
            EXPECT_TRUE(value.is_null()) << key;
        }
    }
}

// A number field is always a whole number or null, whatever the management service hands over:
// WMI gives 64-bit numbers as text, Linux gives reals past 32 bits, and a hostile service anything.
TEST(ReportJson, EveryNumberIsAWholeNumberOrNull) {
    // Each value goes to MemoryDevices, CurrentClockSpeed and ExtClock at once, so one expectation
    // covers three fields read by the same number rule.
    struct Case {
        PropertyValue given;
        json slotCount;
    };
    // 8.0 and 3.5e9 are whole reals and pass; 8.5 does not. Text is read as an unsigned decimal
    // once its blanks are trimmed, so 2^64 - 1 fits and one more is null. A unit, a sign, the
    // empty text and a negative number all give null, while 0 stays 0 for these fields.
    const std::vector<Case> cases{
        {8, 8},
        {8.0, 8},
        {3.5e9, 3500000000},
        {"8", 8},
        {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", nullptr},
        {"8 slots", nullptr},
        {" 8\u00A0", 8},  // blanks at the ends are no part of a value, as everywhere
        {"-8", nullptr},
        {"", nullptr},
        {8.5, nullptr},
        {-1, nullptr},
        {0, 0},
        {PropertyValue::null(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(valueText(c.given));
        ScriptedManagementSource source;
        source.add("Win32_PhysicalMemoryArray", {{"MemoryDevices", c.given}});
        source.add("Win32_Processor", {{"CurrentClockSpeed", c.given}, {"ExtClock", c.given}});
        json facts = jsonOf(source);
        EXPECT_EQ(facts["memory"]["slotCount"], c.slotCount);
        EXPECT_EQ(facts["processor"]["speedMHz"], c.slotCount);
        EXPECT_EQ(facts["processors"][0]["fsbMHz"], c.slotCount);
        if (!c.slotCount.is_null()) {
            // A whole real such as 8.0 must come out as an integer in the JSON text, not as 8.0.
            EXPECT_TRUE(facts["memory"]["slotCount"].is_number_integer());
        }
    }

    // MaxCapacity is in kilobytes, so 3221225472.0 becomes 3221225472 * 1024 bytes. The real
    // 1536.5 * 1024 * 1024 is the whole number 1611137024 and is kept exactly.
    ScriptedManagementSource bytes;
    bytes.add("Win32_ComputerSystem", {{"TotalPhysicalMemory", "68719476736"}})
        .add("Win32_PhysicalMemoryArray", {{"MaxCapacity", 3221225472.0}})
        .add("Win32_PhysicalMemory", {{"Capacity", "34359738368"}})
        .add("Win32_PhysicalMemory", {{"Capacity", 1536.5 * 1024 * 1024}});
    json memory = jsonOf(bytes)["memory"];
    EXPECT_EQ(memory["osReportedBytes"], 68719476736);
    EXPECT_EQ(memory["maximumBytes"], 3221225472ull * 1024);
    EXPECT_EQ(memory["modules"][0]["sizeBytes"], 34359738368);
    EXPECT_EQ(memory["modules"][1]["sizeBytes"], 1611137024);
    EXPECT_EQ(memory["modulesTotalBytes"], 34359738368 + 1611137024);
}

// Sizes come out exact to the last byte up to 2^64 - 1, as text reads them (WMI's 64-bit numbers,
// the Linux source's sizes), not through a double; a total past 2^64 - 1 is null. The arrays'
// capacities, which the scan adds up as reals, are exact to 2^53 kilobytes.
TEST(ReportJson, BigSizesAreExact) {
    ScriptedManagementSource source;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. Getting it back exactly shows that
    // sizes given as text are read as integers.
    source.add("Win32_ComputerSystem", {{"TotalPhysicalMemory", "9007199254740993"}})
        .add("Win32_PhysicalMemory", {{"Capacity", "9007199254740993"}})
        .add("Win32_PhysicalMemory", {{"Capacity", "18446744073709551615"}});
    json memory = jsonOf(source)["memory"];
    EXPECT_EQ(memory["osReportedBytes"], 9007199254740993ull);
    EXPECT_EQ(memory["modules"][0]["sizeBytes"], 9007199254740993ull);
    EXPECT_EQ(memory["modules"][1]["sizeBytes"], 18446744073709551615ull);
    EXPECT_EQ(memory["modulesTotalBytes"], nullptr) << "the sum is past 2^64 - 1";

    ScriptedManagementSource fits;
    fits.add("Win32_PhysicalMemory", {{"Capacity", "9007199254740993"}})
        .add("Win32_PhysicalMemory", {{"Capacity", "9007199254740993"}});
    // 2 * (2^53 + 1) = 18014398509481986, still below 2^64 - 1, so this total is kept.
    EXPECT_EQ(jsonOf(fits)["memory"]["modulesTotalBytes"], 18014398509481986ull);

    struct Case {
        PropertyValue maxCapacity;  // kilobytes
        json maximumBytes;
    };
    // 2^53 kilobytes times 1024 is 2^63 bytes and fits. 2^54 kilobytes times 1024 is 2^64 and
    // gives null. The real 1.5 kilobytes is 1536 bytes.
    const std::vector<Case> cases{
        {"9007199254740992", 9223372036854775808ull},  // 2^53 kilobytes
        {"18014398509481984", nullptr},                // 2^64 bytes
        {1.5, 1536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(valueText(c.maxCapacity));
        ScriptedManagementSource array;
        array.add("Win32_PhysicalMemoryArray", {{"MaxCapacity", c.maxCapacity}});
        EXPECT_EQ(jsonOf(array)["memory"]["maximumBytes"], c.maximumBytes);
    }
}

// Windows gives a module's speed as 0 where it does not know it; the Linux source gives none.
TEST(ReportJson, AModuleSpeedOfZeroIsNotKnown) {
    // A number 0 and a text "0" both read as unknown here, unlike slotCount, where 0 stays 0.
    json module = moduleOf({{"Speed", 0}, {"ConfiguredClockSpeed", "0"}});
    EXPECT_TRUE(module["speedMTps"].is_null());
    EXPECT_TRUE(module["configuredSpeedMTps"].is_null());
    // "fast" is not a number, so the speed is null as well.
    EXPECT_EQ(moduleOf({{"Speed", "fast"}, {"ConfiguredClockSpeed", 2.5}})["speedMTps"], nullptr);
}

// The type comes from the firmware's code, and from Windows' older code where a Windows before 10
// gives only that; the form factor from Windows' code. What names nothing is null.
TEST(ReportJson, ModuleTypeAndFormFactorByName) {
    struct Case {
        PropertyValue smbiosType, windowsType;
        json type;
    };
    const PropertyValue none = PropertyValue::null();
    // A present SMBIOSMemoryType decides: 0x18 beside Windows' 24 gives DDR3, and Windows' 24 does
    // not replace an SMBIOS code of 0x02. The Windows code names the type where the SMBIOS one is
    // null, as in the none/21 row. The text "26" is not read as a code, and 0, negative or
    // unlisted codes give null.
    const std::vector<Case> types{
        {0x1A, 0, "DDR4"},     {0x22, 0, "DDR5"},   {0x1E, 0, "LPDDR4"},
        {0x23, 0, "LPDDR5"},   {0x18, 24, "DDR3"},  {0x14, 22, "DDR2 FB-DIMM"},
        {0x01, 1, "Other"},    {none, 24, "DDR3"},  {none, 21, "DDR2"},
        {none, 20, "DDR"},     {none, 17, "SDRAM"}, {0x02, 0, nullptr},
        {0x02, 24, nullptr},   {0, 0, nullptr},     {0x15, 0, nullptr},
        {0xFF, none, nullptr}, {none, 0, nullptr},  {none, none, nullptr},
        {"26", 0, nullptr},    {-1, 3, nullptr},
    };
    for (const Case& c : types) {
        SCOPED_TRACE(valueText(c.smbiosType) + "/" + valueText(c.windowsType));
        EXPECT_EQ(
            moduleOf({{"SMBIOSMemoryType", c.smbiosType}, {"MemoryType", c.windowsType}})["type"],
            c.type);
    }
    // Form factors come from Windows' code alone. 0 and 24 name nothing, nor does a negative code.
    const std::vector<std::pair<PropertyValue, json>> formFactors{
        {8, "DIMM"},   {12, "SODIMM"},     {7, "SIMM"},   {11, "RIMM"},
        {13, "SRIMM"}, {6, "Proprietary"}, {1, "Other"},  {23, "LGA"},
        {0, nullptr},  {24, nullptr},      {-8, nullptr}, {none, nullptr},
    };
    for (const auto& [code, name] : formFactors) {
        EXPECT_EQ(moduleOf({{"FormFactor", code}})["formFactor"], name) << valueText(code);
    }
}

// What a memory shop asks first of a module: registered, load-reduced or unbuffered (the first
// two do not mix with the last), soldered or in a socket, its rank and its voltage. Each from the
// firmware's bits as Windows and the Linux source give them; whatever does not tell is null.
TEST(ReportJson, RegisteredSolderedRankAndVoltage) {
    const PropertyValue none = PropertyValue::null();
    // Registered is true where bit 0x2000 is set without 0x4000 and false where 0x4000 is set
    // without 0x2000. It is null where both or neither are set, whatever the other bits. Text is
    // read as a number: "16512" is 0x4080 and gives false, while 8192.5 is not whole and gives
    // null.
    const std::vector<std::pair<PropertyValue, json>> typeDetails{
        {0x2000, true},          {0x2080, true},    {0x4080, false},
        {0x4000, false},         {0x6080, nullptr}, {0x0080, nullptr},
        {0x0004, nullptr},       {0x8000, nullptr}, {0, nullptr},
        {none, nullptr},         {-1, nullptr},     {"16512", false},
        {"Registered", nullptr}, {8192.5, nullptr},
    };
    for (const auto& [bits, registered] : typeDetails) {
        EXPECT_EQ(moduleOf({{"TypeDetail", bits}})["registered"], registered) << valueText(bits);
    }
    // A load-reduced module's LRDIMM bit (32768) tells it apart whatever the other two say.
    const std::vector<std::pair<PropertyValue, json>> bufferings{
        {0x2080, "registered"},    {0x4080, "unbuffered"},
        {0x8080, "load-reduced"},  {0xA080, "load-reduced"},
        {0xE080, "load-reduced"},  {0x6080, nullptr},
        {0x0080, nullptr},         {0, nullptr},
        {none, nullptr},           {-1, nullptr},
        {"32896", "load-reduced"}, {32896.5, nullptr},
    };
    // Without the LRDIMM bit, buffering follows the registered rule: 0x2080 is registered, 0x4080
    // is unbuffered, and 0x6080 or 0x0080 is null. "32896" is 0x8080 read from text.
    for (const auto& [bits, buffering] : bufferings) {
        EXPECT_EQ(moduleOf({{"TypeDetail", bits}})["buffering"], buffering) << valueText(bits);
    }

    // The firmware's code where the Linux source gives it (Windows has none for chips), else
    // Windows' code.
    struct Form {
        PropertyValue smbios, windows;
        json soldered;
    };
    // 0x0B with Windows' 0 is soldered, and 0x09 with 8 is not. With no SMBIOS code, Windows' 8
    // and 12 give false, and 21 and 9 give true. 0x02, 0x01, 0x08, 0x14 and above, and -1 give
    // null. The text "11" gives the same false that Windows' 8 gives alone.
    const std::vector<Form> forms{
        {0x0B, 0, true},     {0x05, 0, true},       {0x10, 0, true},    {0x0A, 9, true},
        {0x09, 8, false},    {0x0D, 12, false},     {0x0F, 0, false},   {0x03, 7, false},
        {0x02, 0, nullptr},  {0x01, 1, nullptr},    {0x08, 6, nullptr}, {0x11, 0, false},
        {0x12, 0, false},    {0x13, 0, false},      {0x14, 0, nullptr}, {0xFF, 0, nullptr},
        {-1, 0, nullptr},    {none, 8, false},      {none, 12, false},  {none, 21, true},
        {none, 9, true},     {none, 0, nullptr},    {none, 1, nullptr}, {none, 6, nullptr},
        {none, 24, nullptr}, {none, none, nullptr}, {"11", 8, false},
    };
    for (const Form& f : forms) {
        EXPECT_EQ(moduleOf({{"Quarvel_SMBIOSFormFactor", f.smbios},
                            {"FormFactor", f.windows}})["soldered"],
                  f.soldered)
            << valueText(f.smbios) << "/" << valueText(f.windows);
    }

    // Rank is the low four bits of Attributes: 0x12 gives 2 and 0x0F gives 15. 0x10 has all four
    // clear and gives null, like 0. The text "2" is read as 2, and a negative number is null.
    const std::vector<std::pair<PropertyValue, json>> attributes{
        {1, 1},       {2, 2},          {4, 4},          {0x12, 2},     {0x0F, 15},
        {0, nullptr}, {0x10, nullptr}, {none, nullptr}, {-2, nullptr}, {"2", 2},
    };
    for (const auto& [bits, rank] : attributes) {
        EXPECT_EQ(moduleOf({{"Attributes", bits}})["rank"], rank) << valueText(bits);
    }

    EXPECT_EQ(moduleOf({{"ConfiguredVoltage", 1200}})["configuredVoltageMillivolts"], 1200);
    EXPECT_EQ(moduleOf({{"ConfiguredVoltage", 1350}})["configuredVoltageMillivolts"], 1350);
    // 0, null and a text with a unit all give null; a known voltage passes through in millivolts
    // as given.
    for (const PropertyValue& unknown : {PropertyValue(0), none, PropertyValue("1.2 V")}) {
        EXPECT_EQ(moduleOf({{"ConfiguredVoltage", unknown}})["configuredVoltageMillivolts"],
                  nullptr)
            << valueText(unknown);
    }
}

// A processor's socket reads as every text does; its maximum speed of 0 is not known.
TEST(ReportJson, ProcessorSocketAndMaximumSpeed) {
    // A one-processor source, so processor and processors[0] come from the same row.
    auto processorOf = [](const Properties& properties) {
        ScriptedManagementSource source;
        source.add("Win32_Processor", properties);
        return jsonOf(source)["processor"];
    };
    json p = processorOf({{"SocketDesignation", "  LGA1151 "}, {"MaxClockSpeed", 4700}});
    EXPECT_EQ(p["socket"], "LGA1151");
    EXPECT_EQ(p["maxSpeedMHz"], 4700);
    // Blank and placeholder designations give null, like any other text field.
    for (const char* nothing : {"", "   ", "Not Specified", "To be filled by O.E.M."}) {
        EXPECT_EQ(processorOf({{"SocketDesignation", nothing}})["socket"], nullptr) << nothing;
    }
    // The escape byte becomes a space; the characters after it stay as text.
    EXPECT_EQ(processorOf({{"SocketDesignation", "CPU\x1b[31m0"}})["socket"], "CPU [31m0");
    EXPECT_EQ(processorOf({{"SocketDesignation", "CPU\n0"}})["socket"], "CPU 0");
    // 0 is unknown here too, as for a module's speed.
    EXPECT_EQ(processorOf({{"MaxClockSpeed", 0}})["maxSpeedMHz"], nullptr);
    EXPECT_EQ(processorOf({{"MaxClockSpeed", "fast"}})["maxSpeedMHz"], nullptr);
}

// Modules that share a slot's label are told apart by their bank; texts lose their padding.
TEST(ReportJson, ModuleTextsTrimmed) {
    // Padding on either side is removed, and a part number made only of spaces is null.
    json module = moduleOf({{"DeviceLocator", "DIMM 0 "},
                            {"BankLabel", "  P0 CHANNEL B"},
                            {"Manufacturer", "Micron            "},
                            {"PartNumber", "                  "}});
    EXPECT_EQ(module["slot"], "DIMM 0");
    EXPECT_EQ(module["bank"], "P0 CHANNEL B");
    EXPECT_EQ(module["manufacturer"], "Micron");
    EXPECT_EQ(module["partNumber"], nullptr);
    // Both control characters become spaces; the inner one stays and the trailing one is trimmed
    // away.
    EXPECT_EQ(moduleOf({{"PartNumber", "Part\tNo\x01"}})["partNumber"], "Part No")
        << "control characters are spaces first";
    EXPECT_EQ(moduleOf({{"PartNumber", "\xe2\x80\x8ePart\n"}})["partNumber"], "Part")
        << "an invisible mark and a line feed at the ends are trimmed with the blanks";
    EXPECT_EQ(moduleOf({{"PartNumber", "\u2003M378\u00A0\u00A0B5273\u3000"}})["partNumber"],
              "M378\u00A0\u00A0B5273")
        << "Unicode's blanks at the ends go, those inside stay";
}

// A text that says nothing of the machine is null wherever it stands, in any case of letters;
// the system's identity facts keep what was read in asRead.
TEST(ReportJson, PlaceholdersAreNull) {
    // The first of each pair goes to eight text fields and must make all of them null. The second
    // is what system.asRead.version keeps: trimmed of Unicode blanks, with its letters untouched.
    // Placeholder matching ignores letter case and is done after trimming, and asRead is null only
    // where nothing visible is left.
    const std::vector<std::pair<const char*, json>> placeholders{
        {"Not Available", "Not Available"},
        {"Default string", "Default string"},
        {"To be filled by O.E.M.", "To be filled by O.E.M."},
        {"TO BE FILLED BY O.E.M.", "TO BE FILLED BY O.E.M."},
        {"To Be Filled By OEM", "To Be Filled By OEM"},
        {"None", "None"},
        {"Undefined", "Undefined"},
        {"Unknown", "Unknown"},
        {"Not Specified", "Not Specified"},
        {"N/A", "N/A"},
        {" O.E.M. ", "O.E.M."},
        {"None\u00A0", "None"},              // a no-break space
        {"\u3000Unknown\u2003", "Unknown"},  // ideographic and em spaces
        {"\u00A0\u200B\u00A0", nullptr},     // a zero-width space among no-break spaces
        {"  ", nullptr},
        {"", nullptr},
    };
    for (const auto& [placeholder, asRead] : placeholders) {
        SCOPED_TRACE(placeholder);
        ScriptedManagementSource source;
        source.add("Win32_ComputerSystemProduct", {{"Version", placeholder}})
            .add("Win32_BaseBoard", {{"Manufacturer", placeholder}, {"Product", placeholder}})
            .add("Win32_BIOS", {{"Manufacturer", placeholder}})
            .add("Win32_PhysicalMemoryArray", {{"Manufacturer", placeholder}})
            .add("Win32_PhysicalMemory", {{"Manufacturer", placeholder},
                                          {"PartNumber", placeholder},
                                          {"BankLabel", placeholder}});
        json facts = jsonOf(source);
        // JSON pointers reach nested sections and the first module in one lookup each.
        for (const char* fact :
             {"/system/version", "/board/manufacturer", "/board/model", "/bios/manufacturer",
              "/memory/arrayManufacturer", "/memory/modules/0/manufacturer",
              "/memory/modules/0/partNumber", "/memory/modules/0/bank"}) {
            EXPECT_EQ(facts[json::json_pointer(fact)], nullptr) << fact;
        }
        EXPECT_EQ(facts["system"]["asRead"]["version"], asRead);
    }
    // Only a whole text equal to a placeholder counts; "0" and "Default" alone are not on the
    // list.
    for (const char* text : {"Nonesuch Ltd", "Unknown Systems", "0", "Default"}) {
        EXPECT_EQ(moduleOf({{"Manufacturer", text}})["manufacturer"], text)
            << "a text that only holds a placeholder's words is a name";
    }
}

// A script gets each identity fact as the machine gave it, where the window shows "Not Available".
TEST(ReportJson, IdentityFactsAsReadBesideTheShownOnes) {
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem",
               {{"Manufacturer", "  Acme Systems  "}, {"Model", "System Product Name"}});
    source.add("Win32_ComputerSystemProduct", {{"IdentifyingNumber", "SN 1 "}, {"Version", "   "}});
    json system = jsonOf(source)["system"];
    EXPECT_EQ(system["manufacturer"], nullptr) << "the window's \"Not Available\"";
    EXPECT_EQ(system["model"], nullptr);
    EXPECT_EQ(system["identifyingNumber"], "SN 1");
    EXPECT_EQ(system["version"], nullptr);
    // asRead is trimmed like every text but keeps placeholders such as "System Product Name". A
    // value of blanks only is null even there.
    EXPECT_EQ(system["asRead"], json({{"manufacturer", "Acme Systems"},
                                      {"model", "System Product Name"},
                                      {"version", nullptr},
                                      {"identifyingNumber", "SN 1"}}));
}

// The window, the report, the address and the JSON say the same of a value with Unicode's blanks
// at its ends or a soft hyphen inside: the blanks go, the soft hyphen is shown as nothing and so is
// nothing, and "Sys<soft hyphen>tem Product Name" is the board maker's placeholder it looks like.
TEST(ReportJson, TextsAsShownEverywhere) {
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem",
               {{"Manufacturer", "\u3000ASUS\u2003"}, {"Model", "Sys\u00ADtem Product Name"}});
    source.add("Win32_ComputerSystemProduct", {{"Version", "None\u00A0"}});
    source.add("Win32_BaseBoard", {{"Manufacturer", "ASUSTeK\u00A0"}, {"Product", "\u2003P5K"}});
    InventorySummary summary = summarizeInventory(source, "shop.test");
    const SysInventory& r = summary.record;
    EXPECT_EQ(r.sysManufacturer, PropertyValue("ASUS"));
    EXPECT_EQ(r.sysModel, PropertyValue("Not Available"));
    EXPECT_EQ(r.productVersion, PropertyValue("None"));
    EXPECT_EQ(r.boardProduct, PropertyValue("P5K"));
    // The report keeps its labels as they are: no space after "System Manufacturer:" and one after
    // the others.
    EXPECT_NE(summary.report.find("\r\nSystem Manufacturer:ASUS\r\nSystem Model: Not Available\r\n"
                                  "System Version: None\r\n"),
              std::string::npos)
        << summary.report;
    EXPECT_NE(
        summary.report.find("\r\nMother Board Manufacturer: ASUSTeK\r\nMotherboard Model: P5K\r\n"),
        std::string::npos)
        << summary.report;
    // mdlname reads P5K here, the board's product, where the typical machine gives the system
    // model X100.
    EXPECT_NE(summary.lookupUrl.find("?manufacturer=ASUS&mdlname=P5K&bName=P5K&"),
              std::string::npos)
        << summary.lookupUrl;
    // jsonOf scans the same source again. The JSON has null where the record shows Not Available,
    // and keeps the raw model in asRead.
    json system = jsonOf(source)["system"];
    EXPECT_EQ(system["manufacturer"], "ASUS");
    EXPECT_EQ(system["model"], nullptr);
    EXPECT_EQ(system["version"], nullptr);
    EXPECT_EQ(system["asRead"]["model"], "System Product Name");
    EXPECT_EQ(system["asRead"]["version"], "None");
}

// Every processor, in the service's order; "processor" is the one the window shows, the last.
TEST(ReportJson, EveryProcessor) {
    ScriptedManagementSource source;
    // The two rows give different fields, so a value carried over from one row into the other
    // would show.
    source
        .add("Win32_Processor", {{"Name", "CPU 1"},
                                 {"CurrentClockSpeed", 1800},
                                 {"NumberOfCores", 8},
                                 {"SocketDesignation", "CPU0"}})
        .add("Win32_Processor", {{"Name", "CPU 2"},
                                 {"ExtClock", 100},
                                 {"NumberOfLogicalProcessors", 16},
                                 {"MaxClockSpeed", 3600}});
    json facts = jsonOf(source);
    EXPECT_EQ(facts["processors"], json({{{"name", "CPU 1"},
                                          {"manufacturer", nullptr},
                                          {"socket", "CPU0"},
                                          {"speedMHz", 1800},
                                          {"maxSpeedMHz", nullptr},
                                          {"fsbMHz", nullptr},
                                          {"coreCount", 8},
                                          {"threadCount", nullptr}},
                                         {{"name", "CPU 2"},
                                          {"manufacturer", nullptr},
                                          {"socket", nullptr},
                                          {"speedMHz", nullptr},
                                          {"maxSpeedMHz", 3600},
                                          {"fsbMHz", 100},
                                          {"coreCount", nullptr},
                                          {"threadCount", 16}}}));
    // "processor" repeats the last row, here CPU 2.
    EXPECT_EQ(facts["processor"], facts["processors"][1]);
}

// The memory's error correction and each module's widths, as Win32_PhysicalMemoryArray and
// Win32_PhysicalMemory number them; what names nothing is null.
TEST(ReportJson, ErrorCorrectionAndWidths) {
    const PropertyValue none = PropertyValue::null();
    // Only a number is taken as a code: the text "6" gives null, whereas number fields such as
    // slotCount read "8". 0, 2, 8 and negative codes name nothing.
    const std::vector<std::pair<PropertyValue, json>> corrections{
        {3, "None"},  {4, "Parity"}, {5, "Single-bit ECC"}, {6, "Multi-bit ECC"},
        {7, "CRC"},   {1, "Other"},  {2, nullptr},          {0, nullptr},
        {8, nullptr}, {-1, nullptr}, {"6", nullptr},        {none, nullptr},
    };
    for (const auto& [code, name] : corrections) {
        ScriptedManagementSource source;
        source.add("Win32_PhysicalMemoryArray", {{"MemoryErrorCorrection", code}});
        EXPECT_EQ(jsonOf(source)["memory"]["errorCorrection"], name) << valueText(code);
    }
    ScriptedManagementSource twoArrays;
    twoArrays.add("Win32_PhysicalMemoryArray", {{"MemoryErrorCorrection", 6}})
        .add("Win32_PhysicalMemoryArray", {{"MemoryErrorCorrection", 6}, {"Use", 5}});
    EXPECT_EQ(jsonOf(twoArrays)["memory"]["errorCorrection"], "Multi-bit ECC")
        << "an array of flash memory is not the machine's memory";

    // Widths pass through in bits as given.
    json module = moduleOf({{"DataWidth", 64}, {"TotalWidth", 72}});
    EXPECT_EQ(module["dataWidthBits"], 64);
    EXPECT_EQ(module["totalWidthBits"], 72);
}

// The sockets, where the source lists them: every memory socket, empty or not, and how many
// processor sockets hold a processor the firmware disabled.
TEST(ReportJson, Sockets) {
    SocketFacts sockets;
    // Each memory socket is a slot, a bank and whether a module sits there. Slots are trimmed, and
    // a null bank stays null.
    sockets.memory = {{"DIMM A1 ", "P0 CHANNEL A", 1},
                      {"DIMM A2", "P0 CHANNEL A", 0},
                      {"DIMM B1", PropertyValue::null(), 0}};
    // Each processor socket is a designation, a populated flag and a status. populated counts the
    // four with flag 1. populatedButDisabled counts only statuses 2 and 3, so the idle status 4
    // does not count as disabled.
    sockets.processors = {{"CPU0", 1, 1},   // enabled
                          {"CPU1", 1, 2},   // disabled in the firmware's setup
                          {"CPU2", 1, 3},   // disabled by the firmware
                          {"CPU3", 1, 4},   // idle, waiting to be enabled
                          {"CPU4", 0, 0}};  // empty
    ScriptedManagementSource source;
    // The scanned rows need not match the socket lists: two processors are scanned while four
    // sockets are populated.
    source.add("Win32_PhysicalMemory", {{"DeviceLocator", "DIMM A1"}})
        .add("Win32_Processor", {{"Name", "CPU 0"}})
        .add("Win32_Processor", {{"Name", "CPU 3"}});
    json facts = jsonOf(source, sockets);
    EXPECT_EQ(facts["memory"]["sockets"],
              json({{{"slot", "DIMM A1"}, {"bank", "P0 CHANNEL A"}, {"installed", true}},
                    {{"slot", "DIMM A2"}, {"bank", "P0 CHANNEL A"}, {"installed", false}},
                    {{"slot", "DIMM B1"}, {"bank", nullptr}, {"installed", false}}}));
    EXPECT_EQ(facts["processorSockets"],
              json({{"count", 5}, {"populated", 4}, {"populatedButDisabled", 2}}));

    ScriptedManagementSource none;
    // An empty SocketFacts gives null, not an empty array or 0, just as when no SocketFacts is
    // passed at all.
    json unlisted = jsonOf(none, SocketFacts{});
    EXPECT_EQ(unlisted["memory"]["sockets"], nullptr) << "a source that lists no socket";
    EXPECT_EQ(unlisted["processorSockets"]["count"], nullptr);
}

// The address as sent keeps its spaces; the address as a browser sends it is a valid URL that
// reads back to the same values.
TEST(ReportJson, LookupUrlIsTheAddressAsABrowserSendsIt) {
    // browserAddress percent-encodes spaces and the punctuation a URL may not carry raw. An
    // existing %26 and the brackets stay as they are, so each value reads back unchanged.
    EXPECT_EQ(
        browserAddress("http://shop.test/mc/quarvel.asp?a=1 GB&b=x\"'<>\\^`{|}y&c=%26&d=[::1]"),
        "http://shop.test/mc/"
        "quarvel.asp?a=1%20GB&b=x%22%27%3C%3E%5C%5E%60%7B%7C%7Dy&c=%26&d=[::1]");
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem", {{"Manufacturer", "Acme \"Big\" <Co> {1|2} caf\xc3\xa9"}});
    json facts = jsonOf(source);
    const std::string url = facts["lookupUrl"];
    // Non-ASCII bytes are already percent-encoded in lookupAddress; only the ASCII punctuation is
    // left for browserAddress.
    EXPECT_NE(facts["lookupAddress"].get<std::string>().find("Acme \"Big\" <Co> {1|2} caf%C3%A9"),
              std::string::npos)
        << "the address as the program sends it";
    EXPECT_NE(url.find("manufacturer=Acme%20%22Big%22%20%3CCo%3E%20%7B1%7C2%7D%20caf%C3%A9&"),
              std::string::npos)
        << url;
}

// The sizes add up only where every one is known.
TEST(ReportJson, ModulesTotal) {
    ScriptedManagementSource known;
    known.add("Win32_PhysicalMemory", {{"Capacity", "8589934592"}})
        .add("Win32_PhysicalMemory", {{"Capacity", "17179869184"}});
    // 8589934592 + 17179869184 = 25769803776 bytes.
    EXPECT_EQ(jsonOf(known)["memory"]["modulesTotalBytes"], 25769803776);
    // known keeps its two rows, so this is the same source plus one module of unknown size.
    known.add("Win32_PhysicalMemory", {{"Capacity", PropertyValue::null()}});
    EXPECT_EQ(jsonOf(known)["memory"]["modulesTotalBytes"], nullptr);
}

TEST(ReportJson, HostileFirmwareStringsStillGiveValidJson) {
    ScriptedManagementSource source;
    // \x01, \t and \x7f each become a space, so with the spaces around them, five spaces stand
    // between "slash" and "end".
    source.add("Win32_ComputerSystem", {{"Manufacturer", "Quote \" back\\slash \x01\t\x7f end"},
                                        {"Model", "Bad \xff\xfe UTF-8 \xc3"},
                                        {"SystemType", "caf\xc3\xa9 \xe2\x82\xac"}});
    source.add("Win32_PhysicalMemory",
               {{"Capacity", "0"}, {"DeviceLocator", std::string("DIMM\0A", 6)}});
    json facts = jsonOf(source);
    EXPECT_EQ(facts["system"]["manufacturer"], "Quote \" back\\slash     end")
        << "control characters are spaces, as everywhere the facts are shown";
    EXPECT_EQ(facts["system"]["model"], "Bad \xef\xbf\xbd\xef\xbf\xbd UTF-8 \xef\xbf\xbd")
        << "each byte that is not UTF-8 becomes U+FFFD";
    EXPECT_EQ(facts["system"]["type"], "caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(facts["memory"]["modules"][0]["slot"], "DIMM A");
}

}  // namespace
}  // namespace quarvel
