#include "platform/qt/qt_toolkit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "forms/dialog_layout.h"
#include "forms/form1_layout.h"
#include "forms/frm_splash_layout.h"
#include "forms/geometry.h"
#include "forms/program.h"
#include "forms/window.h"
#include "inventory/failure.h"

namespace quarvel::qt {
namespace {

using ::testing::ElementsAre;

QString qtName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Records what the toolkit reports, as "clicked list", "ticked Timer1", "close".
class RecordedEvents final : public ToolkitEvents {
public:
    std::vector<std::string> events;
    void clicked(WindowId, std::string_view control) override {
        events.push_back("clicked " + std::string(control));
    }
    void ticked(WindowId, std::string_view timer) override {
        events.push_back("ticked " + std::string(timer));
    }
    void keyPressed(WindowId, char32_t key) override {
        events.push_back("key " + std::to_string(static_cast<int>(key)));
    }
    void closeRequested(WindowId) override { events.push_back("close"); }
    void browserFailed(WindowId window) override {
        events.push_back("browser failed " + std::to_string(window));
    }
};

constexpr ControlLayout kControls[] = {
    {.name = "Frame1", .kind = ControlKind::Frame, .bounds = {0, 0, 3000, 3000}, .caption = "F"},
    {.name = "Label1", .container = "Frame1", .bounds = {1560, 240, 1500, 255}},
    {.name = "list",
     .kind = ControlKind::ListBox,
     .container = "Frame1",
     .bounds = {120, 600, 1500, 1200}},
    {.name = "OKButton",
     .kind = ControlKind::CommandButton,
     .bounds = {120, 2400, 1215, 375},
     .caption = "OK",
     .role = ButtonRole::Default},
    {.name = "CancelButton",
     .kind = ControlKind::CommandButton,
     .bounds = {1440, 2400, 1215, 375},
     .caption = "Cancel",
     .role = ButtonRole::Cancel},
};

constexpr WindowLayout kWindow{.name = "Test",
                               .caption = "Test window",
                               .clientWidth = 4500,
                               .clientHeight = 3300,
                               .controls = kControls};

constexpr WindowId kId = 7;

class QtToolkitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static char name[] = "qt_toolkit_test";
        toolkit = new QtToolkit(name);
    }
    static void TearDownTestSuite() {
        delete toolkit;
        toolkit = nullptr;
    }
    void SetUp() override {
        toolkit->attach(events);
        toolkit->createWindow(kId, kWindow);
    }
    void TearDown() override {
        toolkit->destroyWindow(kId);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget& widget(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() != QStringLiteral("Test window")) continue;
            if (auto* found = w->findChild<QWidget*>(QString::fromLatin1(name))) return *found;
        }
        throw Failure(std::string("no widget ") + name);
    }

    static QtToolkit* toolkit;
    RecordedEvents events;
};

QtToolkit* QtToolkitTest::toolkit = nullptr;

TEST_F(QtToolkitTest, CaptionsReadBackExactlyAsSet) {
    const std::string caption = "AT&T <b>Board</b> Ünïcode  two spaces";
    toolkit->setCaption(kId, "Label1", caption);
    EXPECT_EQ(toolkit->caption(kId, "Label1"), caption);
    toolkit->setCaption(kId, "Label1", "");
    EXPECT_EQ(toolkit->caption(kId, "Label1"), "");
}

// A window of one wide value label, loaded by the program as its windows are.
constexpr ControlLayout kLabelControls[] = {
    {.name = "Label1", .bounds = {120, 120, 6000, 255}, .colour = TextColour::Blue},
};

constexpr WindowLayout kLabelWindow{.name = "Labels",
                                    .caption = "Label window",
                                    .clientWidth = 6300,
                                    .clientHeight = 600,
                                    .controls = kLabelControls};

class LabelWindow final : public Window {
public:
    explicit LabelWindow(Program& program) : Window(program, kLabelWindow) {}
    using Window::setCaption;
};

QLabel& labelOf(const char* windowTitle) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() != QString::fromLatin1(windowTitle)) continue;
        if (auto* label = w->findChild<QLabel*>(QStringLiteral("Label1"))) return *label;
    }
    throw Failure(std::string("no label in ") + windowTitle);
}

