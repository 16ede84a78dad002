#pragma once

#include <QAccessibleWidget>

class QPlainTextEdit;

namespace quarvel::qt {

// A read-only text box (the notice) as assistive technology reads it: its text, its caret and
// selection, and its lines as the box shows them, each wrapped line on its own and the last line
// of a paragraph ending with the paragraph's end, so that reading by line, from the caret or in a
// screen reader's flat review, never runs two paragraphs together.
class ReadOnlyTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyTextAccessible(QPlainTextEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QPlainTextEdit& edit() const;
    // The shown line that holds the offset: its start and its end (past the paragraph's end
    // where it is a paragraph's last line).
    void lineAt(int offset, int* startOffset, int* endOffset) const;
    QString line(int offset, int* startOffset, int* endOffset) const;
};

}  // namespace quarvel::qt
