#include "platform/qt/qt_window.h"

#include <qdrawutil.h>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusFrame>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <array>
#include <vector>

#include "forms/geometry.h"
#include "inventory/failure.h"
#include "platform/qt/artwork.h"
#include "platform/qt/offscreen_windows.h"
#include "platform/qt/page_failure_panel.h"
#include "platform/qt/read_only_text_accessible.h"
#include "platform/qt/readable_colour.h"

namespace quarvel::qt {
namespace {

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Faces the layouts name that a Linux desktop rarely has, the nearest faces it usually has, and
// how much to scale them so that texts sized for the original still fit their controls.
struct FaceSubstitute {
    std::string_view face;
    const char* substitutes;
    double scale;
};

constexpr std::array<FaceSubstitute, 2> kFaceSubstitutes{{
    {"MS Sans Serif", "Microsoft Sans Serif,Liberation Sans,Arial,DejaVu Sans", 0.95},
    {"Times New Roman", "Liberation Serif,DejaVu Serif", 1.0},
}};

QFont qtFont(const Font& font) {
    QStringList families{qtText(font.face)};
    double points = font.points;
    for (const FaceSubstitute& substitute : kFaceSubstitutes) {
        if (substitute.face != font.face || QFontDatabase::hasFamily(families.front())) continue;
        families = QString::fromLatin1(substitute.substitutes).split(u',');
        points *= substitute.scale;
    }
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setBold(font.bold);
    return f;
}

// Frames as etched group boxes whose caption sits on the top line.
constexpr char kFrameStyle[] =
    "QGroupBox { border: 2px groove palette(mid); margin-top: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px;"
    " padding: 0 2px; }";

Qt::WindowFlags flagsFor(const WindowLayout& layout) {
    if (!layout.titleBar) {
        return (layout.inTaskBar ? Qt::Window : Qt::SplashScreen) | Qt::FramelessWindowHint;
    }
    Qt::WindowFlags flags = layout.inTaskBar ? Qt::Window : Qt::Tool;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if (layout.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    if (layout.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

constexpr char kLinkProperty[] = "quarvelLink";

// The blue of the values and the chat label, as the original showed them on its light window.
const QColor kBlue(0, 0, 255);

// Whether the user's last press went to a key rather than a mouse button: a window shown after a
// keyboard's choice shows where its focus is from the start.
bool keyboardInUse = false;

bool isEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A label or image the layout marks as a link, as assistive technology meets it: a link whose
// press action clicks it.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Link) {}

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }
    void doAction(const QString& action) override {
        auto* window = dynamic_cast<QtWindow*>(widget()->window());
        if (action == pressAction() && window) {
            window->press(widget());
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) return {QStringLiteral("Return"), QStringLiteral("space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

constexpr char kMainWindowProperty[] = "quarvelMainWindow";

// Links, the read-only text box (read by its shown lines), and the program's main window: a window
// in the task bar is a frame to assistive technology, not a dialog, whose loose texts a screen
// reader reads out as its message (the page's first paragraph, here) whenever it opens. Qt asks
// with every object, Qt WebEngine's items among them, whose classes are built without type
// information; only the classes the windows are made of (links are labels; text boxes; windows,
// dialogs) are looked at.
QAccessibleInterface* ownAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QLabel")) {
        auto* label = static_cast<QLabel*>(object);
        if (label->property(kLinkProperty).toBool()) return new LinkAccessible(label);
    } else if (className == QLatin1String("QPlainTextEdit")) {
        return new ReadOnlyTextAccessible(static_cast<QPlainTextEdit*>(object));
    } else if (className == QLatin1String("QDialog")) {
        auto* window = static_cast<QDialog*>(object);
        if (window->property(kMainWindowProperty).toBool())
            return new QAccessibleWidget(window, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

QtWindow::QtWindow(WindowId id, const WindowLayout& layout, int dotsPerInch, Deliver deliver)
    : QDialog(nullptr, flagsFor(layout)),
      id_(id),
      layout_(layout),
      dotsPerInch_(dotsPerInch),
      deliver_(std::move(deliver)) {
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(ownAccessible), true);
    setProperty(kMainWindowProperty, layout.inTaskBar);  // before anything can ask its role
    setWindowTitle(qtText(layout.caption));
    setFixedSize(twipsToPixels(layout.clientWidth, dotsPerInch),
                 twipsToPixels(layout.clientHeight, dotsPerInch));
    setFont(qtFont(Font{}));
    if (layout.keyPreview) {
        setFocusPolicy(Qt::StrongFocus);
        installEventFilter(this);
    }
    const std::vector<ControlPlace> places = placeControls(layout, dotsPerInch);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const ControlLayout& control = layout.controls[i];
        QWidget* holder = control.container.empty() ? this : &this->control(control.container);
        const Bounds& px = places[i].inHolder;
        QWidget* widget = build(control, px, holder);
        if (!widget) continue;
        widget->setObjectName(qtText(control.name));
        widget->setGeometry(px.left, px.top, px.width, px.height);
        widget->setFont(qtFont(control.font));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Captions wrap where the label has room for a second line; otherwise they run to
            // the label's edge.
            label->setWordWrap(px.height >= 2 * label->fontMetrics().lineSpacing());
        }
        if (control.colour == TextColour::Blue) blueText_.push_back(widget);
        if (control.pointer == MousePointer::PointingHand)
            widget->setCursor(Qt::PointingHandCursor);
        if (!control.visible) widget->hide();
        if (layout.keyPreview) widget->installEventFilter(this);
        controls_.emplace(control.name, widget);
        if (takesFocus(control) && control.kind != ControlKind::WebBrowser) {
            widget->installEventFilter(this);  // draws the focus frame
            stops_.push_back(widget);
        }
    }
    for (const ControlLayout& control : layout.controls) {
        if (control.labelledBy.empty()) continue;
        if (auto* caption = qobject_cast<QLabel*>(&this->control(control.labelledBy)))
            caption->setBuddy(&this->control(control.name));
    }
    colourText();
    nameControls();
    connect(qApp, &QApplication::focusChanged, this, [this] {
        showDefaultButton();
        showCaret();
    });
}

QWidget* QtWindow::build(const ControlLayout& control, const Bounds& place, QWidget* holder) {
    switch (control.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(holder);
            label->setProperty(kLinkProperty, control.link);  // before anything can ask its role
            label->setTextFormat(Qt::PlainText);
            label->setText(qtText(control.caption));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->installEventFilter(this);
            clickable_.emplace(label, control.name);
            if (control.tabStop) {
                if (!control.link) label->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
                label->setFocusPolicy(Qt::StrongFocus);
            }
            if (control.link) links_.emplace(label, control.name);
            return label;
        }
        case ControlKind::Image: {
            auto* image = new QLabel(holder);
            image->setProperty(kLinkProperty, control.link);
            image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            image->setPixmap(renderArtwork(control.picture, QSize(place.width, place.height),
                                           devicePixelRatioF()));
            image->installEventFilter(this);
            clickable_.emplace(image, control.name);
            if (control.link) links_.emplace(image, control.name);
            return image;
        }
        case ControlKind::CommandButton: {
            // A button the window never shows stays out of its tree of widgets (a hidden window
            // of its own), where neither the Tab key nor assistive technology would find it.
            auto* button = new QPushButton(qtText(control.caption), holder);
            if (!control.visible) button->setWindowFlags(Qt::Window);
            // The window, not Qt's dialog, decides which button Enter presses and which one looks
            // it: a button that once had the focus would otherwise stay the default one.
            button->setAutoDefault(false);
            button->setDefault(control.role == ButtonRole::Default);
            if (control.role == ButtonRole::Default) defaultButton_ = button;
            if (control.role == ButtonRole::Cancel) cancelButton_ = button;
            connect(button, &QPushButton::clicked, this,
                    [this, name = control.name] { clicked(name); });
            return button;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(holder);
            connect(list, &QListWidget::currentRowChanged, this,
                    [this, name = control.name] { clicked(name); });
            return list;
        }
        case ControlKind::TextBox: {
            auto* text = new QPlainTextEdit(holder);
            text->setReadOnly(true);
            // A caret that the arrow keys move, line by line, for the keyboard and a screen reader.
            text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
            text->setCursorWidth(0);  // until the keyboard moves the focus
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            return text;
        }
        case ControlKind::Frame: {
            auto* frame = new QGroupBox(qtText(control.caption), holder);
            frame->setStyleSheet(QString::fromLatin1(kFrameStyle));
            return frame;
        }
        case ControlKind::WebBrowser: {
            auto* view = new QWebEngineView(holder);
            page_ = view;
            // A page that could not be loaded gives way to the program's own words; Chromium's
            // error page would never show.
            view->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
            connect(view->page(), &QWebEnginePage::loadingChanged, this,
                    [this](const QWebEngineLoadingInfo& loading) { showPageOutcome(loading); });
            page_->installEventFilter(this);  // sees the page's drawing widget arrive
            // A focus frame: Qt leaves it out of what assistive technology sees.
            pageFocusFrame_ = new QFocusFrame(holder);
            pageFocusFrame_->setGeometry(place.left, place.top, place.width, place.height);
            pageFocusFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
            pageFocusFrame_->setAttribute(Qt::WA_NoSystemBackground);
            pageFocusFrame_->hide();
            pageFocusFrame_->installEventFilter(this);
            connect(qApp, &QApplication::focusChanged, this, [this] { showPageFocus(); });
            pageFailure_ = new PageFailurePanel(holder);  // next to the page in the Tab order
            pageFailure_->setGeometry(place.left, place.top, place.width, place.height);
            pageFailure_->paragraph().installEventFilter(this);  // draws the focus frame
            stops_.push_back(&pageFailure_->paragraph());
            return page_;
        }
        case ControlKind::Timer: {
            auto* timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, [this, name = control.name] {
                // As on Windows, a window being shown paints before its timers tick: the splash
                // is on screen while its first tick scans.
                if (isVisible() && !painted_) return;
                deliver_([&](ToolkitEvents& events) { events.ticked(id_, name); });
            });
            timer->start(control.intervalMs);
            return nullptr;
        }
    }
    return nullptr;
}

QWidget& QtWindow::control(std::string_view name) const {
    auto found = controls_.find(name);
    if (found == controls_.end()) {
        throw Failure("The window " + std::string(layout_.name) + " has no control " +
                      std::string(name));
    }
    return *found->second;
}

void QtWindow::present() {
    if (layout_.centred) {
        QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        move(screen.center() - rect().center());
    } else {
        move(twipsToPixels(layout_.left, dotsPerInch_), twipsToPixels(layout_.top, dotsPerInch_));
    }
    show();
    raise();
    activateWindow();
}

void QtWindow::clicked(std::string_view control) {
    deliver_([&](ToolkitEvents& events) { events.clicked(id_, control); });
}

void QtWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) colourText();
}

// The values and the chat label are blue, as in the original, wherever that blue reads against
// the window of the desktop's theme; on a dark or high-contrast one, the nearest blue that does.
void QtWindow::colourText() {
    for (QWidget* widget : blueText_) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText,
                         readableOn(kBlue, palette.color(widget->backgroundRole())));
        widget->setPalette(palette);
    }
}

