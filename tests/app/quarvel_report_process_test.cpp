// quarvel-report as a user meets it: the built program, its output bytes, exit status and messages.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/report_json.h"
#include "app/retailer_host.h"
#include "inventory/inventory_summary.h"
#include "platform/linux/linux_management_source.h"
#include "platform/linux/machine_facts.h"
#include "tests/app/report_schema.h"
#include "tests/platform/linux/captured_root.h"
#include "tests/platform/linux/dmidecode_account.h"
#include "tests/platform/linux/smbios_builder.h"

namespace quarvel {
namespace {

using testing::CapturedRoot;
using testing::ScriptedManagementSource;

const std::string kFromUdev =
    "quarvel-report: the memory facts come from udev's record, run/udev/data/+dmi:id: the "
    "firmware table ";

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs quarvel-report with the given arguments (shell words) and environment assignments.
Outcome runReport(const std::string& arguments, const std::string& environment = "") {
    CapturedRoot outputs;
    std::string out = (outputs.path() / "out").string();
    std::string err = (outputs.path() / "err").string();
    std::string command =
        environment + " '" QUARVEL_REPORT "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    int raw = std::system(command.c_str());
    Outcome outcome;
    if (WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
    outcome.out = testing::readFile(out);
    outcome.err = testing::readFile(err);
    return outcome;
}

std::string outputOf(ManagementSource& source) {
    InventorySummary summary = summarizeInventory(source, kRetailerHost);
    return summary.report + summary.lookupUrl + "\r\n";
}

std::string expectedOutput(const std::filesystem::path& root) {
    linux_os::LinuxManagementSource source(root);
    return outputOf(source);
}

class ReportOfDump : public ::testing::TestWithParam<std::string> {};

TEST_P(ReportOfDump, PrintsTheReportAndAddressWithCrlf) {
    CapturedRoot root;
    root.layOutDump(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / GetParam());
    root.write("proc/meminfo", "MemTotal:        8000000 kB\n");
    Outcome outcome = runReport("--root '" + root.path().string() + "'");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, expectedOutput(root.path()));

    std::size_t lines = 0, bareLineFeeds = 0;
    for (std::size_t i = 0; i < outcome.out.size(); ++i) {
        if (outcome.out[i] != '\n') continue;
        ++lines;
        if (i == 0 || outcome.out[i - 1] != '\r') ++bareLineFeeds;
    }
    EXPECT_EQ(lines, 36u) << "35 report lines and the address";
    EXPECT_EQ(bareLineFeeds, 0u);
    EXPECT_NE(outcome.out.find("\r\nhttp://" + std::string(kRetailerHost) + "/mc/quarvel.asp?"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SharedDumps, ReportOfDump,
                         ::testing::Values("Asus-UX307LA.bin", "GigaByte-X399.bin",
                                           "Lenovo-ThinkPad-T480.bin", "SuperMicro-X9DBL.bin",
                                           "VMWare.bin"),
                         [](const auto& param) {
                             return param.param.substr(0, param.param.find_first_of("-."));
                         });

// A module as dmidecode's account of its memory device describes it in the JSON.
nlohmann::json moduleAsDmidecodeTellsIt(const testing::DecodedStructure& device,
                                        const ScriptedManagementSource::Properties& expected) {
    auto said = [&](const char* key) {
        auto found = device.fields.find(key);
        return found == device.fields.end() ? std::string() : found->second;
    };
    // A text trimmed; null where it is blank or one of the placeholders these dumps hold.
    auto trimmed = [&](const char* key) -> nlohmann::json {
        std::string text = said(key);
        const std::size_t begin = text.find_first_not_of(' ');
        if (begin == std::string::npos) return nullptr;
        text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
        if (text == "Not Specified" || text == "Undefined" || text == "Unknown") return nullptr;
        return text;
    };
    auto speed = [&](const char* key) -> nlohmann::json {
        std::string text = said(key);  // "2400 MT/s", "64 bits", "Unknown"
        if (text.empty() || text[0] < '1' || text[0] > '9') return nullptr;
        return std::stoull(text);
    };
    // Windows names the forms it has a code for as dmidecode does, the proprietary card shorter.
    const std::string form = said("Form Factor");
    nlohmann::json formFactor = form;
    if (form == "Proprietary Card") formFactor = "Proprietary";
    for (const char* none : {"Unknown", "Chip", "Row Of Chips", "FB-DIMM", "Die"}) {
        if (form == none) formFactor = nullptr;
    }
    // "Synchronous Registered (Buffered)", "Synchronous Unbuffered (Unregistered)"; one of the two.
    const std::string detail = said("Type Detail");
    const bool buffered = detail.find("Registered (Buffered)") != std::string::npos;
    const bool unbuffered = detail.find("Unbuffered (Unregistered)") != std::string::npos;
    nlohmann::json registered;
    if (buffered != unbuffered) registered = buffered;
    nlohmann::json buffering;
    if (detail.find("LRDIMM") != std::string::npos) {
        buffering = "load-reduced";
    } else if (buffered != unbuffered) {
        buffering = buffered ? "registered" : "unbuffered";
    }
    nlohmann::json soldered;
    if (form == "Chip" || form == "Row Of Chips" || form == "TSOP") soldered = true;
    for (const char* socketed : {"SIMM", "SIP", "DIMM", "RIMM", "SODIMM", "SRIMM", "FB-DIMM"}) {
        if (form == socketed) soldered = false;
    }
    // "1.2 V" in millivolts; dmidecode leaves the line out where the structure is too short.
    nlohmann::json voltage;
    if (const std::string volts = said("Configured Voltage");
        !volts.empty() && volts != "Unknown") {
        voltage = std::llround(std::stod(volts) * 1000);
    }
    nlohmann::json module = {
        {"slot", trimmed("Locator")},
        {"bank", trimmed("Bank Locator")},
        {"sizeBytes", nullptr},
        {"type", said("Type") == "Unknown" ? nlohmann::json() : nlohmann::json(said("Type"))},
        {"typeCode", nullptr},
        {"registered", registered},
        {"buffering", buffering},
        {"formFactor", formFactor},
        {"soldered", soldered},
        {"rank", speed("Rank")},
        {"speedMTps", speed("Speed")},
        {"configuredSpeedMTps", speed("Configured Memory Speed")},
        {"configuredVoltageMillivolts", voltage},
        {"dataWidthBits", speed("Data Width")},
        {"totalWidthBits", speed("Total Width")},
        {"manufacturer", trimmed("Manufacturer")},
        {"partNumber", trimmed("Part Number")}};
    for (const auto& [name, value] : expected) {
        if (name == "Capacity" && value.text()) module["sizeBytes"] = std::stoull(*value.text());
        if (name == "MemoryType" && value.integer()) module["typeCode"] = *value.integer();
    }
    return module;
}

// The JSON of quarvel-report --json on a tree, held to the schema and its ties, with what it says.
nlohmann::json jsonOfTree(const CapturedRoot& root, const std::string& said = "") {
    Outcome outcome = runReport("--json --root '" + root.path().string() + "'");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, said);
    testing::expectHoldsToReportSchema(outcome.out);
    return nlohmann::json::parse(outcome.out, nullptr, false);
}

// --json of a captured machine against dmidecode's own account of its firmware table; the udev
// record systemd makes of the same table gives the same modules.
TEST_P(ReportOfDump, JsonNamesTheModulesDmidecodeFinds) {
    const std::filesystem::path dump = std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / GetParam();
    CapturedRoot root;
    root.layOutDump(dump);
    root.write("proc/meminfo", "MemTotal:        8000000 kB\n");
    const nlohmann::json facts = jsonOfTree(root);

    const auto account = testing::dmidecodeAccount(dump);
    const auto devices = testing::installedSystemModules(account);
    std::vector<ScriptedManagementSource::Properties> expected;
    for (const auto& [className, properties] : testing::expectedFromTable(account, {})) {
        if (className == "Win32_PhysicalMemory") expected.push_back(properties);
    }
    ASSERT_EQ(devices.size(), expected.size());
    nlohmann::json modules = nlohmann::json::array();
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        modules.push_back(moduleAsDmidecodeTellsIt(*devices[i], expected[i]));
        total += modules.back()["sizeBytes"].get<std::uint64_t>();
    }
    EXPECT_EQ(facts["memory"]["modules"], modules);
    EXPECT_EQ(facts["memory"]["osReportedBytes"], 8000000ull * 1024);
    EXPECT_EQ(facts["memory"]["modulesTotalBytes"], total);

    const std::string text = expectedOutput(root.path());
    const std::size_t address = text.rfind("\r\nhttp://") + 2;
    EXPECT_EQ(facts["lookupAddress"], text.substr(address, text.size() - address - 2));

    // Every memory socket, empty ones included; every processor socket, and as processors only
    // those the firmware did not disable (VMWare.bin: 128 sockets, 126 "Disabled By BIOS").
    nlohmann::json sockets = nlohmann::json::array();
    std::uint64_t processorSockets = 0, populated = 0, disabled = 0;
    for (const auto& s : account) {
        const auto said = [&](const char* key) {
            auto found = s.fields.find(key);
            return found == s.fields.end() ? std::string() : found->second;
        };
        if (s.type == 17) {
            nlohmann::json socket = moduleAsDmidecodeTellsIt(s, {});
            sockets.push_back({{"slot", socket["slot"]},
                               {"bank", socket["bank"]},
                               {"installed", said("Size") != "No Module Installed"}});
        }
        if (s.type == 4 && said("Type") == "Central Processor") {
            ++processorSockets;
            populated += said("Status").starts_with("Populated");
            disabled += said("Status").find("Disabled") != std::string::npos;
        }
    }
    // As many as the arrays count: VMWare.bin's counts 64 and describes 128, the first holding
    // the module; the udev record lists every one it describes.
    std::size_t counted = 0;
    for (const auto& [className, properties] : testing::expectedFromTable(account, {})) {
        counted += className == "Quarvel_MemorySocket";
    }
    EXPECT_EQ(facts["memory"]["sockets"],
              nlohmann::json(sockets.begin(), sockets.begin() + static_cast<long>(counted)));
    EXPECT_EQ(facts["processorSockets"], nlohmann::json({{"count", processorSockets},
                                                         {"populated", populated},
                                                         {"populatedButDisabled", disabled}}));
    EXPECT_EQ(facts["processors"].size(), populated - disabled);

    // Each processor's socket and maximum speed, as dmidecode tells them ("Max Speed: 4000 MHz").
    nlohmann::json processors = nlohmann::json::array();
    for (const auto& s : account) {
        auto said = [&](const char* key) {
            auto found = s.fields.find(key);
            return found == s.fields.end() ? std::string() : found->second;
        };
        if (s.type != 4 || said("Type") != "Central Processor" ||
            !said("Status").starts_with("Populated") ||
            said("Status").find("Disabled") != std::string::npos) {
            continue;
        }
        const std::string max = said("Max Speed");
        processors.push_back(
            {{"socket", said("Socket Designation")},
             {"maxSpeedMHz", max.empty() || max == "Unknown" ? nlohmann::json()
                                                             : nlohmann::json(std::stoull(max))}});
    }
    nlohmann::json told = nlohmann::json::array();
    for (const auto& p : facts["processors"]) {
        told.push_back({{"socket", p["socket"]}, {"maxSpeedMHz", p["maxSpeedMHz"]}});
    }
    EXPECT_EQ(told, processors);

    CapturedRoot udev;
    udev.write("run/udev/data/+dmi:id", testing::udevRecordOf(dump));
    udev.write("proc/cpuinfo", testing::cpuinfoOf(account));
    const nlohmann::json fromUdev = jsonOfTree(udev, kFromUdev + "cannot be read\n");
    // systemd writes a voltage of whole tenths of a volt with one digit ("1" for 1.2 V): unread.
    for (auto& module : modules) {
        const nlohmann::json& millivolts = module["configuredVoltageMillivolts"];
        if (millivolts.is_number() && millivolts.get<int>() % 100 == 0)
            module["configuredVoltageMillivolts"] = nullptr;
    }
    EXPECT_EQ(fromUdev["memory"]["modules"], modules);
    EXPECT_EQ(fromUdev["memory"]["sockets"], sockets);
}

// The Lenovo laptop as Windows Management Instrumentation describes it on Windows 10, and on
// Windows 7, whose Win32_PhysicalMemory has no SMBIOSMemoryType and no ConfiguredClockSpeed.
ScriptedManagementSource lenovoOnWindows(bool windows10) {
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem", {{"Manufacturer", "LENOVO"},
                                        {"Model", "20L8S07A14"},
                                        {"TotalPhysicalMemory", "24363761664"}});
    struct Module {
        const char *size, *slot, *bank, *maker, *part;
        int rank;
    };
    for (const Module& m :
         {Module{"8589934592", "ChannelA-DIMM0", "BANK 0", "SK Hynix", "HMAA51S6AMR6N-UH    ", 1},
          Module{"17179869184", "ChannelB-DIMM0", "BANK 2", "Samsung", "M471A2K43CB1-CRC    ",
                 2}}) {
        ScriptedManagementSource::Properties module{
            {"Capacity", m.size},      {"MemoryType", 0},      {"Speed", 2400},
            {"DeviceLocator", m.slot}, {"FormFactor", 12},     {"BankLabel", m.bank},
            {"Manufacturer", m.maker}, {"PartNumber", m.part}, {"DataWidth", 64},
            {"TotalWidth", 64},        {"TypeDetail", 16512}};
        if (windows10) {
            module.emplace_back("SMBIOSMemoryType", 26);
            module.emplace_back("ConfiguredClockSpeed", 2400);
            module.emplace_back("Attributes", m.rank);
            module.emplace_back("ConfiguredVoltage", 1200);
        }
        source.add("Win32_PhysicalMemory", module);
    }
    source.add("Win32_PhysicalMemoryArray",
               {{"MaxCapacity", 33554432}, {"MemoryDevices", 2}, {"MemoryErrorCorrection", 3}});
    source.add("Win32_Processor", {{"Name", "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz"},
                                   {"NumberOfCores", 4},
                                   {"NumberOfLogicalProcessors", 8},
                                   {"MaxClockSpeed", 2112},
                                   {"SocketDesignation", "U3E1"}});
    source.add("Win32_ComputerSystemProduct",
               {{"IdentifyingNumber", "PC131TBF"}, {"Version", "ThinkPad T480s"}});
    return source;
}

