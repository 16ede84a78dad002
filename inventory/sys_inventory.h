#pragma once

#include <string>
#include <vector>

#include "inventory/property_value.h"

namespace quarvel {

// One memory module's facts as the management service gave them, in its units. The speeds are
// the firmware's figures: MT/s for DDR memory.
struct ModuleFacts {
    PropertyValue deviceLocator;
    PropertyValue capacity;  // bytes
    PropertyValue speed;
    PropertyValue memoryType;        // Windows' own code: 0 for DDR4 and later
    PropertyValue smbiosMemoryType;  // the firmware's code
    PropertyValue formFactor;        // Windows' code
    PropertyValue bankLabel;
    PropertyValue manufacturer;
    PropertyValue partNumber;
    PropertyValue configuredClockSpeed;
    PropertyValue dataWidth;          // bits
    PropertyValue totalWidth;         // bits, with those of error correction
    PropertyValue typeDetail;         // the firmware's bits: registered, unbuffered, ...
    PropertyValue attributes;         // the firmware's: the rank in its low four bits
    PropertyValue configuredVoltage;  // millivolts
    // The firmware's own form factor code, where the source has it (the Linux source: Windows
    // gives no code of its own for memory soldered to the board).
    PropertyValue smbiosFormFactor;
};

// One processor's facts as the management service gave them.
struct ProcessorFacts {
    PropertyValue name;
    PropertyValue manufacturer;
    PropertyValue currentClockSpeed;  // MHz
    PropertyValue extClock;           // MHz
    PropertyValue numberOfCores;
    PropertyValue numberOfLogicalProcessors;
    PropertyValue maxClockSpeed;  // MHz
    PropertyValue socketDesignation;
};

// The identity facts the placeholder rule may replace, as they were read.
struct IdentityFacts {
    PropertyValue sysManufacturer;
    PropertyValue productVersion;
    PropertyValue sysModel;
    PropertyValue productIdNumber;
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
    PropertyValue memErrorCorrection;  // the last system memory array's code

    // One entry per memory module, each ending in its separator.
    std::string capacityList;
    std::string memoryTypeList;
    std::string speedList;
    std::string locatorList;
    int moduleCount = 0;
    bool modulesLeftOut = false;  // the source's bounds kept fewer modules than the machine listed
    std::vector<ModuleFacts> moduleFacts;

    // The last processor's facts; every processor's in processorFacts.
    PropertyValue cpuName;
    PropertyValue cpuManufacturer;
    PropertyValue cpuClock;
    PropertyValue cpuExtClock;
    std::vector<ProcessorFacts> processorFacts;

    PropertyValue biosManufacturer;
    PropertyValue biosVersion;

    PropertyValue productIdNumber;
    PropertyValue productVersion;

    PropertyValue boardManufacturer;
    PropertyValue boardProduct;

    IdentityFacts identityAsRead;  // kept by the placeholder rule before it replaces any
};

// One installed memory module as the window lists it.
struct MemoryModule {
    std::string slot;
    std::string size;
    std::string speed;
};

}  // namespace quarvel
