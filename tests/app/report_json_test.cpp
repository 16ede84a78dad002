#include "app/report_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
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
json jsonOf(ScriptedManagementSource source) {
    InventorySummary summary = summarizeInventory(source, "shop.test");
    std::string text = reportJson(summary);
    EXPECT_TRUE(text.ends_with("}\n"));
    EXPECT_TRUE(json::accept(text)) << text;
#ifdef QUARVEL_CHECKS_REPORT_SCHEMA
    testing::expectHoldsToReportSchema(text);
#endif
    return json::parse(text, nullptr, false);
}

// The JSON of the one module a machine has.
json moduleOf(const Properties& module) {
    ScriptedManagementSource source;
    source.add("Win32_PhysicalMemory", module);
    return jsonOf(source)["memory"]["modules"][0];
}

TEST(ReportJson, TheTypicalMachine) {
    auto source = testing::typicalMachine();
    const std::string address = summarizeInventory(source, "shop.test").lookupUrl;
    const json processor = {{"name", "Acme Processor 800"},
                            {"manufacturer", "GenuineAcme"},
                            {"speedMHz", 800},
                            {"fsbMHz", 200}};
    auto module = [](const char* slot, const char* bank) {
        return json{{"slot", slot},
                    {"bank", bank},
                    {"sizeBytes", 536870912},
                    {"type", "DDR2"},
                    {"typeCode", 21},
                    {"formFactor", "DIMM"},
                    {"speedMHz", 667},
                    {"configuredSpeedMHz", 533},
                    {"manufacturer", "Acme Memory"},
                    {"partNumber", "AM512-667"}};
    };
    const json expected = {
        {"schemaVersion", 1},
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
        {"memory",
         {{"manufacturer", "Acme Memory Co"},
          {"osReportedBytes", 1073741824},
          {"modulesTotalBytes", 1073741824},
          {"maximumBytes", 4294967296},
          {"slotCount", 4},
          {"modules", {module("DIMM0", "BANK 0"), module("DIMM2", "BANK 1")}}}},
        {"lookupAddress", address},
    };
    EXPECT_EQ(jsonOf(testing::typicalMachine()), expected);

    auto again = testing::typicalMachine();
    EXPECT_TRUE(reportJson(summarizeInventory(again, "shop.test"))
                    .starts_with("{\n  \"schemaVersion\": 1,\n  \"system\": {\n    "
                                 "\"manufacturer\": \"Acme\",\n"))
        << "sections and keys in the documented order, indented by two";
}

