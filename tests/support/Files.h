#pragma once
// Files of the tests, on Linux and under Wine alike: a temporary folder removed with everything
// in it, and whole files written, read and copied. Paths are the file system's bytes: UTF-8 on
// Linux, the ANSI code page (Big5) on Windows, so that folders with double-byte names go through
// the same A functions as the program's. A failure is thrown.

#include <string>
#include <string_view>

namespace testsupport {

// A fresh folder under the system's temporary folder, which the database server (another user)
// may write into.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }  // without a trailing separator
    std::string file(std::string_view name) const;
    // A folder inside, created; its name may hold double-byte characters.
    std::string folder(std::string_view name) const;

private:
    std::string path_;
};

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);
void copyFile(const std::string& from, const std::string& to);

}  // namespace testsupport
