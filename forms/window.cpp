/*
 * Passes each control operation of a window to the program's toolkit, tagged with the window's id.
 * Captions and list rows go through displayText first. Text boxes, navigation addresses, captions
 * read back and list indexes pass as given.
 */
#include "forms/window.h"

#include "forms/program.h"
#include "inventory/control_characters.h"

namespace quarvel {

Toolkit& Window::toolkit() {
    return program_.toolkit();
}

// Captions and list rows show one line each, whatever a machine's value holds.
void Window::setCaption(std::string_view control, std::string_view text) {
    toolkit().setCaption(id_, control, displayText(text));
}

std::string Window::caption(std::string_view control) const {
    // The const getters reach the toolkit through program_ directly because toolkit() is not
    // const.
    return program_.toolkit().caption(id_, control);
}

void Window::setText(std::string_view control, std::string_view text) {
    // Text box content is sent unfiltered, unlike captions.
    toolkit().setText(id_, control, text);
}

void Window::clearList(std::string_view control) {
    toolkit().clearList(id_, control);
}

void Window::addListRow(std::string_view control, std::string_view row) {
    toolkit().addListRow(id_, control, displayText(row));
}

int Window::listIndex(std::string_view control) const {
    return program_.toolkit().listIndex(id_, control);
}

void Window::setListIndex(std::string_view control, int row) {
    toolkit().setListIndex(id_, control, row);
}

void Window::navigate(std::string_view control, std::string_view address) {
    toolkit().navigate(id_, control, address);
}

void Window::startBrowser(std::string_view address) {
    toolkit().startBrowser(id_, address);
}

}  // namespace quarvel
