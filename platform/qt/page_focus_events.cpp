#include "platform/qt/page_focus_events.h"

#include <QAccessible>

namespace quarvel::qt {
namespace {

QAccessible::UpdateHandler previousHandler = nullptr;
bool installed = false;

void reportFocusWhereItIs(QAccessibleEvent* event);

void deliver(QAccessibleEvent* event) {
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    // Without a handler, Qt hands the event to the platform's accessibility bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(reportFocusWhereItIs);
}

// The deepest item of the document that has the focus; the document itself when none does.
QAccessibleInterface* focusedItem(QAccessibleInterface* document) {
    QAccessibleInterface* item = document;
    for (int depth = 0; depth < 256; ++depth) {  // a bound against a tree that loops
        QAccessibleInterface* inner = item->focusChild();
        if (!inner || inner == item || !inner->isValid()) break;
        item = inner;
    }
    return item;
}

void reportFocusWhereItIs(QAccessibleEvent* event) {
    QAccessibleInterface* target =
        event->type() == QAccessible::Focus ? event->accessibleInterface() : nullptr;
    if (target && target->isValid() && target->role() == QAccessible::WebDocument) {
        QAccessibleInterface* item = focusedItem(target);
        if (item != target) {
            QAccessibleEvent itemsFocus(item, QAccessible::Focus);
            deliver(&itemsFocus);
            return;
        }
    }
    deliver(event);
}

}  // namespace

void announceFocusedPageItems() {
    if (installed) return;
    installed = true;
    previousHandler = QAccessible::installUpdateHandler(reportFocusWhereItIs);
}

}  // namespace quarvel::qt
