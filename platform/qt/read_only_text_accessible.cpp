/*
 * Exposes a QPlainTextEdit to assistive technology as read-only, multi-line text, answering the
 * text interface from the edit's document and its text cursor. The selection and caret calls read
 * or move the edit's own cursor, so the box and the screen reader share one caret, and offsets
 * from outside are clamped into 0 to characterCount(). Every line-boundary question goes through
 * lineAt, which finds the laid-out line that holds an offset; the before, after and at variants
 * all step from its answer, while other boundaries fall back to the base implementation.
 */
#include "platform/qt/read_only_text_accessible.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace quarvel::qt {

ReadOnlyTextAccessible::ReadOnlyTextAccessible(QPlainTextEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

// widget() is the edit passed to the constructor, so this cast holds for the object's whole life.
QPlainTextEdit& ReadOnlyTextAccessible::edit() const {
    return *static_cast<QPlainTextEdit*>(widget());
}

// Without answering TextInterface here, a client would see the role but find no text to read.
void* ReadOnlyTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State ReadOnlyTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString ReadOnlyTextAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return edit().toPlainText();
    return QAccessibleWidget::text(t);
}

// The edit has one cursor, so only index 0 can exist; any other index, or no selection, reports
// the empty range 0 to 0.
void ReadOnlyTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const QTextCursor cursor = edit().textCursor();
    const bool any = selectionIndex == 0 && cursor.hasSelection();
    *startOffset = any ? cursor.selectionStart() : 0;
    *endOffset = any ? cursor.selectionEnd() : 0;
}

int ReadOnlyTextAccessible::selectionCount() const {
    return edit().textCursor().hasSelection() ? 1 : 0;
}

void ReadOnlyTextAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void ReadOnlyTextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0) return;
    QTextCursor cursor = edit().textCursor();
    cursor.clearSelection();
    edit().setTextCursor(cursor);
}

// Both ends are clamped, so in a 10-character text (-3, 40) selects 0 to 10; the end is set with
// KeepAnchor, so an end before the start makes a backward selection.
void ReadOnlyTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const int count = characterCount();
    QTextCursor cursor = edit().textCursor();
    cursor.setPosition(std::clamp(startOffset, 0, count));
    cursor.setPosition(std::clamp(endOffset, 0, count), QTextCursor::KeepAnchor);
    edit().setTextCursor(cursor);
}

int ReadOnlyTextAccessible::cursorPosition() const {
    return edit().textCursor().position();
}

void ReadOnlyTextAccessible::setCursorPosition(int position) {
    QTextCursor cursor = edit().textCursor();
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    edit().setTextCursor(cursor);
}

// A negative end means the text's end: for "abcdef", (2, -1) gives "cdef"; an end before the start
// is raised to it and gives an empty string.
QString ReadOnlyTextAccessible::text(int startOffset, int endOffset) const {
    const QString whole = edit().toPlainText();
    startOffset = std::clamp(startOffset, 0, static_cast<int>(whole.size()));
    endOffset = endOffset < 0 ? static_cast<int>(whole.size())
                              : std::clamp(endOffset, startOffset, static_cast<int>(whole.size()));
    return whole.mid(startOffset, endOffset - startOffset);
}

void ReadOnlyTextAccessible::lineAt(int offset, int* startOffset, int* endOffset) const {
    QTextDocument& document = *edit().document();
    // The offset is clamped so findBlock always gets a position inside the document.
    const QTextBlock block = document.findBlock(std::clamp(offset, 0, characterCount()));
    // Lays the block out if it has not been shown yet.
    if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document.documentLayout()))
        layout->blockBoundingRect(block);
    // length() counts the paragraph separator, so for "Hello" at position 0 (length 6) blockEnd is
    // 5, the separator's own offset.
    const int blockEnd = block.position() + block.length() - 1;  // before the paragraph's end
    *startOffset = block.position();
    *endOffset = blockEnd;
    // Without a layout or any laid-out lines the whole paragraph stands as one line.
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(offset - block.position());
        if (line.isValid()) {
            *startOffset = block.position() + line.textStart();
            *endOffset = std::min(*startOffset + line.textLength(), blockEnd);
            // The paragraph's last line always reaches blockEnd, whatever its text length says.
            if (line.lineNumber() == layout->lineCount() - 1) *endOffset = blockEnd;
        }
    }
    // Every paragraph but the last takes its separator, so the next line starts right after: for
    // "Hello" then "World", the first line is 0 to 6 and the second starts at 6.
    if (*endOffset == blockEnd && block.next().isValid()) ++*endOffset;
}

QString ReadOnlyTextAccessible::line(int offset, int* startOffset, int* endOffset) const {
    lineAt(offset, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString ReadOnlyTextAccessible::textBeforeOffset(int offset,
                                                 QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    lineAt(offset, startOffset, endOffset);
    // A line starting at 0 has none before it: the empty range 0 to 0.
    if (*startOffset == 0) {
        *endOffset = 0;
        return {};
    }
    // The offset just before this line's start lies on the previous line, so lineAt finds that
    // line.
    return line(*startOffset - 1, startOffset, endOffset);
}

QString ReadOnlyTextAccessible::textAfterOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    lineAt(offset, startOffset, endOffset);
    // A line reaching the text's end has none after it: the empty range at characterCount().
    if (*endOffset >= characterCount()) {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    // This line's end is the first offset of the next line.
    return line(*endOffset, startOffset, endOffset);
}

QString ReadOnlyTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    return line(offset, startOffset, endOffset);
}

int ReadOnlyTextAccessible::characterCount() const {
    // The document counts a final separator the text does not show: "ab" gives 3 there, 2 here.
    return edit().document()->characterCount() - 1;  // less the document's own end
}

QRect ReadOnlyTextAccessible::characterRect(int offset) const {
    QTextCursor cursor(edit().document());
    cursor.setPosition(std::clamp(offset, 0, characterCount()));
    QRect box = edit().cursorRect(cursor);
    const QString character = text(offset, offset + 1);
    // The width is the character's own advance, at least 1 so the end of the text still gets a
    // box.
    box.setWidth(std::max(1, edit().fontMetrics().horizontalAdvance(character)));
    // Clients expect screen coordinates, so the box is mapped from the viewport.
    return QRect(edit().viewport()->mapToGlobal(box.topLeft()), box.size());
}

int ReadOnlyTextAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inside = edit().viewport()->mapFromGlobal(point);
    // A point outside the visible text has no offset, which the interface reports as -1.
    if (!edit().viewport()->rect().contains(inside)) return -1;
    return edit().cursorForPosition(inside).position();
}

// Scrolls by selecting the range, which replaces any selection, then bringing the caret at
// endIndex into view.
void ReadOnlyTextAccessible::scrollToSubstring(int startIndex, int endIndex) {
    setSelection(0, startIndex, endIndex);
    edit().ensureCursorVisible();
}

QString ReadOnlyTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run without attributes of its own: the whole text.
    *startOffset = offset < 0 ? -1 : 0;
    *endOffset = offset < 0 ? -1 : characterCount();
    return {};
}

}  // namespace quarvel::qt
