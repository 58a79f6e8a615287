#include <filesystem>
#include <system_error>

#include "platform/Platform.h"

namespace platform {

std::string executablePath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

}  // namespace platform
