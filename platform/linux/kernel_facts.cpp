/*
 * Parses kernel text into machine facts: the MemTotal of proc/meminfo, the first model, vendor and
 * speed of proc/cpuinfo, and a cpufreq kilohertz value. It also maps a uname machine name to a
 * Windows system type. forEachField splits the lines from forEachLine into key and value, trimmed
 * of spaces, tabs and CRs. Each reader keeps only the first match of a key, and free text passes
 * through firmwareText.
 */
#include "platform/linux/kernel_facts.h"

#include <sys/utsname.h>

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/linux/firmware_text.h"
#include "platform/linux/plain_text.h"

namespace quarvel::linux_os {
namespace {

// Above this a processor speed is a damaged value, not a speed.
constexpr std::uint64_t kMegahertzBound = 1000000000;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Calls visit(key, value) for each "key : value" line, keys and values trimmed.
template <typename Visit>
void forEachField(std::string_view text, char separator, Visit visit) {
    forEachLine(text, [&](std::string_view line) {
        // Only the first separator splits, so a value may itself hold colons, and a line without
        // one is skipped.
        std::size_t colon = line.find(separator);
        if (colon == std::string_view::npos) return;
        visit(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    });
}

}  // namespace

std::optional<std::uint64_t> totalMemoryBytes(std::string_view meminfo) {
    std::optional<std::uint64_t> bytes;
    forEachField(meminfo, ':', [&](std::string_view key, std::string_view value) {
        // Only the first MemTotal counts, and a value not given in kB is ignored.
        if (bytes || key != "MemTotal" || !value.ends_with("kB")) return;
        auto kilobytes = wholeNumber(trimmed(value.substr(0, value.size() - 2)));
        // Above UINT64_MAX / 1024 the product would wrap, so no total is given.
        if (kilobytes && *kilobytes <= UINT64_MAX / 1024) bytes = *kilobytes * 1024;
    });
    return bytes;
}

CpuInfo readCpuInfo(std::string_view cpuinfo) {
    CpuInfo info;
    forEachField(cpuinfo, ':', [&](std::string_view key, std::string_view value) {
        if (key == "model name" && !info.modelName) info.modelName = firmwareText(value);
        if (key == "vendor_id" && !info.vendorId) info.vendorId = firmwareText(value);
        if (key == "cpu MHz" && !info.megahertz) {
            double mhz = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), mhz);
            // The whole value must parse: "2400.000" gives 2400, while "2400 MHz" gives nothing.
            if (error == std::errc() && end == value.data() + value.size() && mhz >= 0 &&
                mhz < static_cast<double>(kMegahertzBound)) {
                // llround rounds halves away from zero, so 2399.5 gives 2400.
                info.megahertz = static_cast<std::uint64_t>(std::llround(mhz));
            }
        }
    });
    return info;
}

std::optional<std::uint64_t> cpufreqMegahertz(std::string_view kilohertz) {
    // Only the file's first line is read.
    auto khz = wholeNumber(trimmed(kilohertz.substr(0, kilohertz.find('\n'))));
    if (!khz) return std::nullopt;
    // Rounds to the nearest megahertz: 2400500 kHz gives 2400 + 1 = 2401, and 2400499 gives 2400.
    std::uint64_t mhz = *khz / 1000 + (*khz % 1000 >= 500 ? 1 : 0);
    if (mhz >= kMegahertzBound) return std::nullopt;
    return mhz;
}

std::string systemTypeOf(std::string_view machine) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kKnown{{
        {"x86_64", "x64-based PC"},
        {"i386", "X86-based PC"},
        {"i486", "X86-based PC"},
        {"i586", "X86-based PC"},
        {"i686", "X86-based PC"},
        {"aarch64", "ARM64-based PC"},
    }};
    for (const auto& [name, type] : kKnown) {
        if (name == machine) return std::string(type);
    }
    // An unlisted name such as "riscv64" gives "riscv64-based PC".
    return firmwareText(machine) + "-based PC";
}

std::string kernelMachine() {
    utsname names{};
    // A failed uname gives an empty name.
    if (uname(&names) != 0) return {};
    return names.machine;
}

}  // namespace quarvel::linux_os
