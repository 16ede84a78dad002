#pragma once

namespace quarvel::qt {

// Keeps Qt's notices that tell the program's user nothing off the terminal: Qt WebEngine's dump of
// its start-up settings, the page's console messages (Chromium's own where a page fails to load),
// QStandardPaths' note that XDG_RUNTIME_DIR is unset (as under su or sudo)
// and a folder of its own is used instead, and Chromium's error log short of fatal errors.
// Everything else Qt logs still reaches the handler installed before, standard error unless
// changed; QT_LOGGING_RULES brings the settings and the console back, and a --log-level in
// QTWEBENGINE_CHROMIUM_FLAGS Chromium's log. Call it before the application starts.
void quietQtNotices();

}  // namespace quarvel::qt
