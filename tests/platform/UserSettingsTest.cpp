/*
 * These tests check that userSetting takes its value only from the environment variable named in
 * its UserSettingPlace, byte for byte, and is empty when that variable is unset. environmentValue
 * reads the same variable directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Platform.h"

namespace {

constexpr const char* kVariable = "SALSENDCHECK_TEST_SETTING";
// The two registry-style names and the variable that the place names.
constexpr platform::UserSettingPlace kPlace{"Software\\Tests", "Test Setting", kVariable};

class UserSetting : public testing::Test {
protected:
    // The variable is cleared before and after each test, so neither the outer environment nor a
    // failed test leaks a value.
    void SetUp() override { unsetenv(kVariable); }
    void TearDown() override { unsetenv(kVariable); }
};

TEST_F(UserSetting, ComesFromItsEnvironmentVariableByteForByte) {
    // The value mixes UTF-8 and Big5 bytes, which shows it is passed through without any
    // conversion.
    setenv(kVariable, "/etc/\xE9\x8A\xB7/\xB3\x5C.ini", 1);
    EXPECT_EQ(platform::userSetting(kPlace), "/etc/\xE9\x8A\xB7/\xB3\x5C.ini");
    EXPECT_EQ(platform::environmentValue(kVariable), "/etc/\xE9\x8A\xB7/\xB3\x5C.ini");
}

TEST_F(UserSetting, IsEmptyWhenUnset) {
    EXPECT_EQ(platform::userSetting(kPlace), "");
    EXPECT_EQ(platform::environmentValue(kVariable), "");
}

// Only the variable counts: the registry's names are no variables here.
TEST_F(UserSetting, IgnoresVariablesNamedAfterTheRegistryValue) {
    // Sets a variable named like the place's value name; userSetting must still answer "".
    setenv("Test Setting", "/etc/x.ini", 1);
    EXPECT_EQ(platform::userSetting(kPlace), "");
    unsetenv("Test Setting");
}

}  // namespace
