#pragma once

#include <string>
#include <vector>

#include "inventory/property_value.h"

namespace quarvel {

// One memory module's facts as the management service gave them, in its units.
struct ModuleFacts {
    PropertyValue deviceLocator;
    PropertyValue capacity;  // bytes
    PropertyValue speed;     // MHz
    PropertyValue memoryType;
};

// What the scan collected about the machine, and what it derived from that.
struct SysInventory {
    PropertyValue sysManufacturer;
    PropertyValue sysModel;
    double installedGB = 0;
    PropertyValue totalPhysicalMemory;  // bytes, as read: installedGB comes from it
    PropertyValue sysType;

    double maxGB = 0;
    PropertyValue maxCapacity;  // kilobytes, as read: maxGB comes from it
    PropertyValue memManufacturer;
    PropertyValue memDevices;

    // One entry per memory module, each ending in its separator.
    std::string capacityList;
    std::string memoryTypeList;
    std::string speedList;
    std::string locatorList;
    int moduleCount = 0;
    std::vector<ModuleFacts> moduleFacts;

    PropertyValue cpuName;
    PropertyValue cpuManufacturer;
    PropertyValue cpuClock;
    PropertyValue cpuExtClock;

    PropertyValue biosManufacturer;
    PropertyValue biosVersion;

    PropertyValue productIdNumber;
    PropertyValue productVersion;

    PropertyValue boardManufacturer;
    PropertyValue boardProduct;
};

// One installed memory module as the window lists it.
struct MemoryModule {
    std::string slot;
    std::string size;
    std::string speed;
};

}  // namespace quarvel
