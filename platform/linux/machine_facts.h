#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "inventory/management_source.h"

namespace quarvel::linux_os {

// The management classes this machine answers for.
enum class ManagementClass : std::size_t {
    ComputerSystem,
    PhysicalMemoryArray,
    PhysicalMemory,
    Processor,
    Bios,
    ComputerSystemProduct,
    Baseboard,
    // What Windows' service does not list, for quarvel-report --json: every memory socket of the
    // firmware table, empty or not, and every processor socket, disabled ones included.
    MemorySocket,
    ProcessorSocket,
};
inline constexpr std::size_t kManagementClassCount = 9;

// Whether two ASCII names are the same, ignoring case ("Win32_BIOS", "win32_bios").
bool sameIgnoringCase(std::string_view a, std::string_view b);

// The class a name stands for ("Win32_Bios"), matched without regard to case.
std::optional<ManagementClass> managementClassNamed(std::string_view name);

// The most the facts keep of what a machine tells: objects of one class, and bytes of one text.
// No real machine comes near them: its firmware lists one processor per socket and well under 4096
// memory devices, and its firmware strings and processor brand strings are a few dozen bytes.
inline constexpr std::size_t kObjectLimit = 4096;
inline constexpr std::size_t kTextLimit = 256;

// One object of a management class, with the properties that were found for it.
class FactObject final : public ManagementObject {
public:
    // Sets a property, replacing one of the same name. A text longer than kTextLimit bytes keeps
    // its first characters, as shown, that fit (graphemeCut).
    void set(std::string_view name, PropertyValue value);
    PropertyValue read(std::string_view name) const override;
    // Whether any of its properties has a value.
    bool holdsAValue() const;
    // Whether a text set on it was cut to kTextLimit bytes.
    bool hadATextCut() const { return textCut_; }

private:
    std::vector<std::pair<std::string, PropertyValue>> properties_;
    bool textCut_ = false;
};

// Everything the machine told about itself, by class, each in the order it was found.
struct MachineFacts {
    std::array<std::vector<FactObject>, kManagementClassCount> classes;

    std::vector<FactObject>& objects(ManagementClass c) {
        return classes[static_cast<std::size_t>(c)];
    }
    const std::vector<FactObject>& objects(ManagementClass c) const {
        return classes[static_cast<std::size_t>(c)];
    }
    // A new object of class c, last of its class; none once the class holds kObjectLimit objects,
    // which notes that cut.
    FactObject* add(ManagementClass c);
    // Notes that more objects of class c were found than the facts keep.
    void noteTooMany(ManagementClass c);
    // Whether more objects of class c were found than the facts keep.
    bool leftOut(ManagementClass c) const { return leftOut_[static_cast<std::size_t>(c)]; }
    // Notes a cut a bound made, or a fault of the firmware table, in words for the user; each kind
    // once.
    void noteCut(std::string notice);
    // What the bounds cut from what the machine told, and the faults, one line for each kind.
    std::vector<std::string> cuts() const;
    // Whether nothing at all was found: not one object has a value.
    bool holdNothing() const;

private:
    std::vector<std::string> cuts_;
    std::array<bool, kManagementClassCount> leftOut_{};
};

// An unsigned count or amount: an integer while it fits one, a real above 2147483647.
PropertyValue unsignedNumber(std::uint64_t n);

// A byte count in kilobytes: an unsigned number while it divides evenly, else a real.
PropertyValue kilobytes(std::uint64_t bytes);

// A byte count as the decimal text the management service gives for 64-bit quantities.
PropertyValue byteCount(std::uint64_t bytes);

}  // namespace quarvel::linux_os
