/*
 * Checks the kernel-text readers on hand-written inputs: the machine name mapped to a
 * Windows-style system type, MemTotal converted to bytes, the first processor's cpuinfo fields,
 * and cpufreq kilohertz rounded to megahertz. Missing, malformed or oversized values are expected
 * to give nullopt rather than a wrapped or made-up number.
 */
#include "platform/linux/kernel_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarvel::linux_os {
namespace {

// Only x86_64, the i386 to i686 names and aarch64 are renamed; any other machine name is kept as
// it stands before "-based PC".
TEST(KernelFacts, SystemTypeAsWindowsNamesIt) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"x86_64", "x64-based PC"},      {"i386", "X86-based PC"},
        {"i486", "X86-based PC"},        {"i586", "X86-based PC"},
        {"i686", "X86-based PC"},        {"aarch64", "ARM64-based PC"},
        {"riscv64", "riscv64-based PC"}, {"armv7l", "armv7l-based PC"}};
    for (const auto& [machine, type] : cases) EXPECT_EQ(systemTypeOf(machine), type) << machine;
}

TEST(KernelFacts, MemTotalInBytes) {
    EXPECT_EQ(totalMemoryBytes("MemTotal:       16318444 kB\nMemFree: 1 kB\n"), 16318444ull * 1024);
    // MemTotal is found on any line, not only the first one, and the kB value is multiplied by
    // 1024.
    EXPECT_EQ(totalMemoryBytes("MemFree: 1 kB\nMemTotal: 2 kB"), 2048u);
    EXPECT_EQ(totalMemoryBytes("MemFree: 1 kB\n"), std::nullopt);
    EXPECT_EQ(totalMemoryBytes("MemTotal: many kB\n"), std::nullopt);
    EXPECT_EQ(totalMemoryBytes("MemTotal: 1234\n"), std::nullopt) << "no unit";
    EXPECT_EQ(totalMemoryBytes("MemTotal: 99999999999999999999 kB\n"), std::nullopt);
    // The kB count 2^54 fits in 64 bits, but times 1024 it is 2^64, one past the largest 64-bit
    // value.
    EXPECT_EQ(totalMemoryBytes("MemTotal: 18014398509481984 kB\n"), std::nullopt)
        << "more bytes than 64 bits hold";
    EXPECT_EQ(totalMemoryBytes(""), std::nullopt);
}

TEST(KernelFacts, FirstProcessorOfTheList) {
    // Only the block before the first blank line counts. Trailing spaces of the model name are
    // trimmed, and 2399.501 rounds to 2400.
    CpuInfo cpu = readCpuInfo(
        "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7  \n"
        "cpu MHz\t\t: 2399.501\n\nprocessor\t: 1\nvendor_id\t: Other\nmodel name\t: Other\n"
        "cpu MHz\t\t: 800.000\n");
    EXPECT_EQ(cpu.modelName, "Intel(R) Core(TM) i7");
    EXPECT_EQ(cpu.vendorId, "GenuineIntel");
    EXPECT_EQ(cpu.megahertz, 2400u);

    CpuInfo arm = readCpuInfo("processor\t: 0\nBogoMIPS\t: 48.00\nCPU implementer\t: 0x41\n");
    EXPECT_EQ(arm.modelName, std::nullopt);
    EXPECT_EQ(arm.vendorId, std::nullopt);
    EXPECT_EQ(arm.megahertz, std::nullopt);
    EXPECT_EQ(readCpuInfo("cpu MHz : fast\n").megahertz, std::nullopt);
    EXPECT_EQ(readCpuInfo("cpu MHz : -5\n").megahertz, std::nullopt);
    // 1e300 parses as a number but is far beyond any integer megahertz value.
    EXPECT_EQ(readCpuInfo("cpu MHz : 1e300\n").megahertz, std::nullopt);
}

TEST(KernelFacts, CpufreqKilohertzToMegahertz) {
    EXPECT_EQ(cpufreqMegahertz("1900000\n"), 1900u);
    // 2099500 kHz is 2099.5 MHz, and the half rounds up to 2100.
    EXPECT_EQ(cpufreqMegahertz("2099500\n"), 2100u);
    EXPECT_EQ(cpufreqMegahertz("<unknown>\n"), std::nullopt);
    EXPECT_EQ(cpufreqMegahertz(""), std::nullopt);
    EXPECT_EQ(cpufreqMegahertz("999999999499\n"), 999999999u);
    // 999999999500 kHz would round to 1000000000 MHz, so the upper limit lies between this case
    // and the one above.
    EXPECT_EQ(cpufreqMegahertz("999999999500\n"), std::nullopt) << "a billion megahertz";
    EXPECT_EQ(cpufreqMegahertz("18446744073709551615\n"), std::nullopt);
}

}  // namespace
}  // namespace quarvel::linux_os
