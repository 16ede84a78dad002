#include "platform/qt/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "inventory/failure.h"

extern char** environ;

namespace quarvel::qt {
namespace {

// The desktop's URL opener: it hands the address to the user's preferred browser.
constexpr char kUrlOpener[] = "xdg-open";

// Starts the opener with the signals at their defaults and none blocked, whatever this process
// ignores or blocks for itself. Its standard error goes nowhere: xdg-open lists there each browser
// it did not find (its failure reaches the user as the window's message), and the browser it
// starts its own notices.
pid_t spawnOpener(const std::string& address) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string program = kUrlOpener;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, kUrlOpener, &files, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) {
        throw Failure(std::string("Could not start ") + kUrlOpener + ": " + std::strerror(error));
    }
    return pid;
}

}  // namespace

UrlOpener::UrlOpener(std::string_view address, std::function<void()> onFailure, QObject* parent)
    : QObject(parent), onFailure_(std::move(onFailure)) {
    const pid_t pid = spawnOpener(std::string(address));
    // Its descriptor turns readable when it ends. A kernel without pidfd_open (before Linux 5.3)
    // lets the opener go unwatched: once the program has ended, init reaps it.
    pidfd_ = pidfd_open(pid, 0);
    if (pidfd_ < 0) return;
    ended_ = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
    connect(ended_, &QSocketNotifier::activated, this, &UrlOpener::reap);
}

UrlOpener::~UrlOpener() {
    if (pidfd_ >= 0) close(pidfd_);
}

void UrlOpener::reap() {
    siginfo_t ended{};
    if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_), &ended,
               WEXITED | WNOHANG) != 0) {
        if (errno == EINTR) return;  // the notifier fires again
        ended.si_pid = 0;            // reaped elsewhere: nothing to tell
    } else if (ended.si_pid == 0) {
        return;  // not yet
    }
    ended_->setEnabled(false);
    if (ended.si_pid != 0 && !(ended.si_code == CLD_EXITED && ended.si_status == 0)) onFailure_();
    deleteLater();
}

}  // namespace quarvel::qt
