#include "platform/qt/quiet_notices.h"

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
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    if (!previousHandler) previousHandler = qInstallMessageHandler(dropNotices);
}

}  // namespace quarvel::qt
