#include "platform/linux/root_files.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

namespace quarvel::linux_os {
namespace {

constexpr int kLinkLimit = 40;  // as the kernel's own path walk
// The most components the walk takes in all, its links' targets included: a real path and its
// links have a few dozen; a chain of long targets such as "a/../a/../..." has tens of thousands.
constexpr int kWalkStepLimit = 1024;
constexpr int kRenameRetries = 16;  // openat2 gives up with EAGAIN when a rename races it
constexpr int kPathFlags = O_PATH | O_CLOEXEC;
constexpr int kDirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// An open file descriptor, closed with its owner.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

Descriptor openByKernel(int root, const char* relative, int flags) {
    open_how how{};
    how.flags = static_cast<decltype(how.flags)>(static_cast<unsigned>(flags));
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0; attempt < kRenameRetries; ++attempt) {
        long fd = ::syscall(SYS_openat2, root, relative, &how, sizeof how);
        if (fd >= 0) return Descriptor(static_cast<int>(fd));
        if (errno != EAGAIN && errno != EINTR) break;
    }
    return {};
}

// Puts the components of a path in front of the ones still to walk.
void prependComponents(std::string_view path, std::deque<std::string>& rest) {
    std::vector<std::string> components;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        components.emplace_back(path.substr(0, slash));
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    rest.insert(rest.begin(), components.begin(), components.end());
}

std::optional<std::string> linkTarget(int link) {
    std::array<char, 4096> target;
    ssize_t length = ::readlinkat(link, "", target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) == target.size()) return std::nullopt;
    return std::string(target.data(), static_cast<std::size_t>(length));
}

// The path resolved here: each component opened on its own without following it, each link's
// target walked in its place, an absolute one from the root, and ".." never above the root.
Descriptor openByWalking(int root, std::string_view relative, int flags) {
    std::vector<Descriptor> directories;  // the way down from the root to where the walk is
    std::deque<std::string> rest;
    prependComponents(relative, rest);
    int links = 0;
    int steps = 0;
    auto here = [&] { return directories.empty() ? root : directories.back().get(); };
    while (!rest.empty()) {
        if (++steps > kWalkStepLimit) return {};
        std::string name = std::move(rest.front());
        rest.pop_front();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!directories.empty()) directories.pop_back();
            continue;
        }
        Descriptor next(::openat(here(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!next || ::fstat(next.get(), &status) != 0) return {};
        if (S_ISLNK(status.st_mode)) {
            auto target = linkTarget(next.get());
            if (!target || ++links > kLinkLimit) return {};
            if (target->starts_with('/')) directories.clear();
            prependComponents(*target, rest);
            continue;
        }
        if (rest.empty()) return Descriptor(::openat(here(), name.c_str(), flags | O_NOFOLLOW));
        if (!S_ISDIR(status.st_mode)) return {};
        directories.push_back(std::move(next));
    }
    return Descriptor(::openat(here(), ".", flags));
}

Descriptor openUnder(const std::filesystem::path& root, const std::filesystem::path& relative,
                     int flags, PathResolution resolution) {
    Descriptor rootDirectory(::open(root.c_str(), kDirectoryFlags));
    if (!rootDirectory) return {};
    if (resolution == PathResolution::kernelWhereAvailable) {
        Descriptor file = openByKernel(rootDirectory.get(), relative.c_str(), flags);
        // Without openat2 the kernel says ENOSYS; some container filters say EPERM instead.
        if (file || (errno != ENOSYS && errno != EPERM)) return file;
    }
    return openByWalking(rootDirectory.get(), relative.native(), flags);
}

// Opens for reading the file a path descriptor stands for, through the kernel's link to it in
// /proc/self/fd: that very file, whatever has come to lie at its path since.
Descriptor openForReading(const Descriptor& path) {
    const std::string link = "/proc/self/fd/" + std::to_string(path.get());
    return Descriptor(::open(link.c_str(), O_RDONLY | O_CLOEXEC));
}

}  // namespace

std::optional<std::string> readFileUnder(const std::filesystem::path& root,
                                         const std::filesystem::path& relative, std::size_t limit,
                                         PathResolution resolution) {
    // The path alone first: a FIFO or a device is refused before anything opens it.
    Descriptor path = openUnder(root, relative, kPathFlags, resolution);
    struct stat status {};
    if (!path || ::fstat(path.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    Descriptor file = openForReading(path);
    if (!file) return std::nullopt;
    std::string contents;
    char buffer[16384];
    while (contents.size() < limit) {
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        contents.append(buffer, std::min(static_cast<std::size_t>(got), limit - contents.size()));
    }
    return contents;
}

bool isDirectoryUnder(const std::filesystem::path& root, const std::filesystem::path& relative,
                      PathResolution resolution) {
    return static_cast<bool>(openUnder(root, relative, kDirectoryFlags, resolution));
}

}  // namespace quarvel::linux_os
