/*
 * Owns the loaded windows by id and routes toolkit events to them. The start function and every
 * event run through handle, which catches std::exception and reports the first failure, ending
 * with status 1. Unloaded windows move to unloaded_ and are freed only when the outermost handler
 * returns, so a window can unload itself mid-handler. When that outermost handler finds no window
 * left, the program ends.
 */
#include "forms/program.h"

#include <exception>
#include <string>

#include "forms/window.h"

namespace quarvel {

Program::Program(Toolkit& toolkit) : toolkit_(toolkit) {
    toolkit_.attach(*this);
}

Program::~Program() {
    for (const auto& [id, window] : windows_) toolkit_.destroyWindow(id);
}

int Program::run(const std::function<void()>& start) {
    handle(start);
    // If start already ended the program (by Cancel, by a failure, or by loading no window), the
    // toolkit's loop is never entered.
    return ended_ ? status_ : toolkit_.run();
}

Window& Program::load(std::unique_ptr<Window> window) {
    // The reference is taken before the unique_ptr is moved into windows_. The id and the toolkit
    // window exist before load() runs.
    Window& loaded = *window;
    loaded.id_ = nextId_++;
    toolkit_.createWindow(loaded.id_, loaded.layout());
    windows_.emplace(loaded.id_, std::move(window));
    loaded.load();
    return loaded;
}

void Program::show(Window& window) {
    toolkit_.showWindow(window.id());
}

void Program::unload(Window& window) {
    auto found = windows_.find(window.id());
    // Unloading a window twice, or one that was never loaded, does nothing.
    if (found == windows_.end()) return;
    toolkit_.destroyWindow(window.id());
    unloaded_.push_back(std::move(found->second));
    windows_.erase(found);
}

void Program::end() {
    if (ended_) return;
    ended_ = true;
    toolkit_.quit(status_);
}

void Program::clicked(WindowId window, std::string_view control) {
    dispatch(window, [control](Window& w) { w.click(control); });
}

void Program::ticked(WindowId window, std::string_view timer) {
    dispatch(window, [timer](Window& w) { w.tick(timer); });
}

void Program::keyPressed(WindowId window, char32_t key) {
    dispatch(window, [key](Window& w) { w.keyPress(key); });
}

void Program::closeRequested(WindowId window) {
    dispatch(window, [this](Window& w) { unload(w); });
}

void Program::browserFailed(WindowId window) {
    dispatch(window, [](Window& w) { w.browserFailed(); });
}

void Program::dispatch(WindowId id, const std::function<void(Window&)>& handler) {
    // The id is looked up inside handle, so an event for a window that is already unloaded is
    // dropped.
    handle([&] {
        auto found = windows_.find(id);
        if (found != windows_.end()) handler(*found->second);
    });
}

void Program::handle(const std::function<void()>& handler) {
    if (ended_) return;  // nothing runs after the end
    ++handlersRunning_;
    try {
        handler();
    } catch (const std::exception& failure) {
        report(failure.what());
    }
    --handlersRunning_;
    // A handle call made while another is running leaves cleanup to the outermost one, so no
    // window is freed while one of its methods may still be on the stack.
    if (handlersRunning_ > 0) return;
    unloaded_.clear();
    if (windows_.empty()) end();
}

void Program::report(std::string_view failure) {
    if (ended_) return;
    // Setting ended_ first makes handle ignore events delivered while the message box is open, and
    // makes end() a no-op.
    ended_ = true;  // no handler runs while the message is up
    status_ = 1;
    toolkit_.messageBox(kApplicationTitle, failure);
    toolkit_.quit(status_);
}

}  // namespace quarvel
