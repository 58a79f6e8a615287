#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/Platform.h"

namespace platform {

namespace {

// The value as a C string; when it filled the buffer, without the lead byte of a character that
// was cut in two.
std::string wholeCharacters(const char* value, std::size_t bufferSize) {
    std::string_view text(value, std::strlen(value));
    const std::size_t last = lastCharacterStart(text);
    if (text.size() == bufferSize - 1 && last < text.size() && characterLength(text, last) == 1 &&
        isLeadByte(static_cast<unsigned char>(text[last]))) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

}  // namespace

std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    std::vector<char> buffer(bufferSize, '\0');
    GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                             std::string(defaultValue).c_str(), buffer.data(),
                             static_cast<DWORD>(bufferSize), path.c_str());
    buffer.back() = '\0';
    return wholeCharacters(buffer.data(), bufferSize);
}

}  // namespace platform
