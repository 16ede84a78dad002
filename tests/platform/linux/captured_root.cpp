/*
 * Builds a throwaway root folder under the system temp directory for tests that read a captured
 * Linux file tree. Files, links, FIFOs, sockets, a zero device and an SMBIOS dump are laid out in
 * it at paths relative to that root. The constructor makes the folder and the destructor removes
 * it with all its contents. Each maker first creates missing parent folders and reports failure
 * with std::runtime_error.
 */
#include "tests/platform/linux/captured_root.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quarvel::testing {

CapturedRoot::CapturedRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarvel-root-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX inside pattern's own buffer, so afterwards pattern holds the
    // path it created.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

CapturedRoot::~CapturedRoot() {
    // Errors are ignored here because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void CapturedRoot::write(const std::filesystem::path& relative, std::string_view contents) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // trunc discards any earlier contents. Checking the stream state after the write catches both
    // a failed open and a failed write.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void CapturedRoot::link(const std::filesystem::path& relative,
                        const std::filesystem::path& target) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::filesystem::create_symlink(target, path_ / relative);
}

void CapturedRoot::makeFifo(const std::filesystem::path& relative) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    if (mkfifo((path_ / relative).c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
}

void CapturedRoot::makeSocket(const std::filesystem::path& relative) const {
    const std::string at = (path_ / relative).string();
    std::filesystem::create_directories((path_ / relative).parent_path());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address ends with a NUL only when the path is shorter than sun_path, which is why
    // the size check runs before copying.
    if (at.size() >= sizeof address.sun_path) throw std::runtime_error("too long for a socket");
    at.copy(address.sun_path, at.size());
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    int bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    close(s);  // the socket file stays
    if (bound != 0) throw std::runtime_error("cannot bind a socket at " + at);
}

void CapturedRoot::makeZeroDevice(const std::filesystem::path& relative) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    // Major 1, minor 5 is the /dev/zero device. If mknod fails, a symbolic link to /dev/zero is
    // laid out instead.
    if (mknod((path_ / relative).c_str(), S_IFCHR | 0644, makedev(1, 5)) != 0) {
        link(relative, "/dev/zero");
    }
}

// The entry point's length byte is at offset 6 for an _SM3_ anchor and at offset 5 otherwise. The
// table is taken from offset 0x20 to the end of the dump. bytes.at throws std::out_of_range if the
// dump is too short to hold the length byte.
void CapturedRoot::layOutDump(const std::filesystem::path& dump) const {
    std::string bytes = readFile(dump);
    bool version3 = bytes.starts_with("_SM3_");
    std::size_t entryLength = static_cast<unsigned char>(bytes.at(version3 ? 6 : 5));
    write("sys/firmware/dmi/tables/smbios_entry_point", bytes.substr(0, entryLength));
    write("sys/firmware/dmi/tables/DMI", bytes.substr(0x20));
}

void CapturedRoot::replace(const std::filesystem::path& relative, std::string_view from,
                           std::string_view to) const {
    // Only the first occurrence of from is replaced, and the whole file is rewritten through
    // write.
    std::string contents = readFile(path_ / relative);
    const std::size_t at = contents.find(from);
    if (at == std::string::npos)
        throw std::runtime_error("nothing to replace in " + relative.string());
    write(relative, contents.replace(at, from.size(), to));
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quarvel::testing