// What a widget shows, pixel by pixel.
QImage shown(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A value that holds a right-to-left override or a line separator shows its characters in the
// order the address sends them, on one line: the override and the isolate gone, the separator as a
// space.
TEST_F(QtToolkitTest, ValuesShowInTheOrderTheAddressSendsThem) {
    struct Case {
        std::string value;
        std::string sent;
    };
    const Case cases[] = {
        {"Dell\u202Emoc.live//:ptth", "Dellmoc.live//:ptth"},
        {"Installed RAM: 512 GB\u2028DIMM \u2067A1\u2069", "Installed RAM: 512 GB DIMM A1"},
    };
    Program program(*toolkit);
    auto& window = static_cast<LabelWindow&>(program.load(std::make_unique<LabelWindow>(program)));
    QLabel& label = labelOf("Label window");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        toolkit->setCaption(window.id(), "Label1", c.sent);
        const QImage sent = shown(label);
        toolkit->setCaption(window.id(), "Label1", c.value);
        ASSERT_NE(shown(label), sent) << "the value as it is would show otherwise";

        window.setCaption("Label1", c.value);
        EXPECT_EQ(shown(label), sent);
    }
}

// A caption shows as typed: neither an ampersand nor markup changes how it looks.
TEST_F(QtToolkitTest, CaptionsShowAsTypedNotAsMarkup) {
    const QString caption = QStringLiteral("AT&T <b>Board</b>");
    toolkit->setCaption(kId, "Label1", caption.toStdString());
    auto& label = static_cast<QLabel&>(widget("Label1"));
    auto typed = [&](Qt::TextFormat format) {
        QLabel text;  // the caption drawn as this label draws text, in the given format
        text.setTextFormat(format);
        text.setFont(label.font());
        text.setPalette(label.palette());
        text.setAlignment(label.alignment());
        text.setWordWrap(label.wordWrap());
        text.resize(label.size());
        text.setText(caption);
        return shown(text);
    };
    ASSERT_NE(typed(Qt::PlainText), typed(Qt::RichText));
    EXPECT_EQ(shown(label), typed(Qt::PlainText));
}

TEST_F(QtToolkitTest, ControlsSitAtTheirTwipsWithinTheirFrame) {
    QWidget& label = widget("Label1");
    EXPECT_EQ(label.parentWidget(), &widget("Frame1"));
    EXPECT_EQ(label.geometry(), QRect(104, 16, 100, 17));
}

