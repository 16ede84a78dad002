#include "inventory/lookup_url.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "inventory/inventory_summary.h"
#include "tests/inventory/typical_machine.h"

namespace quarvel {
namespace {

using testing::ScriptedManagementSource;

std::string lookupUrlOf(ScriptedManagementSource source) {
    return summarizeInventory(source, "shop.test").lookupUrl;
}

TEST(LookupUrl, TheTypicalAddressByteForByte) {
    EXPECT_EQ(lookupUrlOf(testing::typicalMachine()),
              "http://shop.test/mc/quarvel.asp?manufacturer=Acme&mdlname=X100&bName=X100-MB"
              "&maxmemory=4 GB&totalslots=4  (Currently Memory in 2 Slots)"
              "&memoryspeeds=667 MHz,667 MHz,&memorysize=512 MB,512 MB,&processorspeed=800"
              "&site=Brackenholme");
}

TEST(LookupUrl, APlaceholderModelIsLookedUpByTheBoardProduct) {
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem", {{"Model", "System Product Name"}});
    source.add("Win32_BaseBoard", {{"Product", "P5K"}});
    InventorySummary s = summarizeInventory(source, "shop.test");
    EXPECT_NE(s.lookupUrl.find("&mdlname=P5K&bName=P5K&"), std::string::npos) << s.lookupUrl;
    EXPECT_EQ(s.record.sysModel, PropertyValue("Not Available"));
    EXPECT_NE(s.report.find("System Model: Not Available\r\n"), std::string::npos);

    ScriptedManagementSource noBoard;
    noBoard.add("Win32_ComputerSystem", {{"Model", "System Product Name"}});
    EXPECT_NE(lookupUrlOf(noBoard).find("&mdlname=&bName=&"), std::string::npos);
}

// Each value carries, behind a tag of its own, every byte that could end it, add a key, cut the
// address short or garble it on the way: they reach the retailer's server encoded, within their
// own key. Spaces and the punctuation of ordinary names go as they are.
TEST(LookupUrl, EveryValueIsSentWithinItsOwnKey) {
    const std::string hostile = " (a&b),c=#d/e:+f%g\t\x01\x1f\x7f\xc3\xa9";
    const std::string sent = " (a%26b),c=%23d/e:%2Bf%25g%09%01%1F%7F%C3%A9";
    SysInventory r;
    r.sysManufacturer = "maker" + hostile;
    r.sysModel = "model" + hostile;
    r.boardProduct = "board" + hostile;
    r.speedList = "speeds" + hostile;
    r.capacityList = "sizes" + hostile;
    r.cpuClock = "clock" + hostile;
    const std::pair<const char*, const char*> keys[] = {
        {"manufacturer", "maker"}, {"mdlname", "model"},        {"bName", "board"},
        {"maxmemory", "maximum"},  {"totalslots", "slots"},     {"memoryspeeds", "speeds"},
        {"memorysize", "sizes"},   {"processorspeed", "clock"},
    };
    std::string want = "http://shop.test/mc/quarvel.asp?";
    for (const auto& [key, tag] : keys) want += std::string(key) + "=" + tag + sent + "&";
    want += "site=Brackenholme";
    EXPECT_EQ(buildLookupUrl(r, "shop.test", "maximum" + hostile, "slots" + hostile).address, want);
}

// A name that a right-to-left override would show as another is sent as the window shows it: the
// override, and the zero-width characters, are gone, not encoded.
TEST(LookupUrl, SendsWhatTheWindowShows) {
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem", {{"Manufacturer", "Dell\xE2\x80\xAEmoc.live//:ptth"},
                                        {"Model", "X100\xE2\x80\x8B\xE2\x81\xA6"}});
    InventorySummary s = summarizeInventory(source, "shop.test");
    EXPECT_NE(s.lookupUrl.find("?manufacturer=Dellmoc.live//:ptth&mdlname=X100&"),
              std::string::npos)
        << s.lookupUrl;
    EXPECT_NE(
        s.report.find("\r\nSystem Manufacturer:Dellmoc.live//:ptth\r\nSystem Model: X100\r\n"),
        std::string::npos)
        << s.report;
}

