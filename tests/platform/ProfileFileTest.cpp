#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Platform.h"
#include "support/RowName.h"
#include "support/TestDatabase.h"

namespace {

struct ProfileCase {
    const char* name;
    std::optional<std::string> file;  // none: no file at the path
    std::string section;
    std::string key;
    std::string expected;
    std::string defaultValue = "default";
    std::size_t bufferSize = 2048;
};

void PrintTo(const ProfileCase& row, std::ostream* out) { *out << row.name; }

class ReadProfileString : public testing::TestWithParam<ProfileCase> {
protected:
    testsupport::TempDir dir_;
};

// Each row: what the Windows profile service returns.
TEST_P(ReadProfileString, AsWindows) {
    const ProfileCase& row = GetParam();
    const std::string path = dir_.file("Halvern.ini");
    if (row.file) testsupport::writeFile(path, *row.file);
    EXPECT_EQ(
        platform::readProfileString(path, row.section, row.key, row.defaultValue, row.bufferSize),
        row.expected);
}

// The bytes of text in UTF-16, little-endian unless told, behind the byte-order mark.
std::string utf16(std::u16string_view text, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

ProfileCase userId(const char* name, std::optional<std::string> file, std::string expected) {
    return {name, std::move(file), "privite", "userid", std::move(expected)};
}

// The files every profile service answers alike are in ProfileServiceCases.h, which holds this
// reader and the Windows service to one table; these rows add what that table leaves out.
INSTANTIATE_TEST_SUITE_P(
    Lookup, ReadProfileString,
    testing::Values(
        userId("MissingFile", std::nullopt, "default"),
        userId("BlankValueIsFound", "[privite]\r\nuserid=   \r\n", ""),
        userId("LineWithoutEqualsIgnored", "[privite]\r\nuserid\r\nuserid=A1\r\n", "A1"),
        userId("Big5ValueUnchanged", "[privite]\r\nuserid=\xB3\x5C\xA5\x5C\xBB\x5C\r\n",
               "\xB3\x5C\xA5\x5C\xBB\x5C"),
        // Notepad's "Unicode".
        userId("Utf16FileReadAsBig5", utf16(u"[privite]\r\nuserid=王小明許\r\n"),
               "\xA4\xFD\xA4\x70\xA9\xFA\xB3\x5C"),
        userId("Utf16NoLineEndAtTheEnd", utf16(u"[PRIVITE]\r\n UserID = \"A1\""), "A1"),
        userId("Utf16OddByteCountDropsTheLastByte", utf16(u"[privite]\r\nuserid=A1") + "B", "A1"),
        userId("Utf16NoBig5FormBecomesQuestionMark", utf16(u"[privite]\r\nuserid=a说😀b"), "a??b"),
        userId("Utf16LoneSurrogateBecomesQuestionMark",
               utf16(u"[privite]\r\nuserid=a") + std::string("\x00\xD8", 2) + utf16(u"b").substr(2),
               "a?b"),
        userId("Utf16MarkOnly", "\xFF\xFE", "default"),
        // Windows 10 and later read such a file as ANSI bytes, where no section matches.
        userId("Utf16BigEndianNotRecognised", utf16(u"[privite]\r\nuserid=A1\r\n", true),
               "default")),
    testsupport::RowName());

// "\xA4\x5D" (也) has ']' as its trail byte, "\xA4\x41" (乙) and "\xA4\x61" (兀) differ only
// in a trail byte that looks like a letter.
INSTANTIATE_TEST_SUITE_P(
    DoubleByteNames, ReadProfileString,
    testing::Values(ProfileCase{"TrailByteBracketInSection", "[\xA4\x5Dx]\r\nuserid=A1\r\n",
                                "\xA4\x5Dx", "userid", "A1"},
                    ProfileCase{"TrailByteLetterNotCaseFolded", "[privite]\r\n\xA4\x41=A1\r\n",
                                "privite", "\xA4\x61", "default"},
                    ProfileCase{"DoubleByteKey",
                                "[privite]\r\n\xA4\x41"
                                "B=A1\r\n",
                                "privite",
                                "\xA4\x41"
                                "b",
                                "A1"}),
    testsupport::RowName());

INSTANTIATE_TEST_SUITE_P(
    Limits, ReadProfileString,
    testing::Values(
        ProfileCase{"TruncatedToBufferLessOne", "[privite]\r\nuserid=ABCDEF\r\n", "privite",
                    "userid", "ABC", "default", 4},
        ProfileCase{"TruncationKeepsWholeCharacters", "[privite]\r\nuserid=A\xB3\x5C\r\n",
                    "privite", "userid", "A", "default", 3},
        ProfileCase{"At2047Bytes", "[privite]\r\nuserid=" + std::string(3000, 'x') + "\r\n",
                    "privite", "userid", std::string(2047, 'x')},
        ProfileCase{"DefaultTruncated", "", "privite", "userid", "ab", "abcdef", 3},
        ProfileCase{"DefaultLosesTrailingBlanks", "", "privite", "userid", "  ab", "  ab  "},
        ProfileCase{"ZeroBuffer", "[privite]\r\nuserid=A1\r\n", "privite", "userid", "", "default",
                    0}),
    testsupport::RowName());

// Every byte value once, in order; it holds '[', '=', ';', quotes, CR and LF.
std::string allBytes() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

std::string repeated(std::string_view text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
}

const std::string kMegabyte(1 << 20, 'x');

INSTANTIATE_TEST_SUITE_P(
    HostileFiles, ReadProfileString,
    testing::Values(
        userId("BinaryGarbage", allBytes() + allBytes(), "default"),
        userId("GarbageAroundTheSection",
               allBytes() + "\r\n[privite]\r\nuserid=A1\r\n" + allBytes(), "A1"),
        userId("MegabyteLineBeforeTheSection", kMegabyte + "\r\n[privite]\r\nuserid=A1\r\n", "A1"),
        userId("MegabyteValueCut", "[privite]\r\nuserid=" + kMegabyte, std::string(2047, 'x')),
        // 2047 bytes would split the 1024th character.
        userId("FiveThousandDoubleByteCharactersCutWhole",
               "[privite]\r\nuserid=" + repeated("\xB3\x5C", 5000), repeated("\xB3\x5C", 1023)),
        // The service hands back a C string.
        userId("NulByteEndsTheValue", std::string("[privite]\r\nuserid=A") + '\0' + "B\r\n", "A"),
        userId("HeaderWithoutClosingBracketNamesTheSection", "[privite\r\nuserid=A1\r\n", "A1"),
        userId("TextAfterTheHeaderIgnored", "[privite] x\r\nuserid=A1\r\n", "A1"),
        userId("Utf8MarkOnly", "\xEF\xBB\xBF", "default"),
        userId("Utf8MarkWithUndecodableBytes",
               "\xEF\xBB\xBF[privite]\r\nuserid=a\xFF\xE8\xA8\xB1\r\n", "a?\xB3\x5C"),
        userId("Utf8MarkWithCrLineEnds", "\xEF\xBB\xBF[privite]\ruserid=A1\r", "A1")),
    testsupport::RowName());

TEST(ReadProfileStringFromDirectory, GivesTheDefault) {
    testsupport::TempDir dir;
    EXPECT_EQ(platform::readProfileString(dir.path(), "privite", "userid", "none", 2048), "none");
}

}  // namespace