// Nested in their frames, the controls of the program's windows still land on the rectangles the
// shared geometry gives every toolkit, from the window's client area.
TEST_F(QtToolkitTest, EveryControlOfTheWindowsLandsWhereTheSharedGeometryPutsIt) {
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    // A run on a screen of another resolution names it, lest a screen that ignored it pass.
    if (const char* screenDpi = std::getenv("QUARVEL_SCREEN_DPI")) {
        ASSERT_EQ(dpi, std::atoi(screenDpi));
    }
    constexpr WindowId kOtherId = 9;
    for (const WindowLayout* layout : {&dialogLayout(), &frmSplashLayout(), &form1Layout()}) {
        SCOPED_TRACE(std::string(layout->name));
        toolkit->createWindow(kOtherId, *layout);
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->findChild<QWidget*>(qtName(layout->controls.front().name)) &&
                w->windowTitle() != QStringLiteral("Test window"))
                window = w;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), QSize(twipsToPixels(layout->clientWidth, dpi),
                                        twipsToPixels(layout->clientHeight, dpi)));
        const std::vector<ControlPlace> places = placeControls(*layout, dpi);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const ControlLayout& control = layout->controls[i];
            if (control.kind == ControlKind::Timer) continue;
            auto* w = window->findChild<QWidget*>(qtName(control.name));
            ASSERT_NE(w, nullptr) << control.name;
            const Bounds& want = places[i].inWindow;
            EXPECT_EQ(QRect(w->mapTo(window, QPoint(0, 0)), w->size()),
                      QRect(want.left, want.top, want.width, want.height))
                << control.name;
        }
        toolkit->destroyWindow(kOtherId);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(QtToolkitTest, OnlyTheUsersSelectionIsReportedAsAClick) {
    for (const char* row : {"DIMM0", "DIMM1", "DIMM2"}) toolkit->addListRow(kId, "list", row);
    toolkit->setListIndex(kId, "list", 1);
    EXPECT_EQ(toolkit->listIndex(kId, "list"), 1);
    EXPECT_TRUE(events.events.empty());

    auto& list = static_cast<QListWidget&>(widget("list"));
    QRect row2 = list.visualItemRect(list.item(2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row2.center());
    EXPECT_EQ(toolkit->listIndex(kId, "list"), 2);
    EXPECT_THAT(events.events, ElementsAre("clicked list"));

    toolkit->clearList(kId, "list");
    EXPECT_EQ(toolkit->listIndex(kId, "list"), -1);
    EXPECT_EQ(events.events.size(), 1u);
}

TEST_F(QtToolkitTest, LabelsAndButtonsReportClicks) {
    QTest::mouseClick(&widget("Label1"), Qt::LeftButton);
    QTest::mouseClick(&widget("OKButton"), Qt::LeftButton);
    EXPECT_THAT(events.events, ElementsAre("clicked Label1", "clicked OKButton"));
}

TEST_F(QtToolkitTest, EscapePressesTheCancelButton) {
    toolkit->showWindow(kId);
    QTest::keyClick(widget("OKButton").window(), Qt::Key_Escape);
    EXPECT_THAT(events.events, ElementsAre("clicked CancelButton"));
}

TEST_F(QtToolkitTest, TheCloseBoxAsksAndTheWindowStays) {
    toolkit->showWindow(kId);
    QWidget* window = widget("OKButton").window();
    window->close();
    EXPECT_THAT(events.events, ElementsAre("close"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(QtToolkitTest, AControlTheLayoutLacksIsAFailure) {
    EXPECT_THROW(toolkit->setCaption(kId, "Label9", "x"), Failure);
    EXPECT_THROW(toolkit->addListRow(kId, "Label1", "x"), Failure);
}

TEST_F(QtToolkitTest, ATimerTicksWhileItsWindowIsLoadedAndKeysReachTheWindow) {
    constexpr WindowId kSplashId = 8;
    toolkit->createWindow(kSplashId, frmSplashLayout());
    toolkit->showWindow(kSplashId);
    QWidget* splash = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->findChild<QWidget*>(QStringLiteral("Label1")) && w->isVisible()) splash = w;
    }
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(splash));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !events.events.empty(); }));
    EXPECT_EQ(events.events.front(), "ticked Timer1");

    events.events.clear();
    QTest::keyClick(splash->findChild<QWidget*>(QStringLiteral("Label1")), Qt::Key_A);
    EXPECT_THAT(events.events, ::testing::Contains("key 97"));
    toolkit->destroyWindow(kSplashId);
}

// The desktop's URL opener, a stand-in first on the PATH: startBrowser returns while it runs, and
// once it ends it is reaped, a failure reported once for the window that started it.
TEST_F(QtToolkitTest, TheUrlOpenerIsNotWaitedForAndOnlyItsFailureIsReported) {
    struct Case {
        const char* opener;  // the stand-in's last line; nullptr: no opener on the PATH
        bool reported;
    };
    const Case cases[] = {
        {"exit 0", false},
        {"exit 3", true},
        {"kill -9 $$", true},
        {nullptr, false},
    };
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    struct RestoredPath {
        QByteArray path = qgetenv("PATH");
        ~RestoredPath() { qputenv("PATH", path); }
    } restored;
    qputenv("PATH", bin.path().toLocal8Bit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener ? c.opener : "no opener");
        events.events.clear();
        const QString pidFile = bin.filePath(QStringLiteral("pid"));
        const QString release = bin.filePath(QStringLiteral("release"));
        QFile::remove(pidFile);
        QFile::remove(release);
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        opener.remove();
        if (!c.opener) {
            EXPECT_THROW(toolkit->startBrowser(kId, "http://shop.test/chat"), Failure);
            continue;
        }
        // It writes its number, then waits until the test lets it end.
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\n"
                                    "while [ ! -e '%2' ]; do /bin/sleep 0.05; done\n%3\n")
                         .arg(pidFile, release, QString::fromLatin1(c.opener))
                         .toLocal8Bit());
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);

        toolkit->startBrowser(kId, "http://shop.test/chat");
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(pidFile).size() > 0; }));
        QFile pid(pidFile);
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        const QString proc =
            QStringLiteral("/proc/") + QString::fromLatin1(pid.readAll().trimmed());
        EXPECT_TRUE(QFile::exists(proc));
        EXPECT_TRUE(events.events.empty());
        QFile(release).open(QIODevice::WriteOnly);
        // Gone from /proc once reaped: no zombie stays, and what is reported has been.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(proc); }));
        EXPECT_EQ(events.events, c.reported ? std::vector<std::string>{"browser failed 7"}
                                            : std::vector<std::string>{});
    }
}

