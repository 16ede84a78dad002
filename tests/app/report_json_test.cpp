#include "app/report_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "inventory/inventory_summary.h"
#include "tests/inventory/typical_machine.h"

namespace quarvel {
namespace {

using nlohmann::json;
using testing::ScriptedManagementSource;

// The JSON of a scan, read back; the test fails if it is not valid JSON.
json jsonOf(ScriptedManagementSource source) {
    InventorySummary summary = summarizeInventory(source, "shop.test");
    std::string text = reportJson(summary);
    EXPECT_TRUE(text.ends_with("}\n"));
    EXPECT_TRUE(json::accept(text)) << text;
    return json::parse(text, nullptr, false);
}

TEST(ReportJson, TheTypicalMachine) {
    auto source = testing::typicalMachine();
    const std::string address = summarizeInventory(source, "shop.test").lookupUrl;
    const json expected = {
        {"system",
         {{"manufacturer", "Acme"},
          {"model", "X100"},
          {"version", "Rev A"},
          {"identifyingNumber", "SN-0042"},
          {"type", "X86-based PC"}}},
        {"board", {{"manufacturer", "Acme Boards"}, {"model", "X100-MB"}}},
        {"bios", {{"manufacturer", "Acme BIOS Ltd"}, {"version", "1.02"}}},
        {"processor",
         {{"name", "Acme Processor 800"},
          {"manufacturer", "GenuineAcme"},
          {"speedMHz", 800},
          {"fsbMHz", 200}}},
        {"memory",
         {{"manufacturer", "Acme Memory Co"},
          {"installedBytes", 1073741824},
          {"maximumBytes", 4294967296},
          {"slotCount", 4},
          {"modules",
           {{{"slot", "DIMM0"}, {"sizeBytes", 536870912}, {"speedMHz", 667}, {"typeCode", 21}},
            {{"slot", "DIMM2"}, {"sizeBytes", 536870912}, {"speedMHz", 667}, {"typeCode", 21}}}}}},
        {"lookupAddress", address},
    };
    EXPECT_EQ(jsonOf(testing::typicalMachine()), expected);

    auto again = testing::typicalMachine();
    EXPECT_TRUE(reportJson(summarizeInventory(again, "shop.test"))
                    .starts_with("{\n  \"system\": {\n    \"manufacturer\": \"Acme\",\n"))
        << "sections and keys in the documented order, indented by two";
}

TEST(ReportJson, WhatTheMachineDoesNotGiveIsNull) {
    json facts = jsonOf(ScriptedManagementSource());
    for (const char* section : {"system", "board", "bios", "processor"}) {
        for (const auto& [key, value] : facts[section].items()) {
            EXPECT_TRUE(value.is_null()) << section << "." << key;
        }
    }
    EXPECT_EQ(facts["memory"], json({{"manufacturer", nullptr},
                                     {"installedBytes", nullptr},
                                     {"maximumBytes", nullptr},
                                     {"slotCount", nullptr},
                                     {"modules", json::array()}}));
    EXPECT_TRUE(facts["lookupAddress"].is_string());
}

TEST(ReportJson, NumbersAsTheManagementServiceGivesThem) {
    ScriptedManagementSource source;
    // WMI hands 64-bit numbers over as text; Linux gives reals past 32 bits; the second memory
    // array's null maximum leaves the first one's, as the window's "Maximum RAM" does.
    source.add("Win32_ComputerSystem", {{"TotalPhysicalMemory", "68719476736"}})
        .add("Win32_PhysicalMemoryArray", {{"MaxCapacity", 3221225472.0}})
        .add("Win32_PhysicalMemoryArray",
             {{"MaxCapacity", PropertyValue::null()}, {"MemoryDevices", "8"}})
        .add("Win32_PhysicalMemory", {{"Capacity", "34359738368"},
                                      {"Speed", PropertyValue::null()},
                                      {"MemoryType", 0},
                                      {"DeviceLocator", PropertyValue::null()}})
        .add("Win32_PhysicalMemory", {{"Capacity", 1536.5 * 1024 * 1024}, {"Speed", "fast"}})
        .add("Win32_Processor", {{"CurrentClockSpeed", 3.5e9}, {"ExtClock", "100 MHz"}});
    json facts = jsonOf(source);
    EXPECT_EQ(facts["memory"]["installedBytes"], 68719476736);
    EXPECT_EQ(facts["memory"]["maximumBytes"], 3221225472ull * 1024);
    EXPECT_EQ(facts["memory"]["slotCount"], 8);
    EXPECT_EQ(facts["memory"]["modules"], json({{{"slot", nullptr},
                                                 {"sizeBytes", 34359738368},
                                                 {"speedMHz", nullptr},
                                                 {"typeCode", 0}},
                                                {{"slot", nullptr},
                                                 {"sizeBytes", 1536.5 * 1024 * 1024},
                                                 {"speedMHz", "fast"},
                                                 {"typeCode", nullptr}}}))
        << "a number the machine wrote as other text stays that text";
    EXPECT_EQ(facts["processor"]["speedMHz"], 3500000000);
    EXPECT_TRUE(facts["processor"]["speedMHz"].is_number_integer());
    EXPECT_EQ(facts["processor"]["fsbMHz"], "100 MHz");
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
