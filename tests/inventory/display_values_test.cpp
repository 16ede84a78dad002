/*
 * Checks three display helpers: formatMemoryAmount under both decimal separators, slotSummary with
 * and without a socket count, and applyNotAvailableRule, which rewrites identity texts but keeps
 * them as read in identityAsRead.
 */
#include "inventory/display_values.h"

#include <gtest/gtest.h>

#include "tests/inventory/decimal_separator.h"

namespace quarvel {
namespace {

TEST(FormatMemoryAmount, GigabytesFromOneUpAndMegabytesBelow) {
    struct Case {
        double gb;
        const char* text;
    };
    // 0.49 GB is below one, so it shows as 0.49 × 1024 = 501.76 MB.
    const Case cases[] = {
        {4, "4 GB"},     {3.75, "3.75 GB"},    {1, "1 GB"},
        {0.5, "512 MB"}, {0.25, "256 MB"},     {0.49, "501.76 MB"},
        {0, "0 MB"},     {0.99, "1013.76 MB"}, {1536, "1536 GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatMemoryAmount(c.gb), c.text) << c.gb;

    // While comma lives, the same amounts show a comma for the point.
    testing::DecimalSeparator comma(",");
    EXPECT_EQ(formatMemoryAmount(0.49), "501,76 MB");
    EXPECT_EQ(formatMemoryAmount(3.75), "3,75 GB");
}

TEST(SlotSummary, SocketsThenModulesInUse) {
    SysInventory r;
    r.memDevices = 4;
    r.moduleCount = 2;
    EXPECT_EQ(slotSummary(r), "4  (Currently Memory in 2 Slots)");
    // A null socket count leaves nothing before the two spaces, and zero modules still shows as 0.
    r.memDevices = PropertyValue::null();
    r.moduleCount = 0;
    EXPECT_EQ(slotSummary(r), "  (Currently Memory in 0 Slots)");
}

TEST(NotAvailableRule, ReplacesIdentityTextsContainingSystem) {
    struct Case {
        PropertyValue before, after;
    };
    // Only "System" in that case is replaced, so "Acme Systems" goes and the lowercase text stays.
    const Case cases[] = {
        {"System manufacturer", "Not Available"},
        {"System Product Name", "Not Available"},
        {"Acme Systems", "Not Available"},
        {"system manufacturer", "system manufacturer"},
        {"To Be Filled By O.E.M.", "To Be Filled By O.E.M."},
        {PropertyValue::null(), PropertyValue::null()},
        {PropertyValue(), PropertyValue()},
    };
    for (const Case& c : cases) {
        SysInventory r;
        // Giving all ten fields one value checks both the four the rule rewrites and the six it
        // leaves alone.
        r.sysManufacturer = r.sysModel = r.productVersion = r.productIdNumber = c.before;
        r.boardManufacturer = r.boardProduct = r.biosManufacturer = r.cpuName = c.before;
        r.memManufacturer = r.biosVersion = c.before;
        applyNotAvailableRule(r);
        for (const PropertyValue& field :
             {r.sysManufacturer, r.sysModel, r.productVersion, r.productIdNumber}) {
            EXPECT_EQ(field, c.after) << valueText(c.before);
        }
        for (const PropertyValue& field : {r.boardManufacturer, r.boardProduct, r.biosManufacturer,
                                           r.cpuName, r.memManufacturer, r.biosVersion}) {
            EXPECT_EQ(field, c.before);
        }
        const IdentityFacts& asRead = r.identityAsRead;
        for (const PropertyValue& field : {asRead.sysManufacturer, asRead.sysModel,
                                           asRead.productVersion, asRead.productIdNumber}) {
            EXPECT_EQ(field, c.before) << "kept as read";
        }
    }
}

}  // namespace
}  // namespace quarvel