nlohmann::json jsonOf(ScriptedManagementSource source) {
    const std::string json = reportJson(summarizeInventory(source, kRetailerHost));
    testing::expectHoldsToReportSchema(json);
    return nlohmann::json::parse(json);
}

// Each fact the JSON gives beyond the report, from each source: on Linux the firmware table and,
// for an ordinary user, the udev record (and the kernel's processor list); on Windows WMI. Each
// source fills what it has.
TEST(QuarvelReportJson, EachNewFactFromEachSource) {
    const std::filesystem::path dump =
        std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / "Lenovo-ThinkPad-T480.bin";
    const auto account = testing::dmidecodeAccount(dump);
    CapturedRoot table, udev;
    table.layOutDump(dump);
    udev.write("run/udev/data/+dmi:id", testing::udevRecordOf(dump));
    for (const CapturedRoot* root : {&table, &udev}) {
        root->write("proc/meminfo", "MemTotal:       23792736 kB\n");
        root->write("proc/cpuinfo", testing::cpuinfoOf(account));
    }
    const nlohmann::json sources[] = {
        jsonOfTree(table), jsonOfTree(udev, kFromUdev + "cannot be read\n"),
        jsonOf(lenovoOnWindows(true)), jsonOf(lenovoOnWindows(false))};
    using nlohmann::json;
    struct Row {
        const char* fact;  // a JSON pointer
        json table, udev, windows10, windows7;
    };
    const json none;
    const Row rows[] = {
        {"/schemaVersion", 2, 2, 2, 2},
        {"/memory/modules/1/bank", "BANK 2", "BANK 2", "BANK 2", "BANK 2"},
        {"/memory/modules/1/type", "DDR4", "DDR4", "DDR4", none},
        {"/memory/modules/1/formFactor", "SODIMM", "SODIMM", "SODIMM", "SODIMM"},
        {"/memory/modules/1/manufacturer", "Samsung", "Samsung", "Samsung", "Samsung"},
        {"/memory/modules/1/partNumber", "M471A2K43CB1-CRC", "M471A2K43CB1-CRC", "M471A2K43CB1-CRC",
         "M471A2K43CB1-CRC"},
        {"/memory/modules/1/configuredSpeedMTps", 2400, 2400, 2400, none},
        {"/memory/modules/1/speedMTps", 2400, 2400, 2400, 2400},
        {"/memory/modules/1/dataWidthBits", 64, 64, 64, 64},
        {"/memory/modules/1/totalWidthBits", 64, 64, 64, 64},
        {"/memory/errorCorrection", "None", "None", "None", "None"},
        {"/memory/modules/1/registered", false, false, false, false},
        {"/memory/modules/1/buffering", "unbuffered", "unbuffered", "unbuffered", "unbuffered"},
        {"/memory/modules/1/soldered", false, false, false, false},
        {"/memory/modules/0/rank", 1, 1, 1, none},
        {"/memory/modules/1/rank", 2, 2, 2, none},
        {"/memory/modules/1/configuredVoltageMillivolts", 1200, none, 1200, none},
        {"/processor/socket", "U3E1", none, "U3E1", "U3E1"},
        {"/processor/maxSpeedMHz", 2100, none, 2112, 2112},
        {"/memory/sockets/1/slot", "ChannelB-DIMM0", "ChannelB-DIMM0", none, none},
        {"/memory/sockets/1/installed", true, true, none, none},
        {"/processor/coreCount", 4, none, 4, 4},
        {"/processor/threadCount", 8, none, 8, 8},
        {"/processorSockets/count", 1, none, none, none},
        {"/processorSockets/populatedButDisabled", 0, none, none, none},
        {"/memory/modules/0/bank", "BANK 0", "BANK 0", "BANK 0", "BANK 0"},
        {"/memory/modules/0/partNumber", "HMAA51S6AMR6N-UH", "HMAA51S6AMR6N-UH", "HMAA51S6AMR6N-UH",
         "HMAA51S6AMR6N-UH"},
        {"/memory/osReportedBytes", 24363761664, 24363761664, 24363761664, 24363761664},
        {"/memory/modulesTotalBytes", 25769803776, 25769803776, 25769803776, 25769803776},
        {"/processors/0/name", "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz",
         "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz", "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz",
         "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz"},
        {"/system/asRead/version", "ThinkPad T480s", none, "ThinkPad T480s", "ThinkPad T480s"},
        {"/system/asRead/identifyingNumber", "PC131TBF", none, "PC131TBF", "PC131TBF"},
    };
    const char* const names[] = {"firmware table", "udev record", "Windows 10", "Windows 7"};
    for (const Row& row : rows) {
        const json* wanted[] = {&row.table, &row.udev, &row.windows10, &row.windows7};
        for (std::size_t i = 0; i < std::size(sources); ++i) {
            const json::json_pointer fact(row.fact);
            // A fact within a list the source does not give is null with the list.
            const json::json_pointer known =
                sources[i].contains(fact) ? fact : fact.parent_pointer().parent_pointer();
            ASSERT_TRUE(sources[i].contains(known)) << row.fact << " from the " << names[i];
            EXPECT_EQ(sources[i][known], *wanted[i]) << row.fact << " from the " << names[i];
        }
    }
    for (std::size_t i = 0; i < std::size(sources); ++i) {
        EXPECT_EQ(sources[i]["processors"].size(), 1u) << names[i];
    }
}

