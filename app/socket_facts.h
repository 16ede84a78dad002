#pragma once

#include <vector>

#include "inventory/management_source.h"

namespace quarvel {

// One memory socket the firmware lists, empty or not.
struct MemorySocketFacts {
    PropertyValue deviceLocator;
    PropertyValue bankLabel;
    PropertyValue installed;  // 1 when it holds a module, 0 when empty
};

// One processor socket the firmware lists, with its state as SMBIOS and Win32_Processor
// "CpuStatus" number it (1 enabled, 2 disabled in the firmware's setup, 3 disabled by the
// firmware).
struct ProcessorSocketFacts {
    PropertyValue socketDesignation;
    PropertyValue populated;  // 1 or 0
    PropertyValue cpuStatus;
};

// The sockets of a machine: what Windows' management service does not list (it lists only the
// installed modules, and only the processors the system runs), and the Linux source reads from
// the firmware table or udev's record.
struct SocketFacts {
    std::vector<MemorySocketFacts> memory;
    std::vector<ProcessorSocketFacts> processors;
};

// Reads them from a connected source that answers "Select * from Quarvel_MemorySocket" and
// "Select * from Quarvel_ProcessorSocket".
SocketFacts readSocketFacts(ManagementSource& source);

}  // namespace quarvel
