#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "db/ConfigurationPaths.h"
#include "platform/Platform.h"
#include "windows/support/WindowsTestSupport.h"

namespace {

constexpr const char* kKey = "Software\\Borland\\DBExpress";
constexpr const char* kConnection = "Connection Registry File";
constexpr const char* kDriver = "Driver Registry File";

std::string registryString(const char* valueName) {
    return platform::currentUserRegistryString(kKey, valueName);
}

class WindowsUserSetting : public testing::Test {
protected:
    wintest::DbExpressKey key_;
};

TEST_F(WindowsUserSetting, IsTheStringValueOfTheDbExpressKey) {
    key_.setString(kConnection, "C:\\Sales\\dbxconnections.ini");
    key_.setString(kDriver, "D:\\\xB3\x5C\\dbxdrivers.ini");
    EXPECT_EQ(registryString(kConnection), "C:\\Sales\\dbxconnections.ini");
    EXPECT_EQ(registryString(kDriver), "D:\\\xB3\x5C\\dbxdrivers.ini");
}

TEST_F(WindowsUserSetting, IsReadWholeHoweverLong) {
    const std::string longPath = "C:\\" + std::string(5000, 'a') + "\\dbxconnections.ini";
    key_.setString(kConnection, longPath);
    EXPECT_EQ(registryString(kConnection), longPath);
}

TEST_F(WindowsUserSetting, IsEmptyWhenMissingOrNotAString) {
    EXPECT_EQ(registryString(kConnection), "");
    key_.setNumber(kDriver, 42);
    EXPECT_EQ(registryString(kDriver), "");
    key_.setString(kConnection, "C:\\x.ini");
    EXPECT_EQ(registryString("Connection File"), "");
    EXPECT_EQ(platform::currentUserRegistryString("Software\\Borland\\None", kConnection), "");
}

// Windows keeps the setting in the registry; the variable that stands in for it elsewhere is
// not read.
TEST_F(WindowsUserSetting, IsTheRegistryValueNotTheVariable) {
    const platform::UserSettingPlace place{kKey, kConnection, "SALSENDCHECK_TEST_SETTING"};
    _putenv("SALSENDCHECK_TEST_SETTING=C:\\env.ini");
    EXPECT_EQ(platform::userSetting(place), "");
    key_.setString(kConnection, "C:\\Sales\\conn.ini");
    EXPECT_EQ(platform::userSetting(place), "C:\\Sales\\conn.ini");
    _putenv("SALSENDCHECK_TEST_SETTING=");
}

TEST_F(WindowsUserSetting, FilesAreBesideTheExecutableWithoutAValue) {
    const std::string directory = platform::executableDirectory();
    EXPECT_EQ(db::connectionFilePath(), directory + "dbxconnections.ini");
    key_.setString(kConnection, "");
    key_.setString(kDriver, "");
    EXPECT_EQ(db::connectionFilePath(), directory + "dbxconnections.ini");
    EXPECT_EQ(db::driverFilePath(), directory + "dbxdrivers.ini");
}

TEST_F(WindowsUserSetting, FilesAreWhereTheValuesSay) {
    key_.setString(kConnection, "C:\\Sales\\conn.ini");
    key_.setString(kDriver, "C:\\Sales\\drivers.ini");
    EXPECT_EQ(db::connectionFilePath(), "C:\\Sales\\conn.ini");
    EXPECT_EQ(db::driverFilePath(), "C:\\Sales\\drivers.ini");
}

}  // namespace
