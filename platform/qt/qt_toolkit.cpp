#include "platform/qt/qt_toolkit.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineView>
#include <algorithm>
#include <string>

#include "inventory/failure.h"
#include "platform/qt/artwork.h"
#include "platform/qt/page_focus_events.h"
#include "platform/qt/quiet_notices.h"
#include "platform/qt/url_opener.h"
#include "platform/qt/webengine_sandbox.h"

namespace quarvel::qt {
namespace {

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

QtToolkit::QtToolkit(char* programName) : argv_{programName, nullptr, nullptr, nullptr} {
    // On a Wayland desktop the windows go through XWayland, unless the user names a platform:
    // there the desktop's window manager draws their title bars, which offer no maximise for a
    // window of fixed size. Qt's own Wayland title bar always offers it, and a fixed-size window
    // maximised there is a protocol error that ends the program. The choice goes on the command
    // line, not in the environment, so that the browser the program starts chooses for itself.
    static char platformOption[] = "-platform";
    static char x11[] = "xcb";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        argv_[argc_++] = platformOption;
        argv_[argc_++] = x11;
    }
    quietQtNotices();
    // Qt WebEngine hands the page to assistive technology on Linux only with this set; it then
    // turns Chromium's accessibility on while Qt's is active and leaves it off otherwise, as it
    // costs time. Qt's is active when, as the program starts, the desktop's accessibility bus
    // says an assistive technology is (org.a11y.Status IsEnabled or ScreenReaderEnabled); Qt
    // does not follow a change of it later.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);  // the program stores nothing
    application_ = std::make_unique<QApplication>(argc_, argv_);
    announceFocusedPageItems();
    QApplication::setQuitOnLastWindowClosed(false);  // the program decides when it ends
    QApplication::setApplicationName(QStringLiteral("Quarvel"));
    QApplication::setWindowIcon(QIcon(renderArtwork("icon", QSize(64, 64), 1)));
    dotsPerInch_ = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
}

QtToolkit::~QtToolkit() {
    events_ = nullptr;  // the program is gone; closing its windows reports nothing
    for (auto& [id, window] : windows_) delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int QtToolkit::run() {
    return QApplication::exec();
}

void QtToolkit::quit(int status) {
    QApplication::exit(status);
}

void QtToolkit::createWindow(WindowId id, const WindowLayout& layout) {
    if (std::ranges::any_of(layout.controls, [](const ControlLayout& c) {
            return c.kind == ControlKind::WebBrowser;
        })) {
        requireWebEngineCanRun();
    }
    auto deliver = [this](const std::function<void(ToolkitEvents&)>& event) {
        if (events_) event(*events_);
    };
    windows_[id] = new QtWindow(id, layout, dotsPerInch_, deliver);
}

void QtToolkit::showWindow(WindowId id) {
    window(id).present();
}

void QtToolkit::destroyWindow(WindowId id) {
    QtWindow& w = window(id);
    windows_.erase(id);
    w.hide();
    w.deleteLater();  // its own handler may still be on the stack
}

void QtToolkit::setCaption(WindowId id, std::string_view control, std::string_view text) {
    QtWindow& holder = window(id);
    QWidget& widget = holder.control(control);
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        label->setText(qtText(text));
    } else if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        button->setText(qtText(text));
    } else if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
        frame->setTitle(qtText(text));
    } else {
        throw Failure("The control " + std::string(control) + " has no caption");
    }
    holder.nameControls();
}

std::string QtToolkit::caption(WindowId id, std::string_view control) const {
    QWidget& widget = window(id).control(control);
    if (auto* label = qobject_cast<QLabel*>(&widget)) return utf8(label->text());
    if (auto* button = qobject_cast<QPushButton*>(&widget)) return utf8(button->text());
    if (auto* frame = qobject_cast<QGroupBox*>(&widget)) return utf8(frame->title());
    throw Failure("The control " + std::string(control) + " has no caption");
}

void QtToolkit::setText(WindowId id, std::string_view control, std::string_view text) {
    QString lines = qtText(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    this->control<QPlainTextEdit>(id, control).setPlainText(lines);
}

void QtToolkit::clearList(WindowId id, std::string_view control) {
    auto& list = this->control<QListWidget>(id, control);
    QSignalBlocker fromCode(list);
    list.clear();
}

void QtToolkit::addListRow(WindowId id, std::string_view control, std::string_view row) {
    auto& list = this->control<QListWidget>(id, control);
    QSignalBlocker fromCode(list);
    list.addItem(qtText(row));
}

int QtToolkit::listIndex(WindowId id, std::string_view control) const {
    return this->control<QListWidget>(id, control).currentRow();
}

void QtToolkit::setListIndex(WindowId id, std::string_view control, int row) {
    auto& list = this->control<QListWidget>(id, control);
    QSignalBlocker fromCode(list);
    list.setCurrentRow(row);
}

void QtToolkit::navigate(WindowId id, std::string_view control, std::string_view address) {
    this->control<QWebEngineView>(id, control).load(QUrl(qtText(address), QUrl::TolerantMode));
}

void QtToolkit::messageBox(std::string_view title, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, qtText(title), qtText(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // As on Windows, the user can copy the message, to quote it when asking for help.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

void QtToolkit::putClipboardText(std::string_view text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) throw Failure("There is no clipboard on this desktop");
    clipboard->clear();
    clipboard->setText(qtText(text));
}

void QtToolkit::startBrowser(WindowId window, std::string_view address) {
    new UrlOpener(
        address,
        [this, window] {
            if (events_) events_->browserFailed(window);
        },
        application_.get());
}

QtWindow& QtToolkit::window(WindowId id) const {
    auto found = windows_.find(id);
    if (found == windows_.end() || !found->second) {
        throw Failure("No window numbered " + std::to_string(id));
    }
    return *found->second;
}

template <class Widget>
Widget& QtToolkit::control(WindowId id, std::string_view name) const {
    auto* widget = qobject_cast<Widget*>(&window(id).control(name));
    if (!widget) throw Failure("The control " + std::string(name) + " is of another kind");
    return *widget;
}

}  // namespace quarvel::qt
