// Without the Windows profile service, the profile file is read by our own reader.

#include "platform/Platform.h"

namespace platform {

std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) {
    // A missing file reads like an empty one: neither holds the key.
    return profileStringFromBytes(readFileBytes(path).value_or(std::string()), section, key,
                                  defaultValue, bufferSize);
}

}  // namespace platform
