#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "inventory/management_source.h"
#include "platform/linux/machine_facts.h"

namespace quarvel::linux_os {

// Everything the Linux machine under root tells about itself, read now: the SMBIOS table, as far
// as it can be read; the processor list where it gives no processor, and the udev record of the
// DMI device for the memory (arrays, modules and sockets together) where it lists no installed
// module; the kernel's DMI identity files for what the table lacks; the memory total; and the
// system type of the kernel's machine name. That name is the running kernel's when given, else the
// one the tree keeps in proc/sys/kernel/arch. A table that stops early at damage, an entry point
// that is not read or whose structure count the table does not bear out, and memory facts that
// are not the table's are noted, as the cuts are.
MachineFacts readMachineFacts(const std::filesystem::path& root,
                              const std::optional<std::string>& runningKernelMachine);

// Told, in words for the user, each kind of cut the bounds made in what the machine told, and each
// fault of the firmware table that changed where the facts come from.
using CutNotice = std::function<void(const std::string& notice)>;

// The management service of a Linux machine: answers the inventory's queries the way Windows does
// on the same hardware.
class LinuxManagementSource final : public ManagementSource {
public:
    // This machine: the files under "/", and the running kernel's machine name.
    explicit LinuxManagementSource(CutNotice notice = {});
    // A captured tree: the machine whose sys/, proc/ and run/ files lie under root. Every path
    // resolves as if root were "/", and nothing is taken from the machine running the program.
    explicit LinuxManagementSource(std::filesystem::path root, CutNotice notice = {});

    // Accepts only the local computer's moniker, and reads the machine's facts, telling notice of
    // each kind of cut once. Throws Failure when not one fact could be read, naming the faults and
    // cuts of what was found (an entry point that fails its checksum, say) after it.
    void connect(const std::string& moniker) override;
    // Answers "Select * from <Class>" for the inventory's classes.
    void query(const std::string& wql, const ObjectVisitor& visit) override;
    bool leftOut(const std::string& wql) const override;

private:
    std::filesystem::path root_;
    std::optional<std::string> runningKernelMachine_;  // this machine's; none for a captured tree
    CutNotice notice_;
    std::optional<MachineFacts> facts_;
};

}  // namespace quarvel::linux_os
