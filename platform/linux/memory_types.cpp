#include "platform/linux/memory_types.h"

#include <algorithm>
#include <array>
#include <span>

#include "inventory/memory_types.h"

namespace quarvel::linux_os {
namespace {

struct FormFactor {
    std::uint8_t smbios;
    std::string_view name;
    std::int32_t windows;
};

// SMBIOS memory device form factors, as dmidecode and systemd spell them, and the code Windows
// gives the same form. Chips soldered to the board, FB-DIMMs and the forms past Die have none.
// systemd names no form past Die: it writes "<OUT OF SPEC>" for each, and every form SMBIOS has
// past Die is a module that is not soldered (CAMM, CUDIMM, CSODIMM), so that name reads as the
// first of them.
constexpr std::array kFormFactors{
    FormFactor{0x01, "Other", 1},        FormFactor{0x02, "Unknown", 0},
    FormFactor{0x03, "SIMM", 7},         FormFactor{0x04, "SIP", 2},
    FormFactor{0x05, "Chip", 0},         FormFactor{0x06, "DIP", 3},
    FormFactor{0x07, "ZIP", 4},          FormFactor{0x08, "Proprietary Card", 6},
    FormFactor{0x09, "DIMM", 8},         FormFactor{0x0A, "TSOP", 9},
    FormFactor{0x0B, "Row Of Chips", 0}, FormFactor{0x0C, "RIMM", 11},
    FormFactor{0x0D, "SODIMM", 12},      FormFactor{0x0E, "SRIMM", 13},
    FormFactor{0x0F, "FB-DIMM", 0},      FormFactor{0x10, "Die", 0},
    FormFactor{0x11, "CAMM", 0},         FormFactor{0x12, "CUDIMM", 0},
    FormFactor{0x13, "CSODIMM", 0},      FormFactor{0x11, "<OUT OF SPEC>", 0},
};

// Whether a name stands whole among names joined by spaces.
bool holdsName(std::string_view names, std::string_view name) {
    for (std::size_t at = names.find(name); at != std::string_view::npos;
         at = names.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || names[at - 1] == ' ') && (end == names.size() || names[end] == ' ')) {
            return true;
        }
    }
    return false;
}

template <typename Matches>
const FormFactor* findFormFactor(Matches matches) {
    auto found = std::find_if(kFormFactors.begin(), kFormFactors.end(), matches);
    return found == kFormFactors.end() ? nullptr : &*found;
}

}  // namespace

std::int32_t windowsMemoryType(std::uint8_t smbiosType) {
    const MemoryType* type = memoryTypeOfCode(smbiosType);
    return type ? type->windowsCode : 0;
}

std::int32_t windowsFormFactor(std::uint8_t smbiosFormFactor) {
    const FormFactor* f =
        findFormFactor([&](const FormFactor& each) { return each.smbios == smbiosFormFactor; });
    return f ? f->windows : 0;
}

std::optional<std::int32_t> windowsFormFactorNamed(std::string_view name) {
    const FormFactor* f = findFormFactor([&](const FormFactor& each) { return each.name == name; });
    if (!f) return std::nullopt;
    return f->windows;
}

std::optional<std::int32_t> smbiosFormFactorNamed(std::string_view name) {
    const FormFactor* f = findFormFactor([&](const FormFactor& each) { return each.name == name; });
    if (!f) return std::nullopt;
    return f->smbios;
}

std::int32_t typeDetailNamed(std::string_view names) {
    std::int32_t bits = 0;
    const std::span<const std::string_view> details = typeDetailNames();
    for (std::size_t i = 0; i < details.size(); ++i) {
        if (holdsName(names, details[i])) bits |= 1 << (i + 1);
    }
    return bits;
}

}  // namespace quarvel::linux_os
