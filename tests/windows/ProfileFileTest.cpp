// Halvern.ini as the profile service reads it, for files our own reader's table does not hold.

#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "windows/support/WindowsTestSupport.h"

namespace {

struct ServiceCase {
    const char* name;
    std::string file;
    std::string expected;
};

void PrintTo(const ServiceCase& row, std::ostream* out) { *out << row.name; }

class WindowsProfileService : public testing::TestWithParam<ServiceCase> {};

TEST_P(WindowsProfileService, ReadsTheUserId) {
    wintest::TempDir dir;
    wintest::writeFile(dir.file("Halvern.ini"), GetParam().file);
    EXPECT_EQ(platform::readProfileString(dir.file("Halvern.ini"), "privite", "userid", "", 2048),
              GetParam().expected);
}

std::string utf16(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// A UTF-16 file with its byte order mark is read as text and the value handed back in the
// ANSI code page: 許功 comes back as Big5.
INSTANTIATE_TEST_SUITE_P(
    Files, WindowsProfileService,
    testing::Values(
        ServiceCase{"Utf16WithMark", "\xFF\xFE" + utf16(u"[privite]\r\nuserid=許功\r\n"),
                    "\xB3\x5C\xA5\x5C"},
        ServiceCase{"Utf16WithoutLineEnd", "\xFF\xFE" + utf16(u"[privite]\r\nuserid=S001"), "S001"},
        ServiceCase{"Big5WithoutLineEnd", "[privite]\r\nuserid=\xB3\x5C", "\xB3\x5C"},
        ServiceCase{"OnlyTheSectionWithoutLineEnd", "[privite]", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsProfileServiceFile, MissingFileGivesTheDefault) {
    wintest::TempDir dir;
    EXPECT_EQ(
        platform::readProfileString(dir.file("Halvern.ini"), "privite", "userid", "none", 2048),
        "none");
    EXPECT_EQ(platform::readProfileString(dir.path(), "privite", "userid", "none", 2048), "none");
}

}  // namespace
