// Paths on Linux are the file system's bytes, UTF-8 by convention; they are opened as they are
// and only decoded to be shown.

#include <filesystem>
#include <system_error>

#include "platform/Platform.h"

namespace platform {

std::string executablePath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::string directoryPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view()
                                                       : path.substr(0, slash + 1));
}

std::string pathToAnsi(std::string_view path) { return utf8ToAnsi(path); }

}  // namespace platform
