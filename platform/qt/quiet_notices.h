#pragma once

namespace quarvel::qt {

// Keeps Qt's notices that tell the program's user nothing off the terminal: Qt WebEngine's dump of
// its start-up settings, and QStandardPaths' note that XDG_RUNTIME_DIR is unset (as under su or
// sudo) and a folder of its own is used instead. Everything else Qt logs still reaches the handler
// installed before, standard error unless changed; QT_LOGGING_RULES brings the settings back.
// Call it before the application starts.
void quietQtNotices();

}  // namespace quarvel::qt
