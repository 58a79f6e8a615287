#include <gtest/gtest.h>

#include <string>

#include "db/ConfigurationPaths.h"
#include "platform/Platform.h"
#include "windows/support/WindowsTestSupport.h"

namespace {

constexpr const char* kConnection = "Connection Registry File";
constexpr const char* kDriver = "Driver Registry File";

class WindowsUserSetting : public testing::Test {
protected:
    wintest::DbExpressKey key_;
};

TEST_F(WindowsUserSetting, IsTheStringValueOfTheDbExpressKey) {
    key_.setString(kConnection, "C:\\Sales\\dbxconnections.ini");
    key_.setString(kDriver, "D:\\\xB3\x5C\\dbxdrivers.ini");
    EXPECT_EQ(platform::userSetting(kConnection), "C:\\Sales\\dbxconnections.ini");
    EXPECT_EQ(platform::userSetting(kDriver), "D:\\\xB3\x5C\\dbxdrivers.ini");
}

TEST_F(WindowsUserSetting, IsReadWholeHoweverLong) {
    const std::string longPath = "C:\\" + std::string(5000, 'a') + "\\dbxconnections.ini";
    key_.setString(kConnection, longPath);
    EXPECT_EQ(platform::userSetting(kConnection), longPath);
}

TEST_F(WindowsUserSetting, IsEmptyWhenMissingOrNotAString) {
    EXPECT_EQ(platform::userSetting(kConnection), "");
    key_.setNumber(kDriver, 42);
    EXPECT_EQ(platform::userSetting(kDriver), "");
    key_.setString(kConnection, "C:\\x.ini");
    EXPECT_EQ(platform::userSetting("Connection File"), "");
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
