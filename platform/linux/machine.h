#pragma once

#include <memory>
#include <string>

#include "inventory/management_source.h"
#include "platform/linux/linux_management_source.h"

namespace quarvel::linux_os {

// This Linux machine as the programs read it. Making one prepares the process: the program's
// regional settings come from the user's locale. The sources it opens tell notice of each kind of
// cut the bounds made in what they read.
class Machine {
public:
    explicit Machine(CutNotice notice);

    // The management source of this machine.
    std::unique_ptr<ManagementSource> open() const;
    // The management source of a captured tree (quarvel-report --root DIR): the machine whose
    // sys/, proc/ and run/ files lie under root. Throws Failure naming the fault when root does not
    // exist, cannot be read, is not a directory or holds none of the three.
    std::unique_ptr<ManagementSource> openCapturedTree(const std::string& root) const;

private:
    CutNotice notice_;
};

}  // namespace quarvel::linux_os
