#include "platform/qt/quiet_notices.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

namespace quarvel::qt {
namespace {

Q_LOGGING_CATEGORY(pageConsole, "js")
Q_LOGGING_CATEGORY(webEngineSettings, "qt.webenginecontext")
Q_LOGGING_CATEGORY(xcb, "qt.qpa.xcb")

std::vector<std::string> reached;

void record(QtMsgType, const QMessageLogContext&, const QString& message) {
    reached.push_back(message.toStdString());
}

// What reaches the handler installed before the program's filter: Qt's warnings, its plain
// (uncategorised) ones as much as those of its categories, and nothing of the notices that tell
// the user nothing. Its own process (no other filter installed before).
TEST(QuietNoticesTest, OnlyTheNoticesThatTellTheUserNothingAreDropped) {
    qunsetenv("QT_LOGGING_RULES");
    qInstallMessageHandler(record);
    quietQtNotices();
    struct Case {
        const char* said;
        std::function<void(const char*)> log;
        bool reaches;
    };
    const Case cases[] = {
        {"a plain warning", [](const char* said) { qWarning("%s", said); }, true},
        {"a plain critical message", [](const char* said) { qCritical("%s", said); }, true},
        {"a plain notice", [](const char* said) { qInfo("%s", said); }, true},
        {"a warning of a category", [](const char* said) { qCWarning(xcb, "%s", said); }, true},
        {"the page's console warning", [](const char* said) { qCWarning(pageConsole, "%s", said); },
         false},
        {"the page's console error", [](const char* said) { qCCritical(pageConsole, "%s", said); },
         false},
        {"Qt WebEngine's settings", [](const char* said) { qCInfo(webEngineSettings, "%s", said); },
         false},
        {"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'",
         [](const char* said) { qWarning("%s", said); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        reached.clear();
        c.log(c.said);
        EXPECT_EQ(reached,
                  c.reaches ? std::vector<std::string>{c.said} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace quarvel::qt
