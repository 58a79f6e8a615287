// The cutting of paths: both directory parts and the application title, over any path.

#include <string>

#include "FuzzTarget.h"
#include "app/Application.h"
#include "platform/Platform.h"

namespace {

bool isAnsiSeparator(char byte) { return byte == '\\' || byte == ':'; }
bool isUpper(char byte) { return byte >= 'A' && byte <= 'Z'; }
bool isLower(char byte) { return byte >= 'a' && byte <= 'z'; }
char lower(char byte) { return isUpper(byte) ? static_cast<char>(byte - 'A' + 'a') : byte; }
char upper(char byte) { return isLower(byte) ? static_cast<char>(byte - 'a' + 'A') : byte; }

// Calls check(offset, length) for every character of text.
template <typename Check>
void forEachCharacter(std::string_view text, Check check) {
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t length = platform::characterLength(text, offset);
        check(offset, length);
        offset += length;
    }
}

// The code page 950 cut: after the last '\' or ':' that is a character of its own.
void checkAnsiDirectory(std::string_view path, std::string_view directory) {
    FUZZ_CHECK(path.starts_with(directory));
    bool lastIsSeparator = directory.empty();
    forEachCharacter(path, [&](std::size_t offset, std::size_t length) {
        if (offset + 1 == directory.size()) lastIsSeparator = length == 1;
        if (offset >= directory.size()) FUZZ_CHECK(length == 2 || !isAnsiSeparator(path[offset]));
    });
    FUZZ_CHECK(lastIsSeparator && (directory.empty() || isAnsiSeparator(directory.back())));
}

// The file system's cut: after the last '/', byte by byte.
void checkDirectory(std::string_view path, std::string_view directory) {
    FUZZ_CHECK(path.starts_with(directory));
    FUZZ_CHECK(directory.empty() || directory.back() == '/');
    FUZZ_CHECK(path.substr(directory.size()).find('/') == std::string_view::npos);
}

// The title is the name up to its first full stop, its first character upper-cased and the rest
// lower-cased; double-byte characters as they are.
void checkTitle(std::string_view name, std::string_view title) {
    FUZZ_CHECK(title.size() <= name.size());
    FUZZ_CHECK(title.size() == name.size() || name[title.size()] == '.');
    forEachCharacter(title, [&](std::size_t offset, std::size_t length) {
        if (length == 2) {
            FUZZ_CHECK(title.substr(offset, length) == name.substr(offset, length));
        } else if (offset == 0) {
            FUZZ_CHECK(title[0] != '.' && !isLower(title[0]));
            FUZZ_CHECK(title[0] == upper(name[0]));
        } else {
            FUZZ_CHECK(title[offset] != '.' && !isUpper(title[offset]));
            FUZZ_CHECK(title[offset] == lower(name[offset]));
        }
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    checkDirectory(path, platform::directoryPart(path));
    const std::string directory = platform::directoryPartAnsi(path);
    checkAnsiDirectory(path, directory);
    const std::string name = path.substr(directory.size());
    checkTitle(name, applicationTitle(name));
    return 0;
}
