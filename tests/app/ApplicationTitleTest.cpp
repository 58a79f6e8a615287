#include <gtest/gtest.h>

#include <string>

#include "app/Application.h"
#include "support/RowName.h"

namespace {

struct TitleCase {
    const char* name;
    std::string fileName;
    std::string title;
};

void PrintTo(const TitleCase& row, std::ostream* out) { *out << row.name; }

class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

// The file name before its first full stop, its first character upper-cased, the rest lower-cased.
TEST_P(ApplicationTitle, FromFileName) {
    EXPECT_EQ(applicationTitle(GetParam().fileName), GetParam().title);
}

// File names in Big5: "\xB3\x5C" is "許" (trail byte '\'), "\xA4\x41" is "乙" (trail byte 'A'),
// "\xBD\x54\xBB\x7B" is "確認".
INSTANTIATE_TEST_SUITE_P(
    Names, ApplicationTitle,
    testing::Values(TitleCase{"WindowsExe", "BillTool.exe", "Billtool"},
                    TitleCase{"FirstFullStopCuts", "check.old.exe", "Check"},
                    TitleCase{"FirstCharacterKept", "Check.old.exe", "Check"},
                    TitleCase{"NoExtension", "salsendcheck", "Salsendcheck"},
                    TitleCase{"AllCapitals", "SALSENDCHECK", "Salsendcheck"},
                    TitleCase{"ChineseName", "\xBD\x54\xBB\x7BTool.bin", "\xBD\x54\xBB\x7Btool"},
                    TitleCase{"TrailByteBackslash", "\xB3\x5CTOOL.exe", "\xB3\x5Ctool"},
                    TitleCase{"TrailByteLetterKept", "x\xA4\x41Y.exe", "X\xA4\x41y"},
                    TitleCase{"DoubleByteFirstCharacter", "\xA4\x41\xA4\x41Z", "\xA4\x41\xA4\x41z"},
                    TitleCase{"DigitFirst", "9LIVES.exe", "9lives"},
                    TitleCase{"StartsWithFullStop", ".hidden", ""}, TitleCase{"Empty", "", ""}),
    testsupport::RowName());

}  // namespace
