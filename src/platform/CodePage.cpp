#include "platform/Platform.h"

namespace platform {

namespace {

char asciiLowerByte(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace

bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

std::size_t characterLength(std::string_view text, std::size_t offset) {
    const bool doubleByte =
        offset + 1 < text.size() && isLeadByte(static_cast<unsigned char>(text[offset]));
    return doubleByte ? 2 : 1;
}

std::size_t lastCharacterStart(std::string_view text) {
    std::size_t last = text.size();
    for (std::size_t offset = 0; offset < text.size(); offset += characterLength(text, offset)) {
        last = offset;
    }
    return last;
}

std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (std::size_t offset = 0; offset < lower.size(); offset += characterLength(lower, offset)) {
        lower[offset] = asciiLowerByte(lower[offset]);
    }
    return lower;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t offset = 0; offset < a.size();) {
        const std::size_t length = characterLength(a, offset);
        const bool same = length == 2 ? a.substr(offset, 2) == b.substr(offset, 2)
                                      : asciiLowerByte(a[offset]) == asciiLowerByte(b[offset]);
        if (!same) return false;
        offset += length;
    }
    return true;
}

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace platform
