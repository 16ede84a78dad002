#include "platform/qt/quiet_notices.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

namespace quarvel::qt {
namespace {

QtMessageHandler previousHandler = nullptr;

void dropNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    previousHandler(type, context, message);
}

}  // namespace

void quietQtNotices() {
    // The page's console ("js: ...") is the retailer's or Chromium's own, as on its error pages
    // ("crbug/1173575, non-JS module files deprecated." when a page does not load).
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs=false"));
    if (previousHandler) return;
    previousHandler = qInstallMessageHandler(dropNotices);
    // Chromium logs its errors itself, among them steps it gets past alone, such as a GPU process
    // that did not start ("Failed to send GpuControl.CreateCommandBuffer", then software drawing):
    // only its fatal ones stay, unless the flags given in the environment set a level of their own.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--log-level")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--log-level=3 " + flags);
    }
}

}  // namespace quarvel::qt