// One of the program's windows, loaded and shown by the toolkit, and closed again at the end.
class ShownWindow {
public:
    ShownWindow(QtToolkit& toolkit, const WindowLayout& layout) : toolkit_(toolkit) {
        toolkit.createWindow(kId, layout);
        toolkit.showWindow(kId);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == qtName(layout.caption) &&
                w->findChild<QWidget*>(qtName(layout.controls.front().name)))
                window = w;
        }
        if (!window || !QTest::qWaitForWindowActive(window)) throw Failure("the window is not up");
    }
    ~ShownWindow() {
        toolkit_.destroyWindow(kId);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget& operator[](std::string_view name) const {
        auto* found = window->findChild<QWidget*>(qtName(name));
        if (!found) throw Failure("no control " + std::string(name));
        return *found;
    }
    // The control of the layout that holds the keyboard focus.
    std::string focused() const {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (!w->objectName().isEmpty()) return w->objectName().toStdString();
        }
        return "";
    }
    void key(Qt::Key key, const char* text = nullptr) const {
        QWidget* target = QApplication::focusWidget();
        if (text) {
            QTest::keyClicks(target, QString::fromLatin1(text));
        } else {
            QTest::keyClick(target, key);
        }
    }

    constexpr static WindowId kId = 11;
    QWidget* window = nullptr;

private:
    QtToolkit& toolkit_;
};

// The notice's keys and what each does: Enter and Space press the focused button, Enter on the
// text presses OK, Esc is Cancel, and typing changes nothing in the read-only notice text.
// Declining by the keyboard never consents.
TEST_F(QtToolkitTest, TheNoticesKeysPressOkOrCancelAndLeaveTheTextAlone) {
    struct Case {
        const char* name;
        int tabs;  // from the first stop, the notice text
        Qt::Key key;
        const char* typed;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"Enter on the text", 0, Qt::Key_Return, nullptr, {"clicked OKButton"}},
        {"keypad Enter on the text", 0, Qt::Key_Enter, nullptr, {"clicked OKButton"}},
        {"Esc on the text", 0, Qt::Key_Escape, nullptr, {"clicked CancelButton"}},
        {"Enter on OK", 1, Qt::Key_Return, nullptr, {"clicked OKButton"}},
        {"Space on OK", 1, Qt::Key_Space, nullptr, {"clicked OKButton"}},
        {"Enter on Cancel", 2, Qt::Key_Return, nullptr, {"clicked CancelButton"}},
        {"keypad Enter on Cancel", 2, Qt::Key_Enter, nullptr, {"clicked CancelButton"}},
        {"Space on Cancel", 2, Qt::Key_Space, nullptr, {"clicked CancelButton"}},
        {"Esc on OK", 1, Qt::Key_Escape, nullptr, {"clicked CancelButton"}},
        {"typing into the text", 0, Qt::Key_unknown, "typed", {}},
        {"deleting from the text", 0, Qt::Key_Delete, nullptr, {}},
        {"Backspace in the text", 0, Qt::Key_Backspace, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownWindow notice(*toolkit, dialogLayout());
        toolkit->setText(ShownWindow::kId, "Text1", "The notice\r\nand its second line");
        auto& text = static_cast<QPlainTextEdit&>(notice["Text1"]);
        text.moveCursor(QTextCursor::End);
        ASSERT_EQ(notice.focused(), "Text1");
        for (int i = 0; i < c.tabs; ++i) notice.key(Qt::Key_Tab);
        events.events.clear();
        notice.key(c.key, c.typed);
        EXPECT_EQ(events.events, c.events);
        EXPECT_EQ(text.toPlainText(), QStringLiteral("The notice\nand its second line"));
    }
}

