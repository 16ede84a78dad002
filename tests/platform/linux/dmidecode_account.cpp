/*
 * Runs the dmidecode program on a captured firmware dump and parses its text into handle, type and
 * field maps. From those maps it builds the objects each inventory class should answer with, for
 * three views of a machine: the table itself, systemd's udev record plus a processor list, and the
 * kernel's identity files plus a processor list. It also writes the input files for those views
 * and a plausible MemTotal. Callers decode once with dmidecodeAccount and pass that vector to the
 * builders. installedSystemModules returns pointers into that vector, so it must outlive them.
 */
#include "tests/platform/linux/dmidecode_account.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace quarvel::testing {
namespace {

using Properties = ScriptedManagementSource::Properties;

// A string field: dmidecode writes "Not Specified" where the firmware gives no string.
PropertyValue text(const DecodedStructure& s, const std::string& key) {
    // A missing key and "Not Specified" both become null, so absent and unspecified strings
    // compare alike; any other text, empty included, is kept as it stands.
    auto found = s.fields.find(key);
    if (found == s.fields.end() || found->second == "Not Specified") return PropertyValue::null();
    return found->second;
}

// A missing key returns a reference to a function-static empty string. The result stays valid
// after the call, and a lookup on an absent line compares as "" instead of failing.
const std::string& field(const DecodedStructure& s, const std::string& key) {
    static const std::string kMissing;
    auto found = s.fields.find(key);
    return found == s.fields.end() ? kMissing : found->second;
}

// "1333 MT/s", "100 MHz", "3" as a number; nothing for "Unknown" and the like.
std::optional<std::uint64_t> leadingNumber(const std::string& value) {
    // Only a leading digit counts, so "Unknown" or "" give nothing. stoull reads the digits and
    // stops at the first non-digit: "1333 MT/s" gives 1333 and "3" gives 3.
    if (value.empty() || value[0] < '0' || value[0] > '9') return std::nullopt;
    return std::stoull(value);
}

// Values up to 2147483647 fit a 32-bit signed property and stay integers. Larger ones become
// doubles, so 3000000000 is not wrapped negative. A missing number stays null.
PropertyValue integer(std::optional<std::uint64_t> n) {
    if (!n) return PropertyValue::null();
    if (*n > 2147483647u) return static_cast<double>(*n);
    return static_cast<std::int32_t>(*n);
}

// "16 GB" and the like in bytes; dmidecode picks the largest unit that shows the amount exactly.
std::optional<std::uint64_t> bytesOf(const std::string& amount) {
    // The unit selects a power-of-two shift: "16 GB" reads 16 and "GB", giving 16 << 30 =
    // 17179869184 bytes. A text that does not start with a number, or names a unit outside the
    // map, gives nothing.
    static const std::map<std::string, int> kShifts{{"bytes", 0}, {"kB", 10}, {"MB", 20},
                                                    {"GB", 30},   {"TB", 40}, {"PB", 50}};
    std::istringstream in(amount);
    std::uint64_t n = 0;
    std::string unit;
    if (!(in >> n >> unit) || !kShifts.contains(unit)) return std::nullopt;
    return n << kShifts.at(unit);
}

// The code Windows reports for the memory type dmidecode names.
std::int32_t windowsMemoryType(const std::string& name) {
    // Names missing from this map, such as "DDR4" or "DDR5", give 0, the same as "Unknown". The
    // SMBIOS map below still tells them apart.
    static const std::map<std::string, std::int32_t> kCodes{
        {"Other", 1},   {"Unknown", 0}, {"DRAM", 2},   {"EDRAM", 6},  {"VRAM", 7},
        {"SRAM", 8},    {"RAM", 9},     {"ROM", 10},   {"Flash", 11}, {"EEPROM", 12},
        {"FEPROM", 13}, {"EPROM", 14},  {"CDRAM", 15}, {"3DRAM", 16}, {"SDRAM", 17},
        {"SGRAM", 18},  {"RDRAM", 19},  {"DDR", 20},   {"DDR2", 21},  {"DDR2 FB-DIMM", 22},
        {"DDR3", 24},   {"FBD2", 25}};
    auto found = kCodes.find(name);
    return found == kCodes.end() ? 0 : found->second;
}

// The SMBIOS code of the memory type dmidecode names; null for a name it has none for.
PropertyValue smbiosMemoryType(const std::string& name) {
    // Keys are dmidecode's exact wording, so a name spelled any other way falls through to null
    // rather than to a code.
    static const std::map<std::string, std::int32_t> kCodes{
        {"Other", 0x01},  {"Unknown", 0x02}, {"DRAM", 0x03},   {"EDRAM", 0x04},
        {"VRAM", 0x05},   {"SRAM", 0x06},    {"RAM", 0x07},    {"ROM", 0x08},
        {"Flash", 0x09},  {"EEPROM", 0x0A},  {"FEPROM", 0x0B}, {"EPROM", 0x0C},
        {"CDRAM", 0x0D},  {"3DRAM", 0x0E},   {"SDRAM", 0x0F},  {"SGRAM", 0x10},
        {"RDRAM", 0x11},  {"DDR", 0x12},     {"DDR2", 0x13},   {"DDR2 FB-DIMM", 0x14},
        {"DDR3", 0x18},   {"FBD2", 0x19},    {"DDR4", 0x1A},   {"LPDDR", 0x1B},
        {"LPDDR2", 0x1C}, {"LPDDR3", 0x1D},  {"LPDDR4", 0x1E}, {"HBM", 0x20},
        {"HBM2", 0x21},   {"DDR5", 0x22},    {"LPDDR5", 0x23}, {"HBM3", 0x24}};
    auto found = kCodes.find(name);
    return found == kCodes.end() ? PropertyValue::null() : PropertyValue(found->second);
}

// The code Windows reports for the form factor dmidecode names: 0 for the forms it has no code
// for (chips on the board, FB-DIMM).
std::int32_t windowsFormFactor(const std::string& name) {
    static const std::map<std::string, std::int32_t> kCodes{
        {"Other", 1},   {"SIMM", 7},  {"SIP", 2},
        {"DIP", 3},     {"ZIP", 4},   {"Proprietary Card", 6},
        {"DIMM", 8},    {"TSOP", 9},  {"RIMM", 11},
        {"SODIMM", 12}, {"SRIMM", 13}};
    // Any form factor outside the map, "Unknown" included, gives 0.
    auto found = kCodes.find(name);
    return found == kCodes.end() ? 0 : found->second;
}

// The SMBIOS code of the form factor dmidecode names.
PropertyValue smbiosFormFactor(const std::string& name) {
    static const std::map<std::string, std::int32_t> kCodes{
        {"Other", 0x01},  {"Unknown", 0x02}, {"SIMM", 0x03},         {"SIP", 0x04},
        {"Chip", 0x05},   {"DIP", 0x06},     {"ZIP", 0x07},          {"Proprietary Card", 0x08},
        {"DIMM", 0x09},   {"TSOP", 0x0A},    {"Row Of Chips", 0x0B}, {"RIMM", 0x0C},
        {"SODIMM", 0x0D}, {"SRIMM", 0x0E},   {"FB-DIMM", 0x0F}};
    auto found = kCodes.find(name);
    return found == kCodes.end() ? PropertyValue::null() : PropertyValue(found->second);
}

// The type detail bits of the names dmidecode joins with spaces; "None" for no bit, and null where
// the structure is too short to hold them.
PropertyValue typeDetail(const DecodedStructure& s) {
    // Entry i stands for bit i+1, leaving bit 0 unset: "Synchronous" at index 6 sets 1 << 7 = 128.
    static const std::vector<std::string> kBits{"Other",
                                                "Unknown",
                                                "Fast-paged",
                                                "Static Column",
                                                "Pseudo-static",
                                                "RAMBus",
                                                "Synchronous",
                                                "CMOS",
                                                "EDO",
                                                "Window DRAM",
                                                "Cache DRAM",
                                                "Non-Volatile",
                                                "Registered (Buffered)",
                                                "Unbuffered (Unregistered)",
                                                "LRDIMM"};
    auto found = s.fields.find("Type Detail");
    if (found == s.fields.end()) return PropertyValue::null();
    std::int32_t bits = 0;
    // Padding with spaces makes each name match only as a whole phrase. "Synchronous Unbuffered
    // (Unregistered)" gives 128 | 16384 = 16512 and does not also match "Registered (Buffered)".
    // "None" matches nothing and gives 0.
    std::string names = " " + found->second + " ";
    for (std::size_t i = 0; i < kBits.size(); ++i) {
        if (names.find(" " + kBits[i] + " ") != std::string::npos) bits |= 1 << (i + 1);
    }
    return bits;
}

// A field the firmware states as a number where 0 means "Unknown": dmidecode's "Unknown" is 0, and
// a line it leaves out (the structure is too short) null.
PropertyValue numberOrUnknown(const DecodedStructure& s, const std::string& key,
                              std::int32_t unit = 1) {
    // A missing line is null and "Unknown" is 0. Anything else is read as a decimal and scaled:
    // "1.2 V" with unit 1000 gives llround(1200.0) = 1200. stod stops at the space, so the unit
    // text is ignored.
    auto found = s.fields.find(key);
    if (found == s.fields.end()) return PropertyValue::null();
    if (found->second == "Unknown") return 0;
    return static_cast<std::int32_t>(std::llround(std::stod(found->second) * unit));
}

// A string without its outer blanks, as systemd keeps it; null where nothing is left.
PropertyValue trimmed(PropertyValue text) {
    // Values that are not text, null and numbers, pass through unchanged. Only spaces are
    // stripped: "  ABC " becomes "ABC" and "   " becomes null.
    const std::string* s = text.text();
    if (!s) return text;
    const std::size_t begin = s->find_first_not_of(' ');
    if (begin == std::string::npos) return PropertyValue::null();
    return s->substr(begin, s->find_last_not_of(' ') - begin + 1);
}

// A memory device's properties as Windows reports them, from dmidecode's account of it.
Properties physicalMemory(const DecodedStructure& s, PropertyValue capacity) {
    // Type and Form Factor each feed two codes, one in Windows numbering and one in SMBIOS
    // numbering. The capacity comes from the caller: the table view passes null when Size is not
    // an amount, while the udev view skips such modules.
    return {{"Capacity", std::move(capacity)},
            {"MemoryType", windowsMemoryType(field(s, "Type"))},
            {"Speed", integer(leadingNumber(field(s, "Speed")))},
            {"DeviceLocator", text(s, "Locator")},
            {"SMBIOSMemoryType", smbiosMemoryType(field(s, "Type"))},
            {"FormFactor", windowsFormFactor(field(s, "Form Factor"))},
            {"BankLabel", text(s, "Bank Locator")},
            {"Manufacturer", text(s, "Manufacturer")},
            {"PartNumber", text(s, "Part Number")},
            {"ConfiguredClockSpeed", integer(leadingNumber(field(s, "Configured Memory Speed")))},
            {"DataWidth", integer(leadingNumber(field(s, "Data Width")))},
            {"TotalWidth", integer(leadingNumber(field(s, "Total Width")))},
            {"TypeDetail", typeDetail(s)},
            {"Attributes", numberOrUnknown(s, "Rank")},
            {"ConfiguredVoltage", numberOrUnknown(s, "Configured Voltage", 1000)},  // "1.2 V"
            {"Quarvel_SMBIOSFormFactor", smbiosFormFactor(field(s, "Form Factor"))}};
}

// A memory socket, empty or not.
Properties memorySocket(const DecodedStructure& s) {
    // Installed is 0 only for the exact text "No Module Installed"; any other Size, a missing one
    // included, counts as installed. It is the last property, which the socket pruning in
    // expectedFromTable relies on.
    return {{"DeviceLocator", text(s, "Locator")},
            {"BankLabel", text(s, "Bank Locator")},
            {"Installed", field(s, "Size") == "No Module Installed" ? 0 : 1}};
}

// The code of a memory array's error correction as dmidecode names it.
PropertyValue errorCorrection(const DecodedStructure& s) {
    static const std::map<std::string, std::int32_t> kCodes{
        {"Other", 1},          {"Unknown", 2},       {"None", 3}, {"Parity", 4},
        {"Single-bit ECC", 5}, {"Multi-bit ECC", 6}, {"CRC", 7}};
    // An error correction name outside the seven listed gives null.
    auto found = kCodes.find(field(s, "Error Correction Type"));
    return found == kCodes.end() ? PropertyValue::null() : PropertyValue(found->second);
}

// These memory types mark chips that are not system RAM. The udev view leaves them out of its
// device count, its modules and its sockets.
bool isNonVolatile(const std::string& type) {
    return type == "ROM" || type == "Flash" || type == "EEPROM" || type == "FEPROM" ||
           type == "EPROM" || type == "Logical non-volatile device";
}

// Returns the first structure of the type in table order, or nullptr when there is none. The
// pointer points into account.
const DecodedStructure* firstOfType(const std::vector<DecodedStructure>& account, int type) {
    for (const auto& s : account) {
        if (s.type == type) return &s;
    }
    return nullptr;
}

bool isSystemMemoryArray(const DecodedStructure& s) {
    // Requires the exact Use text "System Memory", which is stricter than holdsSystemMemory: that
    // one also accepts Unknown, Other or a missing Use.
    return s.type == 16 && field(s, "Use") == "System Memory";
}

// The code of a memory array's use as dmidecode names it.
PropertyValue arrayUse(const DecodedStructure& s) {
    static const std::map<std::string, std::int32_t> kCodes{
        {"Other", 1},        {"Unknown", 2},          {"System Memory", 3}, {"Video Memory", 4},
        {"Flash Memory", 5}, {"Non-volatile RAM", 6}, {"Cache Memory", 7}};
    auto found = kCodes.find(field(s, "Use"));
    return found == kCodes.end() ? PropertyValue::null() : PropertyValue(found->second);
}

bool isCentralProcessor(const DecodedStructure& s) {
    // Type 4 covers every processor kind, so the Type field must also read "Central Processor".
    return s.type == 4 && field(s, "Type") == "Central Processor";
}

// A processor the system runs: one the firmware did not disable ("Populated, Disabled By BIOS").
bool isEnabledCentralProcessor(const DecodedStructure& s) {
    // "Populated, Enabled" passes. "Populated, Disabled By BIOS" or "Disabled By User" fail on the
    // word "Disabled", and "Unpopulated" fails on the prefix.
    const std::string& status = field(s, "Status");
    return isCentralProcessor(s) && status.starts_with("Populated") &&
           status.find("Disabled") == std::string::npos;
}

// A processor socket: whether it holds a processor, and the processor's state as SMBIOS numbers it.
Properties processorSocket(const DecodedStructure& s) {
    static const std::map<std::string, std::int32_t> kStates{
        {"Unknown", 0},          {"Enabled", 1}, {"Disabled By User", 2},
        {"Disabled By BIOS", 3}, {"Idle", 4},    {"Other", 7}};
    // The state is whatever follows ", " in Status. "Populated, Enabled" gives Populated 1 and
    // CpuStatus 1; "Unpopulated" has no comma and gets no CpuStatus. kStates.at throws
    // std::out_of_range for a state not in the map.
    const std::string& status = field(s, "Status");
    Properties socket{{"SocketDesignation", text(s, "Socket Designation")},
                      {"Populated", status.starts_with("Populated") ? 1 : 0}};
    if (auto comma = status.find(", "); comma != std::string::npos) {
        socket.emplace_back("CpuStatus", kStates.at(status.substr(comma + 2)));
    }
    return socket;
}

// A module whose array holds no other kind of memory than the machine's, or whose array handle
// leads nowhere.
bool holdsSystemMemory(const DecodedStructure& array) {
    // The check excludes the named non-system uses rather than requiring "System Memory", so
    // "Other", "Unknown" and a missing Use all count as system memory.
    const std::string& use = field(array, "Use");
    return use != "Video Memory" && use != "Flash Memory" && use != "Non-volatile RAM" &&
           use != "Cache Memory";
}

bool belongsToSystemMemory(const DecodedStructure& module,
                           const std::vector<DecodedStructure>& account) {
    for (const auto& s : account) {
        // The module's Array Handle, such as "0x1000", is read in base 16 and matched against each
        // type 16 handle, and the first match decides. A handle that matches no array keeps the
        // module, hence the true below.
        if (s.type == 16 && s.handle == std::stoul(field(module, "Array Handle"), nullptr, 16)) {
            return holdsSystemMemory(s);
        }
    }
    return true;
}

Properties computerSystem(PropertyValue manufacturer, PropertyValue model,
                          const KernelView& kernel) {
    // TotalPhysicalMemory is a decimal string of bytes, kilobytes times 1024, so 16384 kB gives
    // "16777216". Only "x86_64" is renamed; any other machine name is reported as the kernel gives
    // it.
    return {{"Manufacturer", std::move(manufacturer)},
            {"Model", std::move(model)},
            {"TotalPhysicalMemory", std::to_string(kernel.memTotalKilobytes * 1024)},
            {"SystemType", kernel.machine == "x86_64" ? "x64-based PC" : kernel.machine}};
}

// The one processor the kernel's list gives, written by cpuinfoOf.
Properties listedProcessor(const std::vector<DecodedStructure>& account) {
    // Only the first enabled central processor is described, matching the single entry cpuinfoOf
    // writes. ExtClock is null because that list carries no bus clock. With no such processor the
    // list is empty, and empty lists are expected to yield no object.
    for (const auto& s : account) {
        if (!isEnabledCentralProcessor(s)) continue;
        return {{"Name", text(s, "Version")},
                {"Manufacturer", text(s, "Manufacturer")},
                {"CurrentClockSpeed", integer(leadingNumber(field(s, "Current Speed")))},
                {"ExtClock", PropertyValue::null()}};
    }
    return {};
}

}  // namespace