void QtWindow::closeEvent(QCloseEvent* event) {
    event->ignore();  // the program decides, by unloading the window
    deliver_([&](ToolkitEvents& events) { events.closeRequested(id_); });
}

void QtWindow::reject() {
    if (cancelButton_) cancelButton_->click();
}

void QtWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    painted_ = true;
    if (layout_.titleBar) return;  // the window manager draws the border
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false);
}

void QtWindow::nameControls() {
    for (const ControlLayout& control : layout_.controls) {
        auto found = controls_.find(control.name);
        if (found == controls_.end()) continue;
        QWidget& widget = *found->second;
        QString name = qtText(control.accessibleName);
        if (name.isEmpty() && !control.labelledBy.empty()) {
            // A value label is labelled by its caption (a relation a screen reader reads before
            // the name), so its name is the value alone, or that it has none. A list has no such
            // relation in Qt, so its heading is its name.
            if (control.kind == ControlKind::Label) {
                name = captionOf(widget).trimmed();
                if (name.isEmpty()) name = QStringLiteral("empty");
            } else {
                name = captionOf(this->control(control.labelledBy));
            }
        }
        if (name.isEmpty() && control.link) name = captionOf(widget);
        if (!name.isEmpty()) widget.setAccessibleName(name);
    }
}

QString QtWindow::captionOf(const QWidget& widget) {
    if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(&widget)) return frame->title();
    if (auto* button = qobject_cast<const QPushButton*>(&widget)) return button->text();
    return {};
}

