#include "app/report_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "inventory/memory_types.h"

namespace quarvel {
namespace {

using Json = nlohmann::ordered_json;

// A text fact: null when the machine gave none.
Json text(const PropertyValue& v) {
    if (v.isNull() || v.isEmpty()) return nullptr;
    return valueText(v);
}

// A text fact without its outer blanks: null when nothing is left.
Json trimmedText(const PropertyValue& v) {
    if (v.isNull() || v.isEmpty()) return nullptr;
    const std::string all = valueText(v);
    const std::size_t begin = all.find_first_not_of(' ');
    if (begin == std::string::npos) return nullptr;
    return all.substr(begin, all.find_last_not_of(' ') - begin + 1);
}

// A name from one of the tables of names: null where none names the code.
Json knownName(std::optional<std::string_view> known) {
    if (!known) return nullptr;
    return std::string(*known);
}

// A count or amount as a whole number; null for anything else (a fraction, a negative number,
// text that is not plain digits).
Json whole(double x) {
    constexpr double kLimit = 0x1p63;
    if (std::isfinite(x) && std::trunc(x) == x && x >= 0 && x < kLimit) {
        return static_cast<std::int64_t>(x);
    }
    return nullptr;
}

Json number(const PropertyValue& v) {
    if (const std::int32_t* i = v.integer()) return whole(*i);
    if (const double* r = v.real()) return whole(*r);
    if (const std::string* t = v.text()) {
        std::uint64_t n = 0;
        const char* end = t->data() + t->size();
        auto [stop, error] = std::from_chars(t->data(), end, n);
        if (!t->empty() && error == std::errc() && stop == end) return n;
    }
    return nullptr;
}

// A module's speed: Windows gives 0 where it does not know it.
Json speed(const PropertyValue& v) {
    Json n = number(v);
    return n == 0 ? nullptr : n;
}

// An amount of memory in bytes, from a fact counted in units of unitBytes. The scan has already
// read the fact as a number.
Json bytes(const PropertyValue& v, double unitBytes) {
    if (v.isNull() || v.isEmpty()) return nullptr;
    return whole(*divide(v, 1 / unitBytes).real());
}

Json module(const ModuleFacts& m) {
    return {{"slot", text(m.deviceLocator)},
            {"bank", trimmedText(m.bankLabel)},
            {"sizeBytes", bytes(m.capacity, 1)},
            {"type", knownName(memoryTypeName(m.smbiosMemoryType, m.memoryType))},
            {"typeCode", number(m.memoryType)},
            {"formFactor", knownName(formFactorName(m.formFactor))},
            {"speedMHz", speed(m.speed)},
            {"configuredSpeedMHz", speed(m.configuredClockSpeed)},
            {"manufacturer", trimmedText(m.manufacturer)},
            {"partNumber", trimmedText(m.partNumber)}};
}

// The modules' sizes added up; null without modules, or when one's size is not known.
Json modulesTotal(const Json& modules) {
    if (modules.empty()) return nullptr;
    double total = 0;
    for (const Json& m : modules) {
        if (m["sizeBytes"].is_null()) return nullptr;
        total += m["sizeBytes"].get<double>();
    }
    return whole(total);
}

Json processor(const ProcessorFacts& p) {
    return {{"name", text(p.name)},
            {"manufacturer", text(p.manufacturer)},
            {"speedMHz", number(p.currentClockSpeed)},
            {"fsbMHz", number(p.extClock)}};
}

}  // namespace

std::string reportJson(const InventorySummary& summary) {
    const SysInventory& r = summary.record;
    const IdentityFacts& asRead = r.identityAsRead;
    Json modules = Json::array();
    for (const ModuleFacts& m : r.moduleFacts) modules.push_back(module(m));
    Json processors = Json::array();
    for (const ProcessorFacts& p : r.processorFacts) processors.push_back(processor(p));
    const Json facts = {
        {"schemaVersion", kReportJsonSchemaVersion},
        {"system",
         {{"manufacturer", text(r.sysManufacturer)},
          {"model", text(r.sysModel)},
          {"version", text(r.productVersion)},
          {"identifyingNumber", text(r.productIdNumber)},
          {"type", text(r.sysType)},
          {"asRead",
           {{"manufacturer", trimmedText(asRead.sysManufacturer)},
            {"model", trimmedText(asRead.sysModel)},
            {"version", trimmedText(asRead.productVersion)},
            {"identifyingNumber", trimmedText(asRead.productIdNumber)}}}}},
        {"board", {{"manufacturer", text(r.boardManufacturer)}, {"model", text(r.boardProduct)}}},
        {"bios", {{"manufacturer", text(r.biosManufacturer)}, {"version", text(r.biosVersion)}}},
        {"processor", processor({r.cpuName, r.cpuManufacturer, r.cpuClock, r.cpuExtClock})},
        {"processors", processors},
        {"memory",
         {{"manufacturer", text(r.memManufacturer)},
          {"osReportedBytes", bytes(r.totalPhysicalMemory, 1)},
          {"modulesTotalBytes", modulesTotal(modules)},
          {"maximumBytes", bytes(r.maxCapacity, 1024)},
          {"slotCount", number(r.memDevices)},
          {"modules", modules}}},
        {"lookupAddress", summary.lookupUrl},
    };
    return facts.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quarvel