std::string commandOutput(const std::string& command) {
    // pclose is the deleter, so the pipe is closed on every exit, including an exception thrown
    // while appending.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    // fread returns 0 at the end of the output, which ends the loop. Each chunk of up to 4096
    // bytes is appended in order.
    while (std::size_t got = fread(buffer, 1, sizeof buffer, pipe.get()))
        output.append(buffer, got);
    return output;
}

std::vector<DecodedStructure> dmidecodeAccount(const std::filesystem::path& dump) {
    // The dump path is wrapped in single quotes for the shell. Only types 0, 1, 2, 4, 16 and 17
    // are requested, the ones the builders below read.
    std::string output = commandOutput(std::string(QUARVEL_DMIDECODE) + " --from-dump '" +
                                       dump.string() + "' -t 0,1,2,4,16,17");
    std::vector<DecodedStructure> account;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("Handle ")) {
            DecodedStructure s;
            // A header such as "Handle 0x002A, DMI type 17, 40 bytes" starts a structure. stoul
            // from offset 7 reads "0x002A" in base 16 and stops at the comma, and stoi after "DMI
            // type " reads 17.
            s.handle = static_cast<std::uint16_t>(std::stoul(line.substr(7), nullptr, 16));
            s.type = std::stoi(line.substr(line.find("DMI type ") + 9));
            account.push_back(s);
        } else if (!account.empty() && line.starts_with("\t") && !line.starts_with("\t\t")) {
            // Only lines with exactly one leading tab are fields. Doubly indented list items,
            // lines before the first header and lines without ": " (such as a list heading ending
            // in a bare colon) are dropped.
            std::size_t colon = line.find(": ");
            if (colon != std::string::npos) {
                // The key runs from after the tab up to the colon, and the value starts after ":
                // ". emplace keeps the first value when a key repeats within a structure.
                account.back().fields.emplace(line.substr(1, colon - 1), line.substr(colon + 2));
            }
        }
    }
    // Output with no Handle line throws, so a dump that decodes to nothing fails the test setup
    // instead of yielding empty expectations.
    if (account.empty()) throw std::runtime_error("dmidecode decoded nothing in " + dump.string());
    return account;
}

