#include "app/report_json.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "inventory/control_characters.h"
#include "inventory/lookup_url.h"
#include "inventory/memory_types.h"

namespace quarvel {
namespace {

using Json = nlohmann::ordered_json;
using Whole = std::optional<std::uint64_t>;

// What firmware holds where its maker left a field unfilled: texts that say nothing of the machine.
constexpr std::array<std::string_view, 12> kPlaceholders{
    "Not Available",  // the window's own, for a board maker's placeholder
    "Default string",
    "To be filled by O.E.M.",
    "To be filled by OEM",
    "O.E.M.",
    "OEM",
    "None",
    "Undefined",
    "Unknown",
    "Not Specified",
    "Not Applicable",
    "N/A",
};

bool sameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The value's text without the White_Space at its ends; nothing when no text is left.
std::optional<std::string> trimmed(const PropertyValue& v) {
    const std::string all = valueText(v);
    const std::string_view text = trimmedWhiteSpace(all);
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

// A text as the machine gave it, trimmed: null when nothing is left.
Json asRead(const PropertyValue& v) {
    auto text = trimmed(v);
    return text ? Json(*text) : Json(nullptr);
}

// A text fact, trimmed: null when the machine gave none or one that says nothing.
Json text(const PropertyValue& v) {
    auto text = trimmed(v);
    if (!text || std::any_of(kPlaceholders.begin(), kPlaceholders.end(),
                             [&](std::string_view p) { return sameLetters(*text, p); })) {
        return nullptr;
    }
    return *text;
}

// A name from one of the tables of names: null where none names the code.
Json knownName(std::optional<std::string_view> known) {
    if (!known) return nullptr;
    return std::string(*known);
}

Json whole(Whole n) {
    return n ? Json(*n) : Json(nullptr);
}

Json number(const PropertyValue& v) {
    return whole(wholeNumberIn(v));
}

// A count where 0 stands for "not known", as Windows gives a module's speed.
Json knownCount(const PropertyValue& v) {
    Whole n = wholeNumberIn(v);
    return whole(n == 0u ? std::nullopt : n);
}

// An amount of memory in bytes, from a fact counted in units of unitBytes (a power of two).
Json bytes(const PropertyValue& v, std::uint64_t unitBytes) {
    if (const double* r = v.real()) return number(*r * static_cast<double>(unitBytes));
    Whole n = wholeNumberIn(v);
    if (!n || *n > std::numeric_limits<std::uint64_t>::max() / unitBytes) return nullptr;
    return *n * unitBytes;
}

Json flag(std::optional<bool> known) {
    return known ? Json(*known) : Json(nullptr);
}

Json buffering(std::optional<Buffering> known) {
    if (!known) return nullptr;
    return std::string(bufferingName(*known));
}

Json module(const ModuleFacts& m) {
    return {{"slot", text(m.deviceLocator)},
            {"bank", text(m.bankLabel)},
            {"sizeBytes", bytes(m.capacity, 1)},
            {"type", knownName(memoryTypeName(m.smbiosMemoryType, m.memoryType))},
            {"typeCode", number(m.memoryType)},
            {"registered", flag(registeredModule(m.typeDetail))},
            {"buffering", buffering(moduleBuffering(m.typeDetail))},
            {"formFactor", knownName(formFactorName(m.formFactor))},
            {"soldered", flag(solderedForm(m.smbiosFormFactor, m.formFactor))},
            {"rank", whole(moduleRank(m.attributes))},
            {"speedMTps", knownCount(m.speed)},
            {"configuredSpeedMTps", knownCount(m.configuredClockSpeed)},
            {"configuredVoltageMillivolts", knownCount(m.configuredVoltage)},
            {"dataWidthBits", number(m.dataWidth)},
            {"totalWidthBits", number(m.totalWidth)},
            {"manufacturer", text(m.manufacturer)},
            {"partNumber", text(m.partNumber)}};
}

// The modules' sizes added up; null without modules, when one's size is not known, or past
// 2^64 - 1.
Json modulesTotal(const Json& modules) {
    if (modules.empty()) return nullptr;
    std::uint64_t total = 0;
    for (const Json& m : modules) {
        if (!m["sizeBytes"].is_number_unsigned()) return nullptr;
        const auto size = m["sizeBytes"].get<std::uint64_t>();
        if (size > std::numeric_limits<std::uint64_t>::max() - total) return nullptr;
        total += size;
    }
    return total;
}

Json processor(const ProcessorFacts& p) {
    return {{"name", text(p.name)},
            {"manufacturer", text(p.manufacturer)},
            {"socket", text(p.socketDesignation)},
            {"speedMHz", number(p.currentClockSpeed)},
            {"maxSpeedMHz", knownCount(p.maxClockSpeed)},
            {"fsbMHz", number(p.extClock)},
            {"coreCount", knownCount(p.numberOfCores)},
            {"threadCount", knownCount(p.numberOfLogicalProcessors)}};
}

// Every memory socket, or null where the machine's service lists none.
Json memorySockets(const std::optional<SocketFacts>& sockets) {
    if (!sockets || sockets->memory.empty()) return nullptr;
    Json all = Json::array();
    for (const MemorySocketFacts& s : sockets->memory) {
        all.push_back({{"slot", text(s.deviceLocator)},
                       {"bank", text(s.bankLabel)},
                       {"installed", wholeNumberIn(s.installed) == 1u}});
    }
    return all;
}

// How many processor sockets there are, how many hold a processor, and how many of those the
// firmware disabled (which the system does not run, nor list as processors); null where not known.
Json processorSockets(const std::optional<SocketFacts>& sockets) {
    constexpr std::uint64_t kDisabledByUser = 2, kDisabledByFirmware = 3;
    if (!sockets || sockets->processors.empty()) {
        return {{"count", nullptr}, {"populated", nullptr}, {"populatedButDisabled", nullptr}};
    }
    std::uint64_t populated = 0, disabled = 0;
    for (const ProcessorSocketFacts& s : sockets->processors) {
        if (wholeNumberIn(s.populated) != 1u) continue;
        ++populated;
        Whole status = wholeNumberIn(s.cpuStatus);
        if (status == kDisabledByUser || status == kDisabledByFirmware) ++disabled;
    }
    return {{"count", sockets->processors.size()},
            {"populated", populated},
            {"populatedButDisabled", disabled}};
}

}  // namespace

std::string reportJson(const InventorySummary& summary, const std::optional<SocketFacts>& sockets) {
    const SysInventory& r = summary.record;
    const IdentityFacts& read = r.identityAsRead;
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
           {{"manufacturer", asRead(read.sysManufacturer)},
            {"model", asRead(read.sysModel)},
            {"version", asRead(read.productVersion)},
            {"identifyingNumber", asRead(read.productIdNumber)}}}}},
        {"board", {{"manufacturer", text(r.boardManufacturer)}, {"model", text(r.boardProduct)}}},
        {"bios", {{"manufacturer", text(r.biosManufacturer)}, {"version", text(r.biosVersion)}}},
        {"processor", processors.empty() ? processor({}) : processors.back()},
        {"processors", processors},
        {"processorSockets", processorSockets(sockets)},
        {"memory",
         {{"arrayManufacturer", text(r.memManufacturer)},
          {"errorCorrection", knownName(errorCorrectionName(r.memErrorCorrection))},
          {"osReportedBytes", bytes(r.totalPhysicalMemory, 1)},
          {"modulesTotalBytes", modulesTotal(modules)},
          {"maximumBytes", bytes(r.maxCapacity, 1024)},
          {"slotCount", number(r.memDevices)},
          {"sockets", memorySockets(sockets)},
          {"modules", modules}}},
        {"lookupAddress", summary.lookupUrl},
        {"lookupUrl", browserAddress(summary.lookupUrl)},
    };
    return facts.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quarvel
