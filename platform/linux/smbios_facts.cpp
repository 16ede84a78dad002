#include "platform/linux/smbios_facts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "inventory/memory_types.h"
#include "inventory/scan.h"
#include "platform/linux/firmware_text.h"
#include "platform/linux/memory_types.h"

namespace quarvel::linux_os {
namespace {

constexpr std::uint8_t kMemoryArray = 16;         // Physical Memory Array structure type
constexpr std::uint8_t kMemoryDevice = 17;        // Memory Device structure type
constexpr std::uint8_t kCentralProcessor = 0x03;  // Processor, Processor Type
constexpr std::uint8_t kSocketPopulated = 0x40;   // Processor, Status
constexpr std::uint8_t kCpuStatus = 0x07;         // Processor, Status: the processor's state
constexpr std::uint8_t kDisabledByUser = 2;       // in the firmware's setup
constexpr std::uint8_t kDisabledByFirmware = 3;   // after a failed power-on self test
constexpr std::uint8_t kUseWordCount = 0xFF;      // Processor, Core and Thread Count
constexpr std::uint16_t kUnknownWidth = 0xFFFF;
constexpr std::uint32_t kUseExtendedCapacity = 0x80000000;
constexpr std::uint16_t kUnknownSize = 0xFFFF;
constexpr std::uint16_t kUseExtendedSize = 0x7FFF;
constexpr std::uint16_t kSizeInKilobytes = 0x8000;
constexpr std::uint16_t kSizeValue = 0x7FFF;
constexpr std::uint16_t kUseExtendedSpeed = 0xFFFF;
// The extended size and speed fields keep their top bit reserved.
constexpr std::uint32_t kBelowReservedTopBit = 0x7FFFFFFF;
constexpr std::uint64_t kKilobyte = 1024;
constexpr std::uint64_t kMegabyte = 1024 * 1024;

// Decoders of one field, each given the structure and the field's offset.
PropertyValue text(const SmbiosStructure& s, std::size_t offset) {
    if (auto bytes = s.string(offset)) return firmwareText(*bytes);
    return PropertyValue::null();
}

PropertyValue count(const SmbiosStructure& s, std::size_t offset) {
    if (auto n = s.word(offset)) return unsignedNumber(*n);
    return PropertyValue::null();
}

PropertyValue code(const SmbiosStructure& s, std::size_t offset) {
    if (auto n = s.byte(offset)) return unsignedNumber(*n);
    return PropertyValue::null();
}

PropertyValue megahertz(const SmbiosStructure& s, std::size_t offset) {
    auto mhz = s.word(offset);
    if (!mhz || *mhz == 0) return PropertyValue::null();
    return unsignedNumber(*mhz);
}

// A count that 0 leaves unknown.
PropertyValue knownCount(std::optional<std::uint64_t> n) {
    return n && *n != 0 ? unsignedNumber(*n) : PropertyValue::null();
}

// A processor's core or thread count: a byte, 0xFF for the word at wordOffset (SMBIOS 3.0).
PropertyValue processorCount(const SmbiosStructure& s, std::size_t offset, std::size_t wordOffset) {
    auto n = s.byte(offset);
    if (n == kUseWordCount) return knownCount(s.word(wordOffset));
    return knownCount(n);
}

PropertyValue coreCount(const SmbiosStructure& s, std::size_t offset) {
    return processorCount(s, offset, 0x2A);
}

PropertyValue threadCount(const SmbiosStructure& s, std::size_t offset) {
    return processorCount(s, offset, 0x2E);
}

PropertyValue width(const SmbiosStructure& s, std::size_t offset) {
    auto bits = s.word(offset);
    if (!bits || *bits == kUnknownWidth) return PropertyValue::null();
    return unsignedNumber(*bits);
}

PropertyValue none(const SmbiosStructure&, std::size_t) {
    return PropertyValue::null();
}

PropertyValue arrayCapacity(const SmbiosStructure& s, std::size_t offset) {
    auto capacity = s.dword(offset);
    if (!capacity) return PropertyValue::null();
    if (*capacity != kUseExtendedCapacity) return unsignedNumber(*capacity);
    if (auto bytes = s.qword(0x0F)) return kilobytes(*bytes);
    return PropertyValue::null();
}

// A module's size in bytes, in whichever of its encodings the firmware used; nothing where the
// size is unknown or lies beyond the structure.
std::optional<std::uint64_t> moduleBytes(const SmbiosStructure& s, std::size_t offset) {
    auto size = s.word(offset);
    if (!size || *size == kUnknownSize) return std::nullopt;
    if (*size == kUseExtendedSize) {
        auto extended = s.dword(0x1C);
        if (!extended) return std::nullopt;
        return (*extended & kBelowReservedTopBit) * kMegabyte;
    }
    if (*size & kSizeInKilobytes) return (*size & kSizeValue) * kKilobyte;
    return *size * kMegabyte;
}

PropertyValue moduleCapacity(const SmbiosStructure& s, std::size_t offset) {
    if (auto bytes = moduleBytes(s, offset)) return byteCount(*bytes);
    return PropertyValue::null();
}

// A speed word, 0xFFFF for the extended speed at extendedOffset.
PropertyValue speedAt(const SmbiosStructure& s, std::size_t offset, std::size_t extendedOffset) {
    auto speed = s.word(offset);
    if (!speed || *speed == 0) return PropertyValue::null();
    if (*speed != kUseExtendedSpeed) return unsignedNumber(*speed);
    auto extended = s.dword(extendedOffset);
    if (!extended || (*extended & kBelowReservedTopBit) == 0) return PropertyValue::null();
    return unsignedNumber(*extended & kBelowReservedTopBit);
}

PropertyValue moduleSpeed(const SmbiosStructure& s, std::size_t offset) {
    return speedAt(s, offset, 0x54);
}

PropertyValue configuredSpeed(const SmbiosStructure& s, std::size_t offset) {
    return speedAt(s, offset, 0x58);
}

PropertyValue memoryType(const SmbiosStructure& s, std::size_t offset) {
    if (auto code = s.byte(offset)) return windowsMemoryType(*code);
    return PropertyValue::null();
}

PropertyValue formFactor(const SmbiosStructure& s, std::size_t offset) {
    if (auto code = s.byte(offset)) return windowsFormFactor(*code);
    return PropertyValue::null();
}

using Decoder = PropertyValue (*)(const SmbiosStructure&, std::size_t);

struct Field {
    std::string_view property;
    std::size_t offset;
    Decoder decode;
};

// The "Use" of each memory array, by handle; nothing where the array is too short to say. The
// first array of a handle stands for it.
using ArrayUses = std::unordered_map<std::uint16_t, std::optional<std::uint8_t>>;

ArrayUses arrayUsesOf(const std::vector<SmbiosStructure>& table) {
    ArrayUses uses;
    for (const SmbiosStructure& s : table) {
        if (s.type() == kMemoryArray) uses.try_emplace(s.handle(), s.byte(0x05));
    }
    return uses;
}

// Which structures of a type become objects.
using Selector = bool (*)(const SmbiosStructure&, const ArrayUses& arrayUses);

bool any(const SmbiosStructure&, const ArrayUses&) {
    return true;
}

// An installed module of system memory: its array's use names no other kind of memory. A module
// whose array handle leads to no array is taken for system memory: real firmware ships tables with
// such dangling handles.
bool isSystemMemorySocket(const SmbiosStructure& s, const ArrayUses& arrayUses) {
    auto arrayHandle = s.word(0x04);
    if (!arrayHandle) return true;
    auto array = arrayUses.find(*arrayHandle);
    if (array == arrayUses.end()) return true;
    const std::optional<std::uint8_t>& use = array->second;
    return holdsSystemMemory(use ? std::optional<double>(*use) : std::nullopt);
}

constexpr std::size_t kModuleSize = 0x0C;

// Whether a memory device holds a module: a size of 0 bytes is an empty socket.
bool holdsModule(const SmbiosStructure& s) {
    return s.word(kModuleSize) && moduleBytes(s, kModuleSize) != 0u;
}

bool isInstalledSystemModule(const SmbiosStructure& s, const ArrayUses& arrayUses) {
    return holdsModule(s) && isSystemMemorySocket(s, arrayUses);
}

PropertyValue installed(const SmbiosStructure& s, std::size_t) {
    return holdsModule(s) ? 1 : 0;
}

bool isCentralProcessorSocket(const SmbiosStructure& s, const ArrayUses&) {
    return s.byte(0x05) == kCentralProcessor;
}

PropertyValue populated(const SmbiosStructure& s, std::size_t offset) {
    auto status = s.byte(offset);
    if (!status) return PropertyValue::null();
    return (*status & kSocketPopulated) ? 1 : 0;
}

PropertyValue cpuStatus(const SmbiosStructure& s, std::size_t offset) {
    auto status = s.byte(offset);
    if (!status) return PropertyValue::null();
    return static_cast<std::int32_t>(*status & kCpuStatus);
}

// A processor Windows lists: one in a populated socket that the firmware did not disable.
bool isEnabledCentralProcessor(const SmbiosStructure& s, const ArrayUses&) {
    auto status = s.byte(0x18);
    if (s.byte(0x05) != kCentralProcessor || !status || !(*status & kSocketPopulated)) return false;
    const std::uint8_t state = *status & kCpuStatus;
    return state != kDisabledByUser && state != kDisabledByFirmware;
}

struct ClassRule {
    ManagementClass target;
    std::uint8_t structureType;
    bool firstOnly;  // one object from the first structure of the type, as the service has one
    Selector selects;
    std::vector<Field> fields;
};

const std::vector<ClassRule>& classRules() {
    using C = ManagementClass;
    static const std::vector<ClassRule> rules{
        {C::ComputerSystem, 1, true, any, {{"Manufacturer", 0x04, text}, {"Model", 0x05, text}}},
        {C::PhysicalMemoryArray,
         kMemoryArray,
         false,
         any,
         {{"MaxCapacity", 0x07, arrayCapacity},
          {"Manufacturer", 0, none},
          {"MemoryDevices", 0x0D, count},
          {"Use", 0x05, code},
          {"MemoryErrorCorrection", 0x06, code}}},
        {C::PhysicalMemory,
         kMemoryDevice,
         false,
         isInstalledSystemModule,
         {{"Capacity", 0x0C, moduleCapacity},
          {"MemoryType", 0x12, memoryType},
          {"Speed", 0x15, moduleSpeed},
          {"DeviceLocator", 0x10, text},
          {"SMBIOSMemoryType", 0x12, code},
          {"FormFactor", 0x0E, formFactor},
          {"BankLabel", 0x11, text},
          {"Manufacturer", 0x17, text},
          {"PartNumber", 0x1A, text},
          {"ConfiguredClockSpeed", 0x20, configuredSpeed},
          {"DataWidth", 0x0A, width},
          {"TotalWidth", 0x08, width},
          {"TypeDetail", 0x13, count},
          {"Attributes", 0x1B, code},
          {"ConfiguredVoltage", 0x26, count},
          {kSmbiosFormFactorProperty, 0x0E, code}}},
        {C::Processor,
         4,
         false,
         isEnabledCentralProcessor,
         {{"Name", 0x10, text},
          {"Manufacturer", 0x07, text},
          {"CurrentClockSpeed", 0x16, megahertz},
          {"ExtClock", 0x12, megahertz},
          {"NumberOfCores", 0x23, coreCount},
          {"NumberOfLogicalProcessors", 0x25, threadCount},
          {"MaxClockSpeed", 0x14, megahertz},
          {"SocketDesignation", 0x04, text}}},
        {C::Bios, 0, true, any, {{"Manufacturer", 0x04, text}, {"SMBIOSBIOSVersion", 0x05, text}}},
        {C::ComputerSystemProduct,
         1,
         true,
         any,
         {{"IdentifyingNumber", 0x07, text}, {"Version", 0x06, text}}},
        {C::Baseboard, 2, false, any, {{"Manufacturer", 0x04, text}, {"Product", 0x05, text}}},
        {C::MemorySocket,
         kMemoryDevice,
         false,
         isSystemMemorySocket,
         {{"DeviceLocator", 0x10, text}, {"BankLabel", 0x11, text}, {"Installed", 0, installed}}},
        {C::ProcessorSocket,
         4,
         false,
         isCentralProcessorSocket,
         {{"SocketDesignation", 0x04, text},
          {"Populated", 0x18, populated},
          {"CpuStatus", 0x18, cpuStatus}}},
    };
    return rules;
}

}  // namespace

void addSmbiosFacts(const std::vector<SmbiosStructure>& table, MachineFacts& facts) {
    const ArrayUses arrayUses = arrayUsesOf(table);
    for (const ClassRule& rule : classRules()) {
        for (const SmbiosStructure& s : table) {
            if (s.type() != rule.structureType || !rule.selects(s, arrayUses)) continue;
            FactObject* object = facts.add(rule.target);
            if (!object) break;
            for (const Field& field : rule.fields) {
                object->set(field.property, field.decode(s, field.offset));
            }
            if (rule.firstOnly) break;
        }
    }
}

std::set<std::size_t> otherMemoryDevices(const std::vector<SmbiosStructure>& table) {
    const ArrayUses arrayUses = arrayUsesOf(table);
    std::set<std::size_t> other;
    std::size_t place = 0;
    for (const SmbiosStructure& s : table) {
        if (s.type() != kMemoryDevice) continue;
        if (!isSystemMemorySocket(s, arrayUses)) other.insert(place);
        ++place;
    }
    return other;
}

}  // namespace quarvel::linux_os