std::vector<const DecodedStructure*> installedSystemModules(
    const std::vector<DecodedStructure>& account) {
    std::vector<const DecodedStructure*> modules;
    for (const auto& s : account) {
        // A module counts when it is type 17, its Size is not the empty-slot text, and its array
        // holds system memory or cannot be found. The pointers are kept in table order.
        if (s.type == 17 && field(s, "Size") != "No Module Installed" &&
            belongsToSystemMemory(s, account)) {
            modules.push_back(&s);
        }
    }
    return modules;
}

ExpectedObjects expectedFromTable(const std::vector<DecodedStructure>& account,
                                  const KernelView& kernel) {
    ExpectedObjects objects;
    // The first type 1 structure supplies both the computer system's names here and the product
    // fields further on.
    const DecodedStructure* system = firstOfType(account, 1);
    objects.emplace_back(
        "Win32_ComputerSystem",
        computerSystem(text(*system, "Manufacturer"), text(*system, "Product Name"), kernel));
    for (const auto& s : account) {
        if (s.type != 16) continue;
        // One array object is made per type 16 structure, whatever its use. MaxCapacity is in
        // kilobytes, so "96 GB" gives 100663296.
        objects.emplace_back(
            "Win32_PhysicalMemoryArray",
            Properties{{"MaxCapacity", integer(*bytesOf(field(s, "Maximum Capacity")) / 1024)},
                       {"Manufacturer", PropertyValue::null()},
                       {"MemoryDevices", integer(leadingNumber(field(s, "Number Of Devices")))},
                       {"Use", arrayUse(s)},
                       {"MemoryErrorCorrection", errorCorrection(s)}});
    }
    for (const DecodedStructure* s : installedSystemModules(account)) {
        // A module whose Size is not an amount gets a null Capacity rather than being dropped.
        auto bytes = bytesOf(field(*s, "Size"));
        objects.emplace_back("Win32_PhysicalMemory",
                             physicalMemory(*s, bytes ? PropertyValue(std::to_string(*bytes))
                                                      : PropertyValue::null()));
    }
    // Every enabled central processor yields an object, with fields a processor list lacks, such
    // as core and thread counts.
    for (const auto& s : account) {
        if (!isEnabledCentralProcessor(s)) continue;
        objects.emplace_back(
            "Win32_Processor",
            Properties{
                {"Name", text(s, "Version")},
                {"Manufacturer", text(s, "Manufacturer")},
                {"CurrentClockSpeed", integer(leadingNumber(field(s, "Current Speed")))},
                {"ExtClock", integer(leadingNumber(field(s, "External Clock")))},
                {"NumberOfCores", integer(leadingNumber(field(s, "Core Count")))},
                {"NumberOfLogicalProcessors", integer(leadingNumber(field(s, "Thread Count")))},
                {"MaxClockSpeed", integer(leadingNumber(field(s, "Max Speed")))},
                {"SocketDesignation", text(s, "Socket Designation")}});
    }
    // Without a BIOS structure there is no Win32_BIOS object, whereas the system and product
    // objects are always added.
    if (const DecodedStructure* bios = firstOfType(account, 0)) {
        objects.emplace_back("Win32_BIOS",
                             Properties{{"Manufacturer", text(*bios, "Vendor")},
                                        {"SMBIOSBIOSVersion", text(*bios, "Version")}});
    }
    objects.emplace_back("Win32_ComputerSystemProduct",
                         Properties{{"IdentifyingNumber", text(*system, "Serial Number")},
                                    {"Version", text(*system, "Version")}});
    for (const auto& s : account) {
        // Every type 2 structure yields a board object, in table order.
        if (s.type != 2) continue;
        objects.emplace_back("Win32_BaseBoard",
                             Properties{{"Manufacturer", text(s, "Manufacturer")},
                                        {"Product", text(s, "Product Name")}});
    }
    // The sockets, as many as the system memory arrays count (VMware's counts 64 and describes
    // 128, the first holding the module): the empty ones described past the count are left out.
    std::size_t counted = 0;
    // Only arrays that state a device count and hold system memory add to the total; a count that
    // is not a number adds 0.
    for (const auto& s : account) {
        if (s.type == 16 && s.fields.count("Number Of Devices") && holdsSystemMemory(s)) {
            counted += leadingNumber(field(s, "Number Of Devices")).value_or(0);
        }
    }
    std::vector<Properties> sockets;
    for (const auto& s : account) {
        // At first every type 17 structure whose array holds system memory is a socket, installed
        // or not.
        if (s.type == 17 && belongsToSystemMemory(s, account)) sockets.push_back(memorySocket(s));
    }
    // Walks backward, dropping empty sockets while more remain than were counted. With 128
    // described, 64 counted and only the first installed, indices 127 down to 64 go and 0 to 63
    // stay. Installed sockets are never dropped, so the list can stay longer than the count.
    for (std::size_t i = sockets.size(); i-- > 0 && sockets.size() > counted;) {
        if (sockets[i].back().second == PropertyValue(0))
            sockets.erase(sockets.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (Properties& socket : sockets) objects.emplace_back("Quarvel_MemorySocket", socket);
    for (const auto& s : account) {
        // Processor sockets include disabled and empty central processor structures, unlike the
        // Win32_Processor objects.
        if (isCentralProcessor(s))
            objects.emplace_back("Quarvel_ProcessorSocket", processorSocket(s));
    }
    return objects;
}

ExpectedObjects expectedFromUdevRecord(const std::vector<DecodedStructure>& account,
                                       const KernelView& kernel) {
    ExpectedObjects objects;
    // The udev view gives no manufacturer or model, only the kernel's memory total and machine.
    objects.emplace_back("Win32_ComputerSystem",
                         computerSystem(PropertyValue::null(), PropertyValue::null(), kernel));
    // systemd keeps the last system memory array's capacity; the sockets are the memory devices
    // the table lists, flash and ROM chips left out.
    std::optional<std::uint64_t> capacity;
    PropertyValue correction;
    std::uint64_t sockets = 0;
    // Devices are counted across all arrays, but capacity and correction are overwritten by each
    // system memory array, so the last one wins. Two arrays of 48 GB with three slots each give 48
    // GB and a count of six.
    for (const auto& s : account) {
        if (s.type == 17 && !isNonVolatile(field(s, "Type"))) ++sockets;
        if (isSystemMemoryArray(s)) {
            capacity = *bytesOf(field(s, "Maximum Capacity")) / 1024;
            correction = errorCorrection(s);
        }
    }
    // Without any system memory array, no array object is expected.
    if (capacity) {
        objects.emplace_back("Win32_PhysicalMemoryArray",
                             Properties{{"MaxCapacity", integer(capacity)},
                                        {"Manufacturer", PropertyValue::null()},
                                        {"MemoryDevices", integer(sockets)},
                                        {"MemoryErrorCorrection", correction}});
    }
    // systemd lists every memory device with a known size, its strings without outer blanks.
    for (const auto& s : account) {
        // A missing Size or "No Module Installed" gives no amount, so empty sockets are skipped
        // here but still listed as sockets below.
        auto bytes = bytesOf(field(s, "Size"));
        if (s.type != 17 || !bytes || isNonVolatile(field(s, "Type"))) continue;
        Properties module = physicalMemory(s, std::to_string(*bytes));
        for (auto& [name, value] : module) {
            // Every property goes through trimmed, so text loses its outer spaces and blank text
            // becomes null; numbers pass unchanged.
            value = trimmed(std::move(value));
            // systemd leaves out a type detail, rank or voltage of 0, and writes a voltage of
            // whole tenths of a volt as one digit ("1" for 1.2 V), which does not read.
            const std::int32_t* n = value.integer();
            const bool unsaid =
                name == "TypeDetail" || name == "Attributes" || name == "ConfiguredVoltage";
            // A ConfiguredVoltage of 1200 is a multiple of 100 and becomes null, while 1350 stays.
            // An Attributes or TypeDetail of 0 becomes null.
            if (unsaid && n && (*n == 0 || (name == "ConfiguredVoltage" && *n % 100 == 0))) {
                value = PropertyValue::null();
            }
        }
        objects.emplace_back("Win32_PhysicalMemory", std::move(module));
    }
    // A single processor object, with no properties when the account has no enabled central
    // processor.
    objects.emplace_back("Win32_Processor", listedProcessor(account));
    for (const auto& s : account) {
        // Sockets here include the empty ones and are not trimmed to any array's count, unlike the
        // table view.
        if (s.type != 17 || isNonVolatile(field(s, "Type"))) continue;
        Properties socket = memorySocket(s);
        for (auto& [name, value] : socket) value = trimmed(std::move(value));
        objects.emplace_back("Quarvel_MemorySocket", std::move(socket));
    }
    return objects;
}

ExpectedObjects expectedFromIdentityFiles(const std::vector<DecodedStructure>& account,
                                          const KernelView& kernel) {
    // All three pointers are dereferenced below, so the account must hold a type 0, 1 and 2
    // structure.
    const DecodedStructure* system = firstOfType(account, 1);
    const DecodedStructure* bios = firstOfType(account, 0);
    const DecodedStructure* board = firstOfType(account, 2);
    ExpectedObjects objects;
    objects.emplace_back(
        "Win32_ComputerSystem",
        computerSystem(text(*system, "Manufacturer"), text(*system, "Product Name"), kernel));
    // The identity view has no memory facts, so no array, module or socket objects are expected.
    objects.emplace_back("Win32_Processor", listedProcessor(account));
    objects.emplace_back("Win32_BIOS", Properties{{"Manufacturer", text(*bios, "Vendor")},
                                                  {"SMBIOSBIOSVersion", text(*bios, "Version")}});
    objects.emplace_back("Win32_ComputerSystemProduct",
                         Properties{{"IdentifyingNumber", text(*system, "Serial Number")},
                                    {"Version", text(*system, "Version")}});
    objects.emplace_back("Win32_BaseBoard",
                         Properties{{"Manufacturer", text(*board, "Manufacturer")},
                                    {"Product", text(*board, "Product Name")}});
    return objects;
}

std::string cpuinfoOf(const std::vector<DecodedStructure>& account) {
    for (const auto& s : account) {
        if (!isEnabledCentralProcessor(s)) continue;
        // Only one entry is written, numbered 0, from the first enabled central processor. The
        // vendor and model name are the raw fields, with no "Not Specified" handling.
        std::string cpuinfo = "processor\t: 0\n";
        cpuinfo += "vendor_id\t: " + field(s, "Manufacturer") + "\n";
        cpuinfo += "model name\t: " + field(s, "Version") + "\n";
        if (auto mhz = leadingNumber(field(s, "Current Speed"))) {
            // "1900 MHz" becomes "cpu MHz\t\t: 1900.000". Without a leading number the line is
            // left out.
            cpuinfo += "cpu MHz\t\t: " + std::to_string(*mhz) + ".000\n";
        }
        // The flags line closes the entry, and the blank line after it ends the entry.
        return cpuinfo + "flags\t\t: fpu vme\n\n";
    }
    // With no enabled central processor, the file text is empty.
    return {};
}

std::string udevRecordOf(const std::filesystem::path& dump) {
    std::string output =
        commandOutput(std::string(QUARVEL_DMI_MEMORY_ID) + " -F '" + dump.string() + "'");
    std::istringstream lines(output);
    // Each line of the tool's output becomes an E: line, between a fixed I: header and the G: and
    // V: trailer lines.
    std::string record = "I:1234567\n";
    for (std::string line; std::getline(lines, line);) record += "E:" + line + "\n";
    return record + "G:systemd\nV:1\n";
}

std::vector<std::pair<std::string, std::string>> identityFilesOf(
    const std::vector<DecodedStructure>& account) {
    // Each row gives a structure type, a dmidecode key and the name of a file under
    // sys/class/dmi/id.
    static const std::vector<std::tuple<int, std::string, std::string>> kFiles{
        {1, "Manufacturer", "sys_vendor"},   {1, "Product Name", "product_name"},
        {1, "Version", "product_version"},   {1, "Serial Number", "product_serial"},
        {0, "Vendor", "bios_vendor"},        {0, "Version", "bios_version"},
        {2, "Manufacturer", "board_vendor"}, {2, "Product Name", "board_name"},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [type, key, file] : kFiles) {
        const DecodedStructure* s = firstOfType(account, type);
        // A file is written only when the first structure of its type exists and the field is
        // neither missing nor "Not Specified". Its contents are the raw field plus a newline.
        if (s && text(*s, key).text()) files.emplace_back(file, field(*s, key) + "\n");
    }
    return files;
}

std::uint64_t plausibleMemTotalKilobytes(const std::vector<DecodedStructure>& account) {
    std::uint64_t kilobytes = 0;
    for (const auto& s : account) {
        // Only type 17 sizes that parse as amounts are summed, so empty sockets add nothing.
        if (s.type == 17 && bytesOf(field(s, "Size")))
            kilobytes += *bytesOf(field(s, "Size")) / 1024;
    }
    // Dividing first keeps the sum in range. 8 GB plus 16 GB is 25165824 kB; /100 gives 251658,
    // and times 97 gives 24410826.
    return kilobytes / 100 * 97;
}

ScriptedManagementSource scriptedSource(const ExpectedObjects& objects) {
    ScriptedManagementSource source;
    for (const auto& [className, properties] : objects) {
        // Empty property lists are skipped, as expectSameAnswers also ignores them.
        if (!properties.empty()) source.add(className, properties);
    }
    return source;
}

}  // namespace quarvel::testing
