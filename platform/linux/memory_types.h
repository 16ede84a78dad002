#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel::linux_os {

// The memory type code Windows reports as "MemoryType" for an SMBIOS memory device type.
std::int32_t windowsMemoryType(std::uint8_t smbiosType);

// The "FormFactor" code Windows reports for an SMBIOS memory device form factor: its own code for
// the same form, 0 (unknown) where it has none.
std::int32_t windowsFormFactor(std::uint8_t smbiosFormFactor);

// The same for a form factor as firmware decoders spell it ("SODIMM", "Row Of Chips"); nothing for
// a name they do not give.
std::optional<std::int32_t> windowsFormFactorNamed(std::string_view name);

// The SMBIOS code of a form factor as firmware decoders spell it; nothing for a name they do not
// give.
std::optional<std::int32_t> smbiosFormFactorNamed(std::string_view name);

// The SMBIOS type detail bits of the names systemd joins with spaces ("Synchronous Unbuffered
// (Unregistered)"); a name it does not give adds nothing.
std::int32_t typeDetailNamed(std::string_view names);

}  // namespace quarvel::linux_os
