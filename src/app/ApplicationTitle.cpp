#include "app/Application.h"
#include "platform/Platform.h"

namespace {

// The file name up to its first full stop.
std::string_view baseName(std::string_view name) {
    std::size_t end = 0;
    while (end < name.size() && name[end] != '.') end += platform::characterLength(name, end);
    return name.substr(0, end);
}

// A double-byte character has no case and stays as it is.
std::string asciiUpperCharacter(std::string_view character) {
    std::string upper(character);
    if (upper.size() == 1 && upper[0] >= 'a' && upper[0] <= 'z') upper[0] += 'A' - 'a';
    return upper;
}

}  // namespace

std::string applicationTitle(const std::string& executableName) {
    const std::string_view title = baseName(executableName);
    if (title.empty()) return {};
    const std::size_t first = platform::characterLength(title, 0);
    return asciiUpperCharacter(title.substr(0, first)) + platform::asciiLower(title.substr(first));
}
