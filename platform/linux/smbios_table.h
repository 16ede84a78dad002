#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quarvel::linux_os {

using Bytes = std::span<const std::uint8_t>;

// One structure of an SMBIOS table: its formatted area and its string set. It points into the
// table's bytes, which must outlive it. Every read is checked against the structure's own length.
class SmbiosStructure {
public:
    SmbiosStructure(Bytes formatted, Bytes strings) : formatted_(formatted), strings_(strings) {}

    std::uint8_t type() const { return formatted_[0]; }
    std::uint16_t handle() const { return *word(2); }

    // A field at this offset of the formatted area; nothing when the structure is too short.
    std::optional<std::uint8_t> byte(std::size_t offset) const;
    std::optional<std::uint16_t> word(std::size_t offset) const;
    std::optional<std::uint32_t> dword(std::size_t offset) const;
    std::optional<std::uint64_t> qword(std::size_t offset) const;

    // The bytes of the string the field at offset refers to; nothing for string number 0, a field
    // beyond the structure or a number past the end of the string set.
    std::optional<std::string_view> string(std::size_t offset) const;

private:
    std::optional<std::uint64_t> little(std::size_t offset, std::size_t size) const;
    Bytes formatted_;
    Bytes strings_;
};

// The most structures read of a table: handles are 16 bits, so no table of distinct structures
// holds more.
inline constexpr std::size_t kStructureLimit = 65536;

struct SmbiosTable {
    std::vector<SmbiosStructure> structures;
    bool cut = false;         // more structures follow the first kStructureLimit
    bool stopsEarly = false;  // damage ended the reading before the table's end
    // What is wrong with an entry point that is not read ("fails its checksum", "names a table of
    // 0 bytes"); empty when it was read. A table without a well-formed entry point is not read at
    // all.
    std::string_view entryPointFault;
    // The structure count a 2.x entry point announces where the table's bytes hold another
    // number (the end-of-table structure counted, as the entry point counts it), and that number.
    std::optional<std::size_t> announcedCount;
    std::size_t heldCount = 0;
};

// The structures of an SMBIOS table, given its entry point (2.x "_SM_" or 3.x "_SM3_") and the
// table's bytes. A bad entry point gives no structures; a damaged table gives the structures before
// the damage, and so does a table shorter than its entry point states in bytes. The table is read
// to the length its entry point states, whatever structure count a 2.x entry point announces. The
// structures point into table.
SmbiosTable parseSmbiosTable(Bytes entryPoint, Bytes table);

}  // namespace quarvel::linux_os
