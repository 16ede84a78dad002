#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/layout.h"
#include "forms/toolkit.h"

class QPushButton;
class QWebEngineLoadingInfo;

namespace quarvel::qt {

class PageFailurePanel;

// Hands an event to the program.
using Deliver = std::function<void(const std::function<void(ToolkitEvents&)>&)>;

// A top-level window realised from its layout with Qt widgets.
class QtWindow final : public QDialog {
public:
    QtWindow(WindowId id, const WindowLayout& layout, int dotsPerInch, Deliver deliver);

    // The control of that name; a name the layout does not hold is a Failure.
    QWidget& control(std::string_view name) const;
    // Shows the window where its layout places it.
    void present();
    // Gives each control the name assistive technology announces: a value label its caption and
    // value, a list or page its heading, a link its text. Called again when a caption changes.
    void nameControls();
    // Clicks the link (a label or image marked so in the layout); false for another object.
    bool press(const QObject* link);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* build(const ControlLayout& control, const Bounds& place, QWidget* holder);
    void clicked(std::string_view control);
    static QString captionOf(const QWidget& widget);
    void colourText();
    bool showsFocus(const QWidget& widget) const;
    QColor focusColour(const QWidget& widget) const;
    void paintWithFocusFrame(QWidget& widget, QEvent* event);
    void paintPageFocusFrame();
    void showPageFocus();
    void showPageOutcome(const QWebEngineLoadingInfo& loading);
    void showDefaultButton();
    void showCaret();

    WindowId id_;
    const WindowLayout& layout_;
    int dotsPerInch_;
    Deliver deliver_;
    std::map<std::string, QWidget*, std::less<>> controls_;
    std::map<const QObject*, std::string_view> clickable_;  // labels and images
    std::map<const QObject*, std::string_view> links_;
    std::vector<const QObject*> stops_;  // the Tab stops that draw a focus frame
    std::vector<QWidget*> blueText_;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QWidget* page_ = nullptr;
    // Drawn over the page while it has the focus, which the page itself shows only on a link.
    QWidget* pageFocusFrame_ = nullptr;
    PageFailurePanel* pageFailure_ = nullptr;  // in the page's place when it failed
    bool painted_ = false;
    bool paintingControl_ = false;  // under the focus frame
};

}  // namespace quarvel::qt
