// The table reader and the objects made of the table: damaged, truncated and unusual tables.
#include "platform/linux/smbios_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/linux/smbios_facts.h"
#include "tests/platform/linux/captured_root.h"
#include "tests/platform/linux/property_value_printer.h"
#include "tests/platform/linux/smbios_builder.h"

namespace quarvel::linux_os {
namespace {

using testing::entryPoint2;
using testing::entryPoint3;
using testing::le;
using testing::Structure;
using testing::tableOf;

// The same bytes, read as unsigned, with the string's length.
Bytes bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::vector<SmbiosStructure> parse(const std::string& entry, const std::string& table) {
    // Keeps only the structures; tests that check stopsEarly or the counts call parseSmbiosTable
    // themselves.
    return parseSmbiosTable(bytesOf(entry), bytesOf(table)).structures;
}

// The (type, handle) sequence of a parse, to compare two parses.
std::vector<std::pair<int, int>> shapeOf(const std::vector<SmbiosStructure>& structures) {
    std::vector<std::pair<int, int>> shape;
    // Equal shapes mean the same structures were read in the same order; their contents are not
    // compared.
    for (const auto& s : structures) shape.emplace_back(s.type(), s.handle());
    return shape;
}

// Reads every string a structure could point to, checking each lies inside the table.
void readAllStrings(const std::vector<SmbiosStructure>& structures, const std::string& table) {
    for (const auto& s : structures) {
        // Probes every offset below 0x60, so any byte a structure holds there that names a string
        // is followed.
        for (std::size_t offset = 0; offset < 0x60; ++offset) {
            if (auto text = s.string(offset)) {
                // Each string must lie within this table's buffer; since truncated tables are
                // given a buffer of exactly the cut size, a string reaching past the cut fails
                // here.
                ASSERT_GE(text->data(), table.data());
                ASSERT_LE(text->data() + text->size(), table.data() + table.size());
            }
        }
    }
}

struct Dump {
    std::string entry;
    std::string table;
};

Dump loadDump(const std::string& name) {
    std::string bytes = testing::readFile(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / name);
    // The first 0x20 bytes of each dump hold the entry point and the rest the table;
    // QUARVEL_SMBIOS_DUMPS is a macro naming their directory.
    return {bytes.substr(0, 0x20), bytes.substr(0x20)};
}

// Real firmware tables, each holding more than ten structures per the check below.
const std::vector<std::string> kDumps{"Asus-UX307LA.bin", "GigaByte-X399.bin",
                                      "Lenovo-ThinkPad-T480.bin", "SuperMicro-X9DBL.bin",
                                      "VMWare.bin"};

TEST(SmbiosTable, TruncatedTableGivesTheStructuresBeforeTheCut) {
    for (const std::string& name : kDumps) {
        SCOPED_TRACE(name);
        Dump dump = loadDump(name);
        SmbiosTable parsed = parseSmbiosTable(bytesOf(dump.entry), bytesOf(dump.table));
        EXPECT_FALSE(parsed.stopsEarly);
        EXPECT_EQ(parsed.announcedCount, std::nullopt) << "a 2.x count as the bytes bear out";
        auto whole = shapeOf(parsed.structures);
        ASSERT_GT(whole.size(), 10u);
        // Caps the work at about 4000 cuts: a 10000-byte table gives step 3 and 3334 cuts, and one
        // under 4000 bytes gives step 1.
        std::size_t step = dump.table.size() / 4000 + 1;  // every byte of the smaller tables
        for (std::size_t cut = 0; cut <= dump.table.size(); cut += step) {
            // A fresh buffer of exactly the cut size, so a read past it is caught by ASan.
            std::string truncated = dump.table.substr(0, cut);
            // The full entry point is kept, so every cut but the last leaves fewer bytes than the
            // length it states.
            SmbiosTable cutShort = parseSmbiosTable(bytesOf(dump.entry), bytesOf(truncated));
            const std::vector<SmbiosStructure>& structures = cutShort.structures;
            auto shape = shapeOf(structures);
            ASSERT_LE(shape.size(), whole.size());
            // Losing structures to a cut must be reported as stopping early; a cut that only drops
            // bytes after the last structure may leave the count whole.
            if (shape.size() < whole.size()) {
                ASSERT_TRUE(cutShort.stopsEarly) << "cut " << cut;
            }
            // What is read is a prefix of the whole parse: a cut never yields a different or extra
            // structure.
            ASSERT_TRUE(std::equal(shape.begin(), shape.end(), whole.begin())) << "cut " << cut;
            readAllStrings(structures, truncated);
        }
    }
}

TEST(SmbiosTable, CorruptedTablesAreReadWithinTheirBytes) {
    // A fixed seed, so every run damages the same bytes and a failure can be repeated.
    std::mt19937 random(20261211);
    for (const std::string& name : kDumps) {
        Dump dump = loadDump(name);
        for (int round = 0; round < 300; ++round) {
            std::string table = dump.table;
            for (int flips = 0; flips < 8; ++flips) {
                // Eight bytes are overwritten per round; the same index may be hit twice, so some
                // rounds change fewer.
                table[random() % table.size()] = static_cast<char>(random() & 0xFF);
            }
            auto structures = parse(dump.entry, table);
            readAllStrings(structures, table);
            MachineFacts facts;
            // No values are checked here: the string bounds above and addSmbiosFacts on damaged
            // structures must only run to the end within the table's bytes.
            addSmbiosFacts(structures, facts);
        }
    }
}

TEST(SmbiosTable, EntryPointMustBeWellFormed) {
    // One structure of type 0 with two strings; only the entry point varies between cases.
    const std::string table = tableOf({{0, 0, le(0x0201, 2), {"Vendor", "1.0"}}});
    auto damaged = [](std::string entry, std::size_t at) {
        // Flipping the lowest bit of a byte changes the sum of any checksum that covers it.
        entry[at] = static_cast<char>(entry[at] ^ 0x01);
        return entry;
    };
    const std::string checksum = "fails its checksum";
    const std::string noAnchor = "has no SMBIOS anchor";
    const std::string cutShort = "is shorter than its kind";
    const std::string noTable = "names a table of 0 bytes";
    struct Case {
        const char* what;
        std::string entry;
        std::string fault;  // none when the entry point is read
    };
    // Each damage sits in checksummed bytes: 0x0C in the 3.x table length, 0x06 in the 2.x header,
    // and 0x16 inside the area 0x10 to 0x1E with its own checksum. Flipping an anchor byte at 0x10
    // or 0x03 breaks a checksum too, yet the expected fault is the anchor, so anchors are judged
    // first. With the anchor intact, the cut entry points are known by kind and fall short of its
    // 0x18 or 0x1F bytes; an empty one has no anchor to go by.
    const std::vector<Case> cases{
        {"3.x", entryPoint3(table.size()), ""},
        {"2.x", entryPoint2(table.size(), 1), ""},
        {"3.x with a wrong checksum", damaged(entryPoint3(table.size()), 0x0C), checksum},
        {"2.x with a wrong checksum", damaged(entryPoint2(table.size(), 1), 0x06), checksum},
        {"2.x with a wrong intermediate checksum", damaged(entryPoint2(table.size(), 1), 0x16),
         checksum},
        {"2.x with a wrong intermediate anchor", damaged(entryPoint2(table.size(), 1), 0x10),
         noAnchor},
        {"unknown anchor", damaged(entryPoint3(table.size()), 0x03), noAnchor},
        {"3.x cut short", entryPoint3(table.size()).substr(0, 0x10), cutShort},
        {"2.x cut short", entryPoint2(table.size(), 1).substr(0, 0x18), cutShort},
        {"empty", "", noAnchor},
        {"3.x of a table of 0 bytes", entryPoint3(0), noTable},
        {"2.x of a table of 0 bytes", entryPoint2(0, 1), noTable},
    };
    for (const Case& c : cases) {
        SmbiosTable parsed = parseSmbiosTable(bytesOf(c.entry), bytesOf(table));
        // Structures come back exactly when no fault is named.
        EXPECT_EQ(parsed.structures.empty(), !c.fault.empty()) << c.what;
        EXPECT_EQ(parsed.entryPointFault, c.fault) << c.what;
    }

    std::string longer = entryPoint3(table.size());
    // 0x06 is the length byte the builder sets to 0x18; raising it also breaks the checksum, yet
    // the fault is cutShort, so the stated length is compared with the bytes first.
    longer[0x06] = 0x40;  // claims more bytes than the entry point has
    EXPECT_EQ(parseSmbiosTable(bytesOf(longer), bytesOf(table)).entryPointFault, cutShort);
}

// Each way a table ends: how many structures are read, whether the table stops early, at damage or
// short of the bytes its entry point states, and the structure count a 2.x entry point announces
// where the bytes hold another. The table is read to its length, whatever the count.
TEST(SmbiosTable, ReadingStopsAtDamageAndAtTheEnd) {
    const Structure bios{0, 0, le(0x0201, 2), {"Vendor"}};
    const Structure board{2, 2, le(0x0201, 2), {"Maker", "Board"}};
    const Structure end{127, 0xFEFF, "", {}};
    const std::string table = tableOf({bios, board});
    const std::string withEnd = tableOf({bios, board, end});
    // bios is 4 header bytes, 2 field bytes, "Vendor" with its NUL (7) and the closing NUL: 14
    // bytes, so boardAt is 14 and boardAt + 1 is board's length byte. board adds 19, making table
    // 33 bytes and withEnd 39.
    const std::size_t boardAt = tableOf({bios}).size();
    auto withByte = [&](std::size_t at, char byte) {
        std::string damaged = table;
        damaged[at] = byte;
        return damaged;
    };
    struct Case {
        const char* what;
        std::string entry;
        std::string table;
        std::size_t read;
        bool stopsEarly;
        // Empty where a 2.x count matches the structures held, or where no count is stated; held
        // is compared only when announced is set.
        std::optional<std::size_t> announced = std::nullopt;
        std::size_t held = 0;
    };
    // Damage, an unclosed string set or bytes running out before the stated length stop the read
    // early. Type 127, or a stated length short of the bytes, ends it without that: board after
    // the end-of-table is never read. A 2.x count is checked against the structures held,
    // end-of-table included (3 in withEnd), but not when reading stopped early, as the damaged
    // case announcing 3 shows. Structures past the count are still read.
    const std::vector<Case> cases{
        {"whole", entryPoint3(table.size()), table, 2, false},
        {"nothing after the end-of-table", entryPoint3(table.size()), tableOf({bios, end, board}),
         1, false},
        {"a length under the header's own 4 bytes", entryPoint3(table.size()),
         withByte(boardAt + 1, 3), 1, true},
        {"a length of 2", entryPoint3(table.size()), withByte(boardAt + 1, 2), 1, true},
        {"a length past the table", entryPoint3(table.size()),
         withByte(boardAt + 1, static_cast<char>(0xF0)), 1, true},
        {"the last string set never closes", entryPoint3(table.size()),
         table.substr(0, table.size() - 1), 1, true},
        {"bytes too few for a header", entryPoint3(table.size() + 2), table + "\x02\x04", 2, true},
        {"a file shorter than the entry point states", entryPoint3(table.size() + 8), table, 2,
         true},
        {"2.x states the count", entryPoint2(table.size(), 2), table, 2, false},
        {"2.x counts the end-of-table", entryPoint2(withEnd.size(), 3), withEnd, 2, false},
        {"2.x with fewer structures than it announces", entryPoint2(table.size(), 3), table, 2,
         false, 3, 2},
        {"2.x with more structures than it announces", entryPoint2(withEnd.size(), 1), withEnd, 2,
         false, 1, 3},
        {"2.x announcing more, damaged", entryPoint2(table.size(), 3), withByte(boardAt + 1, 2), 1,
         true},
        {"the entry point states the length", entryPoint3(boardAt), table, 1, false},
    };
    for (const Case& c : cases) {
        SmbiosTable parsed = parseSmbiosTable(bytesOf(c.entry), bytesOf(c.table));
        EXPECT_EQ(parsed.structures.size(), c.read) << c.what;
        EXPECT_EQ(parsed.stopsEarly, c.stopsEarly) << c.what;
        EXPECT_EQ(parsed.announcedCount, c.announced) << c.what;
        if (c.announced) {
            EXPECT_EQ(parsed.heldCount, c.held) << c.what;
        }
    }
}

TEST(SmbiosTable, StringsAndFieldsAreReadOnlyWhereTheyExist) {
    // An 8-byte structure (header, then 01 02 00 03) with two strings.
    const std::string table =
        tableOf({{1, 0x0201, std::string("\x01\x02\x00\x03", 4), {"Acme  ", "X100"}}});
    // The structure is 01 08 01 02 then 01 02 00 03: type, length 8, handle 0x0201 little-endian,
    // then the fields. Offsets count from the type byte.
    auto structures = parse(entryPoint3(table.size()), table);
    ASSERT_EQ(structures.size(), 1u);
    const SmbiosStructure& s = structures[0];
    using Probe = std::optional<std::uint64_t>;
    struct Case {
        const char* what;
        Probe got, expected;
    };
    // Fields are little-endian and must end within the formatted length 8; for example, dword(4)
    // reads 01 02 00 03 as 0x03000201, and byte(8), where the first string starts, is refused.
    const Case fields[] = {
        {"the last byte", s.byte(7), 0x03},
        {"a byte just past the end", s.byte(8), std::nullopt},
        {"a word ending at the end", s.word(6), 0x0300},
        {"a word across the end", s.word(7), std::nullopt},
        {"a dword ending at the end", s.dword(4), 0x03000201},
        {"a dword across the end", s.dword(5), std::nullopt},
        {"a qword of the whole structure", s.qword(0), 0x0300020102010801},
        {"a qword across the end", s.qword(1), std::nullopt},
        {"an offset far past the end", s.word(0xFFFF), std::nullopt},
    };
    for (const Case& c : fields) EXPECT_EQ(c.got, c.expected) << c.what;

    struct StringCase {
        const char* what;
        std::optional<std::string_view> got, expected;
    };
    // string(offset) takes the byte there as a string number. Byte 4 holds 1 and byte 5 holds 2;
    // byte 6 holds 0, which names none; byte 7 holds 3 with only two strings; 8 is past the
    // formatted area.
    const StringCase strings[] = {
        {"the first string, its trailing blanks the firmware's", s.string(4), "Acme  "},
        {"the last string", s.string(5), "X100"},
        {"string number 0", s.string(6), std::nullopt},
        {"the number after the last string", s.string(7), std::nullopt},
        {"a field just past the end", s.string(8), std::nullopt},
    };
    for (const StringCase& c : strings) EXPECT_EQ(c.got, c.expected) << c.what;
}

// The objects one hand-made structure gives, or none.
std::vector<FactObject> objectsOf(const std::vector<Structure>& structures, ManagementClass c) {
    // A 3.x entry point stating the table's exact length, so only the structures decide what facts
    // come out.
    std::string table = tableOf(structures);
    MachineFacts facts;
    addSmbiosFacts(parse(entryPoint3(table.size()), table), facts);
    return facts.objects(c);
}

// A memory device of the given length, size, speed and extended fields.
Structure memoryDevice(std::uint16_t handle, std::uint16_t array, std::uint16_t size,
                       std::uint16_t speed, std::uint32_t extendedSize, std::uint32_t extendedSpeed,
                       std::size_t length) {
    // Fields sit at their offsets less the 4-byte header: array handle at 4, size at 0x0C, form
    // factor 0x09 at 0x0E, device locator as string 1 at 0x10, memory type 0x1A at 0x12, type
    // detail 0x80 at 0x13 and speed at 0x15.
    std::string fields = le(array, 2) + le(0xFFFE, 2) + le(64, 2) + le(64, 2) + le(size, 2) +
                         "\x09" + std::string(1, '\0') + "\x01" + std::string(1, '\0') + "\x1A" +
                         le(0x80, 2) + le(speed, 2);
    // 0x54 field bytes make a 0x58-byte structure, just room for the 4-byte extended speed written
    // at 0x54.
    fields.resize(0x54 + 4 - 4, '\0');
    fields.replace(0x1C - 4, 4, le(extendedSize, 4));
    fields.replace(0x54 - 4, 4, le(extendedSpeed, 4));
    // Then cut or zero-extended to the requested length; for example, 0x28 keeps the extended size
    // at 0x1C but drops the extended speed.
    fields.resize(length - 4);
    return {17, handle, fields, {"DIMM A"}};
}

Structure memoryArray(std::uint16_t handle, std::uint8_t use, std::uint32_t capacity,
                      std::uint64_t extended) {
    // Use at offset 5, maximum capacity in kilobytes at 7, error handle at 0x0B, four devices at
    // 0x0D, and an extended capacity in bytes at 0x0F.
    return {16,
            handle,
            "\x03" + std::string(1, static_cast<char>(use)) + "\x03" + le(capacity, 4) +
                le(0xFFFE, 2) + le(4, 2) + le(extended, 8),
            {}};
}

TEST(SmbiosFacts, ModuleSizesAndSpeedsInEveryEncoding) {
    struct Case {
        const char* what;
        std::uint16_t size, speed;
        std::uint32_t extendedSize, extendedSpeed;
        std::size_t length;
        PropertyValue capacity, moduleSpeed;
    };
    const PropertyValue null = PropertyValue::null();
    // 0x0400 MB gives 1073741824 bytes; 0x8200 has bit 15 set, so 0x200 counts kilobytes, giving
    // 524288 bytes. 0x7FFF defers to the extended size 0x40000 MB, 274877906944 bytes, which a
    // 0x1C-byte structure ends before. A speed of 0xFFFF defers to the extended speed at 0x54,
    // which needs 0x58 bytes, and a 0x15-byte structure ends before the speed at 0x15. Capacity is
    // compared as text.
    const std::vector<Case> cases{
        {"megabytes", 0x0400, 2666, 0, 0, 0x28, "1073741824", 2666},
        {"kilobytes", 0x8200, 100, 0, 0, 0x28, "524288", 100},
        {"extended size", 0x7FFF, 3200, 0x00040000, 0, 0x28, "274877906944", 3200},
        {"extended size beyond a short structure", 0x7FFF, 3200, 0x00040000, 0, 0x1C, null, 3200},
        {"unknown size", 0xFFFF, 0, 0, 0, 0x28, null, null},
        {"extended speed", 0x2000, 0xFFFF, 0, 8800, 0x5C, "8589934592", 8800},
        {"extended speed beyond a short structure", 0x2000, 0xFFFF, 0, 8800, 0x28, "8589934592",
         null},
        {"speed beyond a 2.1 structure", 0x2000, 1600, 0, 0, 0x15, "8589934592", null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto modules = objectsOf(
            {memoryDevice(0x20, 0x10, c.size, c.speed, c.extendedSize, c.extendedSpeed, c.length)},
            ManagementClass::PhysicalMemory);
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_EQ(modules[0].read("Capacity"), c.capacity);
        EXPECT_EQ(modules[0].read("Speed"), c.moduleSpeed);
        EXPECT_EQ(modules[0].read("DeviceLocator"), "DIMM A");
        EXPECT_EQ(modules[0].read("MemoryType"), 0) << "DDR4 has no code of its own";
    }
    // An empty socket states a size of 0 in any of the encodings.
    const std::vector<std::pair<std::uint16_t, std::uint32_t>> emptySockets{
        {0, 0}, {0x7FFF, 0}, {0x7FFF, 0x80000000}, {0x8000, 0}};
    // Each pair states 0: in megabytes, as extended size 0 or with only bit 31 set, and as 0
    // kilobytes; an empty socket gives no object.
    for (const auto& [size, extendedSize] : emptySockets) {
        EXPECT_TRUE(objectsOf({memoryDevice(0x20, 0x10, size, 0, extendedSize, 0, 0x28)},
                              ManagementClass::PhysicalMemory)
                        .empty())
            << "an empty socket: size " << size << ", extended size " << extendedSize;
    }
}

TEST(SmbiosFacts, ModulesOfOtherMemoryDoNotCount) {
    // Arrays 0x10 to 0x13 have uses 3, 4, 5 and 2. Modules in the use-4 and use-5 arrays are
    // dropped; those of use 2, and of handle 0x99, which names no structure, are kept in table
    // order.
    auto modules =
        objectsOf({memoryArray(0x10, 0x03, 0x00400000, 0), memoryArray(0x11, 0x04, 0x1000, 0),
                   memoryArray(0x12, 0x05, 0x1000, 0), memoryArray(0x13, 0x02, 0x1000, 0),
                   memoryDevice(0x20, 0x10, 0x0400, 0, 0, 0, 0x28),
                   memoryDevice(0x21, 0x11, 0x0001, 0, 0, 0, 0x28),   // video memory
                   memoryDevice(0x22, 0x12, 0x0002, 0, 0, 0, 0x28),   // flash memory
                   memoryDevice(0x23, 0x13, 0x0200, 0, 0, 0, 0x28),   // its use unknown
                   memoryDevice(0x24, 0x99, 0x0800, 0, 0, 0, 0x28)},  // its array is nowhere
                  ManagementClass::PhysicalMemory);
    ASSERT_EQ(modules.size(), 3u);
    // 0x0400, 0x0200 and 0x0800 megabytes, in bytes.
    EXPECT_EQ(modules[0].read("Capacity"), "1073741824");
    EXPECT_EQ(modules[1].read("Capacity"), "536870912");
    EXPECT_EQ(modules[2].read("Capacity"), "2147483648");

    // Every array is answered for, with its use, as Windows answers; the scan picks the system
    // memory ones.
    auto arrays = objectsOf(
        {memoryArray(0x10, 0x03, 0x00400000, 0), memoryArray(0x11, 0x04, 0x1000, 0),
         memoryArray(0x12, 0x03, 0x80000000, 1ull << 41), memoryArray(0x13, 0x05, 0xFFFFFFFE, 0)},
        ManagementClass::PhysicalMemoryArray);
    // Arrays are listed whatever their use, unlike modules.
    ASSERT_EQ(arrays.size(), 4u);
    // The 4-byte kilobyte field as it stands; array 2 states 0x80000000 there, so its extended
    // 2^41 bytes are read instead, as 2^31 kilobytes.
    EXPECT_EQ(arrays[0].read("MaxCapacity"), 0x00400000);
    EXPECT_EQ(arrays[0].read("MemoryDevices"), 4);
    EXPECT_TRUE(arrays[0].read("Manufacturer").isNull());
    EXPECT_EQ(arrays[0].read("Use"), 3);
    EXPECT_EQ(arrays[1].read("Use"), 4) << "video memory";
    EXPECT_EQ(arrays[2].read("MaxCapacity"), 2147483648.0) << "2 TB in kilobytes, as a real";
    EXPECT_EQ(arrays[3].read("MaxCapacity"), 4294967294.0) << "never a negative integer";
    EXPECT_EQ(arrays[3].read("Use"), 5) << "flash memory";
}

TEST(SmbiosFacts, MemoryTypeCodesAreTheOnesWindowsReports) {
    // Each SMBIOS memory type byte paired with the code expected; types without a code of their
    // own, and 0x00 and 0xFF, give 0.
    const std::vector<std::pair<std::uint8_t, std::int32_t>> cases{
        {0x01, 1},  {0x02, 0},  {0x03, 2},  {0x07, 9}, {0x09, 11}, {0x0F, 17},
        {0x12, 20}, {0x13, 21}, {0x14, 22}, {0x15, 0}, {0x18, 24}, {0x19, 25},
        {0x1A, 0},  {0x22, 0},  {0x00, 0},  {0xFF, 0}};
    for (const auto& [smbios, windows] : cases) {
        Structure device = memoryDevice(0x20, 0x10, 0x0400, 0, 0, 0, 0x28);
        // Offset 0x12 less the header.
        device.fields[0x12 - 4] = static_cast<char>(smbios);
        auto modules = objectsOf({device}, ManagementClass::PhysicalMemory);
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_EQ(modules[0].read("MemoryType"), windows) << "SMBIOS type " << int(smbios);
    }
}

// The form factor code Windows reports for each SMBIOS form (none for chips on the board), and
// the configured speed in every encoding.
TEST(SmbiosFacts, FormFactorsAndConfiguredSpeeds) {
    // SMBIOS form factor bytes paired with the code expected; those without one give 0.
    const std::vector<std::pair<std::uint8_t, std::int32_t>> forms{
        {0x01, 1},  {0x02, 0},  {0x03, 7},  {0x05, 0}, {0x08, 6}, {0x09, 8}, {0x0B, 0},
        {0x0C, 11}, {0x0D, 12}, {0x0E, 13}, {0x0F, 0}, {0x10, 0}, {0x00, 0}, {0xFF, 0}};
    for (const auto& [smbios, windows] : forms) {
        Structure device = memoryDevice(0x20, 0x10, 0x0400, 0, 0, 0, 0x28);
        device.fields[0x0E - 4] = static_cast<char>(smbios);
        auto modules = objectsOf({device}, ManagementClass::PhysicalMemory);
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_EQ(modules[0].read("FormFactor"), windows) << "SMBIOS form " << int(smbios);
    }

    struct Case {
        const char* what;
        std::uint16_t speed;
        std::uint32_t extended;
        std::size_t length;
        PropertyValue configured;
    };
    // 0 means not known, and 0xFFFF defers to the extended value at 0x58; lengths 0x28 and 0x1C
    // end before 0x58 and 0x20.
    const std::vector<Case> speeds{
        {"configured", 2933, 0, 0x5C, 2933},
        {"not known", 0, 0, 0x5C, PropertyValue::null()},
        {"extended", 0xFFFF, 8800, 0x5C, 8800},
        {"extended beyond a short structure", 0xFFFF, 8800, 0x28, PropertyValue::null()},
        {"beyond a 2.6 structure", 2933, 0, 0x1C, PropertyValue::null()},
    };
    for (const Case& c : speeds) {
        // Built at 0x5C first so both speed fields exist, then cut to the case's length.
        Structure device = memoryDevice(0x20, 0x10, 0x0400, 0, 0, 0, 0x5C);
        // Configured speed at 0x20, extended configured speed at 0x58.
        device.fields.replace(0x20 - 4, 2, le(c.speed, 2));
        device.fields.replace(0x58 - 4, 4, le(c.extended, 4));
        device.fields.resize(c.length - 4);
        auto modules = objectsOf({device}, ManagementClass::PhysicalMemory);
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_EQ(modules[0].read("ConfiguredClockSpeed"), c.configured) << c.what;
        // The firmware's raw type stays readable where MemoryType maps it to 0.
        EXPECT_EQ(modules[0].read("SMBIOSMemoryType"), 0x1A) << c.what;
    }
}

// Type detail (registered or unbuffered), rank, configured voltage and the firmware's form factor,
// each read only where the structure's length holds it: SMBIOS 2.1, 2.6 and 2.8 added them.
TEST(SmbiosFacts, TypeDetailRankAndVoltageOnlyWithinTheStructure) {
    const PropertyValue none = PropertyValue::null();
    struct Case {
        std::size_t length;
        PropertyValue typeDetail, attributes, voltage;
    };
    // Type detail at 0x13 needs 0x15 bytes, attributes at 0x1B need 0x1C, and voltage at 0x26
    // needs 0x28; each length sits on one side of such a bound.
    const std::vector<Case> cases{
        {0x5C, 0x2080, 0x12, 1200}, {0x28, 0x2080, 0x12, 1200}, {0x27, 0x2080, 0x12, none},
        {0x1C, 0x2080, 0x12, none}, {0x1B, 0x2080, none, none}, {0x15, 0x2080, none, none},
        {0x14, none, none, none},   {0x0F, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Structure device = memoryDevice(0x20, 0x10, 0x0400, 0, 0, 0, 0x5C);
        device.fields.replace(0x13 - 4, 2, le(0x2080, 2));  // synchronous, registered
        device.fields[0x1B - 4] = 0x12;                     // rank 2, a reserved bit
        device.fields.replace(0x26 - 4, 2, le(1200, 2));
        device.fields[0x0E - 4] = 0x0B;  // a row of chips
        device.fields.resize(c.length - 4);
        auto modules = objectsOf({device}, ManagementClass::PhysicalMemory);
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_EQ(modules[0].read("TypeDetail"), c.typeDetail);
        // The raw byte, reserved bit included.
        EXPECT_EQ(modules[0].read("Attributes"), c.attributes);
        EXPECT_EQ(modules[0].read("ConfiguredVoltage"), c.voltage);
        EXPECT_EQ(modules[0].read("Quarvel_SMBIOSFormFactor"), 0x0B);
        EXPECT_EQ(modules[0].read("FormFactor"), 0) << "Windows has no code for chips";
    }
}

// A processor's maximum speed (0 is not known) and its socket's label. Both lie before the status,
// which a listed processor's structure holds.
TEST(SmbiosFacts, ProcessorMaximumSpeedAndSocket) {
    // Socket label string number at 0x04, type 3 at 0x05, maximum speed at 0x14 and status 0x41 at
    // 0x18, which the next test keeps as populated and enabled.
    auto processor = [](std::uint16_t maxMhz, std::uint8_t socketString, std::size_t length) {
        std::string fields(0x1A - 4, '\0');
        fields[0x04 - 4] = static_cast<char>(socketString);
        fields[0x05 - 4] = 3;
        fields.replace(0x14 - 4, 2, le(maxMhz, 2));
        fields[0x18 - 4] = 0x41;
        fields.resize(length - 4);
        return Structure{4, 1, fields, {"LGA1151"}};
    };
    const PropertyValue none = PropertyValue::null();
    struct Case {
        Structure processor;
        PropertyValue maxSpeed, socket;
    };
    // The last case names string 2 of a structure with one string.
    const std::vector<Case> cases{
        {processor(4700, 1, 0x1A), 4700, "LGA1151"},
        {processor(0, 1, 0x1A), none, "LGA1151"},
        {processor(4700, 0, 0x1A), 4700, none},
        {processor(4700, 2, 0x1A), 4700, none},  // past the strings
    };
    for (const Case& c : cases) {
        auto cpus = objectsOf({c.processor}, ManagementClass::Processor);
        ASSERT_EQ(cpus.size(), 1u);
        EXPECT_EQ(cpus[0].read("MaxClockSpeed"), c.maxSpeed);
        EXPECT_EQ(cpus[0].read("SocketDesignation"), c.socket);
    }
}

// Windows lists the processors the system runs: not an empty socket, not one the firmware disabled
// (VMware's tables hold 128 sockets, 126 of them "Populated, Disabled By BIOS").
TEST(SmbiosFacts, OnlyEnabledCentralProcessors) {
    auto processor = [](std::uint16_t handle, std::uint8_t kind, std::uint8_t status,
                        std::uint16_t mhz) {
        // Socket string 3, kind at 0x05, manufacturer string 1 at 0x07, version string 2 at 0x10,
        // external clock 100 at 0x12, current speed at 0x16 and status at 0x18.
        std::string fields(0x1A - 4, '\0');
        fields[0x04 - 4] = 3;
        fields[0x05 - 4] = static_cast<char>(kind);
        fields[0x07 - 4] = 1;
        fields[0x10 - 4] = 2;
        fields.replace(0x12 - 4, 2, le(100, 2));
        fields.replace(0x16 - 4, 2, le(mhz, 2));
        fields[0x18 - 4] = static_cast<char>(status);
        return Structure{
            4,
            handle,
            fields,
            {"Acme", "Acme CPU " + std::to_string(handle), "SOCKET " + std::to_string(handle)}};
    };
    const std::vector<Structure> table{
        processor(1, 3, 0x41, 2400),  // populated, enabled
        processor(2, 3, 0x00, 2400),  // empty
        processor(3, 5, 0x41, 2400),  // a maths processor
        processor(4, 3, 0x44, 0),     // populated, idle
        processor(5, 3, 0x42, 2400),  // populated, disabled in the firmware's setup
        processor(6, 3, 0x43, 2400),  // populated, disabled by the firmware
        processor(7, 3, 0x40, 2400),  // populated, state unknown
    };
    auto cpus = objectsOf(table, ManagementClass::Processor);
    // Handles 1, 4 and 7 are kept: populated with status enabled, idle or unknown. Empty, disabled
    // and the maths processor are not.
    ASSERT_EQ(cpus.size(), 3u);
    EXPECT_EQ(cpus[0].read("Name"), "Acme CPU 1");
    EXPECT_EQ(cpus[0].read("Manufacturer"), "Acme");
    EXPECT_EQ(cpus[0].read("CurrentClockSpeed"), 2400);
    EXPECT_EQ(cpus[0].read("ExtClock"), 100);
    EXPECT_EQ(cpus[1].read("Name"), "Acme CPU 4");
    // A current speed of 0 is read as not known.
    EXPECT_TRUE(cpus[1].read("CurrentClockSpeed").isNull());
    EXPECT_EQ(cpus[2].read("Name"), "Acme CPU 7");

    auto sockets = objectsOf(table, ManagementClass::ProcessorSocket);
    // Only the maths processor's socket is left out.
    ASSERT_EQ(sockets.size(), 6u) << "every central processor's socket";
    // From the status bytes: Populated is bit 0x40 and CpuStatus the low bits, so 0x44 gives (1,
    // 4) and 0x00 gives (0, 0).
    const std::vector<std::pair<PropertyValue, PropertyValue>> states{{1, 1}, {0, 0}, {1, 4},
                                                                      {1, 2}, {1, 3}, {1, 0}};
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        EXPECT_EQ(sockets[i].read("Populated"), states[i].first) << i;
        EXPECT_EQ(sockets[i].read("CpuStatus"), states[i].second) << i;
    }
    // sockets[5] is handle 7.
    EXPECT_EQ(sockets[5].read("SocketDesignation"), "SOCKET 7");
}

// Core and thread counts in a byte, or past 255 in the words SMBIOS 3.0 added; 0 is not known.
TEST(SmbiosFacts, CoreAndThreadCounts) {
    auto processor = [](std::uint8_t cores, std::uint8_t threads, std::uint16_t cores2,
                        std::uint16_t threads2, std::size_t length) {
        // Byte counts at 0x23 and 0x25, and word counts at 0x2A and 0x2E, which a 0x30-byte
        // structure holds.
        std::string fields(0x30 - 4, '\0');
        fields[0x05 - 4] = 3;
        fields[0x18 - 4] = 0x41;
        fields[0x23 - 4] = static_cast<char>(cores);
        fields[0x25 - 4] = static_cast<char>(threads);
        fields.replace(0x2A - 4, 2, le(cores2, 2));
        fields.replace(0x2C - 4, 2, le(cores2 - 1, 2));  // cores enabled: not read
        fields.replace(0x2E - 4, 2, le(threads2, 2));
        fields.resize(length - 4);
        return Structure{4, 1, fields, {}};
    };
    struct Case {
        Structure processor;
        PropertyValue cores, threads;
    };
    const PropertyValue none = PropertyValue::null();
    // A byte of 0xFF defers to the word; with the word 0, or beyond the structure at length 0x2A,
    // the count is null rather than 255. Length 0x23 ends right before the byte count.
    const std::vector<Case> cases{
        {processor(4, 8, 0, 0, 0x30), 4, 8},
        {processor(0xFF, 0xFF, 384, 768, 0x30), 384, 768},
        {processor(0, 0, 0, 0, 0x30), none, none},
        {processor(0xFF, 0xFF, 0, 0, 0x30), none, none},
        {processor(0xFF, 0xFF, 384, 768, 0x2A), none, none},  // SMBIOS 2.x: the words are not there
        {processor(4, 8, 0, 0, 0x23), none, none},            // SMBIOS 2.4: nor the bytes
    };
    for (const Case& c : cases) {
        // Traced as the structure's length, header included.
        SCOPED_TRACE(c.processor.fields.size() + 4);
        auto cpus = objectsOf({c.processor}, ManagementClass::Processor);
        ASSERT_EQ(cpus.size(), 1u);
        EXPECT_EQ(cpus[0].read("NumberOfCores"), c.cores);
        EXPECT_EQ(cpus[0].read("NumberOfLogicalProcessors"), c.threads);
    }
}

TEST(SmbiosFacts, FirmwareStringsBecomeUtf8) {
    // Bytes that form valid UTF-8 are kept, and any other byte is taken as Windows-1252: E9
    // becomes C3 A9 and the stray FF becomes C3 BF, while C3 9C passes through. The literal is
    // split so that b is not read as a further hex digit of the escape.
    auto boards = objectsOf({{2,
                              2,
                              le(0x0201, 2),
                              {"Caf\xE9 Boards",
                               "\xC3\x9C"
                               "ber \xFF"}}},
                            ManagementClass::Baseboard);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].read("Manufacturer"), "Caf\xC3\xA9 Boards") << "Windows-1252";
    EXPECT_EQ(boards[0].read("Product"),
              "\xC3\x9C"
              "ber \xC3\xBF")
        << "UTF-8 kept";
}

}  // namespace
}  // namespace quarvel::linux_os
