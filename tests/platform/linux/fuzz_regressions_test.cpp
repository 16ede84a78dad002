// Every input the fuzzers start from or once stumbled on is read safely (ASan and UBSan watch it
// in the sanitize build), and each input they stumbled on gives what a user should see of it:
// what lies before a fault is read as it stands, nothing is made up from what lies past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/platform/linux/captured_root.h"
#include "tests/platform/linux/fuzz/fuzz_inputs.h"

namespace quarvel::testing {
namespace {

using Reader = std::function<std::string(std::span<const std::uint8_t>)>;

std::string readInput(const std::filesystem::path& file, const Reader& read) {
    std::string bytes = readFile(file);
    return read({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

const std::filesystem::path kFuzz = QUARVEL_FUZZ_INPUTS;

TEST(FuzzRegressions, EachFindingGivesWhatItMust) {
    struct Finding {
        const char* file;
        Reader read;
        std::string gives;
    };
    const Finding findings[] = {
        // A table whose first structure is broken tells nothing.
        {"smbios/length-past-table-end", readSmbiosInput, ""},
        {"smbios/length-under-header", readSmbiosInput, ""},
        {"smbios/unclosed-string-set", readSmbiosInput, ""},
        // An entry point that claims more bytes than there are is no entry point.
        {"smbios/entry-point-longer-than-input", readSmbiosInput, ""},
        // The structures before the one cut short are read.
        {"smbios/structure-cut-in-its-strings", readSmbiosInput,
         "PhysicalMemoryArray: MaxCapacity=33554432; MemoryDevices=2; Use=3; "
         "MemoryErrorCorrection=3\n"
         "PhysicalMemory: Manufacturer=SK Hynix; Capacity=8589934592; MemoryType=0; Speed=2400; "
         "DeviceLocator=ChannelA-DIMM0; SMBIOSMemoryType=26; FormFactor=12; BankLabel=BANK 0; "
         "PartNumber=HMAA51S6AMR6N-UH    ; ConfiguredClockSpeed=2400; DataWidth=64; "
         "TotalWidth=64; TypeDetail=16512; Attributes=1; ConfiguredVoltage=1200; "
         "Quarvel_SMBIOSFormFactor=13\n"
         "PhysicalMemory: Manufacturer=Samsung; Capacity=17179869184; MemoryType=0; Speed=2400; "
         "DeviceLocator=ChannelB-DIMM0; SMBIOSMemoryType=26; FormFactor=12; BankLabel=BANK 2; "
         "PartNumber=M471A2K43CB1-CRC    ; ConfiguredClockSpeed=2400; DataWidth=64; "
         "TotalWidth=64; TypeDetail=16512; Attributes=2; ConfiguredVoltage=1200; "
         "Quarvel_SMBIOSFormFactor=13\n"
         "MemorySocket: DeviceLocator=ChannelA-DIMM0; BankLabel=BANK 0; Installed=1\n"
         "MemorySocket: DeviceLocator=ChannelB-DIMM0; BankLabel=BANK 2; Installed=1\n"},
        // A 2.x entry point that announces fewer structures than its table holds: the table is
        // read to its length.
        {"smbios/entry-point-announces-fewer-structures", readSmbiosInput,
         "PhysicalMemory: Capacity=1073741824; DataWidth=0; TotalWidth=64\n"
         "Bios: Manufacturer=Acme BIOS; SMBIOSBIOSVersion=1.0\n"
         "Baseboard: Manufacturer=Acme; Product=Board\n"
         "MemorySocket: Installed=1\n"},
        // Keys that name no module describe none.
        {"udev/keys-without-module-number", readUdevInput, ""},
        // Bytes that are not UTF-8 are read as Windows-1252, so the text stays valid UTF-8.
        {"udev/binary-values", readUdevInput,
         std::string("PhysicalMemory: Capacity=1024; MemoryType=0; DeviceLocator=\xc3\xbf\xc3\xbe"
                     "\0\xc3\x83\nMemorySocket: DeviceLocator=\xc3\xbf\xc3\xbe\0\xc3\x83; "
                     "Installed=1\n",
                     116)},
        // Numbers beyond what a module can hold are dropped, not wrapped round.
        {"udev/numbers-too-large", readUdevInput,
         "PhysicalMemoryArray: MemoryDevices=1; MemoryErrorCorrection=3\nMemorySocket: "
         "Installed=0\n"},
    };
    for (const Finding& finding : findings) {
        SCOPED_TRACE(finding.file);
        EXPECT_EQ(readInput(kFuzz / "regressions" / finding.file, finding.read), finding.gives);
    }
    // A finding added to the folders gets its line here.
    for (const char* kind : {"smbios", "udev"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(kFuzz / "regressions" / kind)) {
            const std::string name = std::string(kind) + "/" + entry.path().filename().string();
            EXPECT_TRUE(std::any_of(std::begin(findings), std::end(findings),
                                    [&](const Finding& f) { return name == f.file; }))
                << name << " has no expected reading";
        }
    }
}

TEST(FuzzRegressions, EverySeedIsReadSafely) {
    const std::pair<std::filesystem::path, Reader> seeds[] = {
        {QUARVEL_SMBIOS_DUMPS, readSmbiosInput}, {kFuzz / "corpus/udev", readUdevInput}};
    for (const auto& [folder, read] : seeds) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".md") continue;  // the folder's README
            SCOPED_TRACE(entry.path().string());
            EXPECT_FALSE(readInput(entry.path(), read).empty()) << "a real machine tells something";
        }
    }
}

}  // namespace
}  // namespace quarvel::testing
