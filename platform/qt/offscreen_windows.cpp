#include "platform/qt/offscreen_windows.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace quarvel::qt {

void hideOffscreenWindowsFromAssistiveTechnology() {
    // The program's windows are widgets: a Qt Quick window is one the page draws into, never
    // shown on the screen. Qt's accessibility lists each top-level window but a popup as one of
    // the application's windows; the window stays hidden, so the type changes nothing else.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (qobject_cast<QQuickWindow*>(window) && window->type() != Qt::Popup)
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Popup);
    }
}

}  // namespace quarvel::qt
