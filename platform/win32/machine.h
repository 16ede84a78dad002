#pragma once

#include <memory>

#include "inventory/management_source.h"
#include "platform/win32/com.h"

namespace quarvel::win32 {

// This Windows machine as the programs read it. While one lives, the calling thread has COM (or
// OLE, for a program that hosts the browser control); making one takes the user's number format
// from Windows' regional settings.
class Machine {
public:
    explicit Machine(ComInitialisation::Kind com = ComInitialisation::Kind::Com);

    // The management source of this machine: WMI, on the calling thread. It must go before the
    // machine does.
    std::unique_ptr<ManagementSource> open() const;

private:
    ComInitialisation com_;
};

}  // namespace quarvel::win32
