#include "platform/Platform.h"

namespace platform {

std::string userSetting(const UserSettingPlace& place) {
    return environmentValue(place.environmentVariable);
}

}  // namespace platform
