#include "inventory/scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>

#include "inventory/control_characters.h"
#include "inventory/memory_types.h"

namespace quarvel {
namespace {

constexpr double kUnit = 1024;
constexpr double kBytesPerGigabyte = kUnit * kUnit * kUnit;
constexpr double kKilobytesPerGigabyte = kUnit * kUnit;
constexpr double kBytesPerMegabyte = kUnit * kUnit;
// The uses of a memory array that are not the machine's memory: video memory, flash memory,
// non-volatile RAM and cache memory.
constexpr std::array<double, 4> kOtherMemoryUses{4, 5, 6, 7};

// What the scan has gathered so far: the record, the module rows, and how many system memory
// arrays have added their capacities and sockets to the record's.
struct ScanState {
    SysInventory& record;
    std::vector<MemoryModule>& modules;
    int systemArrays = 0;
};

// A property copied into a field as it is.
struct Copy {
    std::string_view property;
    PropertyValue SysInventory::*field;
};

// An amount of memory: the value as read, and rounded to hundredths of a gigabyte. A null leaves
// both fields as they were.
struct Gigabytes {
    std::string_view property;
    PropertyValue SysInventory::*asRead;
    double SysInventory::*field;
    double unitsPerGigabyte;
};

using Step = std::variant<Copy, Gigabytes>;

void apply(const Copy& step, const ManagementObject& object, SysInventory& record) {
    record.*step.field = readProperty(object, step.property);
}

void apply(const Gigabytes& step, const ManagementObject& object, SysInventory& record) {
    PropertyValue value = readProperty(object, step.property);
    PropertyValue rounded = round2(divide(value, step.unitsPerGigabyte));
    if (const double* gigabytes = rounded.real()) {
        record.*step.field = *gigabytes;
        record.*step.asRead = std::move(value);
    }
}

// The code of an array's "Use"; nothing where it states none.
std::optional<double> useCode(const PropertyValue& use) {
    if (const std::int32_t* integer = use.integer()) return *integer;
    if (const double* real = use.real()) return *real;
    return std::nullopt;
}

// A number a value holds, read as divide reads it; nothing for null.
std::optional<double> numberIn(const PropertyValue& v) {
    PropertyValue number = divide(v, 1);
    if (const double* n = number.real()) return *n;
    return std::nullopt;
}

// Two socket counts added up; a null adds nothing.
PropertyValue addedCounts(const PropertyValue& a, const PropertyValue& b) {
    auto x = numberIn(a), y = numberIn(b);
    if (!x) return b;
    if (!y) return a;
    double sum = *x + *y;
    if (sum >= 0 && sum <= std::numeric_limits<std::int32_t>::max() &&
        sum == static_cast<std::int32_t>(sum)) {
        return static_cast<std::int32_t>(sum);
    }
    return sum;
}

// The machine's memory is that of all its system memory arrays: their capacities and sockets add
// up, and the last one names the manufacturer. Arrays of other memory (flash, video, cache) do not
// count.
void readMemoryArray(const ManagementObject& object, ScanState& state) {
    if (!holdsSystemMemory(useCode(readProperty(object, "Use")))) return;
    if (auto kilobytes = numberIn(readProperty(object, "MaxCapacity"))) {
        // The record's capacity starts empty, which reads as 0.
        const double total = *numberIn(state.record.maxCapacity) + *kilobytes;
        state.record.maxCapacity = total;
        state.record.maxGB = *round2(total / kKilobytesPerGigabyte).real();
    }
    PropertyValue sockets = readProperty(object, "MemoryDevices");
    state.record.memDevices =
        state.systemArrays == 0 ? sockets : addedCounts(state.record.memDevices, sockets);
    state.record.memManufacturer = readProperty(object, "manufacturer");
    state.record.memErrorCorrection = readProperty(object, "MemoryErrorCorrection");
    ++state.systemArrays;
}

void readMemoryModule(const ManagementObject& object, ScanState& state) {
    SysInventory& record = state.record;
    ModuleFacts facts{readProperty(object, "devicelocator"),
                      readProperty(object, "capacity"),
                      readProperty(object, "speed"),
                      readProperty(object, "memorytype"),
                      readProperty(object, "SMBIOSMemoryType"),
                      readProperty(object, "FormFactor"),
                      readProperty(object, "BankLabel"),
                      readProperty(object, "Manufacturer"),
                      readProperty(object, "PartNumber"),
                      readProperty(object, "ConfiguredClockSpeed"),
                      readProperty(object, "DataWidth"),
                      readProperty(object, "TotalWidth"),
                      readProperty(object, "TypeDetail"),
                      readProperty(object, "Attributes"),
                      readProperty(object, "ConfiguredVoltage"),
                      readProperty(object, kSmbiosFormFactorProperty)};
    std::string size = valueText(divide(facts.capacity, kBytesPerMegabyte));
    std::string type = valueText(facts.memoryType);
    std::string speed = valueText(facts.speed);
    std::string slot = valueText(facts.deviceLocator);
    record.capacityList += size + " MB,";
    record.memoryTypeList += type + ",";
    record.speedList += speed + " MHz,";
    record.locatorList += slot + ",";
    state.modules.push_back({slot, size + " MB", speed + " MHz"});
    record.moduleFacts.push_back(std::move(facts));
    ++record.moduleCount;
}

// Keeps each processor's facts, as its steps copied them, with its core and thread counts.
void keepProcessor(const ManagementObject& object, ScanState& state) {
    const SysInventory& r = state.record;
    state.record.processorFacts.push_back(
        {r.cpuName, r.cpuManufacturer, r.cpuClock, r.cpuExtClock,
         readProperty(object, "NumberOfCores"), readProperty(object, "NumberOfLogicalProcessors"),
         readProperty(object, "MaxClockSpeed"), readProperty(object, "SocketDesignation")});
}

using ObjectReader = void (*)(const ManagementObject&, ScanState&);

struct InventoryQuery {
    std::string_view wql;
    std::vector<Step> steps;
    ObjectReader readObject = nullptr;  // for what the steps cannot say; after them
};

constexpr std::string_view kModuleQuery = "Select * from Win32_PhysicalMemory";

// The queries in the order they run, and what each object of their result fills.
const std::array<InventoryQuery, 7> kQueries{{
    {"Select * from Win32_ComputerSystem",
     {Copy{"manufacturer", &SysInventory::sysManufacturer}, Copy{"Model", &SysInventory::sysModel},
      Gigabytes{"TotalPhysicalMemory", &SysInventory::totalPhysicalMemory,
                &SysInventory::installedGB, kBytesPerGigabyte},
      Copy{"SystemType", &SysInventory::sysType}}},
    {"Select * from Win32_PhysicalMemoryArray", {}, readMemoryArray},
    {kModuleQuery, {}, readMemoryModule},
    {"Select * from Win32_Processor",
     {Copy{"Name", &SysInventory::cpuName}, Copy{"manufacturer", &SysInventory::cpuManufacturer},
      Copy{"CurrentClockSpeed", &SysInventory::cpuClock},
      Copy{"extclock", &SysInventory::cpuExtClock}},
     keepProcessor},
    {"Select * from Win32_Bios",
     {Copy{"manufacturer", &SysInventory::biosManufacturer},
      Copy{"SMBIOSBIOSVersion", &SysInventory::biosVersion}}},
    {"Select * from Win32_ComputerSystemProduct",
     {Copy{"IdentifyingNumber", &SysInventory::productIdNumber},
      Copy{"Version", &SysInventory::productVersion}}},
    {"Select * from Win32_Baseboard",
     {Copy{"manufacturer", &SysInventory::boardManufacturer},
      Copy{"product", &SysInventory::boardProduct}}},
}};

}  // namespace

std::vector<MemoryModule> scanInventory(ManagementSource& source, SysInventory& record) {
    std::vector<MemoryModule> modules;
    ScanState state{record, modules};
    source.connect(localMoniker());
    for (const InventoryQuery& query : kQueries) {
        source.query(std::string(query.wql), [&](const ManagementObject& object) {
            for (const Step& step : query.steps) {
                std::visit([&](const auto& s) { apply(s, object, record); }, step);
            }
            if (query.readObject) query.readObject(object, state);
        });
    }
    record.modulesLeftOut = source.leftOut(std::string(kModuleQuery));
    return modules;
}

PropertyValue readProperty(const ManagementObject& object, std::string_view name) {
    PropertyValue value = object.read(name);
    const std::string* text = value.text();
    if (!text) return value;
    const std::string shown = displayText(*text);
    const std::string_view trimmed = trimmedWhiteSpace(shown);
    if (trimmed.empty()) return PropertyValue::null();
    return std::string(trimmed);
}

bool holdsSystemMemory(std::optional<double> use) {
    return !use || std::find(kOtherMemoryUses.begin(), kOtherMemoryUses.end(), *use) ==
                       kOtherMemoryUses.end();
}

}  // namespace quarvel
