#pragma once

#include <string_view>

namespace quarvel::qt {

// Whether Qt WebEngine would end this process when it starts to show a page: Chromium's sandbox
// refuses to run for root (effective user 0) unless QTWEBENGINE_DISABLE_SANDBOX is set, to any
// value, or QTWEBENGINE_CHROMIUM_FLAGS holds --no-sandbox. A null variable is one not set.
bool webEngineRefusesToRun(unsigned effectiveUser, const char* disableSandbox,
                           const char* chromiumFlags);

// Throws Failure saying what to do when Qt WebEngine would end this process: it dies with only a
// line on standard error, so this runs before a web browser control is created.
void requireWebEngineCanRun();

}  // namespace quarvel::qt
