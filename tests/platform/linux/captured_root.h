#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quarvel::testing {

// A directory tree standing in for a machine's root, removed when the test ends.
class CapturedRoot {
public:
    CapturedRoot();
    ~CapturedRoot();
    CapturedRoot(const CapturedRoot&) = delete;
    CapturedRoot& operator=(const CapturedRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file under the root, making its folders.
    void write(const std::filesystem::path& relative, std::string_view contents) const;
    // Makes a symbolic link under the root, making its folders.
    void link(const std::filesystem::path& relative, const std::filesystem::path& target) const;
    // Makes special files under the root, making their folders: a FIFO, a socket, and a character
    // device like /dev/zero (a link to /dev/zero where the process may not make devices).
    void makeFifo(const std::filesystem::path& relative) const;
    void makeSocket(const std::filesystem::path& relative) const;
    void makeZeroDevice(const std::filesystem::path& relative) const;
    // Lays out a dmidecode --dump-bin file as the kernel shows a firmware table: the entry point
    // and the structure table.
    void layOutDump(const std::filesystem::path& dump) const;
    // Replaces the first occurrence of one text by another in a file under the root.
    void replace(const std::filesystem::path& relative, std::string_view from,
                 std::string_view to) const;

private:
    std::filesystem::path path_;
};

// The whole contents of a file.
std::string readFile(const std::filesystem::path& file);

}  // namespace quarvel::testing