TEST(LookupUrl, NeverCarriesTheSerialNumberOrInstalledMemory) {
    std::string url = lookupUrlOf(testing::typicalMachine());
    EXPECT_EQ(url.find("SN-0042"), std::string::npos);
    EXPECT_EQ(url.find("1 GB"), std::string::npos);
}

// The length of an address as a browser sends it: the values here hold no byte it escapes but the
// space, which goes as "%20".
std::size_t sentLength(std::string_view address) {
    return address.size() +
           2 * static_cast<std::size_t>(std::count(address.begin(), address.end(), ' '));
}

// The value of a key of the address.
std::string valueOf(const std::string& address, const std::string& key) {
    std::size_t at = address.find("&" + key + "=");
    if (at == std::string::npos) return "no " + key;
    at += key.size() + 2;
    return address.substr(at, address.find('&', at) - at);
}

// A machine of count modules of 64 GB at 3200 MT/s in count sockets, as a large server has.
ScriptedManagementSource serverOf(int count) {
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem",
               {{"Manufacturer", "Supermicro"}, {"Model", "SYS-2049U-TR4"}});
    source.add("Win32_PhysicalMemoryArray",
               {{"MaxCapacity", 2147483647}, {"MemoryDevices", count}});
    for (int i = 0; i < count; ++i) {
        source.add(
            "Win32_PhysicalMemory",
            {{"Capacity", "68719476736"},
             {"Speed", 3200},
             {"DeviceLocator", std::string("P").append(std::to_string(i)).append("-DIMMA1")}});
    }
    source.add("Win32_Processor", {{"CurrentClockSpeed", 2100}});
    source.add("Win32_BaseBoard", {{"Product", "X11QPH+"}});
    return source;
}

// However many modules a machine has, its address stays within what the retailer's server and the
// Windows browser take: the two lists carry the speeds and sizes of the same first modules, as
// many as fit, each entry whole, and one notice says so; the report keeps every module.
TEST(LookupUrl, StaysWithinWhatTheServerTakes) {
    struct Case {
        int modules;
        std::string host;
        int sent;
    };
    const std::string longHost(200, 'h');
    const std::vector<Case> cases{
        {2, "shop.test", 2},   {48, "shop.test", 48},   {80, "shop.test", 80},
        {96, "shop.test", 83}, {4096, "shop.test", 83}, {96, longHost, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.modules) + " modules on " + c.host.substr(0, 20));
        auto source = serverOf(c.modules);
        InventorySummary s = summarizeInventory(source, c.host);
        const std::string& url = s.lookupUrl;
        const std::string query = url.substr(url.find('?') + 1);
        EXPECT_LE(sentLength(query), kLookupQueryLimit);
        EXPECT_LE(sentLength(url), kLookupAddressLimit);

        std::string speeds, sizes;
        for (int i = 0; i < c.sent; ++i) speeds += "3200 MHz,", sizes += "65536 MB,";
        EXPECT_EQ(valueOf(url, "memoryspeeds"), speeds);
        EXPECT_EQ(valueOf(url, "memorysize"), sizes);
        if (c.sent < c.modules) {
            EXPECT_GT(
                sentLength(query) + sentLength("3200 MHz,65536 MB,"),
                std::min(kLookupQueryLimit, kLookupAddressLimit - (url.size() - query.size())))
                << "the next module would not fit";
            EXPECT_EQ(s.lookupNotice,
                      "the retailer's page takes addresses of up to 2048 bytes: it is sent the "
                      "speeds and sizes of the first " +
                          std::to_string(c.sent) + " of the " + std::to_string(c.modules) +
                          " memory modules; the report lists them all");
        } else {
            EXPECT_EQ(s.lookupNotice, "");
        }
        EXPECT_EQ(valueOf(url, "totalslots"), std::to_string(c.modules) +
                                                  "  (Currently Memory in " +
                                                  std::to_string(c.modules) + " Slots)");
        EXPECT_TRUE(url.ends_with("&processorspeed=2100&site=Brackenholme"));
        EXPECT_EQ(s.modules.size(), static_cast<std::size_t>(c.modules));
        EXPECT_NE(s.report.find(",P" + std::to_string(c.modules - 1) + "-DIMMA1,\r\n"),
                  std::string::npos);
    }
}

