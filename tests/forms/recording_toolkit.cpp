/*
 * Keeps windows as plain records keyed by WindowId and turns the test's name-based calls into the
 * program's id-based events. The event methods find a window's id from its layout name and forward
 * to the attached ToolkitEvents, so attach must come before any of them because events_ starts
 * null. The Toolkit overrides write captions, text, rows, selection and navigations into
 * per-window Control records and append lines to log. Unknown windows or controls throw
 * std::out_of_range, and createWindow throws std::logic_error on a holder that is not yet declared
 * or on a repeated name.
 */
#include "tests/forms/recording_toolkit.h"

#include <stdexcept>

#include "inventory/failure.h"

namespace quarvel::testing {

void RecordingToolkit::click(std::string_view window, std::string_view control) {
    // Passes the name held by the layout, not the caller's argument, so the view the program keeps
    // stays valid after this call returns.
    events_->clicked(idOf(window), layoutName(window, control));
}

void RecordingToolkit::selectRow(std::string_view window, std::string_view list, int row) {
    Control& c = control(idOf(window), list);
    // Only 0 to size-1 is allowed here, unlike setListIndex, which also accepts -1. An empty list
    // therefore rejects every row.
    if (row < 0 || row >= static_cast<int>(c.rows.size())) throw std::out_of_range("no such row");
    // The index is stored before the click is delivered, so a handler that reads listIndex sees
    // the new row.
    c.index = row;
    events_->clicked(idOf(window), layoutName(window, list));
}

void RecordingToolkit::tick(std::string_view window, std::string_view timer) {
    events_->ticked(idOf(window), layoutName(window, timer));
}

void RecordingToolkit::pressKey(std::string_view window, char32_t key) {
    // Throws without delivering anything when the window's layout has keyPreview off.
    if (!this->window(window).layout->keyPreview) throw std::logic_error("no key preview");
    events_->keyPressed(idOf(window), key);
}

void RecordingToolkit::closeBox(std::string_view window) {
    events_->closeRequested(idOf(window));
}

void RecordingToolkit::failLastBrowser() {
    // When no browser has been started, size()-1 wraps around and at() throws std::out_of_range.
    events_->browserFailed(browserWindows_.at(browserWindows_.size() - 1));
}

bool RecordingToolkit::loaded(std::string_view window) const {
    // Destroyed windows have been erased from windows_, so only windows that are still loaded
    // match.
    for (const auto& [id, w] : windows_) {
        if (w.layout->name == window) return true;
    }
    return false;
}

bool RecordingToolkit::shown(std::string_view window) const {
    // loaded is checked first so a window that is not loaded gives false instead of the throw from
    // idOf.
    return loaded(window) && this->window(window).shown;
}

std::string RecordingToolkit::caption(std::string_view window, std::string_view control) const {
    return caption(idOf(window), control);
}

std::string RecordingToolkit::text(std::string_view window, std::string_view control) const {
    return this->control(idOf(window), control).text;
}

std::vector<std::string> RecordingToolkit::rows(std::string_view window,
                                                std::string_view list) const {
    return control(idOf(window), list).rows;
}

int RecordingToolkit::listIndex(std::string_view window, std::string_view list) const {
    return listIndex(idOf(window), list);
}

std::vector<std::string> RecordingToolkit::navigations(std::string_view window,
                                                       std::string_view browser) const {
    return control(idOf(window), browser).navigations;
}

void RecordingToolkit::quit(int status) {
    // Nothing stops here: events can still be delivered afterwards, and run() just returns the
    // recorded status.
    ended_ = true;
    status_ = status;
    log.push_back("quit " + std::to_string(status));
}

void RecordingToolkit::createWindow(WindowId id, const WindowLayout& layout) {
    Window w;
    w.layout = &layout;
    for (const ControlLayout& c : layout.controls) {
        // Only checks that the holder's name appears earlier in this window, not that the holder
        // is a frame.
        if (!c.container.empty() && !w.controls.contains(c.container)) {
            throw std::logic_error("container declared after its control");
        }
        Control control;
        control.layout = &c;
        control.caption = c.caption;
        if (!w.controls.emplace(std::string(c.name), std::move(control)).second) {
            throw std::logic_error("control named twice");
        }
    }
    // A window already stored under the same id is replaced.
    windows_[id] = std::move(w);
    log.push_back("create " + std::string(layout.name));
}

void RecordingToolkit::showWindow(WindowId id) {
    window(id).shown = true;
    log.push_back("show " + std::string(window(id).layout->name));
}

void RecordingToolkit::destroyWindow(WindowId id) {
    // Logged before the erase because the name is read from the record being removed.
    log.push_back("destroy " + std::string(window(id).layout->name));
    windows_.erase(id);
}

void RecordingToolkit::setCaption(WindowId id, std::string_view control, std::string_view text) {
    this->control(id, control).caption = text;
    log.push_back("caption " + std::string(window(id).layout->name) + "." + std::string(control) +
                  "=" + std::string(text));
}

std::string RecordingToolkit::caption(WindowId id, std::string_view control) const {
    return this->control(id, control).caption;
}

void RecordingToolkit::setText(WindowId id, std::string_view control, std::string_view text) {
    this->control(id, control).text = text;
}

void RecordingToolkit::clearList(WindowId id, std::string_view control) {
    Control& list = this->control(id, control);
    list.rows.clear();
    // -1 stands for no selected row, the same as a freshly created control.
    list.index = -1;
}

void RecordingToolkit::addListRow(WindowId id, std::string_view control, std::string_view row) {
    this->control(id, control).rows.emplace_back(row);
}

int RecordingToolkit::listIndex(WindowId id, std::string_view control) const {
    return this->control(id, control).index;
}

void RecordingToolkit::setListIndex(WindowId id, std::string_view control, int row) {
    Control& list = this->control(id, control);
    // Unlike selectRow, -1 is accepted here so the program can clear the selection.
    if (row < -1 || row >= static_cast<int>(list.rows.size())) throw std::out_of_range("no row");
    list.index = row;
}

void RecordingToolkit::navigate(WindowId id, std::string_view control, std::string_view address) {
    this->control(id, control).navigations.emplace_back(address);
    log.push_back("navigate " + std::string(window(id).layout->name) + "." + std::string(control) +
                  "=" + std::string(address));
}

void RecordingToolkit::messageBox(std::string_view title, std::string_view text) {
    messageBoxes.push_back({std::string(title), std::string(text)});
    // Stands in for the box's modal loop: the hook runs, and can deliver events, before the call
    // returns.
    if (whileMessageBoxShown) whileMessageBoxShown();
}

void RecordingToolkit::putClipboardText(std::string_view text) {
    // The counter sets how many puts fail in a row, for example 2 makes the next two throw Failure
    // and the third succeed. Failed texts are not recorded.
    if (clipboardFailuresLeft > 0) {
        --clipboardFailuresLeft;
        throw Failure("the clipboard is held by another program");
    }
    clipboardTexts.emplace_back(text);
}

void RecordingToolkit::startBrowser(WindowId window, std::string_view address) {
    // Throws before anything is recorded, so startedBrowsers and browserWindows_ both stay the
    // same length.
    if (browserMissing) throw Failure("no browser to start");
    startedBrowsers.emplace_back(address);
    browserWindows_.push_back(window);
}

WindowId RecordingToolkit::idOf(std::string_view window) const {
    // Returns the first loaded window whose layout has this name.
    for (const auto& [id, w] : windows_) {
        if (w.layout->name == window) return id;
    }
    throw std::out_of_range("window not loaded: " + std::string(window));
}

const RecordingToolkit::Window& RecordingToolkit::window(std::string_view name) const {
    return window(idOf(name));
}

RecordingToolkit::Window& RecordingToolkit::window(WindowId id) {
    return windows_.at(id);
}

const RecordingToolkit::Window& RecordingToolkit::window(WindowId id) const {
    return windows_.at(id);
}

RecordingToolkit::Control& RecordingToolkit::control(WindowId id, std::string_view name) {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto found = window(id).controls.find(name);
    if (found == window(id).controls.end()) {
        throw std::out_of_range("no control " + std::string(name));
    }
    return found->second;
}

const RecordingToolkit::Control& RecordingToolkit::control(WindowId id,
                                                           std::string_view name) const {
    auto found = window(id).controls.find(name);
    if (found == window(id).controls.end()) {
        throw std::out_of_range("no control " + std::string(name));
    }
    return found->second;
}

std::string_view RecordingToolkit::layoutName(std::string_view window,
                                              std::string_view control) const {
    // The returned view points into the ControlLayout, whose name the program can keep beyond the
    // event.
    return this->control(idOf(window), control).layout->name;
}

}  // namespace quarvel::testing
