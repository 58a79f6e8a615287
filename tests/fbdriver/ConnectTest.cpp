/*
 * Checks how a driver connection behaves around connect: each way a connect can fail must report
 * the server's own text and leave the connection refusing statements, options set before connect
 * either shape the connect or are refused when the value has the wrong range or alternative, and
 * an embedded fixture opens the database by its bare file path. The failure and refusal cases are
 * table rows run through parameterized suites, each named by its name field in the test output.
 */
#include <gtest/gtest.h>

#include "DriverFixture.h"
#include "support/RowName.h"

namespace fbtest {
namespace {

using testsupport::TestDatabase;

// One way a connect can fail: the options set on the new connection, plus functions that build the
// database string and the expected message from the fixture's database, because its file path is
// only known once the fixture exists.
struct ConnectFailure {
    const char* name;
    Options options;
    std::string (*database)(const TestDatabase&);
    std::string password;  // empty: the right one
    std::string (*message)(const TestDatabase&);
    // Lets gtest print a row by its name instead of dumping its fields.
    friend void PrintTo(const ConnectFailure& row, std::ostream* out) { *out << row.name; }
};

std::string testDatabase(const TestDatabase& database) { return database.database(); }

std::string missingFile(const TestDatabase& database) { return database.database() + ".missing"; }

// Messages are compared whole, so each must match the server's text exactly, including the \r\n
// between status lines.
const ConnectFailure kConnectFailures[] = {
    // The option goes after a host that names no port.
    {"NothingListening",
     {{dbx::Option::ServerPort, std::string("3059")}},
     [](const TestDatabase& database) { return "127.0.0.1:" + database.filePath(); },
     "",
     [](const TestDatabase&) -> std::string {
         return "Unable to complete network request to host \"127.0.0.1\".\r\n"
                "Failed to establish a connection.";
     }},
    {"WrongPassword",
     {},
     testDatabase,
     "not-the-password",
     [](const TestDatabase&) -> std::string {
         return "Your user name and password are not defined. Ask your database administrator "
                "to set up a Firebird login.";
     }},
    {"MissingDatabaseFile",
     {},
     missingFile,
     "",
     [](const TestDatabase& database) {
         // Must name the same path that missingFile builds, so the two functions stay in step.
         return "I/O error during \"open\" operation for file \"" + database.filePath() +
                ".missing\"\r\nError while trying to open file\r\nNo such file or directory";
     }},
};

class ConnectFailureTest : public DriverTest,
                           public ::testing::WithParamInterface<ConnectFailure> {};

TEST_P(ConnectFailureTest, ReportsServerTextAndStaysUnconnected) {
    const ConnectFailure& failure = GetParam();
    auto connection = newConnection(failure.options);
    // An empty password in the row stands for the real SYSDBA password, so only WrongPassword
    // sends a different one.
    const std::string password =
        failure.password.empty() ? testsupport::sysdbaPassword() : failure.password;

    EXPECT_EQ(connection->connect(failure.database(database), "SYSDBA", password),
              dbx::kConnectionFailed);
    EXPECT_EQ(connection->lastError().message, failure.message(database));

    // After the failed connect the connection must still refuse queries and hand back no cursor.
    std::unique_ptr<dbx::Cursor> rows;
    EXPECT_EQ(connection->query("SELECT 1 FROM RDB$DATABASE", rows), dbx::kNotConnected);
    EXPECT_EQ(rows, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Causes, ConnectFailureTest, ::testing::ValuesIn(kConnectFailures),
                         testsupport::RowName());

// newConnection never connects, so both the query and the statement must be refused; table t does
// not need to exist because no database is attached.
TEST(Unconnected, StatementIsRefused) {
    auto connection = newConnection();
    std::unique_ptr<dbx::Cursor> rows;
    EXPECT_EQ(connection->query("SELECT 1 FROM RDB$DATABASE", rows), dbx::kNotConnected);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(connection->execute("UPDATE t SET c = 1"), dbx::kNotConnected);
}

using ConnectTest = DriverTest;

TEST_F(ConnectTest, ServerPortGoesBetweenHostAndPath) {
    // The connect only succeeds if the driver puts the port into the address it builds from the
    // fixture's database string.
    auto connection = connect({{dbx::Option::ServerPort, std::string("3050")}});
    EXPECT_EQ(queryAll(*connection, "SELECT 1 FROM RDB$DATABASE"), (Rows{{"1"}}));
}

// A time-out long enough costs a normal connect nothing, and a cancel after it changes nothing.
TEST_F(ConnectTest, WithinItsTimeoutConnectsAndIgnoresACancelAfterwards) {
    // newConnection rather than connect, so the time-out is already set when connect runs.
    auto connection = newConnection({{dbx::Option::ConnectionTimeout, 5}});
    ASSERT_EQ(connection->connect(database.database(), "SYSDBA", testsupport::sysdbaPassword()),
              dbx::kSuccess)
        << connection->lastError().message;
    // A cancel with nothing running must not report success, and it must leave the connection able
    // to run the query that follows.
    EXPECT_NE(connection->cancel(), dbx::kSuccess);
    EXPECT_EQ(queryAll(*connection, "SELECT 1 FROM RDB$DATABASE"), (Rows{{"1"}}));
}

// A value that setOption must refuse with kInvalidParameter: either out of range, or the wrong
// alternative of OptionValue for that option.
struct OptionRefusal {
    const char* name;
    dbx::Option option;
    dbx::OptionValue value;
    friend void PrintTo(const OptionRefusal& row, std::ostream* out) { *out << row.name; }
};

const OptionRefusal kOptionRefusals[] = {
    {"DialectOutOfRange", dbx::Option::SqlDialect, 4},
    {"DialectAsText", dbx::Option::SqlDialect, std::string("3")},
    {"NegativeTimeout", dbx::Option::ConnectionTimeout, -1},
    {"FlagAsText", dbx::Option::WaitOnLocks, std::string("True")},
    {"RoleAsFlag", dbx::Option::RoleName, true},
};

// Needs no database: setOption is tried on a connection that is never connected.
class OptionRefusalTest : public ::testing::TestWithParam<OptionRefusal> {};

TEST_P(OptionRefusalTest, RefusesValueItCannotTake) {
    auto connection = newConnection();
    EXPECT_EQ(connection->setOption(GetParam().option, GetParam().value), dbx::kInvalidParameter);
}

INSTANTIATE_TEST_SUITE_P(Values, OptionRefusalTest, ::testing::ValuesIn(kOptionRefusals),
                         testsupport::RowName());

class EmbeddedTest : public DriverTest {
protected:
    // Passing true makes the fixture's database embedded, so database() is the bare file path, as
    // the first assertion in the test checks.
    EmbeddedTest() : DriverTest(true) {}
};

TEST_F(EmbeddedTest, LocalPathOpensTheFileInProcess) {
    ASSERT_EQ(database.database(), database.filePath());
    auto connection = connect();
    execute(*connection, "CREATE TABLE bills (id VARCHAR(10))");
    execute(*connection, "INSERT INTO bills (id) VALUES ('B1')");
    EXPECT_EQ(queryAll(*connection, "SELECT id FROM bills"), (Rows{{"B1"}}));
}

}  // namespace
}  // namespace fbtest
