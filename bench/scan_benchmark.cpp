// How long a whole scan of a captured machine takes: reading its files, decoding the firmware
// table and building the report and the lookup address.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "inventory/inventory_summary.h"
#include "platform/linux/linux_management_source.h"
#include "tests/platform/linux/captured_root.h"
#include "tests/platform/linux/smbios_builder.h"

namespace {

using quarvel::testing::CapturedRoot;

void scanEachTime(benchmark::State& state, const CapturedRoot& root) {
    root.write("proc/meminfo", "MemTotal:       16318444 kB\nMemFree: 1 kB\n");
    root.write("proc/cpuinfo", quarvel::testing::readFile("/proc/cpuinfo"));
    for (auto _ : state) {
        quarvel::linux_os::LinuxManagementSource source(root.path());
        quarvel::InventorySummary summary = quarvel::summarizeInventory(source, "shop.test");
        benchmark::DoNotOptimize(summary);
    }
}

// Scans a machine's root made of a dmidecode --dump-bin file, with the kernel's memory and
// processor files beside it.
void fullScan(benchmark::State& state, const std::string& dump) {
    CapturedRoot root;
    root.layOutDump(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / dump);
    scanEachTime(state, root);
}

// A table of many installed 8 GB DDR4 modules whose memory array comes last, the order that makes
// every module's array the hardest to find.
void manyModules(benchmark::State& state) {
    using quarvel::testing::le;
    constexpr std::uint16_t kArray = 0xFFF0;
    std::vector<quarvel::testing::Structure> structures;
    for (int i = 0; i < state.range(0); ++i) {
        std::string fields = le(kArray, 2) + le(0xFFFE, 2) + le(64, 2) + le(64, 2) + le(8192, 2) +
                             "\x09" + std::string(1, '\0') + "\x01" + std::string(1, '\0') +
                             "\x1A" + le(0x80, 2) + le(3200, 2);
        structures.push_back(
            {17, static_cast<std::uint16_t>(i), fields, {"DIMM " + std::to_string(i)}});
    }
    structures.push_back({16,
                          kArray,
                          "\x03\x03\x03" + le(0x80000000, 4) + le(0xFFFE, 2) +
                              le(static_cast<std::uint64_t>(state.range(0)), 2) +
                              le(std::uint64_t{1} << 50, 8),
                          {}});
    std::string table = quarvel::testing::tableOf(structures);
    CapturedRoot root;
    root.write("sys/firmware/dmi/tables/smbios_entry_point",
               quarvel::testing::entryPoint3(table.size()));
    root.write("sys/firmware/dmi/tables/DMI", table);
    scanEachTime(state, root);
}

BENCHMARK_CAPTURE(fullScan, Lenovo_ThinkPad_T480, std::string("Lenovo-ThinkPad-T480.bin"));
BENCHMARK_CAPTURE(fullScan, SuperMicro_X9DBL, std::string("SuperMicro-X9DBL.bin"));
BENCHMARK_CAPTURE(fullScan, VMWare, std::string("VMWare.bin"));
BENCHMARK(manyModules)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
