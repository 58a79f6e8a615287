// Reads a profile file the way the Windows profile service does: lines end at CR LF, LF or CR;
// blanks around lines, names and values are dropped; a line that starts with ';' is a comment
// (a ';' later in a line is part of the value); names match without regard to ASCII case; only
// the first section of a name and the first key of a name in it count; one pair of matching
// quotes around a value is removed. A file that starts with the UTF-8 mark is read as UTF-8, one
// that starts with the UTF-16 little-endian mark as UTF-16 (Notepad's "Unicode"); the big-endian
// mark is not recognised, as Windows 10 and later do not.

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/Platform.h"

namespace platform {

namespace {

// What the profile service drops around lines, names and values: spaces and tabs, no other
// control character.
constexpr std::string_view kSpacesAndTabs = " \t";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr char32_t kReplacementCharacter = 0xFFFD;

std::string_view withoutTrailingSpacesAndTabs(std::string_view text) {
    const std::size_t end = text.find_last_not_of(kSpacesAndTabs);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view withoutSpacesAndTabs(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kSpacesAndTabs);
    return start == std::string_view::npos ? std::string_view()
                                           : withoutTrailingSpacesAndTabs(text.substr(start));
}

// The name in a line "[name]"; a ']' that is the trail byte of a double-byte character does
// not end it.
std::string_view sectionName(std::string_view line) {
    std::size_t offset = 1;
    while (offset < line.size() && line[offset] != ']') offset += characterLength(line, offset);
    return withoutSpacesAndTabs(line.substr(1, offset - 1));
}

// The value of a line "key = value" when its key is the one asked for.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos ||
        !equalsIgnoringAsciiCase(withoutSpacesAndTabs(line.substr(0, equals)), key)) {
        return std::nullopt;
    }
    return withoutSpacesAndTabs(line.substr(equals + 1));
}

std::string_view unquoted(std::string_view value) {
    const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                        (value.front() == '"' || value.front() == '\'');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
    bool inSection = false;
    while (!text.empty()) {
        const std::string_view line = withoutSpacesAndTabs(takeLine(text));
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            if (inSection) return std::nullopt;
            inSection = equalsIgnoringAsciiCase(sectionName(line), section);
        } else if (inSection) {
            if (const auto value = valueOf(line, key)) return std::string(unquoted(*value));
        }
    }
    return std::nullopt;
}

// text cut to at most maxBytes bytes without splitting a double-byte character.
std::string truncated(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size() && end + characterLength(text, end) <= maxBytes) {
        end += characterLength(text, end);
    }
    return std::string(text.substr(0, end));
}

void appendUtf8(char32_t character, std::string& utf8) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (character < 0x80) {
        utf8 += byte(character);
    } else if (character < 0x800) {
        utf8 += byte(0xC0 | character >> 6);
        utf8 += byte(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        utf8 += byte(0xE0 | character >> 12);
        utf8 += byte(0x80 | (character >> 6 & 0x3F));
        utf8 += byte(0x80 | (character & 0x3F));
    } else {
        utf8 += byte(0xF0 | character >> 18);
        utf8 += byte(0x80 | (character >> 12 & 0x3F));
        utf8 += byte(0x80 | (character >> 6 & 0x3F));
        utf8 += byte(0x80 | (character & 0x3F));
    }
}

// UTF-16 little-endian to UTF-8; a lone surrogate becomes U+FFFD, an odd last byte is dropped.
std::string utf16LittleEndianToUtf8(std::string_view bytes) {
    const auto unitAt = [bytes](std::size_t offset) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[offset]) |
                                     static_cast<unsigned char>(bytes[offset + 1]) << 8);
    };
    const auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::string utf8;
    for (std::size_t offset = 0; offset + 1 < bytes.size(); offset += 2) {
        const char16_t unit = unitAt(offset);
        char32_t character = isHigh(unit) || isLow(unit) ? kReplacementCharacter : unit;
        if (isHigh(unit) && offset + 3 < bytes.size() && isLow(unitAt(offset + 2))) {
            character = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(offset + 2) - 0xDC00);
            offset += 2;
        }
        appendUtf8(character, utf8);
    }
    return utf8;
}

}  // namespace

std::optional<std::string> readFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string_view takeLine(std::string_view& text) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    const bool crLf = text.substr(end, 2) == "\r\n";
    text.remove_prefix(std::min(text.size(), end + (crLf ? 2 : 1)));
    return line;
}

std::string ansiFileText(std::string_view fileBytes) {
    if (fileBytes.starts_with(kUtf8Mark)) return utf8ToAnsi(fileBytes.substr(kUtf8Mark.size()));
    if (fileBytes.starts_with(kUtf16LittleEndianMark)) {
        return utf8ToAnsi(utf16LittleEndianToUtf8(fileBytes.substr(kUtf16LittleEndianMark.size())));
    }
    return std::string(fileBytes);
}

std::string profileStringFromBytes(std::string_view fileBytes, std::string_view section,
                                   std::string_view key, std::string_view defaultValue,
                                   std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    const auto value = findValue(ansiFileText(fileBytes), section, key);
    const std::string_view text =
        value ? std::string_view(*value) : withoutTrailingSpacesAndTabs(defaultValue);
    // The service hands back a C string: a value ends at its first NUL.
    return truncated(text.substr(0, text.find('\0')), bufferSize - 1);
}

}  // namespace platform
