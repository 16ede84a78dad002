#pragma once

#include <sys/types.h>
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <string_view>

namespace quarvel::qt {

// The desktop's URL opener (xdg-open) started on an address, not waited for: the window goes on
// while it finds and starts the user's browser, which can take long (a generic opener runs the
// browser itself until it ends). Its exit status is watched from the event loop; an exit with a
// failure status, or by a signal, is reported once through onFailure. The opener is reaped as
// soon as it ends; one that outlives the program is left running, as a browser it started.
class UrlOpener final : public QObject {
public:
    // Starts the opener and returns at once; throws Failure when it cannot be started.
    UrlOpener(std::string_view address, std::function<void()> onFailure, QObject* parent);
    ~UrlOpener() override;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

private:
    void reap();

    std::function<void()> onFailure_;
    int pidfd_ = -1;
    QSocketNotifier* ended_ = nullptr;
};

}  // namespace quarvel::qt
