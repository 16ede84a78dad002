#include "platform/win32/user_regional_settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "inventory/regional_settings.h"

namespace quarvel::win32 {
namespace {

// One of the user's regional settings changed as Control Panel changes it, for the test's length;
// the user's own value comes back afterwards, and the program's settings their defaults.
class UserSetting {
public:
    UserSetting(LCTYPE setting, const wchar_t* value) : setting_(setting) {
        wchar_t own[16] = {};
        const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, setting, own, 16);
        own_.assign(own, length > 0 ? static_cast<size_t>(length - 1) : 0);
        changed_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, setting, value) != FALSE;
    }
    ~UserSetting() {
        if (changed_) SetLocaleInfoW(LOCALE_USER_DEFAULT, setting_, own_.c_str());
        setRegionalSettings({});
    }
    UserSetting(const UserSetting&) = delete;
    UserSetting& operator=(const UserSetting&) = delete;
    bool changed() const { return changed_; }

private:
    LCTYPE setting_;
    std::wstring own_;
    bool changed_ = false;
};

// A user who writes numbers with a comma and amounts of money with another mark: the program's
// numbers take the comma.
TEST(UserRegionalSettings, DecimalSeparatorComesFromTheNumberFormatNotTheCurrencyFormat) {
    const UserSetting number(LOCALE_SDECIMAL, L",");
    const UserSetting currency(LOCALE_SMONDECIMALSEP, L"_");
    ASSERT_TRUE(number.changed() && currency.changed());
    applyUserRegionalSettings();
    EXPECT_EQ(regionalSettings().decimalSeparator, ",");
}

}  // namespace
}  // namespace quarvel::win32
