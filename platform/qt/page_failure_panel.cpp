/*
 * Builds a framed panel that starts hidden, holding a bold heading and a paragraph with the
 * page-failure texts, drawn in the palette's base and text colours.
 */
#include "platform/qt/page_failure_panel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "forms/page_failure.h"

namespace quarvel::qt {
namespace {

QString qtText(std::string_view text) {
    // The explicit size means the view needs no terminating zero.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* textLabel(std::string_view text, QWidget* holder) {
    auto* label = new QLabel(qtText(text), holder);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::Text);
    return label;
}

}  // namespace

PageFailurePanel::PageFailurePanel(QWidget* holder) : QFrame(holder) {
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    QLabel* heading = textLabel(kPageFailureTitle, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    paragraph_ = textLabel(kPageFailureText, this);
    // Because the paragraph is selectable and takes focus, keyboard users can reach and copy it.
    paragraph_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    paragraph_->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(paragraph_);
    layout->addStretch();
    // Created hidden, so it takes no space in its holder until shown.
    hide();
}

}  // namespace quarvel::qt
