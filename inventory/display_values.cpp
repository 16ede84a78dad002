/*
 * Turns a scanned record's values into display form: placeholder identity texts, memory amounts in
 * GB or MB, and the slot line.
 */
#include "inventory/display_values.h"

#include <array>
#include <utility>

namespace quarvel {

void applyNotAvailableRule(SysInventory& record) {
    static constexpr std::array kIdentityFields{
        std::pair{&SysInventory::sysManufacturer, &IdentityFacts::sysManufacturer},
        std::pair{&SysInventory::productVersion, &IdentityFacts::productVersion},
        std::pair{&SysInventory::sysModel, &IdentityFacts::sysModel},
        std::pair{&SysInventory::productIdNumber, &IdentityFacts::productIdNumber}};
    for (auto [field, asRead] : kIdentityFields) {
        // Each value as read is saved before any replacement; where text() gives null, the field
        // stays unchanged.
        record.identityAsRead.*asRead = record.*field;
        const std::string* text = (record.*field).text();
        if (text && text->find("System") != std::string::npos) record.*field = "Not Available";
    }
}

std::string formatMemoryAmount(double gb) {
    if (gb >= 1) return realText(gb) + " GB";
    // Below one gigabyte, 0.5 becomes 1024 × 0.5 = 512 MB.
    return realText(1024 * gb) + " MB";
}

std::string slotSummary(const SysInventory& record) {
    return valueText(record.memDevices) + "  (Currently Memory in " +
           std::to_string(record.moduleCount) + " Slots)";
}

}  // namespace quarvel
