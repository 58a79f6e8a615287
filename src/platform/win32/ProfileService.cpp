#include <windows.h>

#include <vector>

#include "platform/Platform.h"

namespace platform {

std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    std::vector<char> buffer(bufferSize);
    const DWORD length = GetPrivateProfileStringA(
        std::string(section).c_str(), std::string(key).c_str(), std::string(defaultValue).c_str(),
        buffer.data(), static_cast<DWORD>(bufferSize), path.c_str());
    return std::string(buffer.data(), length);
}

}  // namespace platform