// Firmware strings written for Windows read as Windows shows them: a byte that is not UTF-8 is
// Windows-1252 ("ThinkPad\x99" is "ThinkPad™"), and a byte undefined there is a space.
TEST(QuarvelReport, LegacyFirmwareBytesReadAsWindowsReadsThem) {
    CapturedRoot root;
    root.layOutDump(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / "Lenovo-ThinkPad-T480.bin");
    root.replace("sys/firmware/dmi/tables/DMI", "ThinkPad T480s", "ThinkPad\x99T480s");
    root.replace("sys/firmware/dmi/tables/DMI", "PC131TBF",
                 "PC131\x81"
                 "BF");
    Outcome report = runReport("--root '" + root.path().string() + "'");
    EXPECT_EQ(report.status, 0);
    EXPECT_NE(report.out.find("\r\nSystem Version: ThinkPad\u2122T480s\r\n"), std::string::npos)
        << report.out;
    EXPECT_NE(report.out.find("\r\nIdentifyingNumber: PC131 BF\r\n"), std::string::npos);

    const nlohmann::json system = jsonOfTree(root)["system"];
    EXPECT_EQ(system["version"], "ThinkPad\u2122T480s");
    EXPECT_EQ(system["asRead"]["identifyingNumber"], "PC131 BF");
}

