#pragma once
// A connection named SQLConnection1 whose configuration files live in a temporary folder and
// name the test driver library, which records the calls it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/SqlConnection.h"
#include "support/Configuration.h"
#include "support/FailureOf.h"
#include "support/TestDatabase.h"

namespace dbtest {

using Calls = std::vector<std::string>;

inline Calls operator+(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline const std::string kTestDriverEntry = testsupport::driverEntryText({
    .name = "TestDriver",
    .libraryName = "libdbxtestdriver.so",
    .vendorLib = "libtestclient.so",
    .getDriverFunc = "getTestDriver",
});

inline const std::string kDriverNameLine = "DriverName=TestDriver\n";
inline const std::string kDatabaseLine = "Database=db.example:/data/bills.fdb\n";
inline const std::string kLoginLines = "User_Name=clerk\nPassword=secret\n";
inline const std::string kMinimalEntry =
    "[Quenby]\n" + kDriverNameLine + kDatabaseLine + kLoginLines;

// The calls of an opening of kMinimalEntry.
inline const Calls kMinimalOpening = {
    "entry vendorLib=libtestclient.so errorResourceFile=",
    "getConnection",
    "connect database=db.example:/data/bills.fdb user=clerk password=secret",
    "blobSize -1",
};

// The calls the test driver received since the last call.
Calls takeDriverCalls();

// The message of the DatabaseError that run throws.
template <typename Run>
std::string failureOf(Run&& run) {
    return testsupport::failureOf<db::DatabaseError>(std::forward<Run>(run));
}

class ConnectionFixture : public ::testing::Test {
protected:
    ConnectionFixture();

    void writeConnections(const std::string& bytes) {
        testsupport::writeFile(connectionFile, bytes);
    }
    void writeDrivers(const std::string& bytes) { testsupport::writeFile(driverFile, bytes); }
    testsupport::TempDir dir;
    const std::string connectionFile = dir.file("dbxconnections.ini");
    const std::string driverFile = dir.file("dbxdrivers.ini");
    testsupport::UserSettingsFiles settings{std::nullopt, driverFile};
    db::SqlConnection connection{"SQLConnection1", "Quenby"};
};

}  // namespace dbtest
