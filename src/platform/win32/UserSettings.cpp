// The database layer's configuration files are located by string values of the current user's
// dbExpress key.

#include <windows.h>

#include <vector>

#include "platform/Platform.h"

namespace platform {

namespace {

constexpr const char* kDbExpressKey = "Software\\Borland\\DBExpress";
constexpr DWORD kStringTypes = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;

}  // namespace

// Read whole however long it is; a value of another type counts as unset.
std::string userSetting(std::string_view name) {
    const std::string valueName(name);
    std::vector<char> value(MAX_PATH + 1);
    for (;;) {
        DWORD size = static_cast<DWORD>(value.size());
        const LSTATUS status = RegGetValueA(HKEY_CURRENT_USER, kDbExpressKey, valueName.c_str(),
                                            kStringTypes, nullptr, value.data(), &size);
        if (status == ERROR_SUCCESS) return std::string(value.data());
        if (status != ERROR_MORE_DATA) return {};
        value.resize(size + 1);
    }
}

}  // namespace platform
