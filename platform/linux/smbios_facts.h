#pragma once

#include <cstddef>
#include <set>
#include <vector>

#include "platform/linux/machine_facts.h"
#include "platform/linux/smbios_table.h"

namespace quarvel::linux_os {

// Adds the objects the structures of an SMBIOS table describe: the computer system's and the
// product's identity, the BIOS, the boards, every memory array with its use, the installed modules
// of system memory and the populated central processors.
void addSmbiosFacts(const std::vector<SmbiosStructure>& table, MachineFacts& facts);

// The memory devices the table places in an array of other memory than the system's (video memory,
// flash), each by its place among the table's memory devices, from 0: the number udev's record
// gives the same device.
std::set<std::size_t> otherMemoryDevices(const std::vector<SmbiosStructure>& table);

}  // namespace quarvel::linux_os
