/*
 * These tests check the platform path helpers. directoryPart cuts a path after its last '/', and
 * directoryPartAnsi cuts after the last '\' or ':' without taking a double-byte character's trail
 * byte for a separator. pathToAnsi turns UTF-8 text into Big5 and puts '?' wherever a character
 * cannot be converted. executablePath and executableDirectory must name this running test binary.
 * Each table row carries a name, which RowName uses for the test name and PrintTo prints on
 * failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Platform.h"
#include "support/RowName.h"

namespace {

// The two cuts: the file system's (bytes, at '/') and the one of code page 950 paths (at '\' or
// ':', double-byte aware) that the Windows build gets from the system.
enum class Cut { FileSystem, Ansi };

// One row for the directory cut: the cut to apply, the input path and the directory expected back.
struct DirectoryCase {
    const char* name;
    // Chooses between platform::directoryPart and platform::directoryPartAnsi for the row.
    Cut cut;
    std::string path;
    // Keeps the closing separator: "/opt/bills/salsendcheck" gives "/opt/bills/", and a path with
    // no separator gives "".
    std::string directory;
};

// Prints only the row's name, so a failing row with raw Big5 or UTF-8 bytes is shown readably.
void PrintTo(const DirectoryCase& row, std::ostream* out) { *out << row.name; }

// Parameterised fixture with no state of its own; every row comes from the table below.
class DirectoryPart : public testing::TestWithParam<DirectoryCase> {};

TEST_P(DirectoryPart, CutsAfterTheLastSeparator) {
    const DirectoryCase& row = GetParam();
    // The same row layout serves both cuts, so each row states which cut it is meant for.
    const std::string directory = row.cut == Cut::FileSystem
                                      ? platform::directoryPart(row.path)
                                      : platform::directoryPartAnsi(row.path);
    // The expected directory must match byte for byte, including any trail bytes it keeps, such as
    // the "\xB3\x5C" folder of the TrailByteBackslashInFolder row.
    EXPECT_EQ(directory, row.directory);
}

// UTF-8: "單" is E5 96 AE, a Big5 lead byte right before the '/'. Big5: "\xB3\x5C" is "許",
// "\xA4\x5C" is "功", whose trail bytes are a backslash; "\xBE\x50\xB3\x66\xB3\xE6" is "銷貨單".
INSTANTIATE_TEST_SUITE_P(
    Paths, DirectoryPart,
    testing::Values(
        DirectoryCase{"Utf8ChineseFolders", Cut::FileSystem, "/home/王小明/銷貨單/salsendcheck",
                      "/home/王小明/銷貨單/"},
        DirectoryCase{"Utf8ChineseName", Cut::FileSystem, "/opt/銷貨單/確認Tool.bin",
                      "/opt/銷貨單/"},
        DirectoryCase{"Utf8FolderEndingInLeadByte", Cut::FileSystem, "/單/x", "/單/"},
        DirectoryCase{"LinuxPath", Cut::FileSystem, "/opt/bills/salsendcheck", "/opt/bills/"},
        DirectoryCase{"BackslashIsPartOfAName", Cut::FileSystem, "/opt/a\\b", "/opt/"},
        DirectoryCase{"ColonIsPartOfAName", Cut::FileSystem, "/opt/a:b", "/opt/"},
        DirectoryCase{"Root", Cut::FileSystem, "/tool", "/"},
        DirectoryCase{"EndsInSlash", Cut::FileSystem, "/opt/", "/opt/"},
        DirectoryCase{"NoSlash", Cut::FileSystem, "tool", ""},
        DirectoryCase{"Empty", Cut::FileSystem, "", ""},
        DirectoryCase{"WindowsPath", Cut::Ansi, "C:\\Bills\\tool.exe", "C:\\Bills\\"},
        DirectoryCase{"Big5ChineseFolders", Cut::Ansi,
                      "C:\\\xA4\xFD\xA4\x70\xA9\xFA\\\xBE\x50\xB3\x66\xB3\xE6\\tool.exe",
                      "C:\\\xA4\xFD\xA4\x70\xA9\xFA\\\xBE\x50\xB3\x66\xB3\xE6\\"},
        DirectoryCase{"DriveOnly", Cut::Ansi, "C:tool.exe", "C:"},
        DirectoryCase{"DriveAndFolderTrailByte", Cut::Ansi, "C:\xB3\x5C", "C:"},
        DirectoryCase{"SlashIsNoSeparator", Cut::Ansi, "C:\\a/b", "C:\\"},
        DirectoryCase{"TrailByteBackslashInName", Cut::Ansi, "C:\\\xB3\x5Ctool", "C:\\"},
        DirectoryCase{"TrailByteBackslashInFolder", Cut::Ansi, "C:\\\xB3\x5C\\\xA4\x5C.exe",
                      "C:\\\xB3\x5C\\"},
        DirectoryCase{"NameEndsInTrailByteBackslash", Cut::Ansi, "C:\\x\\\xB3\x5C", "C:\\x\\"},
        DirectoryCase{"LoneLeadByteBeforeBackslash", Cut::Ansi, "C:\\\xB3", "C:\\"},
        DirectoryCase{"NoSeparator", Cut::Ansi, "tool", ""},
        DirectoryCase{"EmptyAnsi", Cut::Ansi, "", ""}),
    testsupport::RowName());

// One conversion row: a UTF-8 or invalid-byte path, and the Big5 bytes expected from pathToAnsi.
struct AnsiCase {
    const char* name;
    std::string path;
    std::string ansi;
};

// Prints the row name instead of the byte strings, as for DirectoryCase.
void PrintTo(const AnsiCase& row, std::ostream* out) { *out << row.name; }

class PathToAnsi : public testing::TestWithParam<AnsiCase> {};

TEST_P(PathToAnsi, GivesTheTextInBig5) {
    EXPECT_EQ(platform::pathToAnsi(GetParam().path), GetParam().ansi);
}

// "说" is simplified Chinese, with no Big5 form; \xFF is no UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathToAnsi,
    testing::Values(AnsiCase{"Ascii", "/opt/bills/salsendcheck", "/opt/bills/salsendcheck"},
                    AnsiCase{"ChineseFolders", "/home/王小明/銷貨單/",
                             "/home/\xA4\xFD\xA4\x70\xA9\xFA/\xBE\x50\xB3\x66\xB3\xE6/"},
                    AnsiCase{"TrailByteBackslash", "/許", "/\xB3\x5C"},
                    AnsiCase{"NoBig5Form", "/a说b😀", "/a?b?"},
                    AnsiCase{"NotUtf8", "/a\xFF\xE8\xA8", "/a??"}, AnsiCase{"Empty", "", ""}),
    testsupport::RowName());

// Needs the test binary to be built under the name platform_tests.
TEST(ExecutablePath, NamesThisTestProgram) {
    const std::filesystem::path path = platform::executablePath();
    // An absolute path shows the result was resolved, not taken from how the program was started.
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), "platform_tests");
    // The path must name an existing regular file, not a directory or a missing entry.
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// executableDirectory must end in its separator, because plain string concatenation with the file
// name has to give executablePath exactly.
TEST(ExecutablePath, DirectoryIsTheOneOfTheExecutable) {
    const std::string directory = platform::executableDirectory();
    EXPECT_EQ(directory + "platform_tests", platform::executablePath());
}

}  // namespace
