// Driver and client libraries that are missing, are no library at all, or are the wrong one,
// with the real driver: the opening stops with its message, and a corrected entry then opens.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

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
    {"DriverLibraryIsNoDriver",
     {.libraryName = "libm.so.6"},
     "Unable to Find Procedure getSQLDriverINTERBASE"},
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

class BadLibraryTest : public testing::TestWithParam<BadLibrary> {
protected:
    BadLibraryTest() {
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
    db::SqlConnection connection{"SQLConnection1"};
};

TEST_P(BadLibraryTest, StopsOpeningUntilCorrected) {
    writeDriverEntry(GetParam().entry);
    EXPECT_EQ(failureOfOpening(), withDir(GetParam().message));
    EXPECT_FALSE(connection.connected());

    writeDriverEntry(DriverEntry{});
    EXPECT_EQ(connection.query("select 1 from rdb$database").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Libraries, BadLibraryTest, testing::ValuesIn(kBadLibraries),
                         testsupport::RowName());

}  // namespace
