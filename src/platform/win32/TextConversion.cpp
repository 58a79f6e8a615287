// Conversions through the system's own tables: the ANSI code page is whatever Windows runs in
// (950 on the systems the tool is made for).

#include <windows.h>

#include "platform/Platform.h"

namespace platform {

namespace {

std::wstring toWide(UINT codePage, std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string fromWide(UINT codePage, const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    std::string text(
        WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), static_cast<int>(text.size()),
                        nullptr, nullptr);
    return text;
}

}  // namespace

std::string ansiToUtf8(std::string_view ansi) { return fromWide(CP_UTF8, toWide(CP_ACP, ansi)); }

std::string utf8ToAnsi(std::string_view utf8) { return fromWide(CP_ACP, toWide(CP_UTF8, utf8)); }

}  // namespace platform
