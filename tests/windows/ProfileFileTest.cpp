// Halvern.ini where the profile service finds no file.

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "windows/support/WindowsTestSupport.h"

namespace {

TEST(WindowsProfileServiceFile, MissingFileOrAFolderGivesTheDefault) {
    testsupport::TempDir dir;
    EXPECT_EQ(
        platform::readProfileString(dir.file("Halvern.ini"), "privite", "userid", "none", 2048),
        "none");
    EXPECT_EQ(platform::readProfileString(dir.path(), "privite", "userid", "none", 2048), "none");
}

}  // namespace
