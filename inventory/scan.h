#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "inventory/management_source.h"
#include "inventory/sys_inventory.h"

namespace quarvel {

// Connects to the management service, runs the inventory queries in order and fills record.
// Returns one row per memory module, in the service's order.
std::vector<MemoryModule> scanInventory(ManagementSource& source, SysInventory& record);

// Whether a memory array of this use (Win32_PhysicalMemoryArray "Use") holds the machine's memory:
// every use but video, flash, non-volatile RAM and cache memory (4 to 7). An array that does not
// state its use counts, so a machine whose one array says nothing still shows its memory.
bool holdsSystemMemory(std::optional<double> use);

// Every value the scan takes from the management service passes here: a text is made as it is
// shown (displayText: invisible characters removed, control characters as spaces), so that no
// firmware or driver string can reshape what is shown or copied, and loses the White_Space at its
// ends; a text that shows nothing then is no value (null) everywhere.
PropertyValue readProperty(const ManagementObject& object, std::string_view name);

}  // namespace quarvel
