#include "app/report_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace quarvel {
namespace {

using Json = nlohmann::ordered_json;

// A text fact: null when the machine gave none.
Json text(const PropertyValue& v) {
    if (v.isNull() || v.isEmpty()) return nullptr;
    return valueText(v);
}

// A real that holds a whole number is written without a fraction.
Json real(double x) {
    constexpr double kLimit = 0x1p63;
    if (std::isfinite(x) && std::trunc(x) == x && std::fabs(x) < kLimit) {
        return static_cast<std::int64_t>(x);
    }
    return x;  // a non-finite real is written as null
}

// A number fact as the machine gave it: null when absent, and text that is not a whole decimal
// number stays the text it is.
Json number(const PropertyValue& v) {
    if (const std::int32_t* i = v.integer()) return *i;
    if (const double* r = v.real()) return real(*r);
    if (const std::string* t = v.text()) {
        std::uint64_t n = 0;
        const char* end = t->data() + t->size();
        auto [stop, error] = std::from_chars(t->data(), end, n);
        if (!t->empty() && error == std::errc() && stop == end) return n;
        return *t;
    }
    return nullptr;
}

// An amount of memory in bytes, from a fact counted in units of unitBytes. The scan has already
// read the fact as a number.
Json bytes(const PropertyValue& v, double unitBytes) {
    if (v.isNull() || v.isEmpty()) return nullptr;
    return real(*divide(v, 1 / unitBytes).real());
}

Json module(const ModuleFacts& m) {
    return {{"slot", text(m.deviceLocator)},
            {"sizeBytes", bytes(m.capacity, 1)},
            {"speedMHz", number(m.speed)},
            {"typeCode", number(m.memoryType)}};
}

}  // namespace

std::string reportJson(const InventorySummary& summary) {
    const SysInventory& r = summary.record;
    Json modules = Json::array();
    for (const ModuleFacts& m : r.moduleFacts) modules.push_back(module(m));
    const Json facts = {
        {"system",
         {{"manufacturer", text(r.sysManufacturer)},
          {"model", text(r.sysModel)},
          {"version", text(r.productVersion)},
          {"identifyingNumber", text(r.productIdNumber)},
          {"type", text(r.sysType)}}},
        {"board", {{"manufacturer", text(r.boardManufacturer)}, {"model", text(r.boardProduct)}}},
        {"bios", {{"manufacturer", text(r.biosManufacturer)}, {"version", text(r.biosVersion)}}},
        {"processor",
         {{"name", text(r.cpuName)},
          {"manufacturer", text(r.cpuManufacturer)},
          {"speedMHz", number(r.cpuClock)},
          {"fsbMHz", number(r.cpuExtClock)}}},
        {"memory",
         {{"manufacturer", text(r.memManufacturer)},
          {"installedBytes", bytes(r.totalPhysicalMemory, 1)},
          {"maximumBytes", bytes(r.maxCapacity, 1024)},
          {"slotCount", number(r.memDevices)},
          {"modules", modules}}},
        {"lookupAddress", summary.lookupUrl},
    };
    return facts.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quarvel
