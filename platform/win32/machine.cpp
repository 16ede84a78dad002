/*
 * Keeps COM initialised while a Machine lives, applies regional settings when built, and gives
 * each open call a new WMI source.
 */
#include "platform/win32/machine.h"

#include "platform/win32/user_regional_settings.h"
#include "platform/win32/wmi_management_source.h"

namespace quarvel::win32 {

Machine::Machine(ComInitialisation::Kind com) : com_(com) {
    applyUserRegionalSettings();
}

std::unique_ptr<ManagementSource> Machine::open() const {
    return std::make_unique<WmiManagementSource>();
}

}  // namespace quarvel::win32
