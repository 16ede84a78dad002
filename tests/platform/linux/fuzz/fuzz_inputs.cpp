/*
 * Turns raw fuzzer bytes into the text of the machine facts they yield, for SMBIOS dumps and for
 * udev memory records. The SMBIOS path splits the input at offset 0x20 into an entry point and a
 * table, rewrites the entry point's checksums, parses the table and adds its structures to a
 * MachineFacts. The udev path hands the bytes unchanged to the udev memory reader as one string.
 * Both paths end in readAll, which prints each object of each class with every property that holds
 * a value.
 */
#include "tests/platform/linux/fuzz/fuzz_inputs.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/smbios_facts.h"
#include "platform/linux/smbios_table.h"
#include "platform/linux/udev_memory_record.h"

namespace quarvel::testing {
namespace {

using linux_os::MachineFacts;

// Where the structures start in the dump layout; it is also the most bytes taken as the entry
// point.
constexpr std::size_t kTableOffset = 0x20;

// Writes the byte at `at` so that the bytes in [begin, begin + length) sum to zero modulo 256. For
// example, if the other bytes sum to 0x37, then 0xC9 is written, and 0x37 + 0xC9 wraps to 0.
void setChecksum(std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t length,
                 std::size_t at) {
    // A range or position past the end, as a short input or a wild length byte gives, leaves the
    // bytes untouched.
    if (begin + length > bytes.size() || at >= bytes.size()) return;
    // The old checksum byte is zeroed first so that its value does not count in the sum.
    bytes[at] = 0;
    std::uint8_t sum = 0;
    for (std::size_t i = begin; i < begin + length; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    bytes[at] = static_cast<std::uint8_t>(0x100 - sum);
}

// Repairs both entry point forms so that mutated inputs get past the checksum test and reach the
// table parser.
void repairChecksums(std::vector<std::uint8_t>& entry) {
    auto startsWith = [&](std::string_view anchor) {
        return entry.size() >= anchor.size() &&
               std::equal(anchor.begin(), anchor.end(), entry.begin());
    };
    // A "_SM3_" entry point holds its length at offset 6 and its checksum at 5. The size check
    // keeps entry[6] readable.
    if (startsWith("_SM3_") && entry.size() > 6) setChecksum(entry, 0, entry[6], 5);
    if (startsWith("_SM_") && entry.size() > 5) {
        setChecksum(entry, 0x10, 0x0F, 0x15);
        // This must come after the intermediate checksum: when the length at offset 5 reaches past
        // 0x15, this range covers that byte.
        setChecksum(entry, 0, entry[5], 4);
    }
}

// Prints one line per object, with the class name, then ": " before the first property and "; "
// before each later one. An object with no non-empty property prints as just its class name.
std::string readAll(const MachineFacts& facts) {
    static const char* const kClasses[] = {
        "ComputerSystem",        "PhysicalMemoryArray", "PhysicalMemory", "Processor",      "Bios",
        "ComputerSystemProduct", "Baseboard",           "MemorySocket",   "ProcessorSocket"};
    // Only the count is checked. The names must still follow the index order of facts.classes, or
    // lines get the wrong class name.
    static_assert(std::size(kClasses) == linux_os::kManagementClassCount);
    static const char* const kProperties[] = {"Manufacturer",
                                              "Model",
                                              "TotalPhysicalMemory",
                                              "SystemType",
                                              "MaxCapacity",
                                              "MemoryDevices",
                                              "Use",
                                              "Capacity",
                                              "MemoryType",
                                              "Speed",
                                              "DeviceLocator",
                                              "SMBIOSMemoryType",
                                              "FormFactor",
                                              "BankLabel",
                                              "PartNumber",
                                              "ConfiguredClockSpeed",
                                              "Name",
                                              "CurrentClockSpeed",
                                              "ExtClock",
                                              "SMBIOSBIOSVersion",
                                              "IdentifyingNumber",
                                              "Version",
                                              "Product",
                                              "MemoryErrorCorrection",
                                              "DataWidth",
                                              "TotalWidth",
                                              "TypeDetail",
                                              "Attributes",
                                              "ConfiguredVoltage",
                                              "Quarvel_SMBIOSFormFactor",
                                              "MaxClockSpeed",
                                              "NumberOfCores",
                                              "NumberOfLogicalProcessors",
                                              "Installed",
                                              "SocketDesignation",
                                              "Populated",
                                              "CpuStatus"};
    std::string read;
    for (std::size_t c = 0; c < facts.classes.size(); ++c) {
        for (const auto& object : facts.classes[c]) {
            read += kClasses[c];
            char separator = ':';
            for (const char* property : kProperties) {
                const PropertyValue value = object.read(property);
                if (value.isNull() || value.isEmpty()) continue;
                read += separator + std::string(" ") + property + "=" + valueText(value);
                separator = ';';
            }
            read += "\n";
        }
    }
    return read;
}

}  // namespace

std::string readSmbiosInput(std::span<const std::uint8_t> input) {
    // Separate buffers of exactly their size, so that a read past either one is caught.
    std::size_t entryLength = std::min(input.size(), kTableOffset);
    // An input shorter than 0x20 bytes becomes all entry point, leaving an empty table.
    std::vector<std::uint8_t> entry(input.begin(), input.begin() + static_cast<long>(entryLength));
    std::vector<std::uint8_t> table(input.begin() + static_cast<long>(entryLength), input.end());
    repairChecksums(entry);
    MachineFacts facts;
    linux_os::addSmbiosFacts(linux_os::parseSmbiosTable(entry, table).structures, facts);
    return readAll(facts);
}

// Zero bytes and bytes that are not UTF-8 pass through into the record untouched.
std::string readUdevInput(std::span<const std::uint8_t> input) {
    std::string record(input.begin(), input.end());
    MachineFacts facts;
    linux_os::addUdevMemoryFacts(record, facts);
    return readAll(facts);
}

}  // namespace quarvel::testing
