#pragma once

#include <cstddef>
#include <set>
#include <string_view>

#include "platform/linux/machine_facts.h"

namespace quarvel::linux_os {

// Adds the memory array and the installed memory modules that the udev database record of the DMI
// device ("E:MEMORY_ARRAY_*" and "E:MEMORY_DEVICE_*" lines) describes. Both spellings of the
// module keys are read: MEMORY_DEVICE_0_SIZE and MEMORY_DEVICE_SIZE0. Modules without a size and
// non-volatile devices are left out. The record keeps one array however many the machine has: its
// sockets are the device entries that are memory slots, flash and ROM chips left out. The devices
// numbered in otherMemory (those the firmware table places in an array of other memory than the
// system's, which the record does not tell) are left out too.
void addUdevMemoryFacts(std::string_view record, MachineFacts& facts,
                        const std::set<std::size_t>& otherMemory = {});

}  // namespace quarvel::linux_os
