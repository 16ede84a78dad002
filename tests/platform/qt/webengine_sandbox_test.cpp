#include "platform/qt/webengine_sandbox.h"

#include <gtest/gtest.h>

namespace quarvel::qt {
namespace {

// What Qt WebEngine 6.4 does, tried as root: it ends the process unless the variable is set (to
// any value, empty and "0" included) or one of Chromium's flags is --no-sandbox in any spelling
// Chromium takes.
TEST(WebEngineSandbox, RefusesRootUnlessTheSandboxIsOff) {
    struct Case {
        unsigned user;
        const char* disableSandbox;
        const char* chromiumFlags;
        bool refuses;
    };
    const Case cases[] = {
        {0, nullptr, nullptr, true},
        {1000, nullptr, nullptr, false},
        {0, "1", nullptr, false},
        {0, "", nullptr, false},
        {0, "0", nullptr, false},
        {0, nullptr, "", true},
        {0, nullptr, "--no-sandbox", false},
        {0, nullptr, "--disable-gpu  -no-sandbox", false},
        {0, nullptr, "--no-sandbox=0", false},
        {0, nullptr, "--disable-gpu", true},
        {0, nullptr, "--no-sandboxing", true},
        {0, nullptr, "no-sandbox", true},
        {0, nullptr, "---no-sandbox", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(webEngineRefusesToRun(c.user, c.disableSandbox, c.chromiumFlags), c.refuses)
            << "user " << c.user << ", QTWEBENGINE_DISABLE_SANDBOX "
            << (c.disableSandbox ? c.disableSandbox : "unset") << ", QTWEBENGINE_CHROMIUM_FLAGS "
            << (c.chromiumFlags ? c.chromiumFlags : "unset");
    }
}

}  // namespace
}  // namespace quarvel::qt
