#include "inventory/lookup_url.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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
    EXPECT_EQ(buildLookupUrl(r, "shop.test", "maximum" + hostile, "slots" + hostile), want);
}

// A name that a right-to-left override would show as another is sent as the window shows it: the
// override as a space, not encoded.
TEST(LookupUrl, SendsWhatTheWindowShows) {
    ScriptedManagementSource source;
    source.add("Win32_ComputerSystem", {{"Manufacturer", "Dell\xE2\x80\xAEmoc.live//:ptth"},
                                        {"Model", "X100\xE2\x80\x8B\xE2\x81\xA6"}});
    InventorySummary s = summarizeInventory(source, "shop.test");
    EXPECT_NE(s.lookupUrl.find("?manufacturer=Dell moc.live//:ptth&mdlname=X100  &"),
              std::string::npos)
        << s.lookupUrl;
    EXPECT_NE(
        s.report.find("\r\nSystem Manufacturer:Dell moc.live//:ptth\r\nSystem Model: X100  \r\n"),
        std::string::npos)
        << s.report;
}

TEST(LookupUrl, NeverCarriesTheSerialNumberOrInstalledMemory) {
    std::string url = lookupUrlOf(testing::typicalMachine());
    EXPECT_EQ(url.find("SN-0042"), std::string::npos);
    EXPECT_EQ(url.find("1 GB"), std::string::npos);
}

}  // namespace
}  // namespace quarvel
