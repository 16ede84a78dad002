/*
 * Builds the management sources the program reads: one for the running machine and one for a
 * captured tree under a root directory, both given the same cut notice. Constructing a Machine
 * applies the user's regional settings before any source is opened.
 */
#include "platform/linux/machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "inventory/failure.h"
#include "platform/linux/linux_management_source.h"
#include "platform/linux/root_files.h"
#include "platform/linux/user_regional_settings.h"

namespace quarvel::linux_os {

Machine::Machine(CutNotice notice) : notice_(std::move(notice)) {
    applyUserRegionalSettings();
}

std::unique_ptr<ManagementSource> Machine::open() const {
    return std::make_unique<LinuxManagementSource>(notice_);
}

std::unique_ptr<ManagementSource> Machine::openCapturedTree(const std::string& root) const {
    std::error_code error;
    // With an error_code, status follows links and gives not_found for a missing path and none for
    // other failures, leaving the reason in error.
    const auto type = std::filesystem::status(root, error).type();
    if (type == std::filesystem::file_type::not_found) {
        throw Failure("--root " + root + ": does not exist");
    }
    if (type == std::filesystem::file_type::none) {
        throw Failure("--root " + root + ": " + error.message());  // unreadable, for example
    }
    if (type != std::filesystem::file_type::directory) {
        throw Failure("--root " + root + ": not a directory");
    }
    // AT_EACCESS checks with the effective IDs that later opens use; X_OK on a directory is search
    // permission.
    if (::faccessat(AT_FDCWD, root.c_str(), X_OK, AT_EACCESS) != 0) {  // nothing in it opens
        throw Failure("--root " + root +
                      ": cannot be read: " + std::generic_category().message(errno));
    }
    // Each probe resolves inside root as if it were "/", so one existing directory is enough.
    if (!isDirectoryUnder(root, "sys") && !isDirectoryUnder(root, "proc") &&
        !isDirectoryUnder(root, "run")) {
        throw Failure("--root " + root +
                      ": holds none of sys/, proc/ and run/, so no machine can be read there");
    }
    return std::make_unique<LinuxManagementSource>(root, notice_);
}

}  // namespace quarvel::linux_os