// A value longer than the address can spare keeps its first whole characters: no escape, and no
// character of several bytes, is split.
TEST(LookupUrl, ALongValueKeepsItsFirstWholeCharacters) {
    SysInventory r;
    std::string accented = "A";
    for (int i = 0; i < 300; ++i) accented += "\xC3\xA9";  // é
    r.sysManufacturer = accented;
    r.sysModel = "X100" + std::string(300, ' ') + "Y";
    r.boardProduct = std::string(300, 'B');
    LookupUrl url = buildLookupUrl(r, "shop.test", "4 GB", "4");
    std::string encoded = "A";
    for (int i = 0; i < 42; ++i) encoded += "%C3%A9";  // 1 + 42 * 6 = 253 bytes, one more is 259
    EXPECT_EQ(valueOf(std::string("&").append(url.address.substr(url.address.find('?') + 1)),
                      "manufacturer"),
              encoded);
    EXPECT_EQ(valueOf(url.address, "mdlname"), "X100") << "not the blanks the cut left at its end";
    EXPECT_EQ(valueOf(url.address, "bName"), std::string(256, 'B'));
    EXPECT_EQ(url.notice,
              "a value that takes more than 256 bytes in the retailer's address is cut there at a "
              "whole character");
}

// A value past the bound is cut between two characters as shown, as the texts are, and without the
// blanks the cut would leave at its end.
TEST(LookupUrl, ALongValueIsCutBetweenWholeCharactersAsShown) {
    auto times = [](int n, const std::string& text) {
        std::string all;
        for (int i = 0; i < n; ++i) all += text;
        return all;
    };
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // D, E regional indicators
    const std::string flagSent = "%F0%9F%87%A9%F0%9F%87%AA";      // 24 bytes
    const std::string marks = "\xCC\x81\xCC\x82\xCC\x83";         // three combining accents
    struct Case {
        const char* what;
        std::string manufacturer;
        std::string sent;
        bool cut = true;
    };
    const std::vector<Case> cases{
        // 1 + 10 * 24 = 241 bytes; half of the next flag would still fit.
        {"a run of flags", "A" + times(20, flag), "A" + times(10, flagSent)},
        {"flags within the bound", "A" + times(10, flag), "A" + times(10, flagSent), false},
        // The letter and its accents take 1 + 18 bytes after 240: no accent is parted from it.
        {"a combining run", std::string(240, 'A') + "e" + marks, std::string(240, 'A')},
        {"a combining run that fits", std::string(237, 'A') + "e" + marks,
         std::string(237, 'A') + "e%CC%81%CC%82%CC%83", false},
        // One letter with 100 accents is longer than the bound: cut between its code points.
        {"one cluster past the bound", "e" + times(100, "\xCC\x81"), "e" + times(42, "%CC%81")},
        // Blanks are 3 bytes each as sent: the cut falls among them, and they go.
        {"spaces", "Acme" + std::string(100, ' ') + "Corp", "Acme"},
        {"ideographic spaces", "ASUS" + times(50, "\xE3\x80\x80") + "X", "ASUS"},
    };
    for (const Case& c : cases) {
        ScriptedManagementSource source;
        source.add("Win32_ComputerSystem", {{"Manufacturer", c.manufacturer}});
        const InventorySummary s = summarizeInventory(source, "shop.test");
        std::string query = s.lookupUrl.substr(s.lookupUrl.find('?'));
        query.front() = '&';  // every key then follows a '&'
        EXPECT_EQ(valueOf(query, "manufacturer"), c.sent) << c.what;
        EXPECT_EQ(s.lookupNotice.empty(), !c.cut) << c.what;
    }
}

}  // namespace
}  // namespace quarvel
