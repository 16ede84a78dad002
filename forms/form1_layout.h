#pragma once

#include <array>
#include <string>
#include <string_view>

#include "forms/layout.h"
#include "inventory/inventory_summary.h"
#include "inventory/property_value.h"
#include "inventory/sys_inventory.h"

namespace quarvel {

// What a value label shows: a field of the record, or one of the memory texts made from it.
struct ShownValue {
    constexpr ShownValue(PropertyValue SysInventory::*recordField) : field(recordField) {}
    constexpr ShownValue(std::string MemoryTexts::*text) : memoryText(text) {}

    PropertyValue SysInventory::*field = nullptr;
    std::string MemoryTexts::*memoryText = nullptr;
};

// A row of a frame on the main window: a bold caption label and a blue value label beside it.
struct ValueRow {
    std::string_view frame;
    int row;  // 1 to 5, top to bottom
    std::string_view captionLabel;
    std::string_view caption;
    std::string_view valueLabel;
    int valueWidth;
    ShownValue shows;
};

inline constexpr std::array<ValueRow, 17> kValueRows{{
    {"Frame2", 1, "Label1", "Manufacturer", "Label21", 4215, &SysInventory::sysManufacturer},
    {"Frame2", 2, "Label2", "Model", "Label22", 4215, &SysInventory::sysModel},
    {"Frame2", 3, "Label4", "Version", "Label24", 4215, &SysInventory::productVersion},
    {"Frame2", 4, "Label5", "Identifying No", "Label25", 4215, &SysInventory::productIdNumber},
    {"Frame2", 5, "Label9", "Type", "Label26", 4335, &SysInventory::sysType},
    {"Frame3", 1, "Label6", "Name", "Label27", 4335, &SysInventory::cpuName},
    {"Frame3", 2, "Label7", "Manufacturer", "Label28", 4215, &SysInventory::cpuManufacturer},
    {"Frame3", 3, "Label40", "Speed", "Label41", 3375, &SysInventory::cpuClock},
    {"Frame3", 4, "Label8", "FSB", "Label29", 4335, &SysInventory::cpuExtClock},
    {"Frame4", 1, "Label10", "Manufacturer", "Label30", 3375, &SysInventory::boardManufacturer},
    {"Frame4", 2, "Label11", "Model", "Label31", 3375, &SysInventory::boardProduct},
    {"Frame5", 1, "Label12", "Manufacturer", "Label32", 3735, &SysInventory::biosManufacturer},
    {"Frame5", 2, "Label13", "Version", "Label33", 3735, &SysInventory::biosVersion},
    {"Frame6", 1, "Label14", "Manufacturer", "Label34", 3375, &SysInventory::memManufacturer},
    {"Frame6", 2, "Label15", "Installed RAM", "Label35", 3375, &MemoryTexts::installedRam},
    {"Frame6", 3, "Label16", "Maximum RAM", "Label36", 3375, &MemoryTexts::maximumRam},
    {"Frame6", 4, "Label17", "No Of Slots", "Label37", 3375, &MemoryTexts::slotSummary},
}};

// The main window: its frames, the value rows above, the module lists, the commands and the
// browser.
const WindowLayout& form1Layout();

}  // namespace quarvel
