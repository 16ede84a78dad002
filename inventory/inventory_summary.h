#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inventory/management_source.h"
#include "inventory/sys_inventory.h"

namespace quarvel {

// A scan runs in three steps: the scan itself with the placeholder rule, the texts the memory
// value labels show, and the report and lookup address made from those texts as shown. The main
// window shows its values between the steps; summarizeInventory runs them in one go.

// The texts of the memory value labels.
struct MemoryTexts {
    std::string installedRam;  // "Installed RAM"
    std::string maximumRam;    // "Maximum RAM"
    std::string slotSummary;   // "No Of Slots"
};

// What a scan sends out: the report for the clipboard and the lookup address for the browser,
// with what the address had to leave out (empty when nothing).
struct InventoryOutputs {
    std::string report;
    std::string lookupUrl;
    std::string lookupNotice;
};

// Scans the machine into record and applies the placeholder rule; returns the module rows.
std::vector<MemoryModule> scanCleanInventory(ManagementSource& source, SysInventory& record);

MemoryTexts memoryTexts(const SysInventory& record);

// The report and the lookup address on the retailer's host, from the cleaned record and the memory
// texts as they are shown, so that both say what the window says.
InventoryOutputs describeInventory(const SysInventory& record, std::string_view host,
                                   const MemoryTexts& shown);

// A finished scan: the cleaned record, its module rows and the texts made from them.
struct InventorySummary {
    SysInventory record;
    std::vector<MemoryModule> modules;
    MemoryTexts memory;
    std::string report;
    std::string lookupUrl;
    std::string lookupNotice;  // what the address left out; empty when nothing
};

// All three steps, without a window: the report and address use the memory texts as made.
InventorySummary summarizeInventory(ManagementSource& source, std::string_view host);

}  // namespace quarvel