// The notice's text as assistive technology reads it by line: the lines, wrapped as shown, each
// within one paragraph and a paragraph's last one ending with the paragraph's end, follow one
// another from the first offset to the last, whichever way they are asked for.
TEST_F(QtToolkitTest, TheNoticesTextReadsByShownLinesThatKeepParagraphsApart) {
    ShownWindow notice(*toolkit, dialogLayout());
    const std::string words =
        "A first paragraph long enough to wrap over more than one line of the notice's box, "
        "as the notice's own paragraphs do.";
    toolkit->setText(ShownWindow::kId, "Text1", words + "\r\n\r\n" + words + "\r\nLast.");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&notice["Text1"]);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    const QString whole = text->text(0, text->characterCount());
    EXPECT_EQ(whole.count(u'\n'), 3);
    std::vector<QString> lines;
    int start = 0;
    int end = 0;
    for (int offset = 0; offset < text->characterCount(); offset = end) {
        const QString line = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        ASSERT_EQ(start, offset) << "the lines leave a gap or overlap at " << offset;
        ASSERT_GT(end, offset);
        EXPECT_EQ(line, whole.mid(start, end - start));
        EXPECT_FALSE(line.chopped(line.endsWith(u'\n') ? 1 : 0).contains(u'\n'))
            << "a line joins two paragraphs: " << line.toStdString();
        int afterStart = 0;
        int afterEnd = 0;
        const QString after =
            text->textAfterOffset(offset, QAccessible::LineBoundary, &afterStart, &afterEnd);
        EXPECT_EQ(afterStart, end);
        EXPECT_EQ(after, whole.mid(afterStart, afterEnd - afterStart));
        if (!lines.empty()) {
            int beforeStart = 0;
            int beforeEnd = 0;
            EXPECT_EQ(
                text->textBeforeOffset(offset, QAccessible::LineBoundary, &beforeStart, &beforeEnd),
                lines.back());
        }
        lines.push_back(line);
    }
    EXPECT_GT(lines.size(), 5U) << "the paragraphs did not wrap";
    EXPECT_EQ(std::accumulate(lines.begin(), lines.end(), QString()), whole);
}

// Tab walks the notice's and the main window's stops in the layout's order, each showing a focus
// frame that it does not show while the window is used with the mouse alone.
TEST_F(QtToolkitTest, TabWalksEachWindowInReadingOrderShowingTheFocus) {
    for (const WindowLayout* layout : {&dialogLayout(), &form1Layout()}) {
        SCOPED_TRACE(std::string(layout->name));
        ShownWindow window(*toolkit, *layout);
        std::vector<std::string> expected;
        for (const ControlLayout& control : layout->controls) {
            // The page takes the keys for itself.
            if (takesFocus(control) && control.kind != ControlKind::WebBrowser)
                expected.emplace_back(control.name);
        }
        // As a window opened by the mouse: one opened after a keyboard's choice shows its focus.
        window.window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        std::vector<std::string> walked{window.focused()};
        std::vector<QImage> unfocused;
        for (const std::string& stop : expected) unfocused.push_back(shown(window[stop]));
        for (std::size_t i = 1; i < expected.size(); ++i) {
            window.key(Qt::Key_Tab);
            walked.push_back(window.focused());
        }
        EXPECT_EQ(walked, expected);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i]);
            window[expected[i]].setFocus(Qt::TabFocusReason);
            EXPECT_NE(shown(window[expected[i]]), unfocused[i]) << "no focus shows";
            window[expected[i]].clearFocus();
            EXPECT_EQ(shown(window[expected[i]]), unfocused[i]);
        }
        // The mouse moves the focus without a frame, as the window always looked.
        window.window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        window[expected.front()].setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(shown(window[expected.front()]), unfocused.front());
    }
}

// A value label that takes the focus looks, unfocused, exactly as a plain label of its text.
TEST_F(QtToolkitTest, AValueLabelThatTakesTheFocusLooksAsItAlwaysDid) {
    ShownWindow main(*toolkit, form1Layout());
    toolkit->setCaption(ShownWindow::kId, "Label26", "x64-based PC");
    auto& value = static_cast<QLabel&>(main["Label26"]);
    QLabel plain(value.text(), value.parentWidget());
    plain.setTextFormat(Qt::PlainText);
    plain.setAlignment(value.alignment());
    plain.setFont(value.font());
    plain.setPalette(value.palette());
    plain.setWordWrap(value.wordWrap());
    plain.setGeometry(value.geometry());
    EXPECT_EQ(shown(value), shown(plain));
}

