#include "platform/linux/linux_management_source.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "inventory/failure.h"
#include "inventory/scan.h"
#include "platform/linux/dmi_id_facts.h"
#include "platform/linux/kernel_facts.h"
#include "platform/linux/root_files.h"
#include "platform/linux/smbios_facts.h"
#include "platform/linux/smbios_table.h"
#include "platform/linux/udev_memory_record.h"

namespace quarvel::linux_os {
namespace {

// The most read of each file: far more than a real machine's (its firmware table and udev record
// hold tens of kilobytes, a few hundred on the largest servers). Of proc/cpuinfo and proc/meminfo
// only the first lines are read, so their bound cuts nothing that is read.
constexpr std::size_t kEntryPointLimit = 64;
constexpr std::size_t kTableLimit = 16 << 20;
constexpr std::size_t kUdevRecordLimit = 4 << 20;
constexpr std::size_t kKernelFileLimit = 1 << 20;

constexpr std::string_view kUdevRecord = "run/udev/data/+dmi:id";

Bytes bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

PropertyValue textOrNull(const std::optional<std::string>& text) {
    return text ? PropertyValue(*text) : PropertyValue::null();
}

PropertyValue megahertzOrNull(std::optional<std::uint64_t> mhz) {
    return mhz && *mhz != 0 ? unsignedNumber(*mhz) : PropertyValue::null();
}

// A file of the tree read up to its bound; a longer one is cut there, which notes that cut.
std::optional<std::string> readUpTo(const std::filesystem::path& root,
                                    const std::filesystem::path& file, std::size_t limit,
                                    MachineFacts& facts) {
    auto contents = readFileUnder(root, file, limit + 1);
    if (contents && contents->size() > limit) {
        contents->resize(limit);
        const std::string bytes = std::to_string(limit);
        facts.noteCut(file.string() + " is longer than " + bytes + " bytes: only its first " +
                      bytes + " are read");
    }
    return contents;
}

// The one processor a machine without a firmware table shows, from the kernel's processor list.
void addKernelProcessor(const std::filesystem::path& root, const CpuInfo& cpu,
                        MachineFacts& facts) {
    std::optional<std::uint64_t> clock;
    if (auto base = readFileUnder(root, "sys/devices/system/cpu/cpu0/cpufreq/base_frequency", 64)) {
        clock = cpufreqMegahertz(*base);
    }
    if (!clock) clock = cpu.megahertz;
    FactObject& object = facts.objects(ManagementClass::Processor).emplace_back();
    object.set("Name", textOrNull(cpu.modelName));
    object.set("Manufacturer", textOrNull(cpu.vendorId));
    object.set("CurrentClockSpeed", megahertzOrNull(clock));
    object.set("ExtClock", PropertyValue::null());
}

// Notes what kept the table from being read as its entry point states: an entry point that is not
// read, damage, more structures than are kept, or a structure count the bytes do not bear out.
void noteTableFaults(const SmbiosTable& table, std::size_t bytes, MachineFacts& facts) {
    if (!table.entryPointFault.empty()) {
        facts.noteCut("the firmware table's entry point " + std::string(table.entryPointFault) +
                      ": the table is not read");
    }
    if (table.cut) {
        const std::string limit = std::to_string(kStructureLimit);
        facts.noteCut("more than " + limit + " structures in the firmware table: only the first " +
                      limit + " are read");
    }
    if (table.stopsEarly) {
        const std::size_t read = table.structures.size();
        facts.noteCut("the firmware table stops early, damaged at structure " +
                      std::to_string(read + 1) + ": " +
                      (read == 0   ? std::string("none of it is read")
                       : read == 1 ? std::string("only the one before it is read")
                                   : "only the " + std::to_string(read) + " before it are read"));
    }
    if (table.announcedCount) {
        facts.noteCut("the firmware table's entry point announces " +
                      std::to_string(*table.announcedCount) + " structures where its " +
                      std::to_string(bytes) + " bytes hold " + std::to_string(table.heldCount) +
                      ": all " + std::to_string(table.heldCount) + " are read");
    }
}

constexpr std::array<ManagementClass, 3> kMemoryClasses{ManagementClass::PhysicalMemoryArray,
                                                        ManagementClass::PhysicalMemory,
                                                        ManagementClass::MemorySocket};

bool tellsOfMemory(const MachineFacts& facts) {
    return std::any_of(kMemoryClasses.begin(), kMemoryClasses.end(),
                       [&](ManagementClass c) { return !facts.objects(c).empty(); });
}

// The memory arrays, modules and sockets all come from one source, so that the modules, the
// sockets that hold them and the slot count agree. Where the table lists no installed module,
// udev's record gives them all when it lists one, or when the table tells nothing of memory at
// all; that is said once, with why the table's are not used. A device the table places in an array
// of other memory (otherMemory) is none of them.
void takeMemoryFromUdevRecord(const std::filesystem::path& root, std::string_view why,
                              const std::set<std::size_t>& otherMemory, MachineFacts& facts) {
    auto record = readUpTo(root, kUdevRecord, kUdevRecordLimit, facts);
    if (!record) return;
    MachineFacts fromRecord;
    addUdevMemoryFacts(*record, fromRecord, otherMemory);
    for (std::string& cut : fromRecord.cuts()) facts.noteCut(std::move(cut));
    if (fromRecord.objects(ManagementClass::PhysicalMemory).empty() &&
        (tellsOfMemory(facts) || !tellsOfMemory(fromRecord))) {
        return;
    }
    for (ManagementClass c : kMemoryClasses) {
        facts.objects(c) = std::move(fromRecord.objects(c));
        if (fromRecord.leftOut(c)) facts.noteTooMany(c);
    }
    facts.noteCut("the memory facts come from udev's record, " + std::string(kUdevRecord) +
                  ": the firmware table " + std::string(why));
}

// Lists as many memory sockets as the system memory arrays count, where they state a count. The
// count wins: it is what Windows reports and the window shows as the slots. A socket counted but
// not described is listed without a name, and holds no module the facts tell of; an empty socket
// described past the count is left out, the last first. A socket that holds a module stays.
void fitSocketsToTheArraysCount(MachineFacts& facts) {
    std::optional<std::uint64_t> counted;
    for (const FactObject& array : facts.objects(ManagementClass::PhysicalMemoryArray)) {
        const PropertyValue use = array.read("Use");
        const std::int32_t* code = use.integer();
        if (!holdsSystemMemory(code ? std::optional<double>(*code) : std::nullopt)) continue;
        const PropertyValue sockets = array.read("MemoryDevices");
        if (const std::int32_t* n = sockets.integer(); n && *n >= 0) {
            counted = counted.value_or(std::uint64_t{0}) + static_cast<std::uint64_t>(*n);
        }
    }
    if (!counted) return;
    std::vector<FactObject>& sockets = facts.objects(ManagementClass::MemorySocket);
    std::size_t surplus = sockets.size() > *counted ? sockets.size() - *counted : 0;
    std::vector<FactObject> kept;
    for (auto socket = sockets.rbegin(); socket != sockets.rend(); ++socket) {
        if (surplus > 0 && socket->read("Installed") == PropertyValue(0)) {
            --surplus;
            continue;
        }
        kept.push_back(std::move(*socket));
    }
    sockets.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
    while (sockets.size() < *counted) {
        FactObject* socket = facts.add(ManagementClass::MemorySocket);
        if (!socket) break;
        socket->set("DeviceLocator", PropertyValue::null());
        socket->set("BankLabel", PropertyValue::null());
        socket->set("Installed", 0);
    }
}

// The kernel machine name a captured tree keeps, as uname -m gives it; empty when it keeps none.
std::string treeKernelMachine(const std::filesystem::path& root) {
    auto arch = readFileUnder(root, "proc/sys/kernel/arch", 64);
    if (!arch) return {};
    return arch->substr(0, arch->find('\n'));
}

// The class of "Select * from <Class>", its words separated by blanks and matched without regard
// to case, as WQL does.
std::optional<ManagementClass> queriedClass(std::string_view wql) {
    std::vector<std::string_view> words;
    while (!wql.empty()) {
        std::size_t start = wql.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) break;
        wql.remove_prefix(start);
        std::size_t end = wql.find_first_of(" \t\r\n");
        words.push_back(wql.substr(0, end));
        wql.remove_prefix(end == std::string_view::npos ? wql.size() : end);
    }
    if (words.size() != 4 || !sameIgnoringCase(words[0], "select") || words[1] != "*" ||
        !sameIgnoringCase(words[2], "from")) {
        return std::nullopt;
    }
    return managementClassNamed(words[3]);
}

}  // namespace

