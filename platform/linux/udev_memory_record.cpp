#include "platform/linux/udev_memory_record.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "inventory/memory_types.h"
#include "platform/linux/firmware_text.h"
#include "platform/linux/memory_types.h"
#include "platform/linux/plain_text.h"

namespace quarvel::linux_os {
namespace {

constexpr std::string_view kPropertyLine = "E:";
constexpr std::string_view kArrayPrefix = "MEMORY_ARRAY_";
constexpr std::string_view kDevicePrefix = "MEMORY_DEVICE_";
// The most the firmware can state of a module's speed (its 31-bit extended speed field).
constexpr std::uint64_t kSpeedBound = 0x7FFFFFFF;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The module number and attribute of a device key, in either spelling: "0_SIZE" or "SIZE0".
struct DeviceKey {
    std::uint64_t module;
    std::string_view attribute;
};

std::optional<DeviceKey> deviceKey(std::string_view key) {
    std::size_t digits = 0;
    while (digits < key.size() && isDigit(key[digits])) ++digits;
    if (digits > 0) {
        if (digits + 1 >= key.size() || key[digits] != '_') return std::nullopt;
        auto module = wholeNumber(key.substr(0, digits));
        if (!module) return std::nullopt;
        return DeviceKey{*module, key.substr(digits + 1)};
    }
    std::size_t start = key.size();
    while (start > 0 && isDigit(key[start - 1])) --start;
    if (start == 0 || start == key.size()) return std::nullopt;
    auto module = wholeNumber(key.substr(start));
    if (!module) return std::nullopt;
    return DeviceKey{*module, key.substr(0, start)};
}

using Attributes = std::map<std::string, std::string, std::less<>>;

// A string of the firmware; null where it has none, which systemd writes as "Not Specified".
PropertyValue textOf(const Attributes& attributes, std::string_view name) {
    auto found = attributes.find(name);
    if (found == attributes.end() || found->second == "Not Specified") return PropertyValue::null();
    return firmwareText(found->second);
}

std::optional<std::uint64_t> numberOf(const Attributes& attributes, std::string_view name) {
    auto found = attributes.find(name);
    if (found == attributes.end()) return std::nullopt;
    return wholeNumber(found->second);
}

// A module's speed in MT/s, as the firmware states it; null for 0 (unknown) or beyond what it can
// state.
PropertyValue speedOf(const Attributes& module, std::string_view name) {
    auto mts = numberOf(module, name);
    if (!mts || *mts == 0 || *mts > kSpeedBound) return PropertyValue::null();
    return unsignedNumber(*mts);
}

// Whether a device entry is of a kind that keeps its contents without power (a flash or ROM chip):
// no memory slot, and no system memory.
bool isNonVolatile(const Attributes& device) {
    auto name = device.find("TYPE");
    if (name == device.end()) return false;
    auto known = memoryTypeNamed(name->second);
    return known && known->nonVolatile;
}

// The array, with as many sockets as the record has memory slots: systemd's own count
// (NUM_DEVICES) takes in the flash and ROM chips too.
void addArray(const Attributes& array, const std::map<std::uint64_t, Attributes>& devices,
              MachineFacts& facts) {
    FactObject& object = facts.objects(ManagementClass::PhysicalMemoryArray).emplace_back();
    auto bytes = numberOf(array, "MAX_CAPACITY");
    object.set("MaxCapacity", bytes ? kilobytes(*bytes) : PropertyValue::null());
    object.set("Manufacturer", PropertyValue::null());
    auto slots = std::count_if(devices.begin(), devices.end(),
                               [](const auto& device) { return !isNonVolatile(device.second); });
    object.set("MemoryDevices", devices.empty()
                                    ? PropertyValue::null()
                                    : unsignedNumber(static_cast<std::uint64_t>(slots)));
    // systemd leaves out an error correction of "None".
    auto name = array.find("EC_TYPE");
    auto errorCorrection = errorCorrectionCodeNamed(name == array.end() ? "None" : name->second);
    object.set("MemoryErrorCorrection",
               errorCorrection ? PropertyValue(*errorCorrection) : PropertyValue::null());
}

// A module's rank, as the firmware's attributes hold it; null beyond the bits they have for it.
PropertyValue rankOf(const Attributes& module) {
    auto rank = numberOf(module, "RANK");
    return rank && *rank <= kRankBits ? unsignedNumber(*rank) : PropertyValue::null();
}

// A voltage in millivolts, from the volts systemd writes. It writes whole tenths of a volt with one
// significant digit (1.2 V as "1", 1.5 V as "2"), so only a value with its decimals is read; null
// for the others, and beyond what the firmware can state (a 16-bit count of millivolts).
PropertyValue millivoltsOf(const Attributes& module, std::string_view name) {
    constexpr std::uint64_t kMillivoltBound = 0xFFFF;
    auto found = module.find(name);
    if (found == module.end()) return PropertyValue::null();
    const std::string_view volts = found->second;
    const std::size_t point = volts.find('.');
    if (point == std::string_view::npos || point == 0 || point + 1 == volts.size() ||
        volts.size() - point - 1 > 3) {
        return PropertyValue::null();
    }
    auto whole = wholeNumber(volts.substr(0, point));
    auto decimals = wholeNumber(volts.substr(point + 1));
    if (!whole || !decimals || *whole > kMillivoltBound / 1000) return PropertyValue::null();
    std::uint64_t millivolts = *decimals;
    for (std::size_t digits = volts.size() - point - 1; digits < 3; ++digits) millivolts *= 10;
    millivolts += *whole * 1000;
    return millivolts <= kMillivoltBound ? unsignedNumber(millivolts) : PropertyValue::null();
}

PropertyValue widthOf(const Attributes& module, std::string_view name) {
    auto bits = numberOf(module, name);
    return bits ? unsignedNumber(*bits) : PropertyValue::null();
}

// Every memory socket, empty or not; a size of 0 is an empty one.
void addSocket(const Attributes& device, MachineFacts& facts) {
    if (isNonVolatile(device)) return;
    auto size = numberOf(device, "SIZE");
    FactObject& object = facts.objects(ManagementClass::MemorySocket).emplace_back();
    object.set("DeviceLocator", textOf(device, "LOCATOR"));
    object.set("BankLabel", textOf(device, "BANK_LOCATOR"));
    object.set("Installed", size && *size != 0 ? 1 : 0);
}

void addModule(const Attributes& module, MachineFacts& facts) {
    auto size = numberOf(module, "SIZE");
    if (!size || *size == 0 || isNonVolatile(module)) return;  // a size of 0: an empty socket
    PropertyValue type = PropertyValue::null();
    PropertyValue smbiosType = PropertyValue::null();
    if (auto name = module.find("TYPE"); name != module.end()) {
        const MemoryType* known = memoryTypeNamed(name->second);
        type = known ? known->windowsCode : 0;
        if (known) smbiosType = known->smbiosCode;
    }
    PropertyValue formFactor = PropertyValue::null();
    PropertyValue smbiosFormFactor = PropertyValue::null();
    if (auto name = module.find("FORM_FACTOR"); name != module.end()) {
        formFactor = windowsFormFactorNamed(name->second).value_or(0);
        if (auto code = smbiosFormFactorNamed(name->second)) smbiosFormFactor = *code;
    }
    auto typeDetail = module.find("TYPE_DETAIL");

    FactObject& object = facts.objects(ManagementClass::PhysicalMemory).emplace_back();
    object.set("Capacity", byteCount(*size));
    object.set("MemoryType", type);
    object.set("Speed", speedOf(module, "SPEED_MTS"));
    object.set("DeviceLocator", textOf(module, "LOCATOR"));
    object.set("SMBIOSMemoryType", smbiosType);
    object.set("FormFactor", formFactor);
    object.set("BankLabel", textOf(module, "BANK_LOCATOR"));
    object.set("Manufacturer", textOf(module, "MANUFACTURER"));
    object.set("PartNumber", textOf(module, "PART_NUMBER"));
    object.set("ConfiguredClockSpeed", speedOf(module, "CONFIGURED_SPEED_MTS"));
    object.set("DataWidth", widthOf(module, "DATA_WIDTH"));
    object.set("TotalWidth", widthOf(module, "TOTAL_WIDTH"));
    object.set("TypeDetail", typeDetail == module.end() ? PropertyValue::null()
                                                        : typeDetailNamed(typeDetail->second));
    object.set("Attributes", rankOf(module));
    object.set("ConfiguredVoltage", millivoltsOf(module, "CONFIGURED_VOLTAGE"));
    object.set(kSmbiosFormFactorProperty, smbiosFormFactor);
}

// The attributes of a device entry, made at its first key; none once the record has given
// kObjectLimit entries, which notes that cut.
Attributes* deviceEntry(std::map<std::uint64_t, Attributes>& devices, std::uint64_t number,
                        MachineFacts& facts) {
    auto found = devices.find(number);
    if (found != devices.end()) return &found->second;
    if (devices.size() == kObjectLimit) {
        facts.noteTooMany(ManagementClass::PhysicalMemory);
        return nullptr;
    }
    return &devices[number];
}

}  // namespace

void addUdevMemoryFacts(std::string_view record, MachineFacts& facts,
                        const std::set<std::size_t>& otherMemory) {
    Attributes array;
    std::map<std::uint64_t, Attributes> modules;
    forEachLine(record, [&](std::string_view line) {
        if (!line.starts_with(kPropertyLine)) return;
        line.remove_prefix(kPropertyLine.size());
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        std::string_view key = line.substr(0, equals);
        std::string value(line.substr(equals + 1));

        if (key.starts_with(kArrayPrefix)) {
            key.remove_prefix(kArrayPrefix.size());
            array.insert_or_assign(std::string(key), std::move(value));
        } else if (key.starts_with(kDevicePrefix)) {
            key.remove_prefix(kDevicePrefix.size());
            auto device = deviceKey(key);
            if (Attributes* entry =
                    device ? deviceEntry(modules, device->module, facts) : nullptr) {
                entry->insert_or_assign(std::string(device->attribute), std::move(value));
            }
        }
    });
    for (std::size_t number : otherMemory) modules.erase(number);
    if (!array.empty()) addArray(array, modules, facts);
    for (const auto& [number, module] : modules) addModule(module, facts);
    for (const auto& [number, device] : modules) addSocket(device, facts);
}

}  // namespace quarvel::linux_os
