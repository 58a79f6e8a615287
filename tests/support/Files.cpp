#include "support/Files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace testsupport {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';

void removeTree(const std::string& path) {
    WIN32_FIND_DATAA entry;
    const HANDLE find = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(child);
            } else {
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(path.c_str());
}

// Wine reuses process ids, and a folder whose DLL is still loaded outlives its test: the next
// free name rather than one that only looks unique.
std::string makeTempDir() {
    static unsigned counter = 0;
    char temp[MAX_PATH + 1];
    GetTempPathA(sizeof temp, temp);
    const std::string stem = std::string(temp) + "salsendcheck-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string path = stem + std::to_string(++counter);
        if (CreateDirectoryA(path.c_str(), nullptr)) return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    throw std::runtime_error("cannot create a folder under " + std::string(temp));
}

bool makeFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr); }
#else
constexpr char kSeparator = '/';

void removeTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string makeTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "salsendcheck-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    chmod(pattern.c_str(), 0777);
    return pattern;
}

bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }
#endif

}  // namespace

TempDir::TempDir() : path_(makeTempDir()) {}

TempDir::~TempDir() { removeTree(path_); }

std::string TempDir::file(std::string_view name) const {
    return path_ + kSeparator + std::string(name);
}

std::string TempDir::folder(std::string_view name) const {
    const std::string path = file(name);
    if (!makeFolder(path)) throw std::runtime_error("cannot create " + path);
    return path;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void copyFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
    const bool copied = CopyFileA(from.c_str(), to.c_str(), FALSE);
#else
    std::error_code error;
    const bool copied = std::filesystem::copy_file(
        from, to, std::filesystem::copy_options::overwrite_existing, error);
#endif
    if (!copied) throw std::runtime_error("cannot copy " + from + " to " + to);
}

}  // namespace testsupport