MachineFacts readMachineFacts(const std::filesystem::path& root,
                              const std::optional<std::string>& runningKernelMachine) {
    MachineFacts facts;
    auto entryPoint =
        readFileUnder(root, "sys/firmware/dmi/tables/smbios_entry_point", kEntryPointLimit);
    auto tableBytes = readUpTo(root, "sys/firmware/dmi/tables/DMI", kTableLimit, facts);
    SmbiosTable table;
    if (entryPoint && tableBytes) {
        table = parseSmbiosTable(bytesOf(*entryPoint), bytesOf(*tableBytes));
        noteTableFaults(table, tableBytes->size(), facts);
    }
    addSmbiosFacts(table.structures, facts);
    if (facts.objects(ManagementClass::PhysicalMemory).empty()) {
        const std::string_view why = !entryPoint || !tableBytes ? "cannot be read"
                                     : !table.entryPointFault.empty()
                                         ? "is not read"
                                         : "lists no installed memory module";
        takeMemoryFromUdevRecord(root, why, otherMemoryDevices(table.structures), facts);
    }
    fitSocketsToTheArraysCount(facts);

    auto cpuinfo = readFileUnder(root, "proc/cpuinfo", kKernelFileLimit);
    CpuInfo cpu = cpuinfo ? readCpuInfo(*cpuinfo) : CpuInfo{};
    if (facts.objects(ManagementClass::Processor).empty() && cpuinfo)
        addKernelProcessor(root, cpu, facts);
    // The processor's own brand string names it the way Windows does, better than the firmware.
    for (FactObject& processor : facts.objects(ManagementClass::Processor)) {
        if (cpu.modelName) processor.set("Name", *cpu.modelName);
        if (cpu.vendorId) processor.set("Manufacturer", *cpu.vendorId);
    }
    addDmiIdFacts(root, facts);

    FactObject& system = facts.objects(ManagementClass::ComputerSystem).front();
    std::optional<std::uint64_t> total;
    if (auto meminfo = readFileUnder(root, "proc/meminfo", kKernelFileLimit)) {
        total = totalMemoryBytes(*meminfo);
    }
    system.set("TotalPhysicalMemory", total ? byteCount(*total) : PropertyValue::null());
    std::string machine = runningKernelMachine ? *runningKernelMachine : treeKernelMachine(root);
    system.set("SystemType",
               machine.empty() ? PropertyValue::null() : PropertyValue(systemTypeOf(machine)));
    return facts;
}

