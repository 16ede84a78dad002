/*
 * Runs the inventory steps in order: the scan with placeholder cleanup, the memory label texts,
 * then the report and lookup address built from those texts. summarizeInventory chains them into
 * one result.
 */
#include "inventory/inventory_summary.h"

#include "inventory/display_values.h"
#include "inventory/lookup_url.h"
#include "inventory/scan.h"
#include "inventory/sys_report.h"

namespace quarvel {

std::vector<MemoryModule> scanCleanInventory(ManagementSource& source, SysInventory& record) {
    std::vector<MemoryModule> modules = scanInventory(source, record);
    // The rule runs right after the scan, so every later step reads Not Available in place of
    // placeholders.
    applyNotAvailableRule(record);
    return modules;
}

MemoryTexts memoryTexts(const SysInventory& record) {
    return {formatMemoryAmount(record.installedGB), formatMemoryAmount(record.maxGB),
            slotSummary(record)};
}

InventoryOutputs describeInventory(const SysInventory& record, std::string_view host,
                                   const MemoryTexts& shown) {
    LookupUrl url = buildLookupUrl(record, host, shown.maximumRam, shown.slotSummary);
    // The address takes the maximum and slot texts and the report takes the installed and maximum
    // texts, so both match the labels.
    return {buildSysReport(record, shown.installedRam, shown.maximumRam), std::move(url.address),
            std::move(url.notice)};
}

InventorySummary summarizeInventory(ManagementSource& source, std::string_view host) {
    InventorySummary s;
    s.modules = scanCleanInventory(source, s.record);
    s.memory = memoryTexts(s.record);
    InventoryOutputs outputs = describeInventory(s.record, host, s.memory);
    s.report = std::move(outputs.report);
    s.lookupUrl = std::move(outputs.lookupUrl);
    s.lookupNotice = std::move(outputs.lookupNotice);
    return s;
}

}  // namespace quarvel
