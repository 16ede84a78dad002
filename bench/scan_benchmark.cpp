// How long a whole scan of a captured machine takes: reading its files, decoding the firmware
// table and building the report and the lookup address.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "inventory/inventory_summary.h"
#include "platform/linux/linux_management_source.h"
#include "tests/platform/linux/captured_root.h"

namespace {

using quarvel::testing::CapturedRoot;

// Scans a machine's root made of a dmidecode --dump-bin file, with the kernel's memory and
// processor files beside it.
void fullScan(benchmark::State& state, const std::string& dump) {
    CapturedRoot root;
    root.layOutDump(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / dump);
    root.write("proc/meminfo", "MemTotal:       16318444 kB\nMemFree: 1 kB\n");
    root.write("proc/cpuinfo", quarvel::testing::readFile("/proc/cpuinfo"));
    for (auto _ : state) {
        quarvel::linux_os::LinuxManagementSource source(root.path());
        quarvel::InventorySummary summary = quarvel::summarizeInventory(source, "shop.test");
        benchmark::DoNotOptimize(summary);
    }
}

BENCHMARK_CAPTURE(fullScan, Lenovo_ThinkPad_T480, std::string("Lenovo-ThinkPad-T480.bin"));
BENCHMARK_CAPTURE(fullScan, SuperMicro_X9DBL, std::string("SuperMicro-X9DBL.bin"));
BENCHMARK_CAPTURE(fullScan, VMWare, std::string("VMWare.bin"));

}  // namespace

BENCHMARK_MAIN();