LinuxManagementSource::LinuxManagementSource(CutNotice notice)
    : root_("/"), runningKernelMachine_(kernelMachine()), notice_(std::move(notice)) {}

LinuxManagementSource::LinuxManagementSource(std::filesystem::path root, CutNotice notice)
    : root_(std::move(root)), notice_(std::move(notice)) {}

void LinuxManagementSource::connect(const std::string& moniker) {
    if (moniker != localMoniker()) {
        throw Failure("Cannot connect to \"" + moniker +
                      "\": only the local computer's root\\cimv2 can be read here");
    }
    MachineFacts facts = readMachineFacts(root_, runningKernelMachine_);
    if (facts.holdNothing()) {
        // The faults of what was found say why nothing could be read of it.
        std::string failure =
            runningKernelMachine_
                ? std::string("No fact about this machine could be read")
                : "No fact about the machine could be read under " + root_.string();
        const char* before = ": ";
        for (const std::string& cut : facts.cuts()) {
            failure += before + cut;
            before = "; ";
        }
        throw Failure(failure);
    }
    if (notice_) {
        for (const std::string& cut : facts.cuts()) notice_(cut);
    }
    facts_ = std::move(facts);
}

void LinuxManagementSource::query(const std::string& wql, const ObjectVisitor& visit) {
    if (!facts_) throw Failure("Query \"" + wql + "\" before connecting to the management service");
    auto queried = queriedClass(wql);
    if (!queried) throw Failure("Invalid query: \"" + wql + "\"");
    for (const auto& object : facts_->objects(*queried)) visit(object);
}

bool LinuxManagementSource::leftOut(const std::string& wql) const {
    auto queried = queriedClass(wql);
    return facts_ && queried && facts_->leftOut(*queried);
}

}  // namespace quarvel::linux_os
