#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"

namespace {

constexpr std::string_view kName = "\\windows_platform_tests.exe";

TEST(WindowsExecutablePath, IsTheFullPathOfThisProgram) {
    const std::string path = platform::executablePath();
    ASSERT_GT(path.size(), kName.size());
    EXPECT_EQ(path.substr(0, 3), "Z:\\");
    EXPECT_EQ(path.substr(path.size() - kName.size()), kName);
}

TEST(WindowsExecutablePath, DirectoryEndsInItsBackslash) {
    const std::string path = platform::executablePath();
    EXPECT_EQ(platform::executableDirectory(), path.substr(0, path.size() - kName.size() + 1));
}

}  // namespace
