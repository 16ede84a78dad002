#pragma once

#include <QFrame>

class QLabel;

namespace quarvel::qt {

// What the page area shows, in the program's own words, in place of a page that could not be
// loaded: a heading and a paragraph on the theme's base colour, the paragraph a Tab stop that
// assistive technology reads as text.
class PageFailurePanel final : public QFrame {
public:
    explicit PageFailurePanel(QWidget* holder);

    // The paragraph, which takes the focus.
    QLabel& paragraph() const { return *paragraph_; }

private:
    QLabel* paragraph_;
};

}  // namespace quarvel::qt