// Sizes past 2^53 bytes stay exact to the byte, up to 2^64 - 1; the report shows them in megabytes.
TEST(QuarvelReportJson, SizesAreExactToTheByte) {
    CapturedRoot root;
    root.write("run/udev/data/+dmi:id",
               "E:MEMORY_DEVICE_0_SIZE=9007199254740993\n"
               "E:MEMORY_DEVICE_0_LOCATOR=DIMM 0\n"
               "E:MEMORY_DEVICE_1_SIZE=18446744073709551615\n"
               "E:MEMORY_DEVICE_1_LOCATOR=DIMM 1\n");
    const nlohmann::json memory = jsonOfTree(root, kFromUdev + "cannot be read\n")["memory"];
    EXPECT_EQ(memory["modules"][0]["sizeBytes"], 9007199254740993ull);
    EXPECT_EQ(memory["modules"][1]["sizeBytes"], 18446744073709551615ull);
    EXPECT_EQ(memory["modulesTotalBytes"], nullptr) << "past 2^64 - 1";
    Outcome report = runReport("--root '" + root.path().string() + "'");
    EXPECT_NE(report.out.find("\r\nSlots: DIMM 0,DIMM 1,\r\n"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("8589934592 MB,17592186044416 MB,"), std::string::npos) << report.out;
}

// Invisible characters are nothing in the report, the JSON and the address alike, Unicode's blanks
// at a value's ends go, and a value that shows nothing is no value: tag characters after "Dell"; a
// soft hyphen and a variation selector in a board maker's placeholder, which stands as one, so the
// board's model is looked up (the soft hyphen a Windows-1252 byte in the model, UTF-8 in the
// board's maker); a version of one Hangul filler; a serial number between ideographic and em
// spaces; a board's maker of zero-width spaces; a placeholder with a no-break space.
TEST(QuarvelReport, InvisibleCharactersAndBlanksAreNothingEverywhere) {
    CapturedRoot root;
    root.write("sys/class/dmi/id/sys_vendor",
               "Dell\xF3\xA0\x80\x81\xF3\xA0\x80\xA6\xF3\xA0\x81\xBF\n");
    root.write("sys/class/dmi/id/product_name", "Sys\xADtem Product Name\xEF\xB8\x8F\n");
    root.write("sys/class/dmi/id/product_version", "\xE3\x85\xA4\n");
    root.write("sys/class/dmi/id/product_serial",
               "\xE3\x80\x80"
               "5CG1234\xE2\x80\x83\n");
    root.write("sys/class/dmi/id/board_vendor", "\xE2\x80\x8B\xE2\x80\x8B\n");
    root.write("sys/class/dmi/id/board_name", "Sys\xC2\xADtem Board\n");
    root.write("sys/class/dmi/id/bios_vendor", "None\xC2\xA0\n");
    root.write("proc/meminfo", "MemTotal: 8388608 kB\n");
    Outcome report = runReport("--root '" + root.path().string() + "'");
    EXPECT_EQ(report.status, 0);
    for (const std::string line :
         {"\r\nSystem Manufacturer:Dell\r\n", "\r\nSystem Model: Not Available\r\n",
          "\r\nSystem Version: \r\n", "\r\nIdentifyingNumber: 5CG1234\r\n",
          "\r\nMother Board Manufacturer: \r\n", "\r\nMotherboard Model: System Board\r\n",
          "\r\nBios: None\r\n", "?manufacturer=Dell&mdlname=System Board&bName=System Board&"}) {
        EXPECT_NE(report.out.find(line), std::string::npos) << line << " in\n" << report.out;
    }
    const nlohmann::json json = jsonOfTree(root);
    EXPECT_EQ(json["system"]["manufacturer"], "Dell");
    EXPECT_EQ(json["system"]["model"], nullptr) << "the window's \"Not Available\"";
    EXPECT_EQ(json["system"]["asRead"]["model"], "System Product Name");
    EXPECT_EQ(json["system"]["version"], nullptr);
    EXPECT_EQ(json["system"]["asRead"]["version"], nullptr);
    EXPECT_EQ(json["system"]["identifyingNumber"], "5CG1234");
    EXPECT_EQ(json["board"]["manufacturer"], nullptr);
    EXPECT_EQ(json["board"]["model"], "System Board");
    EXPECT_EQ(json["bios"]["manufacturer"], nullptr) << "a placeholder";
}

TEST(QuarvelReport, ThisMachineWithoutOptions) {
    Outcome outcome = runReport("");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    linux_os::LinuxManagementSource thisMachine;
    EXPECT_EQ(outcome.out, outputOf(thisMachine));
}

// A tree that is no machine's, or holds nothing that can be read, is said to be so; a tree with
// anything readable gives its report.
TEST(QuarvelReport, TreesWithNothingToRead) {
    CapturedRoot empty;
    CapturedRoot foreign;
    foreign.write("home/notes.txt", "not a machine\n");
    CapturedRoot unreadable;
    unreadable.write("proc/cpuinfo", "processor\t: 0\n");
    unreadable.write("proc/meminfo", "MemFree:         1234567 kB\n");
    CapturedRoot memoryOnly;
    memoryOnly.write("proc/meminfo", "MemTotal:        8000000 kB\n");
    // Trees of a firmware table alone, whose entry point keeps it from being read.
    CapturedRoot badChecksum;
    badChecksum.layOutDump(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / "Asus-UX307LA.bin");
    const std::filesystem::path entryPoint = "sys/firmware/dmi/tables/smbios_entry_point";
    std::string entry = testing::readFile(badChecksum.path() / entryPoint);
    entry[0x04] = static_cast<char>(entry[0x04] ^ 1);
    badChecksum.write(entryPoint, entry);
    CapturedRoot emptyTable;
    emptyTable.write(entryPoint, testing::entryPoint3(0));
    emptyTable.write(
        "sys/firmware/dmi/tables/DMI",
        testing::tableOf({{1, 1, std::string("\x01\x02\x00\x00", 4), {"Acme", "T1"}}}));
    // A tree whose top an ordinary user may not enter (as root, run as nobody).
    CapturedRoot closed;
    closed.write("tree/proc/meminfo", "MemTotal:        8000000 kB\n");
    chmod(closed.path().c_str(), 0755);
    chmod((closed.path() / "tree").c_str(), 0);
    const std::string closedTree = (closed.path() / "tree").string();
    const std::string ordinaryUser =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    auto root = [](const CapturedRoot& tree) { return tree.path().string(); };
    struct Case {
        std::string tree;
        int status;
        std::string err;
        std::string environment = "";
    };
    const Case cases[] = {
        {root(empty), 1,
         "quarvel-report: --root " + root(empty) +
             ": holds none of sys/, proc/ and run/, so no machine can be read there\n"},
        {root(foreign), 1,
         "quarvel-report: --root " + root(foreign) +
             ": holds none of sys/, proc/ and run/, so no machine can be read there\n"},
        {root(unreadable), 1,
         "quarvel-report: No fact about the machine could be read under " + root(unreadable) +
             "\n"},
        {root(memoryOnly), 0, ""},
        {root(badChecksum), 1,
         "quarvel-report: No fact about the machine could be read under " + root(badChecksum) +
             ": the firmware table's entry point fails its checksum: the table is not read\n"},
        {root(emptyTable), 1,
         "quarvel-report: No fact about the machine could be read under " + root(emptyTable) +
             ": the firmware table's entry point names a table of 0 bytes: the table is not "
             "read\n"},
        {closedTree, 1,
         "quarvel-report: --root " + closedTree + ": cannot be read: Permission denied\n",
         ordinaryUser},
    };
    for (const Case& c : cases) {
        for (const char* json : {"", "--json "}) {
            Outcome outcome =
                runReport(std::string(json) + "--root '" + c.tree + "'", c.environment);
            EXPECT_EQ(outcome.status, c.status) << json << c.tree;
            EXPECT_EQ(outcome.err, c.err) << json;
            EXPECT_EQ(outcome.out.empty(), c.status != 0) << json;
        }
    }
    chmod(closedTree.c_str(), 0755);  // to be removed
    Outcome memory = runReport("--root '" + root(memoryOnly) + "'");
    EXPECT_NE(memory.out.find("\r\nSystem Type: \r\n"), std::string::npos)
        << "no system type of the machine running the program";
}

// A tree of more modules than the address takes, or than the source reads: the report of what was
// read, and one line on standard error for each cut, with or without --json. The address's line
// says the report lists every module only when it does.
TEST(QuarvelReport, ACutIsSaidOnceAndTheReportKeepsWhatWasRead) {
    struct Case {
        std::size_t modules;
        std::size_t listed;
        std::string said;
    };
    const std::string addressCut =
        "quarvel-report: the retailer's page takes addresses of up to 2048 bytes: it is sent the "
        "speeds and sizes of the first 110 of the ";
    const Case cases[] = {
        {200, 200, addressCut + "200 memory modules; the report lists them all\n"},
        {5000, linux_os::kObjectLimit,
         "quarvel-report: more than 4096 memory devices: only the first 4096 are read\n" +
             addressCut + "4096 memory modules read\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modules);
        std::vector<testing::Structure> modules;
        for (std::size_t i = 0; i < c.modules; ++i) {
            modules.push_back(testing::minimalMemoryDevice(static_cast<std::uint16_t>(i)));
        }
        const std::string table = testing::tableOf(modules);
        CapturedRoot root;
        root.write("sys/firmware/dmi/tables/smbios_entry_point",
                   testing::entryPoint3(table.size()));
        root.write("sys/firmware/dmi/tables/DMI", table);

        Outcome text = runReport("--root '" + root.path().string() + "'");
        EXPECT_EQ(text.status, 0);
        EXPECT_EQ(text.err, c.said);
        std::string capacity;
        for (std::size_t i = 0; i < c.listed; ++i) capacity += "1024 MB,";
        EXPECT_NE(text.out.find("\r\nCapacity: " + capacity + "\r\n"), std::string::npos);

        Outcome json = runReport("--json --root '" + root.path().string() + "'");
        EXPECT_EQ(json.status, 0);
        EXPECT_EQ(json.err, c.said);
        ASSERT_TRUE(nlohmann::json::accept(json.out));
        EXPECT_EQ(nlohmann::json::parse(json.out)["memory"]["modules"].size(), c.listed);
    }
}

// A firmware table damaged at its third structure: what comes before the damage is read, the
// processor and the modules come from the kernel's account, and the damage is said once.
TEST(QuarvelReport, ADamagedTableIsSaidOnceAndLosesNoFact) {
    const testing::Structure bios{0, 0, testing::le(0x0201, 2), {"Acme BIOS", "1.0"}};
    const testing::Structure system{1, 1, std::string("\x01\x02\x00\x00", 4), {"Acme", "T1"}};
    const testing::Structure board{2, 2, "\x01\x02", {"Acme", "Board"}};
    std::string table = testing::tableOf({bios, system, board});
    table[testing::tableOf({bios, system}).size() + 1] = 2;
    CapturedRoot root;
    root.write("sys/firmware/dmi/tables/smbios_entry_point", testing::entryPoint3(table.size()));
    root.write("sys/firmware/dmi/tables/DMI", table);
    root.write("proc/cpuinfo", "model name\t: Intel(R) Xeon(R) Gold 6230 CPU @ 2.10GHz\n");
    root.write("run/udev/data/+dmi:id",
               "E:MEMORY_DEVICE_0_SIZE=8589934592\nE:MEMORY_DEVICE_0_LOCATOR=DIMM A\n"
               "E:MEMORY_DEVICE_1_SIZE=8589934592\nE:MEMORY_DEVICE_1_LOCATOR=DIMM B\n");
    for (const char* json : {"", "--json "}) {
        Outcome outcome = runReport(std::string(json) + "--root '" + root.path().string() + "'");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err,
                  "quarvel-report: the firmware table stops early, damaged at structure 3: only "
                  "the 2 before it are read\n" +
                      kFromUdev + "lists no installed memory module\n");
        for (const char* shown :
             {"Intel(R) Xeon(R) Gold 6230 CPU @ 2.10GHz", "DIMM B", "Acme BIOS"}) {
            EXPECT_NE(outcome.out.find(shown), std::string::npos) << json << shown;
        }
    }
}

// Trees whose table and udev record disagree, or whose entry point is at fault: the JSON holds to
// its schema and ties (the modules, the sockets that hold them and the slot count from one
// source), and each fault and the memory facts' source are said once.
TEST(QuarvelReportJson, OneSourceForTheMemoryAndEachFaultSaid) {
    const std::filesystem::path dumps = QUARVEL_SMBIOS_DUMPS;
    const std::string udevRecord =
        "E:MEMORY_ARRAY_MAX_CAPACITY=17179869184\n"
        "E:MEMORY_DEVICE_0_SIZE=8589934592\nE:MEMORY_DEVICE_0_LOCATOR=DIMM A\n"
        "E:MEMORY_DEVICE_1_SIZE=0\nE:MEMORY_DEVICE_1_LOCATOR=DIMM B\n"
        "E:MEMORY_DEVICE_2_SIZE=8589934592\nE:MEMORY_DEVICE_2_LOCATOR=DIMM C\n";
    auto arrayOf = [](std::uint16_t sockets) {
        return testing::Structure{16,
                                  1,
                                  "\x03\x03\x03" + testing::le(1 << 30, 4) +
                                      testing::le(0xFFFE, 2) + testing::le(sockets, 2),
                                  {}};
    };
    auto device = [](std::uint16_t handle, std::uint16_t megabytes) {
        return testing::Structure{17,
                                  handle,
                                  testing::le(1, 2) + testing::le(0xFFFE, 2) + testing::le(64, 2) +
                                      testing::le(64, 2) + testing::le(megabytes, 2) +
                                      std::string("\x09\x00\x01", 3),
                                  {"DIMM" + std::to_string(handle)}};
    };
    auto withTable = [](const std::vector<testing::Structure>& structures) {
        return [structures](const CapturedRoot& root) {
            const std::string table = testing::tableOf(structures);
            root.write("sys/firmware/dmi/tables/smbios_entry_point",
                       testing::entryPoint3(table.size()));
            root.write("sys/firmware/dmi/tables/DMI", table);
        };
    };
    // A captured machine whose 2.x entry point is changed by change.
    auto dumpWithEntry = [&](const char* name, std::function<void(std::string&)> change) {
        return [=](const CapturedRoot& root) {
            root.layOutDump(dumps / name);
            std::string entry =
                testing::readFile(root.path() / "sys/firmware/dmi/tables/smbios_entry_point");
            change(entry);
            root.write("sys/firmware/dmi/tables/smbios_entry_point", entry);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const CapturedRoot&)> layOut;
        std::string said;
        std::size_t modules;
        nlohmann::json slotCount;
    };
    const std::vector<Case> cases{
        {"every memory device of the table empty",
         withTable({arrayOf(2), device(2, 0), device(3, 0)}),
         kFromUdev + "lists no installed memory module\n", 2, 3},
        {"an array of four sockets and no memory device", withTable({arrayOf(4)}),
         kFromUdev + "lists no installed memory module\n", 2, 3},
        {"an array of four sockets and three memory devices",
         withTable({arrayOf(4), device(2, 1024), device(3, 0), device(4, 1024)}), "", 2, 4},
        {"a 2.x entry point announcing 3 of 27 structures",
         dumpWithEntry("Asus-UX307LA.bin",
                       [](std::string& entry) {
                           entry.replace(0x1C, 2, testing::le(3, 2));
                           testing::fixChecksum(entry, 0x10, 0x0F, 0x15);
                           testing::fixChecksum(entry, 0, 0x1F, 0x04);
                       }),
         "quarvel-report: the firmware table's entry point announces 3 structures where its 2158 "
         "bytes hold 27: all 27 are read\n",
         2, 2},
        {"an entry point that fails its checksum",
         dumpWithEntry(
             "Asus-UX307LA.bin",
             [](std::string& entry) { entry[0x04] = static_cast<char>(entry[0x04] ^ 1); }),
         "quarvel-report: the firmware table's entry point fails its checksum: the table is not "
         "read\n" +
             kFromUdev + "is not read\n",
         2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedRoot root;
        root.write("proc/meminfo", "MemTotal:        8000000 kB\n");
        root.write("proc/cpuinfo", "model name\t: Intel(R) Core(TM) i5-4210U CPU @ 1.70GHz\n");
        root.write("run/udev/data/+dmi:id", udevRecord);
        c.layOut(root);
        const nlohmann::json facts = jsonOfTree(root, c.said);
        EXPECT_EQ(facts["memory"]["modules"].size(), c.modules);
        EXPECT_EQ(facts["memory"]["slotCount"], c.slotCount);
        EXPECT_EQ(facts["memory"]["sockets"].size(), c.slotCount.get<std::size_t>());
        EXPECT_EQ(facts["processors"].size(), 1u);
    }
}

// A firmware table laid out as dmidecode --dump-bin writes it: the entry point, then the table at
// offset 20h.
std::string dumpOf(const std::string& table) {
    std::string dump = testing::entryPoint3(table.size());
    dump.resize(0x20, '\0');
    return dump + table;
}

// A machine whose one memory array holds video memory: its modules are no system memory, whether
// the table gives the modules or the udev record made of it (which says nothing of the array) is
// there beside the table.
TEST(QuarvelReportJson, VideoMemoryIsNoSystemMemoryWhicheverSourceGivesTheModules) {
    std::string dump =
        testing::readFile(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / "Asus-UX307LA.bin");
    const std::size_t array = dump.find(std::string("\x10\x17\x13\x00", 4), 0x20);
    ASSERT_NE(array, std::string::npos) << "its memory array, handle 13h";
    ASSERT_EQ(dump[array + 0x05], 0x03) << "of system memory";
    dump[array + 0x05] = 0x04;  // video memory
    CapturedRoot root;
    root.write("dump.bin", dump);
    root.layOutDump(root.path() / "dump.bin");
    const std::string record = testing::udevRecordOf(root.path() / "dump.bin");
    ASSERT_NE(record.find("MEMORY_DEVICE_0_SIZE="), std::string::npos);
    root.write("run/udev/data/+dmi:id", record);
    root.write("proc/meminfo", "MemTotal:        8000000 kB\n");
    const nlohmann::json facts = jsonOfTree(root);
    EXPECT_EQ(facts["memory"]["modules"], nlohmann::json::array());
    EXPECT_EQ(facts["memory"]["sockets"], nullptr);
    EXPECT_EQ(facts["memory"]["slotCount"], nullptr);
    EXPECT_EQ(facts["memory"]["modulesTotalBytes"], nullptr);
}

// A CAMM module is pressed onto the board, not soldered: so say the firmware table and the udev
// record made of it, though systemd names no form past Die.
TEST(QuarvelReportJson, ACammModuleIsNotSolderedInEitherSource) {
    using testing::le;
    const testing::Structure array{
        16, 1, "\x03\x03\x03" + le(1 << 30, 4) + le(0xFFFE, 2) + le(1, 2), {}};
    const testing::Structure camm{17,
                                  2,
                                  le(1, 2) + le(0xFFFE, 2) + le(64, 2) + le(64, 2) + le(8192, 2) +
                                      std::string("\x11\x00\x01\x00\x22", 5) + le(0x0080, 2),
                                  {"CAMM"}};
    CapturedRoot table, udev;
    table.write("dump.bin", dumpOf(testing::tableOf({array, camm})));
    table.layOutDump(table.path() / "dump.bin");
    udev.write("run/udev/data/+dmi:id", testing::udevRecordOf(table.path() / "dump.bin"));
    for (const CapturedRoot* root : {&table, &udev}) {
        root->write("proc/meminfo", "MemTotal:        8000000 kB\n");
    }
    for (const nlohmann::json& facts :
         {jsonOfTree(table), jsonOfTree(udev, kFromUdev + "cannot be read\n")}) {
        ASSERT_EQ(facts["memory"]["modules"].size(), 1u);
        EXPECT_EQ(facts["memory"]["modules"][0]["slot"], "CAMM");
        EXPECT_EQ(facts["memory"]["modules"][0]["soldered"], false);
        EXPECT_EQ(facts["memory"]["modules"][0]["formFactor"], nullptr);
    }
}

TEST(QuarvelReport, ExitStatusAndMessages) {
    CapturedRoot root;
    root.write("plain-file", "not a folder");
    std::string file = (root.path() / "plain-file").string();

    Outcome help = runReport("-h");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: quarvel-report [--json] [--root DIR]\n"));
    EXPECT_EQ(help.err, "");

    Outcome version = runReport("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quarvel-report " QUARVEL_PROJECT_VERSION "\n");

    Outcome notFolder = runReport("--root '" + file + "'");
    EXPECT_EQ(notFolder.status, 1);
    EXPECT_EQ(notFolder.out, "");
    EXPECT_EQ(notFolder.err, "quarvel-report: --root " + file + ": not a directory\n");

    Outcome missing = runReport("--root /no/such/folder");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quarvel-report: --root /no/such/folder: does not exist\n");

    Outcome foreign = runReport("--root \"$(printf '/no/such/m\\351moire/caf\\303\\251')\"");
    EXPECT_EQ(foreign.status, 1);
    EXPECT_EQ(foreign.err,
              "quarvel-report: --root /no/such/m\\xE9moire/caf\xC3\xA9: does not exist\n")
        << "a byte that is not UTF-8 is escaped, UTF-8 shown as it is";

    Outcome empty = runReport("--root ''");
    EXPECT_EQ(empty.status, 2);
    EXPECT_TRUE(empty.err.starts_with("quarvel-report: --root needs a directory\n")) << empty.err;

    Outcome ended = runReport("--version --");
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.out, "quarvel-report " QUARVEL_PROJECT_VERSION "\n");

    Outcome unknown = runReport("--frobnicate");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err,
              "quarvel-report: unknown option '--frobnicate'\n"
              "Usage: quarvel-report [--json] [--root DIR]\n"
              "Try 'quarvel-report --help' for more information.\n");
}