// The chat label and the banner are links: Enter and Space on the focused label, or the press
// action of assistive technology on either, click them.
TEST_F(QtToolkitTest, TheChatLinksAnswerTheKeysAndTheirAccessibleAction) {
    ShownWindow main(*toolkit, form1Layout());
    main["Label39"].setFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) main.key(key);
    for (const char* link : {"Label39", "Image1"}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&main[link]);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Link) << link;
        ASSERT_NE(accessible->actionInterface(), nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(events.events,
              (std::vector<std::string>{"clicked Label39", "clicked Label39", "clicked Label39",
                                        "clicked Label39", "clicked Image1"}));
}

// Enter presses only the focused button: on a value of the main window, which has no default
// button, it does nothing, before and after the copy button had the focus; only while the copy
// button has the focus does it look like the button Enter presses.
TEST_F(QtToolkitTest, EnterOnAValuePressesNothingAndOnlyTheFocusedButtonLooksDefault) {
    ShownWindow main(*toolkit, form1Layout());
    auto& copy = static_cast<QPushButton&>(main["clipboardCmd"]);
    EXPECT_FALSE(copy.isDefault());
    main["Label26"].setFocus(Qt::TabFocusReason);
    main.key(Qt::Key_Return);
    copy.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(copy.isDefault());
    main.key(Qt::Key_Return);
    main["Label26"].setFocus(Qt::BacktabFocusReason);
    EXPECT_FALSE(copy.isDefault());
    main.key(Qt::Key_Return);
    main.key(Qt::Key_Enter);
    EXPECT_EQ(events.events, std::vector<std::string>{"clicked clipboardCmd"});
}

// What a screen reader announces for the controls of the main window and the notice: a fact by
// its value (an empty or blank one as empty), labelled by its caption, so that the caption is
// said once; the lists by their headings, the links by their texts; the hidden Command1 is not
// there to be found.
TEST_F(QtToolkitTest, ScreenReadersHearEachControlByItsCaption) {
    struct Case {
        std::string_view control;
        std::string value;  // the value label's caption, set first; empty: none set
        QAccessible::Role role;
        QString name;
        // A control whose caption names it (Qt's list views report no such relation).
        const char* labelledBy;
    };
    const Case cases[] = {
        {"Label26", "x64-based PC", QAccessible::StaticText, "x64-based PC", "Label9"},
        {"Label29", "", QAccessible::StaticText, "empty", "Label8"},
        {"Label30", "   ", QAccessible::StaticText, "empty", "Label10"},
        {"Label21", "Not Available", QAccessible::StaticText, "Not Available", "Label1"},
        {"slotsLst", "", QAccessible::List, "Slots", nullptr},
        {"memoryLst", "", QAccessible::List, "Memory Size", nullptr},
        {"speedLst", "", QAccessible::List, "Memory Speed", nullptr},
        {"Label39", "", QAccessible::Link, "Click Here to Chat with Our Customer Representative",
         nullptr},
        {"Image1", "", QAccessible::Link, "Need Help? Chat Online", nullptr},
        {"clipboardCmd", "", QAccessible::Button, "Copy System Info To Clipboard", nullptr},
    };
    ShownWindow main(*toolkit, form1Layout());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control));
        if (c.role == QAccessible::StaticText)
            toolkit->setCaption(ShownWindow::kId, c.control, c.value);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&main[c.control]);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
        if (!c.labelledBy) continue;
        bool related = false;
        for (const auto& [by, relation] : accessible->relations(QAccessible::Label))
            related |= by->object() == &main[c.labelledBy];
        EXPECT_TRUE(related) << "not labelled by " << c.labelledBy;
    }
    // The frame that holds Command1 shows the banner, the chat label and the copy button alone.
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&main["Frame8"]);
    ASSERT_NE(frame, nullptr);
    std::vector<QString> children;
    for (int i = 0; i < frame->childCount(); ++i)
        children.push_back(frame->child(i)->object()->objectName());
    EXPECT_THAT(children, ElementsAre("Image1", "Label39", "clipboardCmd"));
}

TEST_F(QtToolkitTest, TheNoticeTextIsNamed) {
    ShownWindow notice(*toolkit, dialogLayout());
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(&notice["Text1"]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("Notice"));
}

}  // namespace
}  // namespace quarvel::qt
