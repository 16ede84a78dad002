#pragma once

#include "tests/inventory/scripted_management_source.h"

namespace quarvel::testing {

// A desktop with two 512 MB DDR2 modules for 667 MHz (run at 533) in four sockets, a 4 GB board
// limit and an 800 MHz processor, as its management service would describe it. Every fact has a
// value of its own, so that a fact shown, reported or sent in the place of another one shows.
inline ScriptedManagementSource typicalMachine() {
    constexpr std::int32_t kFourGigabytesInKilobytes = 4 * 1024 * 1024;
    ScriptedManagementSource source;
    source
        .add("Win32_ComputerSystem", {{"Manufacturer", "Acme"},
                                      {"Model", "X100"},
                                      {"TotalPhysicalMemory", "1073741824"},
                                      {"SystemType", "X86-based PC"}})
        .add("Win32_PhysicalMemoryArray", {{"MaxCapacity", kFourGigabytesInKilobytes},
                                           {"Manufacturer", "Acme Memory Co"},
                                           {"MemoryDevices", 4}})
        .add("Win32_PhysicalMemory", {{"Capacity", "536870912"},
                                      {"MemoryType", 21},
                                      {"Speed", 667},
                                      {"DeviceLocator", "DIMM0"},
                                      {"SMBIOSMemoryType", 19},
                                      {"FormFactor", 8},
                                      {"BankLabel", "BANK 0"},
                                      {"Manufacturer", "Acme Memory"},
                                      {"PartNumber", "AM512-667  "},
                                      {"ConfiguredClockSpeed", 533}})
        .add("Win32_PhysicalMemory", {{"Capacity", "536870912"},
                                      {"MemoryType", 21},
                                      {"Speed", 667},
                                      {"DeviceLocator", "DIMM2"},
                                      {"SMBIOSMemoryType", 19},
                                      {"FormFactor", 8},
                                      {"BankLabel", "BANK 1"},
                                      {"Manufacturer", "Acme Memory"},
                                      {"PartNumber", "AM512-667  "},
                                      {"ConfiguredClockSpeed", 533}})
        .add("Win32_Processor", {{"Name", "Acme Processor 800"},
                                 {"Manufacturer", "GenuineAcme"},
                                 {"CurrentClockSpeed", 800},
                                 {"ExtClock", 200}})
        .add("Win32_BIOS", {{"Manufacturer", "Acme BIOS Ltd"}, {"SMBIOSBIOSVersion", "1.02"}})
        .add("Win32_ComputerSystemProduct",
             {{"IdentifyingNumber", "SN-0042"}, {"Version", "Rev A"}})
        .add("Win32_BaseBoard", {{"Manufacturer", "Acme Boards"}, {"Product", "X100-MB"}});
    return source;
}

}  // namespace quarvel::testing
