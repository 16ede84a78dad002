/*
 * Turns the raw codes a memory module or array reports into names and flags by looking them up in
 * fixed tables. Memory types are searched one by one, by SMBIOS code, by name or by Windows code.
 * Form factors and error corrections are indexed directly by their code, and entryOf rejects
 * non-integers and codes outside the table. Type detail and attribute bits are read through
 * wholeNumberIn, so an integer, a whole real or plain-digit text all work. A lookup returns
 * nothing rather than a guess where the code is absent, out of range or stands for "Unknown".
 */
#include "inventory/memory_types.h"

#include <algorithm>
#include <array>

namespace quarvel {
namespace {

// Code of the "Unknown" entry. memoryTypeName reports a match on it as no name at all.
constexpr std::int32_t kUnknownType = 0x02;

// SMBIOS memory device types, their usual names and what Windows reports for them.
constexpr std::array kMemoryTypes{
    MemoryType{0x01, "Other", 1},         MemoryType{0x02, "Unknown", 0},
    MemoryType{0x03, "DRAM", 2},          MemoryType{0x04, "EDRAM", 6},
    MemoryType{0x05, "VRAM", 7},          MemoryType{0x06, "SRAM", 8},
    MemoryType{0x07, "RAM", 9},           MemoryType{0x08, "ROM", 10, true},
    MemoryType{0x09, "Flash", 11, true},  MemoryType{0x0A, "EEPROM", 12, true},
    MemoryType{0x0B, "FEPROM", 13, true}, MemoryType{0x0C, "EPROM", 14, true},
    MemoryType{0x0D, "CDRAM", 15},        MemoryType{0x0E, "3DRAM", 16},
    MemoryType{0x0F, "SDRAM", 17},        MemoryType{0x10, "SGRAM", 18},
    MemoryType{0x11, "RDRAM", 19},        MemoryType{0x12, "DDR", 20},
    MemoryType{0x13, "DDR2", 21},         MemoryType{0x14, "DDR2 FB-DIMM", 22},
    MemoryType{0x18, "DDR3", 24},         MemoryType{0x19, "FBD2", 25},
    MemoryType{0x1A, "DDR4", 0},          MemoryType{0x1B, "LPDDR", 0},
    MemoryType{0x1C, "LPDDR2", 0},        MemoryType{0x1D, "LPDDR3", 0},
    MemoryType{0x1E, "LPDDR4", 0},        MemoryType{0x1F, "Logical non-volatile device", 0, true},
    MemoryType{0x20, "HBM", 0},           MemoryType{0x21, "HBM2", 0},
    MemoryType{0x22, "DDR5", 0},          MemoryType{0x23, "LPDDR5", 0},
    MemoryType{0x24, "HBM3", 0},
};

// One Windows form factor code's name and its soldered verdict, built from the kSocketed,
// kSoldered and kNotTold constants below.
struct FormFactor {
    std::string_view name;
    std::optional<bool> soldered;  // nothing where the form does not tell
};
// Named so the tables read as words. kNotTold is the empty optional, which is distinct from false.
constexpr std::optional<bool> kSocketed = false, kSoldered = true, kNotTold = std::nullopt;

// Win32_PhysicalMemory "FormFactor" codes, from 0 up: their names, and whether memory of that form
// is soldered to the board (the surface-mounted packages) or sits in a socket (the modules).
constexpr std::array<FormFactor, 24> kFormFactors{{
    {"Unknown", kNotTold}, {"Other", kNotTold},  {"SIP", kSocketed},        {"DIP", kNotTold},
    {"ZIP", kNotTold},     {"SOJ", kSoldered},   {"Proprietary", kNotTold}, {"SIMM", kSocketed},
    {"DIMM", kSocketed},   {"TSOP", kSoldered},  {"PGA", kNotTold},         {"RIMM", kSocketed},
    {"SODIMM", kSocketed}, {"SRIMM", kSocketed}, {"SMD", kSoldered},        {"SSMP", kNotTold},
    {"QFP", kSoldered},    {"TQFP", kSoldered},  {"SOIC", kSoldered},       {"LCC", kNotTold},
    {"PLCC", kNotTold},    {"BGA", kSoldered},   {"FPBGA", kSoldered},      {"LGA", kNotTold},
}};

// The same for SMBIOS memory device form factor codes, from 0 up: 0x05 Chip, 0x0B Row of chips and
// 0x10 Die are on the board; 0x0F FB-DIMM, 0x11 CAMM (a module pressed onto the board by screws),
// 0x12 CUDIMM and 0x13 CSODIMM are modules.
constexpr std::array<std::optional<bool>, 0x14> kSmbiosFormSoldered{
    kNotTold,  kNotTold,  kNotTold,  kSocketed, kSocketed, kSoldered, kNotTold,
    kNotTold,  kNotTold,  kSocketed, kSoldered, kSoldered, kSocketed, kSocketed,
    kSocketed, kSocketed, kSoldered, kSocketed, kSocketed, kSocketed,
};

// The entry of a table a code indexes; nothing for a code that is not a whole number in its range.
template <typename Table>
const typename Table::value_type* entryOf(const Table& table, const PropertyValue& code) {
    const std::int32_t* n = code.integer();
    // Only the integer alternative counts, so a real or text code, even "8", yields nothing. For
    // example, code 12 in the 24-entry kFormFactors gives &kFormFactors[12], while -1 or 24 give
    // nullptr.
    if (!n || *n < 0 || static_cast<std::size_t>(*n) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(*n)];
}

// The names of the error correction codes, from 0 up.
constexpr std::array<std::string_view, 8> kErrorCorrections{
    "", "Other", "Unknown", "None", "Parity", "Single-bit ECC", "Multi-bit ECC", "CRC",
};
// Index of "Unknown" in kErrorCorrections. errorCorrectionName suppresses it just as it suppresses
// 0.
constexpr std::int32_t kUnknownErrorCorrection = 2;

// The names of the SMBIOS type detail bits, from bit 1 up.
constexpr std::array<std::string_view, 15> kTypeDetails{
    "Other",
    "Unknown",
    "Fast-paged",
    "Static Column",
    "Pseudo-static",
    "RAMBUS",
    "Synchronous",
    "CMOS",
    "EDO",
    "Window DRAM",
    "Cache DRAM",
    "Non-Volatile",
    "Registered (Buffered)",
    "Unbuffered (Unregistered)",
    "LRDIMM",
};
// kTypeDetails starts at bit 1, so its entry k is bit k+1. Entry 12, "Registered (Buffered)", is
// therefore bit 13, and entries 13 and 14 are bits 14 and 15.
constexpr std::uint64_t kRegistered = 1u << 13, kUnbuffered = 1u << 14, kLoadReduced = 1u << 15;

// Indexed by the Buffering enumerator's value, so its order must match the enum's: unbuffered,
// registered, loadReduced.
constexpr std::array<std::string_view, 3> kBufferingNames{"unbuffered", "registered",
                                                          "load-reduced"};

// Linear search in table order, where the first match wins. Several entries share windowsCode 0,
// but memoryTypeName never searches for 0.
template <typename Matches>
const MemoryType* findType(Matches matches) {
    auto found = std::find_if(kMemoryTypes.begin(), kMemoryTypes.end(), matches);
    return found == kMemoryTypes.end() ? nullptr : &*found;
}

}  // namespace

const MemoryType* memoryTypeOfCode(std::int32_t smbiosCode) {
    return findType([&](const MemoryType& t) { return t.smbiosCode == smbiosCode; });
}

// Exact, case-sensitive comparison: "ddr4" finds nothing.
const MemoryType* memoryTypeNamed(std::string_view name) {
    return findType([&](const MemoryType& t) { return t.name == name; });
}

std::optional<std::string_view> memoryTypeName(const PropertyValue& smbiosCode,
                                               const PropertyValue& windowsCode) {
    const MemoryType* type = nullptr;
    // The SMBIOS code takes precedence. For example, SMBIOS 0x1A gives "DDR4" whatever the Windows
    // code says.
    if (const std::int32_t* code = smbiosCode.integer()) type = memoryTypeOfCode(*code);
    const std::int32_t* older = windowsCode.integer();
    // The Windows code is tried only when the SMBIOS code is missing or not in the table, and
    // never when it is 0, the value many entries share. For example, SMBIOS null with Windows 24
    // finds "DDR3". SMBIOS 2 matches the Unknown entry, so the Windows code is never tried and the
    // result is nothing.
    if (!type && older && *older != 0) {
        type = findType([&](const MemoryType& t) { return t.windowsCode == *older; });
    }
    if (!type || type->smbiosCode == kUnknownType) return std::nullopt;
    return type->name;
}

std::optional<std::string_view> formFactorName(const PropertyValue& code) {
    const FormFactor* form = entryOf(kFormFactors, code);
    // Index 0 is "Unknown" and reads as nothing. Every other in-range code, "Other" included,
    // returns its name.
    if (!form || form == &kFormFactors[0]) return std::nullopt;
    return form->name;
}

std::optional<bool> solderedForm(const PropertyValue& smbiosCode,
                                 const PropertyValue& windowsCode) {
    // An integer SMBIOS code decides alone, even one past kSmbiosFormSoldered: 0x20 gives nothing
    // without falling back. Only a non-integer or null SMBIOS code falls back to Windows'
    // FormFactor, where 8 (DIMM) gives false.
    if (smbiosCode.integer()) {
        const std::optional<bool>* soldered = entryOf(kSmbiosFormSoldered, smbiosCode);
        return soldered ? *soldered : kNotTold;
    }
    const FormFactor* form = entryOf(kFormFactors, windowsCode);
    return form ? form->soldered : kNotTold;
}

std::optional<std::string_view> errorCorrectionName(const PropertyValue& code) {
    const std::int32_t* n = code.integer();
    // Rejects null, non-integers, 0, negatives, 2 (Unknown) and anything past 7. For example, 5
    // gives "Single-bit ECC" and 3 gives "None".
    if (!n || *n <= 0 || *n == kUnknownErrorCorrection ||
        static_cast<std::size_t>(*n) >= kErrorCorrections.size()) {
        return std::nullopt;
    }
    return kErrorCorrections[static_cast<std::size_t>(*n)];
}

std::optional<std::int32_t> errorCorrectionCodeNamed(std::string_view name) {
    // Starts past the empty entry 0, so an empty name finds nothing. "Unknown" still maps to 2,
    // although errorCorrectionName never yields that name. "Parity" is found at offset 4.
    auto found = std::find(kErrorCorrections.begin() + 1, kErrorCorrections.end(), name);
    if (found == kErrorCorrections.end()) return std::nullopt;
    return static_cast<std::int32_t>(found - kErrorCorrections.begin());
}

// A view of static storage, valid for the program's lifetime. Its index k names bit k+1.
std::span<const std::string_view> typeDetailNames() {
    return kTypeDetails;
}

std::optional<bool> registeredModule(const PropertyValue& typeDetail) {
    const std::optional<std::uint64_t> bits = wholeNumberIn(typeDetail);
    // Exactly one of the two bits must be set. Bit 13 alone gives true and bit 14 alone gives
    // false, while both, neither, or a non-whole or negative value give nothing.
    if (!bits || ((*bits & kRegistered) != 0) == ((*bits & kUnbuffered) != 0)) return std::nullopt;
    return (*bits & kRegistered) != 0;
}

std::optional<Buffering> moduleBuffering(const PropertyValue& typeDetail) {
    const std::optional<std::uint64_t> bits = wholeNumberIn(typeDetail);
    // The LRDIMM bit is checked first and wins over the other two, so bits 13 and 15 together give
    // loadReduced.
    if (bits && (*bits & kLoadReduced) != 0) return Buffering::loadReduced;
    const std::optional<bool> registered = registeredModule(typeDetail);
    if (!registered) return std::nullopt;
    return *registered ? Buffering::registered : Buffering::unbuffered;
}

std::string_view bufferingName(Buffering buffering) {
    // Indexes kBufferingNames directly by the enumerator's value.
    return kBufferingNames[static_cast<std::size_t>(buffering)];
}

std::optional<std::uint64_t> moduleRank(const PropertyValue& attributes) {
    const std::optional<std::uint64_t> bits = wholeNumberIn(attributes);
    // Only the low four bits count. Attributes 0x12 give rank 2, while 0x10 has a zero rank and
    // gives nothing.
    if (!bits || (*bits & kRankBits) == 0) return std::nullopt;
    return *bits & kRankBits;
}

}  // namespace quarvel
