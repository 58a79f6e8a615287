// Driver and client libraries that are missing, are no library at all, or are the wrong one,
// with the real driver: the opening stops with its message, and a corrected entry then opens.
// A driver library that loads but is not ours is never entered: the real driver, copied beside
// this test, takes its place.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "db/SqlConnection.h"
#include "support/Configuration.h"
#include "support/FailureOf.h"
#include "support/RowName.h"
#include "support/TestDatabase.h"

namespace {

using testsupport::DriverEntry;

struct BadLibrary {
    const char* name;
    DriverEntry entry;  // "{dir}" stands for the test's folder, which holds two text files
    std::string message;
};

void PrintTo(const BadLibrary& row, std::ostream* out) { *out << row.name; }

const BadLibrary kBadLibraries[] = {
    {"DriverLibraryIsATextFile",
     {.libraryName = "{dir}/libdbxfb.so"},
     "Unable to Load {dir}/libdbxfb.so"},
    {"EntryFunctionMissing",
     {.getDriverFunc = "getSQLDriverNONE"},
     "Unable to Find Procedure getSQLDriverNONE"},
    {"EntryFunctionEmpty", {.getDriverFunc = ""}, "Unable to Find Procedure "},
    {"ClientLibraryMissing",
     {.vendorLib = "libfbclient-not-installed.so.9"},
     "Unable to Load libfbclient-not-installed.so.9"},
    {"ClientLibraryIsATextFile",
     {.vendorLib = "{dir}/libfbclient.so.2"},
     "Unable to Load {dir}/libfbclient.so.2"},
    {"ClientLibraryWithoutClientFunctions", {.vendorLib = "libm.so.6"}, "Unable to Load libm.so.6"},
};

class LibraryFixture : public testing::Test {
protected:
    LibraryFixture() {
        testsupport::writeFile(dir.file("libdbxfb.so"), "not a library\n");
        testsupport::writeFile(dir.file("libfbclient.so.2"),
                               "\x7F"
                               "ELF but no more\n");
        testsupport::writeFile(
            dir.file("dbxconnections.ini"),
            testsupport::connectionEntryText(database.database(), testsupport::sysdbaPassword()));
        connection.setConnectionFile(dir.file("dbxconnections.ini"));
    }

    std::string withDir(std::string text) const {
        if (const auto at = text.find("{dir}"); at != std::string::npos)
            text.replace(at, 5, dir.path());
        return text;
    }
    void writeDriverEntry(DriverEntry entry) {
        entry.libraryName = withDir(entry.libraryName);
        entry.vendorLib = withDir(entry.vendorLib);
        testsupport::writeFile(dir.file("dbxdrivers.ini"), testsupport::driverEntryText(entry));
    }
    std::string failureOfOpening() {
        return testsupport::failureOf<db::DatabaseError>([&] { connection.open(); });
    }

    testsupport::TestDatabase database;
    testsupport::TempDir dir;
    testsupport::UserSettingsFiles settings{std::nullopt, dir.file("dbxdrivers.ini")};
    db::SqlConnection connection{"SQLConnection1", "Quenby"};
};

class BadLibraryTest : public LibraryFixture, public testing::WithParamInterface<BadLibrary> {};

TEST_P(BadLibraryTest, StopsOpeningUntilCorrected) {
    writeDriverEntry(GetParam().entry);
    EXPECT_EQ(failureOfOpening(), withDir(GetParam().message));
    EXPECT_FALSE(connection.connected());

    writeDriverEntry(DriverEntry{});
    EXPECT_EQ(connection.query("select 1 from rdb$database").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Libraries, BadLibraryTest, testing::ValuesIn(kBadLibraries),
                         testsupport::RowName());

struct ForeignDriver {
    const char* name;
    const char* libraryName;
};

void PrintTo(const ForeignDriver& row, std::ostream* out) { *out << row.name; }

const ForeignDriver kForeignDrivers[] = {
    {"NoDriverAtAll", "libm.so.6"},
    {"AnotherProgramsDriver", STAND_IN_DRIVER},
    {"OursOfAnotherInterfaceVersion", STAND_IN_DRIVER_OTHER_VERSION},
};

class ForeignDriverTest : public LibraryFixture, public testing::WithParamInterface<ForeignDriver> {
protected:
    ForeignDriverTest() { setenv("STAND_IN_DRIVER_MARK", dir.file("called").c_str(), 1); }
    ~ForeignDriverTest() override { unsetenv("STAND_IN_DRIVER_MARK"); }
};

TEST_P(ForeignDriverTest, IsNeverEnteredAndOursTakesItsPlace) {
    writeDriverEntry({.libraryName = GetParam().libraryName});
    EXPECT_EQ(connection.query("select 1 from rdb$database").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("called")));
}

INSTANTIATE_TEST_SUITE_P(Libraries, ForeignDriverTest, testing::ValuesIn(kForeignDrivers),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines of the report the path probe writes, run with no per-user setting from the folder
// that holds it.
std::vector<std::string> probeReport(const std::string& probe, const std::string& report) {
    testsupport::UserSettingsFiles settings{std::nullopt, std::nullopt};
    EXPECT_EQ(std::system(("'" + probe + "' '" + report + "'").c_str()), 0);
    std::vector<std::string> lines;
    std::istringstream in(testsupport::readFile(report));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A program in /…/王小明/銷貨單/ whose entry names a library that is not ours, without our own
// driver beside it: the message names our driver by its path, in Big5 as every shown path is.
// "\xA4\xFD\xA4\x70\xA9\xFA" is 王小明, "\xBE\x50\xB3\x66\xB3\xE6" 銷貨單.
TEST(OwnDriverMissing, IsNamedByItsPathInBig5) {
    testsupport::TempDir dir;
    dir.folder("王小明");
    const std::string folder = dir.folder("王小明/銷貨單");
    testsupport::copyFile(PATH_PROBE, folder + "/probe");
    testsupport::writeFile(folder + "/dbxdrivers.ini",
                           testsupport::driverEntryText({.libraryName = "libm.so.6"}));
    testsupport::writeFile(folder + "/dbxconnections.ini",
                           testsupport::connectionEntryText("127.0.0.1:/none.fdb", "x"));

    const auto report = probeReport(folder + "/probe", dir.file("report.txt"));
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[5], "error: Unable to Load " + dir.path() +
                             "/\xA4\xFD\xA4\x70\xA9\xFA/\xBE\x50\xB3\x66\xB3\xE6/libdbxfb.so");
}

}  // namespace
