#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "inventory/property_value.h"

namespace quarvel {

// A memory device type as SMBIOS numbers it, the number Windows reports as Win32_PhysicalMemory
// "SMBIOSMemoryType".
struct MemoryType {
    std::int32_t smbiosCode;
    std::string_view name;     // as inventory tools spell it: "DDR4", "Flash"
    std::int32_t windowsCode;  // Windows' older "MemoryType": 0 where it has no code of its own
    bool nonVolatile = false;  // keeps its contents without power: no system memory
};

// The type of an SMBIOS code, or of a name; nothing for one that no known type has.
const MemoryType* memoryTypeOfCode(std::int32_t smbiosCode);
const MemoryType* memoryTypeNamed(std::string_view name);

// The name of a module's memory type, from its "SMBIOSMemoryType", else from its "MemoryType"
// (Windows before Windows 10 reports only that one). Nothing where neither names a type: a code
// that no known type has, 0, or the type "Unknown".
std::optional<std::string_view> memoryTypeName(const PropertyValue& smbiosCode,
                                               const PropertyValue& windowsCode);

// The name of a Win32_PhysicalMemory "FormFactor" code: "DIMM" for 8, "SODIMM" for 12. Nothing for
// 0 (unknown) or a code beyond the known ones.
std::optional<std::string_view> formFactorName(const PropertyValue& code);

// Whether a module is soldered to the board, from its form factor: the firmware's own code (SMBIOS
// numbers "Chip" and "Row of chips", which Windows has no code for) where the source gives it, else
// Windows' "FormFactor" code. True for chips, false for a module that sits in a socket (DIMM,
// SODIMM, ...), nothing where the form does not tell (unknown, other, a proprietary card, chips
// that may sit in sockets).
std::optional<bool> solderedForm(const PropertyValue& smbiosCode, const PropertyValue& windowsCode);

// How a module's chips meet the memory controller, as the firmware's type detail bits say:
// unbuffered, through a register (registered, buffered), or through a register and data buffers
// (load-reduced).
enum class Buffering { unbuffered, registered, loadReduced };

// The type detail bits, from bit 1 up, as SMBIOS names them and systemd spells them: bit 13
// "Registered (Buffered)", bit 14 "Unbuffered (Unregistered)", bit 15 "LRDIMM".
std::span<const std::string_view> typeDetailNames();

// Whether a module is registered or unbuffered, from the two bits of its type detail
// ("TypeDetail", a whole number) that say so: nothing where neither or both are set, as for a
// load-reduced module whose firmware sets its LRDIMM bit alone.
std::optional<bool> registeredModule(const PropertyValue& typeDetail);

// A module's buffering: load-reduced where its LRDIMM bit is set, else what registeredModule
// says; nothing where that says nothing.
std::optional<Buffering> moduleBuffering(const PropertyValue& typeDetail);

// The name of a buffering: "unbuffered", "registered", "load-reduced".
std::string_view bufferingName(Buffering buffering);

// The bits of a module's "Attributes" that hold its rank.
inline constexpr std::uint64_t kRankBits = 0x0F;

// A module's rank, from its "Attributes" (a whole number); nothing for a rank of 0, unknown.
std::optional<std::uint64_t> moduleRank(const PropertyValue& attributes);

// The property under which the Linux source gives the firmware's form factor code; Windows' service
// has none of that name, and reads it as null.
inline constexpr std::string_view kSmbiosFormFactorProperty = "Quarvel_SMBIOSFormFactor";

// The name of a memory array's error correction, as SMBIOS and Win32_PhysicalMemoryArray
// "MemoryErrorCorrection" number it: "None", "Parity", "Single-bit ECC", ... Nothing for 2
// (unknown), 0 or a code beyond the known ones.
std::optional<std::string_view> errorCorrectionName(const PropertyValue& code);
// The code of such a name; nothing for a name no code has.
std::optional<std::int32_t> errorCorrectionCodeNamed(std::string_view name);

}  // namespace quarvel
