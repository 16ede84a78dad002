/*
 * Tests that a LinuxManagementSource, rooted at a captured tree or at the real machine, answers
 * the inventory's management queries from firmware tables, kernel files and udev's record. A
 * source must be connected with localMoniker() before query() answers; the small helpers
 * failureOf, answers and lineOf turn its failures, objects and report lines into texts that can be
 * compared. Reader, Layout and HostileTree work together in outputOf: each reader's file is laid
 * out in each hostile way and the whole report is checked. BoundCase drives the bound tests, where
 * the source's callback collects each cut it says and leftOut is checked against those lines.
 */
#include "platform/linux/linux_management_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "inventory/failure.h"
#include "inventory/inventory_summary.h"
#include "platform/linux/smbios_table.h"
#include "tests/platform/linux/captured_root.h"
#include "tests/platform/linux/property_value_printer.h"
#include "tests/platform/linux/smbios_builder.h"

namespace quarvel::linux_os {
namespace {

using testing::CapturedRoot;

// Runs action and returns the message of the Failure it throws, or "no failure" if it returns
// normally; any other exception type passes through to the test.
std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

// The properties of each object of a class, as "name=value" texts.
std::vector<std::string> answers(ManagementSource& source, const std::string& query,
                                 const std::vector<std::string>& properties) {
    std::vector<std::string> seen;
    // One text per object, in the order the source hands the objects to the callback.
    source.query(query, [&](const ManagementObject& object) {
        std::string line;
        // Every property ends with ";", so a property the object lacks still shows, as
        // "Nonsense=;".
        for (const auto& p : properties) line += p + "=" + valueText(object.read(p)) + ";";
        seen.push_back(line);
    });
    return seen;
}

TEST(LinuxManagementSource, ConnectsOnlyToTheLocalComputer) {
    CapturedRoot root;
    root.write("proc/sys/kernel/arch", "x86_64\n");
    LinuxManagementSource source(root.path());
    // A query before connect fails, and the message quotes the query it was given.
    EXPECT_EQ(failureOf([&] { source.query("Select * from Win32_BIOS", [](const auto&) {}); }),
              "Query \"Select * from Win32_BIOS\" before connecting to the management service");
    // The literal doubles its backslashes, so the moniker text is winmgmts:\\server\root\cimv2 and
    // the message quotes it with single backslashes.
    EXPECT_EQ(failureOf([&] { source.connect("winmgmts:\\\\server\\root\\cimv2"); }),
              "Cannot connect to \"winmgmts:\\\\server\\root\\cimv2\": only the local "
              "computer's root\\cimv2 can be read here");
    EXPECT_EQ(failureOf([&] { source.connect(localMoniker()); }), "no failure");
}

TEST(LinuxManagementSource, AnswersTheInventorysQueriesOnly) {
    CapturedRoot root;
    root.write("sys/class/dmi/id/bios_vendor", "Acme BIOS\n");
    root.write("sys/class/dmi/id/bios_version", "1.02  \n");
    LinuxManagementSource source(root.path());
    source.connect(localMoniker());

    // The keywords and the class match in any case and with any run of spaces or tabs, trailing
    // ones included. Property names match in any case too ("SMBIOSBIOSVERSION"). A value loses its
    // newline but keeps its trailing spaces, so "1.02  \n" reads as "1.02  ".
    for (const char* query :
         {"Select * from Win32_BIOS", "SELECT * FROM win32_bios", "select  *\tfrom WIN32_Bios "}) {
        EXPECT_EQ(answers(source, query, {"manufacturer", "SMBIOSBIOSVERSION", "Nonsense"}),
                  (std::vector<std::string>{"manufacturer=Acme BIOS;SMBIOSBIOSVERSION=1.02  ;"
                                            "Nonsense=;"}))
            << query;
    }
    // Any other form is refused with the same message: a property list, an unknown class, a where
    // clause, a bare class name, or an empty text.
    for (const char* query : {"Select Name from Win32_BIOS", "Select * from Win32_Fan",
                              "Select * from Win32_BIOS where Name='x'", "Win32_BIOS", ""}) {
        EXPECT_EQ(failureOf([&] { source.query(query, [](const auto&) {}); }),
                  std::string("Invalid query: \"") + query + "\"");
    }
}

TEST(LinuxManagementSource, ProcessorFromTheKernelWithoutATable) {
    CapturedRoot root;
    root.write("proc/cpuinfo",
               "vendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC\n"
               "cpu MHz\t\t: 2096.024\n");
    // The kernel's arch "aarch64" is what gives "ARM64-based PC" below.
    root.write("proc/sys/kernel/arch", "aarch64\n");
    LinuxManagementSource source(root.path());
    source.connect(localMoniker());
    const std::vector<std::string> properties{"Name", "Manufacturer", "CurrentClockSpeed",
                                              "ExtClock"};
    // With no firmware table, Name and Manufacturer come from cpuinfo, "cpu MHz 2096.024" gives a
    // speed of 2096, and ExtClock has no value at all.
    EXPECT_EQ(answers(source, "Select * from Win32_Processor", properties),
              (std::vector<std::string>{
                  "Name=AMD EPYC;Manufacturer=AuthenticAMD;CurrentClockSpeed=2096;ExtClock=;"}));
    EXPECT_EQ(answers(source, "Select * from Win32_ComputerSystem", {"SystemType"}),
              (std::vector<std::string>{"SystemType=ARM64-based PC;"}));

    // base_frequency holds a thousand times the speed, so 2400000 reads as 2400 and is taken
    // before cpuinfo's momentary MHz.
    root.write("sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "2400000\n");
    // The source is connected again after each write, so the query sees the changed tree.
    source.connect(localMoniker());
    EXPECT_EQ(answers(source, "Select * from Win32_Processor", {"CurrentClockSpeed"}),
              (std::vector<std::string>{"CurrentClockSpeed=2400;"}))
        << "the base frequency, not the momentary one";

    // The largest 64-bit unsigned value is refused as a base frequency, and the speed falls back
    // to cpuinfo's 2096.
    root.write("sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "18446744073709551615\n");
    source.connect(localMoniker());
    EXPECT_EQ(answers(source, "Select * from Win32_Processor", {"CurrentClockSpeed"}),
              (std::vector<std::string>{"CurrentClockSpeed=2096;"}))
        << "a base frequency no processor has is no speed";
}

// This machine, whatever it has: the scan runs, and a machine that shows neither a firmware table
// nor a udev record shows no memory modules (they are never made up from the memory total).
// Each file the source reads, as a captured tree may hold it: what it shows read plainly, the
// report line it shows with control characters in it, and the files a tree needs beside it to read
// it.
struct Reader {
    // The file's path under the tree's top.
    std::string file;
    std::string plain;
    // Empty when the file has no variant with control characters; the controls layout is then
    // skipped for it.
    std::string withControls;
    // The report line, from its label to its line end, that withControls must yield; it is looked
    // for right after a "\r\n".
    std::string shownWithControls;
    // Files written after the common ones so that this file is read at all. For example, the table
    // needs its entry point, and the base frequency needs a cpuinfo with no MHz, so there is
    // nothing to fall back on.
    std::vector<std::pair<std::string, std::string>> beside;
};

const std::vector<Reader>& readers() {
    // One structure of type 1 and handle 1, whose first string the report shows as the System
    // Manufacturer.
    const std::string table =
        testing::tableOf({{1, 1, std::string("\x01\x02\x00\x00", 4), {"Acme Tables", "T100"}}});
    const std::string tableWithControls = testing::tableOf(
        {{1, 1, std::string("\x01\x02\x00\x00", 4), {"Acme\r\nTables\x1B[2J", "T100"}}});
    const std::string entryPoint = testing::entryPoint3(4096);
    const std::string dmi = "sys/firmware/dmi/tables/";
    // Built on the first call only; later calls return the same vector. Each control byte becomes
    // one space: "Acme\r\nTables\x1B[2J" shows as "Acme  Tables [2J". U+0085 is two bytes but
    // still one space, so the udev locator shows five spaces. A soft hyphen, a tag character and
    // U+FFFE show as nothing. A control inside a number leaves no number, so the memory shows as 0
    // MB and the speed as empty. The split literals keep a hex escape from taking in the digits
    // after it.
    static const std::vector<Reader> kReaders{
        {dmi + "DMI",
         table,
         tableWithControls,
         "System Manufacturer:Acme  Tables [2J\r\n",
         {{dmi + "smbios_entry_point", entryPoint}}},
        {dmi + "smbios_entry_point", entryPoint, "", "", {{dmi + "DMI", table}}},
        {"run/udev/data/+dmi:id",
         "E:MEMORY_ARRAY_MAX_CAPACITY=8589934592\nE:MEMORY_DEVICE_0_SIZE=1073741824\n"
         "E:MEMORY_DEVICE_0_LOCATOR=DIMM A\n",
         "E:MEMORY_DEVICE_0_SIZE=1073741824\nE:MEMORY_DEVICE_0_LOCATOR="
         "DIMM\x0B\x0C\x7F\xC2\x85\r"
         "A\r\n",
         "Slots: DIMM     A,\r\n",
         {}},
        {"sys/class/dmi/id/sys_vendor",
         "Acme\n",
         "Acme\rEvil\x1B[2J\xAD\xF3\xA0\x80\xA6\xEF\xBF\xBE\n",  // a soft hyphen, a tag, U+FFFE
         "System Manufacturer:Acme Evil [2J\r\n",
         {}},
        {"proc/meminfo",
         "MemTotal: 2097152 kB\n",
         "MemTotal: 2097152\x0B kB\n",
         "Installed RAM: 0 MB\r\n",
         {}},
        {"proc/cpuinfo",
         "model name\t: Acme CPU\ncpu MHz\t\t: 2000.000\n",
         "model name\t: Acme\x1B[2J CPU\r\n",
         "Processor: Acme [2J CPU\r\n",
         {}},
        {"sys/devices/system/cpu/cpu0/cpufreq/base_frequency",
         "2400000\n",
         "24\x0B"
         "00000\n",
         "Processor Speed: \r\n",
         {{"proc/cpuinfo", "model name\t: Acme CPU\n"}}},
        {"proc/sys/kernel/arch",
         "aarch64\n",
         "x86\x1B[2J\n",
         "System Type: x86 [2J-based PC\r\n",
         {}},
    };
    return kReaders;
}

// What a reader's file can be in a hostile tree, and whether it reads as the plain file, as a
// missing one, or with its control characters as spaces.
enum class ReadsAs { plain, missing, controls };

// A tree at outer/tree, with the file one reader reads, laid out one way.
struct HostileTree {
    // The root that holds the tree folder, and the "outside" file beyond it.
    const CapturedRoot& outer;
    std::filesystem::path file;  // under tree/
    const Reader& reader;

    // The file's path under the outer root.
    std::filesystem::path at() const { return "tree" / file; }
    // "../" as many times as it takes to climb from the file's folder to the tree's top.
    std::string upToTheTop() const {
        std::string up;
        // One "../" for each folder above the file: sys/class/dmi/id/sys_vendor has four (sys,
        // class, dmi, id), so it gives "../../../../".
        for (auto it = file.begin(); std::next(it) != file.end(); ++it) up += "../";
        return up;
    }
    // Links the file to target, where (under the outer root) the plain file lies.
    void linkTo(const std::filesystem::path& target, const std::filesystem::path& plainAt) const {
        // Writes the plain contents where the link will land, then puts the link where the file
        // belongs; a relative target counts from the link's folder.
        outer.write(plainAt, reader.plain);
        outer.link(at(), target);
    }
};

struct Layout {
    const char* what;
    ReadsAs readsAs;
    // A plain function pointer, so none of the layouts in kLayouts can capture anything.
    void (*layOut)(const HostileTree& t);
};

// The test reads kLayouts[0] and kLayouts[1] as the plain and missing baselines, so those two must
// stay first. An absolute link counts from the tree's top: "/elsewhere/file" lands at
// tree/elsewhere/file and reads as plain. One "../" past the top lands at outer/outside and reads
// as missing.
const std::vector<Layout> kLayouts{
    {"plain", ReadsAs::plain, [](const HostileTree& t) { t.outer.write(t.at(), t.reader.plain); }},
    {"missing", ReadsAs::missing, [](const HostileTree&) {}},
    {"a FIFO", ReadsAs::missing, [](const HostileTree& t) { t.outer.makeFifo(t.at()); }},
    {"a directory", ReadsAs::missing,
     [](const HostileTree& t) { std::filesystem::create_directories(t.outer.path() / t.at()); }},
    {"a character device", ReadsAs::missing,
     [](const HostileTree& t) { t.outer.makeZeroDevice(t.at()); }},
    {"a socket", ReadsAs::missing, [](const HostileTree& t) { t.outer.makeSocket(t.at()); }},
    {"an absolute link out of the tree", ReadsAs::missing,
     [](const HostileTree& t) { t.linkTo(t.outer.path() / "outside", "outside"); }},
    {"a link out of the tree through ..", ReadsAs::missing,
     [](const HostileTree& t) { t.linkTo(t.upToTheTop() + "../outside", "outside"); }},
    {"an absolute link inside the tree", ReadsAs::plain,
     [](const HostileTree& t) { t.linkTo("/elsewhere/file", "tree/elsewhere/file"); }},
    {"a relative link inside the tree", ReadsAs::plain,
     [](const HostileTree& t) {
         // Climbs from the file's folder to tree/ and then goes down to the plain copy, so the
         // link never leaves the tree.
         t.linkTo(t.upToTheTop() + "elsewhere/file", "tree/elsewhere/file");
     }},
    {"control characters", ReadsAs::controls,
     [](const HostileTree& t) { t.outer.write(t.at(), t.reader.withControls); }},
};

// The report and the address of the tree laid out for one reader, checked to be 35 lines and
// one, without a control character besides their line ends.
std::string outputOf(const Reader& reader, const Layout& layout) {
    CapturedRoot outer;
    // Facts every report needs. A reader's own file is left out here, so only the layout decides
    // what that file is.
    const std::vector<std::pair<std::string, std::string>> common{
        {"sys/class/dmi/id/product_name", "Model 1\n"},
        {"proc/meminfo", "MemTotal: 1048576 kB\n"},
        {"proc/cpuinfo", "model name\t: Acme CPU\ncpu MHz\t\t: 1000.000\n"},
    };
    for (const auto& [file, contents] : common) {
        if (file != reader.file) outer.write("tree/" + file, contents);
    }
    // Written after the common files, so a beside file replaces one of them; for example, the base
    // frequency reader's cpuinfo carries no MHz.
    for (const auto& [file, contents] : reader.beside) outer.write("tree/" + file, contents);
    layout.layOut({outer, reader.file, reader});

    // Rooted at tree, so outer/outside lies beyond the source's root.
    LinuxManagementSource source(outer.path() / "tree");
    InventorySummary summary = summarizeInventory(source, "shop.test");
    // The address gets its own line end, so it counts as the last line: 35 report lines plus 1
    // gives the 36 checked below.
    std::string output = summary.report + summary.lookupUrl + "\r\n";
    std::size_t lines = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        auto byte = static_cast<unsigned char>(output[i]);
        // A "\r\n" counts one line and the index skips its "\n". Every other byte must be 0x20 or
        // above and not 0x7F, so UTF-8 bytes pass while a lone "\r" or "\n" fails.
        bool lineEnd = output.compare(i, 2, "\r\n") == 0;
        if (lineEnd) ++lines, ++i;
        EXPECT_TRUE(lineEnd || (byte >= 0x20 && byte != 0x7F)) << "byte " << i << " of\n" << output;
    }
    EXPECT_EQ(lines, 36u) << output;
    return output;
}

// Hostile trees: a special file reads as a missing one and is never waited on; a link resolves
// inside the tree, where it keeps working; control characters become spaces.
TEST(LinuxManagementSource, EachFileOfAHostileTree) {
    for (const Reader& reader : readers()) {
        // The output with the file as written and with no file at all. Every other layout is
        // compared with one of these two.
        const std::string plain = outputOf(reader, kLayouts[0]);
        const std::string missing = outputOf(reader, kLayouts[1]);
        // Proves the reader's file changes the output, so a layout that is misread cannot look
        // like a missing file by chance.
        EXPECT_NE(plain, missing) << reader.file << " is read";
        for (const Layout& layout : kLayouts) {
            // The entry point has no control-character variant, so it is skipped only for that
            // layout.
            if (layout.readsAs == ReadsAs::controls && reader.withControls.empty()) continue;
            SCOPED_TRACE(reader.file + ": " + layout.what);
            std::string output = outputOf(reader, layout);
            switch (layout.readsAs) {
                case ReadsAs::plain:
                    EXPECT_EQ(output, plain);
                    break;
                case ReadsAs::missing:
                    EXPECT_EQ(output, missing);
                    break;
                case ReadsAs::controls:
                    // The "\r\n" in front makes the match begin at the start of a line.
                    EXPECT_NE(output.find("\r\n" + reader.shownWithControls), std::string::npos)
                        << output;
                    break;
            }
        }
    }
}

// A tree past one bound, or at it: how many objects of a class are kept, and the lines said.
struct BoundCase {
    const char* what;
    std::function<void(const CapturedRoot&)> layOut;
    std::string objectClass;
    // How many objects the query hands to its callback.
    std::size_t kept;
    // The lines the source says through its callback, in the order it says them; the test compares
    // them as a whole.
    std::vector<std::string> said;
};

// A firmware table of count structures that make(i) makes.
void writeTable(const CapturedRoot& root, std::size_t count,
                const std::function<testing::Structure(std::size_t)>& make,
                std::string padding = "") {
    std::vector<testing::Structure> structures;
    for (std::size_t i = 0; i < count; ++i) structures.push_back(make(i));
    const std::string table = testing::tableOf(structures);
    // The entry point gives the table's own size without the padding, so any padding lies past
    // what it announces.
    root.write("sys/firmware/dmi/tables/smbios_entry_point", testing::entryPoint3(table.size()));
    // The file holds the table plus the padding, so a long padding pushes the file past its byte
    // bound while the table itself stays whole.
    root.write("sys/firmware/dmi/tables/DMI", table + padding);
}

testing::Structure module(std::size_t i) {
    // The index becomes the 16-bit handle, so each device has its own handle up to kObjectLimit +
    // 1.
    return testing::minimalMemoryDevice(static_cast<std::uint16_t>(i));
}

testing::Structure processor(std::size_t i) {
    // Field offsets count the 4-byte structure header, so the field at offset o sits at o - 4 in
    // fields; the fields are 0x1A - 4 = 22 bytes long.
    std::string fields(0x1A - 4, '\0');
    fields[0x05 - 4] = 3;     // a central processor
    fields[0x18 - 4] = 0x41;  // populated
    return {4, static_cast<std::uint16_t>(i), fields, {}};
}

testing::Structure array(std::size_t i) {
    // A memory array structure (type 16), its handle the index.
    return {16, static_cast<std::uint16_t>(i), "\x03\x03\x03" + testing::le(1024, 4), {}};
}

testing::Structure board(std::size_t i) {
    // A board structure (type 2) with two strings, "Acme" and "Board".
    return {2, static_cast<std::uint16_t>(i), "\x01\x02", {"Acme", "Board"}};
}

// A udev record of count memory devices, each installed.
std::string udevRecord(std::size_t count) {
    // Every device has a nonzero size, so each counts as installed; the record gives no locators.
    std::string record = "E:MEMORY_ARRAY_MAX_CAPACITY=1073741824\n";
    for (std::size_t i = 0; i < count; ++i) {
        record += "E:MEMORY_DEVICE_" + std::to_string(i) + "_SIZE=1048576\n";
    }
    return record;
}

const std::vector<BoundCase>& boundCases() {
    auto tooMany = [](const std::string& objects) {
        // These texts spell out the bounds, so they must change along with kObjectLimit,
        // kTextLimit and kStructureLimit.
        return "more than 4096 " + objects + ": only the first 4096 are read";
    };
    const std::string textsCut = "texts longer than 256 bytes: only their first 256 bytes are read";
    // A name of 5000 bytes, far past the text bound.
    const std::string longName = "model name\t: " + std::string(5000, 'M') + "\n";
    const std::string fromUdev =
        "the memory facts come from udev's record, run/udev/data/+dmi:id: the firmware table "
        "cannot be read";
    // The byte bounds are passed as paddings: 16 << 20 is 16777216 and 4 << 20 is 4194304. Either
    // one, added to a whole table or record, puts the file just past its bound.
    static const std::vector<BoundCase> kCases{
        {"memory devices at the bound",
         [](const CapturedRoot& r) { writeTable(r, kObjectLimit, module); },
         "Win32_PhysicalMemory",
         kObjectLimit,
         {}},
        {"one memory device more",
         [](const CapturedRoot& r) { writeTable(r, kObjectLimit + 1, module); },
         "Win32_PhysicalMemory",
         kObjectLimit,
         {tooMany("memory devices")}},
        {"one processor more, named by a brand string longer than a text",
         [longName](const CapturedRoot& r) {
             // Both cuts happen in one tree, and they are said in this order: processors first,
             // then texts.
             writeTable(r, kObjectLimit + 1, processor);
             r.write("proc/cpuinfo", longName);
         },
         "Win32_Processor",
         kObjectLimit,
         {tooMany("processors"), textsCut}},
        {"one memory array more",
         [](const CapturedRoot& r) { writeTable(r, kObjectLimit + 1, array); },
         "Win32_PhysicalMemoryArray",
         kObjectLimit,
         {tooMany("memory arrays")}},
        {"one board more",
         [](const CapturedRoot& r) { writeTable(r, kObjectLimit + 1, board); },
         "Win32_BaseBoard",
         kObjectLimit,
         {tooMany("boards")}},
        {"a board as the last structure read",
         [](const CapturedRoot& r) {
             // The board is the last of kStructureLimit structures, so it is still read. The rest
             // are empty type-126 structures that no class here reports, which is why exactly one
             // board is kept.
             writeTable(r, kStructureLimit, [](std::size_t i) {
                 return i + 1 == kStructureLimit ? board(i) : testing::Structure{126, 0, "", {}};
             });
         },
         "Win32_BaseBoard",
         1,
         {}},
        {"a board after the last structure read",
         [](const CapturedRoot& r) {
             // One structure more puts the board past the bound, so no board is kept and the
             // structure cut is said.
             writeTable(r, kStructureLimit + 1, [](std::size_t i) {
                 return i == kStructureLimit ? board(i) : testing::Structure{126, 0, "", {}};
             });
         },
         "Win32_BaseBoard",
         0,
         {"more than 65536 structures in the firmware table: only the first 65536 are read"}},
        {"a firmware table file longer than its bound",
         [](const CapturedRoot& r) { writeTable(r, 2, board, std::string(16 << 20, '\0')); },
         "Win32_BaseBoard",
         2,
         {"sys/firmware/dmi/tables/DMI is longer than 16777216 bytes: only its first 16777216 "
          "are read"}},
        {"udev's memory devices at the bound",
         [](const CapturedRoot& r) { r.write("run/udev/data/+dmi:id", udevRecord(kObjectLimit)); },
         "Win32_PhysicalMemory",
         kObjectLimit,
         {fromUdev}},
        {"one udev memory device more",
         [](const CapturedRoot& r) {
             r.write("run/udev/data/+dmi:id", udevRecord(kObjectLimit + 1));
         },
         "Win32_PhysicalMemory",
         kObjectLimit,
         {tooMany("memory devices"), fromUdev}},
        {"a udev record longer than its bound",
         [](const CapturedRoot& r) {
             // The two devices come before the cut and are kept; the padding pushes the file past
             // its bound.
             r.write("run/udev/data/+dmi:id", udevRecord(2) + std::string(4 << 20, '#'));
         },
         "Win32_PhysicalMemory",
         2,
         {"run/udev/data/+dmi:id is longer than 4194304 bytes: only its first 4194304 are read",
          fromUdev}},
        {"a brand string as long as a text",
         [](const CapturedRoot& r) {
             // A name exactly at the text bound is kept whole, and nothing is said.
             r.write("proc/cpuinfo", "model name\t: " + std::string(kTextLimit, 'M') + "\n");
         },
         "Win32_Processor",
         1,
         {}},
    };
    return kCases;
}

// Each bound keeps the first objects or bytes and says so once, one line for each kind of cut; a
// tree at the bounds is read whole, and nothing is said. A class cut short says it left objects
// out.
TEST(LinuxManagementSource, BoundsKeepTheFirstAndSayEachCutOnce) {
    for (const BoundCase& c : boundCases()) {
        SCOPED_TRACE(c.what);
        CapturedRoot root;
        // Memory facts every case needs, written before the case lays out its own files.
        root.write("proc/meminfo", "MemTotal: 1048576 kB\n");
        c.layOut(root);
        std::vector<std::string> said;
        // The callback collects each line the source says, in order.
        LinuxManagementSource source(root.path(),
                                     [&](const std::string& cut) { said.push_back(cut); });
        source.connect(localMoniker());
        std::size_t kept = 0;
        std::size_t longestName = 0;
        source.query("Select * from " + c.objectClass, [&](const ManagementObject& object) {
            ++kept;
            // A Name never longer than kTextLimit shows that texts are cut to the bound and not
            // refused.
            longestName = std::max(longestName, valueText(object.read("Name")).size());
        });
        EXPECT_EQ(kept, c.kept);
        EXPECT_LE(longestName, kTextLimit);
        EXPECT_EQ(said, c.said);
        // leftOut must be true only when an object cut ("more than 4096 …") was said; a byte or
        // text cut alone leaves it false.
        const bool objectsCut = std::any_of(c.said.begin(), c.said.end(), [](const auto& line) {
            return line.starts_with("more than 4096 ");
        });
        EXPECT_EQ(source.leftOut("Select * from " + c.objectClass), objectsCut);
    }
}

// The report line that starts with label, without its line end.
std::string lineOf(const std::string& report, const std::string& label) {
    // Looks for the label after a "\r\n", so only a line after the first one can be found.
    std::size_t at = report.find("\r\n" + label);
    // Gives a text naming the label, so a failed EXPECT shows which line was missing.
    if (at == std::string::npos) return "no line " + label;
    at += 2;
    // Runs to the next "\r\n"; if there is none, npos - at takes the rest of the report.
    return report.substr(at, report.find("\r\n", at) - at);
}

// A firmware table that gives no processor or no installed memory module, stops early at damage or
// is not read leaves each kind it does not give to the kernel's account: the processor list, and
// udev's record for the memory arrays, modules and sockets together, never mixed with the table's.
// Each fault is said once, and so is where the memory facts come from; the structures before the
// damage are read.
TEST(LinuxManagementSource, EachKindOfFactTheTableLacksComesFromTheKernel) {
    // A BIOS structure (type 0), whose first string the report shows after "Bios: ".
    const testing::Structure bios{0, 0, testing::le(0x0201, 2), {"Acme BIOS", "1.0"}};
    const testing::Structure system{1, 1, std::string("\x01\x02\x00\x00", 4), {"Acme", "T1"}};
    const testing::Structure board{2, 2, "\x01\x02", {"Acme", "Board"}};
    // A memory array at handle 3 whose last field gives its socket count, 8 here.
    const testing::Structure eightSockets{
        16,
        3,
        "\x03\x03\x03" + testing::le(1 << 30, 4) + testing::le(0xFFFE, 2) + testing::le(8, 2),
        {}};
    // An empty socket of the eight: a memory device of size 0.
    auto emptySocket = [](std::uint16_t handle) {
        testing::Structure device = testing::minimalMemoryDevice(handle);
        // Offset 0x0C of a memory device is its size, so 0 makes it an empty socket.
        device.fields.replace(0x0C - 4, 2, testing::le(0, 2));
        // The first field is the handle of the device's array, 3 for eightSockets.
        device.fields.replace(0x00, 2, testing::le(3, 2));  // in the array
        return device;
    };
    // The table with the length byte of its structure at (counted from 0) set to 2.
    auto damagedAt = [&](std::size_t at) {
        // The whole table: the BIOS, system and board structures.
        std::string table = testing::tableOf({bios, system, board});
        std::vector<testing::Structure> before{bios, system};
        // Keeps the first `at` structures, so `at` must be 0, 1 or 2.
        before.resize(at);
        // The size of the structures before it is the offset where structure `at` starts, and the
        // byte after that is its length byte. A length of 2 is shorter than the 4-byte header.
        table[testing::tableOf(before).size() + 1] = 2;
        return table;
    };
    const std::string whole = testing::tableOf({bios, system, board});
    std::string badChecksum = testing::entryPoint3(whole.size());
    // Changing one byte of the entry point breaks its checksum, while the table itself stays
    // whole.
    badChecksum[0x05] = static_cast<char>(badChecksum[0x05] ^ 0x5A);
    struct Case {
        const char* what;
        std::string table;  // none when empty
        std::vector<std::string> said;
        std::string bios = "Bios: Acme BIOS";
        // Empty means a 3.x entry point for this table's size is written.
        std::string entry = "";  // a 3.x one for the table when empty
    };
    // The messages count structures from 1, so damagedAt(2) gives "structure 3: only the 2 before
    // it are read".
    const std::string stops = "the firmware table stops early, damaged at structure ";
    auto fromUdev = [](const std::string& why) {
        return "the memory facts come from udev's record, run/udev/data/+dmi:id: the firmware "
               "table " +
               why;
    };
    const std::string noModule = fromUdev("lists no installed memory module");
    const std::vector<Case> cases{
        {"no table", "", {fromUdev("cannot be read")}, "Bios: "},
        {"the third structure's length byte 2",
         damagedAt(2),
         {stops + "3: only the 2 before it are read", noModule}},
        {"the second structure's length byte 2",
         damagedAt(1),
         {stops + "2: only the one before it is read", noModule}},
        {"the first structure's length byte 2",
         damagedAt(0),
         {stops + "1: none of it is read", noModule},
         "Bios: "},
        {"no processor, memory array or memory device", whole, {noModule}},
        {"a memory array of eight sockets but no memory device",
         testing::tableOf({bios, system, eightSockets}),
         {noModule}},
        {"a memory array whose sockets are all empty",
         testing::tableOf({bios, system, eightSockets, emptySocket(4), emptySocket(5)}),
         {noModule}},
        {"an entry point that fails its checksum",
         whole,
         {"the firmware table's entry point fails its checksum: the table is not read",
          fromUdev("is not read")},
         "Bios: ",
         badChecksum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedRoot root;
        // The processor facts always come from cpuinfo, because no case's table has a processor
        // structure.
        root.write("proc/cpuinfo",
                   "vendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) Gold 6230 CPU @ "
                   "2.10GHz\ncpu MHz\t\t: 2100.000\n");
        // Two installed devices of 8589934592 and 4294967296 bytes, which the report shows as 8192
        // MB and 4096 MB.
        root.write("run/udev/data/+dmi:id",
                   "E:MEMORY_ARRAY_MAX_CAPACITY=17179869184\n"
                   "E:MEMORY_DEVICE_0_SIZE=8589934592\nE:MEMORY_DEVICE_0_LOCATOR=DIMM A\n"
                   "E:MEMORY_DEVICE_1_SIZE=4294967296\nE:MEMORY_DEVICE_1_LOCATOR=DIMM B\n");
        // An empty table means neither file is written, so the source finds no table.
        if (!c.table.empty()) {
            root.write("sys/firmware/dmi/tables/smbios_entry_point",
                       c.entry.empty() ? testing::entryPoint3(c.table.size()) : c.entry);
            root.write("sys/firmware/dmi/tables/DMI", c.table);
        }
        std::vector<std::string> said;
        LinuxManagementSource source(root.path(),
                                     [&](const std::string& cut) { said.push_back(cut); });
        const std::string report = summarizeInventory(source, "shop.test").report;
        EXPECT_EQ(lineOf(report, "Processor: "),
                  "Processor: Intel(R) Xeon(R) Gold 6230 CPU @ 2.10GHz");
        EXPECT_EQ(lineOf(report, "Processor Speed: "), "Processor Speed: 2100");
        EXPECT_EQ(lineOf(report, "Total Slots: "), "Total Slots: 2");
        EXPECT_EQ(lineOf(report, "Capacity: "), "Capacity: 8192 MB,4096 MB,");
        EXPECT_EQ(lineOf(report, "Slots: "), "Slots: DIMM A,DIMM B,");
        // Asked after summarizeInventory, on the same source: the sockets come from udev, named
        // DIMM A and DIMM B, both installed.
        EXPECT_EQ(
            answers(source, "Select * from Quarvel_MemorySocket", {"DeviceLocator", "Installed"}),
            (std::vector<std::string>{"DeviceLocator=DIMM A;Installed=1;",
                                      "DeviceLocator=DIMM B;Installed=1;"}));
        EXPECT_EQ(said, c.said);
        // The BIOS line is filled only when the BIOS structure comes before the damage; damage at
        // the first structure leaves it empty.
        EXPECT_EQ(lineOf(report, "Bios: "), c.bios) << "read where it comes before the damage";
    }
}

// The slot count and the socket list agree: the memory arrays' count wins, as Windows reports it.
// A socket counted but not described is listed without a name; an empty one described past the
// count is left out; one that holds a module always stays. Nothing of it is said.
TEST(LinuxManagementSource, TheSocketsAreAsManyAsTheArraysCount) {
    // A memory array at handle 1 whose last field is its socket count.
    auto arrayOf = [](std::uint16_t sockets) {
        return testing::Structure{16,
                                  1,
                                  "\x03\x03\x03" + testing::le(1 << 30, 4) +
                                      testing::le(0xFFFE, 2) + testing::le(sockets, 2),
                                  {}};
    };
    // A memory device of the array at handle 1, with its locator, of size megabytes.
    auto device = [](std::uint16_t handle, std::uint16_t megabytes) {
        // The first field is the array handle, 1; the size field holds the megabytes.
        std::string fields = testing::le(1, 2) + testing::le(0xFFFE, 2) + testing::le(64, 2) +
                             testing::le(64, 2) + testing::le(megabytes, 2) +
                             std::string("\x09\x00\x01", 3);  // a DIMM, its locator string 1
        return testing::Structure{17, handle, fields, {"DIMM" + std::to_string(handle)}};
    };
    struct Case {
        const char* what;
        std::vector<testing::Structure> table;
        std::vector<std::string> sockets;
    };
    // With a count of 3 and two devices, a third socket is added with no name and shows as ";0;".
    // With a count of 2, empty devices past it (4 and 5) are dropped. With a count of 1, the empty
    // device 3 is dropped, but module 4 stays beyond the count.
    const std::vector<Case> cases{
        {"as many as counted",
         {arrayOf(2), device(2, 1024), device(3, 0)},
         {"DIMM2;1;", "DIMM3;0;"}},
        {"one counted, not described",
         {arrayOf(3), device(2, 1024), device(3, 0)},
         {"DIMM2;1;", "DIMM3;0;", ";0;"}},
        {"empty ones described past the count",
         {arrayOf(2), device(2, 0), device(3, 1024), device(4, 0), device(5, 0)},
         {"DIMM2;0;", "DIMM3;1;"}},
        {"more modules than the count",
         {arrayOf(1), device(2, 1024), device(3, 0), device(4, 1024)},
         {"DIMM2;1;", "DIMM4;1;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedRoot root;
        const std::string table = testing::tableOf(c.table);
        root.write("sys/firmware/dmi/tables/smbios_entry_point",
                   testing::entryPoint3(table.size()));
        root.write("sys/firmware/dmi/tables/DMI", table);
        std::vector<std::string> said;
        LinuxManagementSource source(root.path(),
                                     [&](const std::string& cut) { said.push_back(cut); });
        source.connect(localMoniker());
        std::vector<std::string> sockets;
        source.query("Select * from Quarvel_MemorySocket", [&](const ManagementObject& object) {
            sockets.push_back(valueText(object.read("DeviceLocator")) + ";" +
                              valueText(object.read("Installed")) + ";");
        });
        EXPECT_EQ(sockets, c.sockets);
        // None of these trees says anything, whichever way the count and the devices disagree.
        EXPECT_EQ(said, std::vector<std::string>{});
    }
}

TEST(LinuxManagementSource, ThisMachineScansWithoutInventingModules) {
    // Built with no root, the source reads this machine itself.
    LinuxManagementSource source;
    InventorySummary summary = summarizeInventory(source, "shop.test");
    EXPECT_TRUE(summary.report.ends_with("\r\n"));
    EXPECT_TRUE(summary.lookupUrl.starts_with("http://shop.test/mc/quarvel.asp?manufacturer="));

    std::error_code error;
    // The error_code overload gives false for a path it cannot check instead of throwing.
    bool tableReadable = std::filesystem::exists("/sys/firmware/dmi/tables/DMI", error);
    bool recordReadable = std::filesystem::exists("/run/udev/data/+dmi:id", error);
    // The checks below hold only where neither source of memory facts exists.
    if (tableReadable || recordReadable) GTEST_SKIP() << "this machine shows its modules";
    EXPECT_TRUE(summary.modules.empty());
    EXPECT_EQ(summary.record.moduleCount, 0);
    // With no modules, the Capacity line is present but empty.
    EXPECT_TRUE(summary.report.find("\r\nCapacity: \r\n") != std::string::npos);
}

}  // namespace
}  // namespace quarvel::linux_os