bool QtWindow::press(const QObject* link) {
    auto found = links_.find(link);
    if (found == links_.end()) return false;
    clicked(found->second);
    return true;
}

// The focus frame: drawn over the control once the user has moved the focus with the keyboard,
// so that a window used with the mouse alone looks as it always has.
bool QtWindow::showsFocus(const QWidget& widget) const {
    return widget.hasFocus() && testAttribute(Qt::WA_KeyboardFocusChange);
}

// The desktop's highlight colour, or the nearest shade of it that reads against the control.
QColor QtWindow::focusColour(const QWidget& widget) const {
    const QPalette::ColorRole under = qobject_cast<const QAbstractScrollArea*>(&widget)
                                          ? QPalette::Base
                                          : widget.backgroundRole();
    return readableOn(palette().color(QPalette::Highlight), widget.palette().color(under));
}

void QtWindow::paintWithFocusFrame(QWidget& widget, QEvent* event) {
    paintingControl_ = true;  // the control paints itself first, past this filter
    QCoreApplication::sendEvent(&widget, event);
    paintingControl_ = false;
    QPainter painter(&widget);
    QPen pen(focusColour(widget));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    const int inset = qobject_cast<QPushButton*>(&widget) ? 3 : 0;
    painter.drawRect(widget.rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

// The page's focus frame: the page shows the focus of its links, but not that of the page itself.
void QtWindow::showPageFocus() {
    const QWidget* focus = QApplication::focusWidget();
    pageFocusFrame_->setVisible(focus && (focus == page_ || page_->isAncestorOf(focus)) &&
                                testAttribute(Qt::WA_KeyboardFocusChange));
    if (pageFocusFrame_->isVisible()) pageFocusFrame_->raise();
}

// The page, or in its place the program's words where it could not be loaded (no connection, an
// error status from the server).
void QtWindow::showPageOutcome(const QWebEngineLoadingInfo& loading) {
    const bool failed = loading.status() == QWebEngineLoadingInfo::LoadFailedStatus;
    if (!failed && loading.status() != QWebEngineLoadingInfo::LoadSucceededStatus) return;
    page_->setVisible(!failed);
    pageFailure_->setVisible(failed);
}

// As on Windows, the button Enter presses looks it: the focused button, or else the window's
// default button if it has one.
void QtWindow::showDefaultButton() {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setDefault(focused ? button == focused : button == defaultButton_);
}

// The text box's caret shows, as the focus frames do, once the keyboard has moved the focus: the
// notice used with the mouse alone looks as it always has. Assistive technology follows the caret
// either way.
void QtWindow::showCaret() {
    for (auto* text : findChildren<QPlainTextEdit*>())
        text->setCursorWidth(testAttribute(Qt::WA_KeyboardFocusChange) ? 1 : 0);
}

void QtWindow::paintPageFocusFrame() {
    QPainter painter(pageFocusFrame_);
    QPen pen(readableOn(palette().color(QPalette::Highlight), Qt::white));  // the page is white
    pen.setStyle(Qt::DotLine);
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawRect(pageFocusFrame_->rect().adjusted(1, 1, -1, -1));
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded && watched == page_) {
        // Once built, the widget the page draws in has made its hidden window.
        QTimer::singleShot(0, this, &hideOffscreenWindowsFromAssistiveTechnology);
    }
    if (event->type() == QEvent::Paint && watched == pageFocusFrame_) {
        paintPageFocusFrame();
        return true;
    }
    if (event->type() == QEvent::KeyPress) keyboardInUse = true;
    if (event->type() == QEvent::MouseButtonPress) keyboardInUse = false;
    // A window that opens after a choice made with the keyboard shows its focus from the start.
    if (event->type() == QEvent::FocusIn && keyboardInUse &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
        !testAttribute(Qt::WA_KeyboardFocusChange)) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        static_cast<QWidget*>(watched)->update();
    }
    if (event->type() == QEvent::Paint && !paintingControl_ &&
        std::ranges::find(stops_, watched) != stops_.end() &&
        showsFocus(*static_cast<QWidget*>(watched))) {
        paintWithFocusFrame(*static_cast<QWidget*>(watched), event);
        return true;
    }
    if (event->type() == QEvent::KeyPress && links_.contains(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
            press(watched))
            return true;
    }
    // Enter presses the focused button, as Space does; elsewhere the window's default button, and
    // nothing in a window that has none (a value of the main window).
    if (event->type() == QEvent::KeyPress && isEnter(*static_cast<QKeyEvent*>(event)) &&
        std::ranges::find(stops_, watched) != stops_.end()) {
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            button->click();
        } else if (defaultButton_) {
            defaultButton_->click();
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress && layout_.keyPreview) {
        QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            deliver_([&](ToolkitEvents& events) {
                events.keyPressed(id_, static_cast<char32_t>(text.toUcs4().value(0)));
            });
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto found = clickable_.find(watched);
        if (found != clickable_.end() && mouse->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) {
            clicked(found->second);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quarvel::qt
