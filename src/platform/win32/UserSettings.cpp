#include <windows.h>

#include <vector>

#include "platform/Platform.h"

namespace platform {

namespace {

constexpr DWORD kStringTypes = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;

}  // namespace

std::string currentUserRegistryString(std::string_view key, std::string_view valueName) {
    const std::string keyName(key);
    const std::string value(valueName);
    std::vector<char> text(MAX_PATH + 1);
    for (;;) {
        DWORD size = static_cast<DWORD>(text.size());
        const LSTATUS status = RegGetValueA(HKEY_CURRENT_USER, keyName.c_str(), value.c_str(),
                                            kStringTypes, nullptr, text.data(), &size);
        if (status == ERROR_SUCCESS) return std::string(text.data());
        if (status != ERROR_MORE_DATA) return {};
        text.resize(size + 1);
    }
}

std::string userSetting(const UserSettingPlace& place) {
    return currentUserRegistryString(place.registryKey, place.registryValue);
}

}  // namespace platform
