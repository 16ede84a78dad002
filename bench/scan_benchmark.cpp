// How long a whole scan of a captured machine takes: reading its files, decoding the firmware
// table and building the report and the lookup address.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "inventory/inventory_summary.h"
#include "platform/linux/linux_management_source.h"
#include "platform/linux/root_files.h"
#include "tests/platform/linux/captured_root.h"
#include "tests/platform/linux/smbios_builder.h"

namespace {

using quarvel::testing::CapturedRoot;

void scanEachTime(benchmark::State& state, const CapturedRoot& root) {
    for (auto _ : state) {
        quarvel::linux_os::LinuxManagementSource source(root.path());
        quarvel::InventorySummary summary = quarvel::summarizeInventory(source, "shop.test");
        benchmark::DoNotOptimize(summary);
    }
}

// The kernel's memory and processor files of this machine.
void layOutKernelFiles(const CapturedRoot& root) {
    root.write("proc/meminfo", "MemTotal:       16318444 kB\nMemFree: 1 kB\n");
    root.write("proc/cpuinfo", quarvel::testing::readFile("/proc/cpuinfo"));
}

// A hostile tree of one kind, as bench/hostile_tree.py lays it out.
void layOutHostileTree(const CapturedRoot& root, const std::string& kind) {
    const std::string command =
        "python3 '" QUARVEL_HOSTILE_TREE "' " + kind + " '" + root.path().string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot run " + command);
}

// Scans a machine's root made of a dmidecode --dump-bin file, with the kernel's memory and
// processor files beside it.
void fullScan(benchmark::State& state, const std::string& dump) {
    CapturedRoot root;
    root.layOutDump(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / dump);
    layOutKernelFiles(root);
    scanEachTime(state, root);
}

// The largest tree the program reads: more of every kind of object than it keeps, each with texts
// longer than it keeps, and a firmware table of more structures than it reads.
void largestTree(benchmark::State& state) {
    CapturedRoot root;
    layOutHostileTree(root, "largest");
    scanEachTime(state, root);
}

// The identity files at the ends of chains of 40 links with long targets, as the walk that stands
// in for the kernel's resolution (where it has no openat2) reads them.
void walkLinkChains(benchmark::State& state) {
    CapturedRoot root;
    layOutHostileTree(root, "links");
    for (auto _ : state) {
        for (const char* file :
             {"sys_vendor", "product_name", "board_vendor", "board_name", "bios_vendor",
              "bios_version", "product_version", "product_serial"}) {
            benchmark::DoNotOptimize(quarvel::linux_os::readFileUnder(
                root.path(), std::filesystem::path("sys/class/dmi/id") / file, 4096,
                quarvel::linux_os::PathResolution::walk));
        }
    }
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
    layOutKernelFiles(root);
    scanEachTime(state, root);
}

BENCHMARK_CAPTURE(fullScan, Lenovo_ThinkPad_T480, std::string("Lenovo-ThinkPad-T480.bin"));
BENCHMARK_CAPTURE(fullScan, SuperMicro_X9DBL, std::string("SuperMicro-X9DBL.bin"));
BENCHMARK_CAPTURE(fullScan, VMWare, std::string("VMWare.bin"));
BENCHMARK(manyModules)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(largestTree)->Unit(benchmark::kMillisecond);
BENCHMARK(walkLinkChains)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