// A machine as root lays it out: the firmware table and the serial number readable by root only,
// the udev record and the other identity files by everyone.
void layOutMachine(const CapturedRoot& root, bool withRootOnlyFiles) {
    const std::filesystem::path dump =
        std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / "Lenovo-ThinkPad-T480.bin";
    auto account = testing::dmidecodeAccount(dump);
    if (withRootOnlyFiles) root.layOutDump(dump);
    root.write("run/udev/data/+dmi:id", testing::udevRecordOf(dump));
    for (const auto& [file, contents] : testing::identityFilesOf(account)) {
        if (file == "product_serial" && !withRootOnlyFiles) continue;
        root.write("sys/class/dmi/id/" + file, contents);
    }
    root.write("proc/meminfo", "MemTotal:       23792736 kB\n");
    root.write("proc/cpuinfo", testing::cpuinfoOf(account));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
        bool rootOnly = entry.path().filename() == "DMI" ||
                        entry.path().filename() == "smbios_entry_point" ||
                        entry.path().filename() == "product_serial";
        chmod(entry.path().c_str(), entry.is_directory() ? 0755 : rootOnly ? 0400 : 0644);
    }
    chmod(root.path().c_str(), 0755);
}

// Root sees the firmware table; an ordinary user sees what the udev record and the open identity
// files tell, which still names every module.
TEST(QuarvelReport, OrdinaryUserSeesTheModulesThroughTheUdevRecord) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    CapturedRoot machine;
    layOutMachine(machine, true);
    CapturedRoot openFilesOnly;
    layOutMachine(openFilesOnly, false);
    const std::string arguments = "--root '" + machine.path().string() + "'";

    Outcome asRoot = runReport(arguments);
    EXPECT_EQ(asRoot.status, 0);
    EXPECT_EQ(asRoot.out, expectedOutput(machine.path()));
    EXPECT_NE(asRoot.out.find("\r\nIdentifyingNumber: PC131TBF\r\n"), std::string::npos);

    Outcome asUser = runReport(arguments, "setpriv --reuid=65534 --regid=65534 --clear-groups");
    EXPECT_EQ(asUser.status, 0) << asUser.err;
    EXPECT_EQ(asUser.out, expectedOutput(openFilesOnly.path()));
    EXPECT_NE(asUser.out.find("\r\nIdentifyingNumber: \r\n"), std::string::npos);
    EXPECT_NE(asUser.out.find("\r\nCapacity: 8192 MB,16384 MB,\r\n"), std::string::npos)
        << asUser.out;
}

