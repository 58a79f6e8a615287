#include "db/ConfigurationPaths.h"

#include <string_view>

#include "platform/Platform.h"

namespace db {
namespace {

// The dbExpress key of the current user; the environment variables stand in for its values
// where there is no registry.
constexpr std::string_view kDbExpressKey = "Software\\Borland\\DBExpress";
constexpr platform::UserSettingPlace kConnectionFileSetting{
    kDbExpressKey, "Connection Registry File", "DBX_CONNECTION_REGISTRY_FILE"};
constexpr platform::UserSettingPlace kDriverFileSetting{kDbExpressKey, "Driver Registry File",
                                                        "DBX_DRIVER_REGISTRY_FILE"};

std::string settingOrBesideExecutable(const platform::UserSettingPlace& setting,
                                      std::string_view fileName) {
    std::string path = platform::userSetting(setting);
    return path.empty() ? platform::executableDirectory() + std::string(fileName) : path;
}

}  // namespace

std::string connectionFilePath() {
    return settingOrBesideExecutable(kConnectionFileSetting, "dbxconnections.ini");
}

std::string driverFilePath() {
    return settingOrBesideExecutable(kDriverFileSetting, "dbxdrivers.ini");
}

}  // namespace db
