#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quarvel::linux_os {

// How a path under a root directory is resolved. Either way it resolves as if the root were "/":
// absolute links and ".." lead no further out than the root, so no file outside it is reached.
enum class PathResolution {
    // By the kernel (openat2 with RESOLVE_IN_ROOT); by walking the path here where the kernel
    // has no openat2.
    kernelWhereAvailable,
    // By walking the path here, one component at a time, following at most 40 links and taking
    // at most 1024 components in all.
    walk,
};

// The contents of a regular file under a root directory, at most limit bytes of it. Nothing when
// it cannot be read: missing, readable by root only, or not a regular file (a FIFO, a device, a
// socket or a directory reads as missing, and is never opened). The file is opened through
// /proc/self/fd once its path is known to lead to a regular file.
std::optional<std::string> readFileUnder(
    const std::filesystem::path& root, const std::filesystem::path& relative,
    std::size_t limit = 1 << 20, PathResolution resolution = PathResolution::kernelWhereAvailable);

// Whether a directory lies at this path under a root directory.
bool isDirectoryUnder(const std::filesystem::path& root, const std::filesystem::path& relative,
                      PathResolution resolution = PathResolution::kernelWhereAvailable);

}  // namespace quarvel::linux_os