// A user whose locale writes decimals with a comma sees the amounts that way, as in the window.
// The separator is the numbers' category's alone: a user may set the language (LANG) to one
// locale and the numbers (LC_NUMERIC) to another, and LC_ALL overrides both.
TEST(QuarvelReport, DecimalSeparatorOfTheUsersLocale) {
    CapturedRoot locales;
    std::string compile = "localedef -i de_DE -f UTF-8 '" +
                          (locales.path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(compile.c_str()), 0) << "localedef (package locales) is needed";

    CapturedRoot root;
    root.write("proc/meminfo", "MemTotal:        8000000 kB\n");  // 7.63 GB
    const std::string cleared =
        "env -u LC_ALL -u LC_NUMERIC -u LC_MONETARY -u LANG -u LANGUAGE "
        "LOCPATH='" +
        locales.path().string() + "' ";
    const struct {
        std::string_view settings;
        std::string_view amount;
    } cases[] = {
        {"LC_ALL=de_DE.UTF-8", "7,63"},
        {"LC_ALL=C", "7.63"},
        {"LANG=de_DE.UTF-8 LC_NUMERIC=C", "7.63"},
        {"LANG=C LC_NUMERIC=de_DE.UTF-8", "7,63"},
        {"LANG=C LC_MONETARY=de_DE.UTF-8", "7.63"},
        {"LANG=de_DE.UTF-8", "7,63"},
        {"LC_NUMERIC=C LC_ALL=de_DE.UTF-8", "7,63"},
    };
    for (const auto& c : cases) {
        Outcome run =
            runReport("--root '" + root.path().string() + "'", cleared + std::string(c.settings));
        EXPECT_EQ(run.status, 0) << c.settings << ": " << run.err;
        EXPECT_NE(run.out.find("\r\nInstalled RAM: " + std::string(c.amount) + " GB\r\n"),
                  std::string::npos)
            << c.settings << ": " << run.out;
    }
}

}  // namespace
}  // namespace quarvel
