/*
 * Reads the decimal separator from the user's locale by briefly switching the C library's
 * LC_NUMERIC to the environment's setting, then restoring it.
 */
#include "platform/linux/user_regional_settings.h"

#include <clocale>
#include <string>

#include "inventory/regional_settings.h"

namespace quarvel::linux_os {

void applyUserRegionalSettings() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string it returned.
    std::string saved = current ? current : "C";
    RegionalSettings settings;
    if (std::setlocale(LC_NUMERIC, "")) {
        if (const char* point = std::localeconv()->decimal_point; point && *point) {
            settings.decimalSeparator = point;
        }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    setRegionalSettings(settings);
}

}  // namespace quarvel::linux_os