TEST(ReportJson, WhatTheMachineDoesNotGiveIsNull) {
    json facts = jsonOf(ScriptedManagementSource());
    for (const char* section : {"system", "board", "bios", "processor"}) {
        for (const auto& [key, value] : facts[section].items()) {
            if (key != "asRead") {
                EXPECT_TRUE(value.is_null()) << section << "." << key;
            }
        }
    }
    for (const auto& [key, value] : facts["system"]["asRead"].items()) {
        EXPECT_TRUE(value.is_null()) << "system.asRead." << key;
    }
    EXPECT_EQ(facts["processors"], json::array());
    EXPECT_EQ(facts["memory"], json({{"manufacturer", nullptr},
                                     {"osReportedBytes", nullptr},
                                     {"modulesTotalBytes", nullptr},
                                     {"maximumBytes", nullptr},
                                     {"slotCount", nullptr},
                                     {"modules", json::array()}}));
    EXPECT_TRUE(facts["lookupAddress"].is_string());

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
    struct Case {
        PropertyValue given;
        json slotCount;
    };
    const std::vector<Case> cases{
        {8, 8},
        {8.0, 8},
        {3.5e9, 3500000000},
        {"8", 8},
        {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", nullptr},
        {"8 slots", nullptr},
        {" 8", nullptr},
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
            EXPECT_TRUE(facts["memory"]["slotCount"].is_number_integer());
        }
    }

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

// Windows gives a module's speed as 0 where it does not know it; the Linux source gives none.
TEST(ReportJson, AModuleSpeedOfZeroIsNotKnown) {
    json module = moduleOf({{"Speed", 0}, {"ConfiguredClockSpeed", "0"}});
    EXPECT_TRUE(module["speedMHz"].is_null());
    EXPECT_TRUE(module["configuredSpeedMHz"].is_null());
    EXPECT_EQ(moduleOf({{"Speed", "fast"}, {"ConfiguredClockSpeed", 2.5}})["speedMHz"], nullptr);
}

// The type comes from the firmware's code, and from Windows' older code where a Windows before 10
// gives only that; the form factor from Windows' code. What names nothing is null.
TEST(ReportJson, ModuleTypeAndFormFactorByName) {
    struct Case {
        PropertyValue smbiosType, windowsType;
        json type;
    };
    const PropertyValue none = PropertyValue::null();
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
    const std::vector<std::pair<PropertyValue, json>> formFactors{
        {8, "DIMM"},   {12, "SODIMM"},     {7, "SIMM"},   {11, "RIMM"},
        {13, "SRIMM"}, {6, "Proprietary"}, {1, "Other"},  {23, "LGA"},
        {0, nullptr},  {24, nullptr},      {-8, nullptr}, {none, nullptr},
    };
    for (const auto& [code, name] : formFactors) {
        EXPECT_EQ(moduleOf({{"FormFactor", code}})["formFactor"], name) << valueText(code);
    }
}

// Modules that share a slot's label are told apart by their bank; texts lose their padding.
TEST(ReportJson, ModuleTextsTrimmed) {
    json module = moduleOf({{"DeviceLocator", "DIMM 0 "},
                            {"BankLabel", "  P0 CHANNEL B"},
                            {"Manufacturer", "Micron            "},
                            {"PartNumber", "                  "}});
    EXPECT_EQ(module["slot"], "DIMM 0 ") << "as the report's Slots line has it";
    EXPECT_EQ(module["bank"], "P0 CHANNEL B");
    EXPECT_EQ(module["manufacturer"], "Micron");
    EXPECT_EQ(module["partNumber"], nullptr);
    EXPECT_EQ(moduleOf({{"PartNumber", "Part\tNo\x01"}})["partNumber"], "Part No")
        << "control characters are spaces first";
}

// A script gets each identity fact as the machine gave it, where the window shows "Not Available".
TEST(ReportJson, IdentityFactsAsReadBesideTheShownOnes) {
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem",
               {{"Manufacturer", "  Acme Systems  "}, {"Model", "System Product Name"}});
    source.add("Win32_ComputerSystemProduct", {{"IdentifyingNumber", "SN 1 "}, {"Version", "   "}});
    json system = jsonOf(source)["system"];
    EXPECT_EQ(system["manufacturer"], "Not Available");
    EXPECT_EQ(system["model"], "Not Available");
    EXPECT_EQ(system["identifyingNumber"], "SN 1 ");
    EXPECT_EQ(system["version"], nullptr) << "a text that shows nothing is no value";
    EXPECT_EQ(system["asRead"], json({{"manufacturer", "Acme Systems"},
                                      {"model", "System Product Name"},
                                      {"version", nullptr},
                                      {"identifyingNumber", "SN 1"}}));
}

// Every processor, in the service's order; "processor" is the one the window shows, the last.
TEST(ReportJson, EveryProcessor) {
    ScriptedManagementSource source;
    source.add("Win32_Processor", {{"Name", "CPU 1"}, {"CurrentClockSpeed", 1800}})
        .add("Win32_Processor", {{"Name", "CPU 2"}, {"ExtClock", 100}});
    json facts = jsonOf(source);
    EXPECT_EQ(facts["processors"], json({{{"name", "CPU 1"},
                                          {"manufacturer", nullptr},
                                          {"speedMHz", 1800},
                                          {"fsbMHz", nullptr}},
                                         {{"name", "CPU 2"},
                                          {"manufacturer", nullptr},
                                          {"speedMHz", nullptr},
                                          {"fsbMHz", 100}}}));
    EXPECT_EQ(facts["processor"], facts["processors"][1]);
}

// The sizes add up only where every one is known.
TEST(ReportJson, ModulesTotal) {
    ScriptedManagementSource known;
    known.add("Win32_PhysicalMemory", {{"Capacity", "8589934592"}})
        .add("Win32_PhysicalMemory", {{"Capacity", "17179869184"}});
    EXPECT_EQ(jsonOf(known)["memory"]["modulesTotalBytes"], 25769803776);
    known.add("Win32_PhysicalMemory", {{"Capacity", PropertyValue::null()}});
    EXPECT_EQ(jsonOf(known)["memory"]["modulesTotalBytes"], nullptr);
}

TEST(ReportJson, HostileFirmwareStringsStillGiveValidJson) {
    ScriptedManagementSource source;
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
