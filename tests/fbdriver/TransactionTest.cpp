#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ibase.h>

#include "DriverFixture.h"
#include "support/TestServer.h"

namespace fbtest {
namespace {

using testing::StartsWith;

class TransactionTest : public DriverTest {
protected:
    void SetUp() override {
        database.execute("CREATE TABLE bills (id VARCHAR(10) PRIMARY KEY, mark CHAR(1))");
        database.execute("INSERT INTO bills (id, mark) VALUES ('B1', 'N')");
        database.execute("INSERT INTO bills (id, mark) VALUES ('B2', 'N')");
        database.execute("INSERT INTO bills (id, mark) VALUES ('B3', 'N')");
    }

    testsupport::Rows marks() { return database.query("SELECT id, mark FROM bills ORDER BY id"); }

    std::unique_ptr<dbx::Cursor> openCursor(dbx::Connection& connection, const std::string& sql,
                                            std::size_t firstRows) {
        std::unique_ptr<dbx::Cursor> cursor;
        EXPECT_EQ(connection.query(sql, cursor), dbx::kSuccess);
        Rows rows;
        bool done = false;
        EXPECT_EQ(cursor->fetch(firstRows, rows, done), dbx::kSuccess);
        EXPECT_FALSE(done);
        return cursor;
    }
};

// The two ways the driver commits each statement: the server after each one, or the driver in
// a transaction per statement (AutoCommit=False).
struct CommitForm {
    const char* name;
    Options options;
    std::string autoCommitFlag;  // as MON$TRANSACTIONS lists the statement's transaction
    friend void PrintTo(const CommitForm& form, std::ostream* out) { *out << form.name; }
};

const CommitForm kCommitForms[] = {
    {"ServerCommits", {}, "1"},
    {"DriverCommits", {{dbx::Option::AutoCommit, false}}, "0"},
};

class CommitFormTest : public TransactionTest, public ::testing::WithParamInterface<CommitForm> {};

TEST_P(CommitFormTest, EachStatementTakesEffectOnItsOwnAtOnce) {
    auto connection = connect(GetParam().options);
    execute(*connection, "UPDATE bills SET mark = 'Y' WHERE id = 'B1'");
    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "Y"}, {"B2", "N"}, {"B3", "N"}}));

    EXPECT_EQ(connection->execute("UPDATE bills SET mark = CASE id WHEN 'B2' THEN 'Y' ELSE "
                                  "'TOO LONG' END WHERE id IN ('B2', 'B3')"),
              dbx::kStatementFailed);
    EXPECT_THAT(connection->lastError().message,
                StartsWith("arithmetic exception, numeric overflow, or string truncation"));
    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "Y"}, {"B2", "N"}, {"B3", "N"}}));

    execute(*connection, "UPDATE bills SET mark = 'Y' WHERE id = 'B3'");
    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "Y"}, {"B2", "N"}, {"B3", "Y"}}));
    connection.reset();

    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "Y"}, {"B2", "N"}, {"B3", "Y"}}));
    EXPECT_EQ(otherAttachments(), 0);
}

TEST_P(CommitFormTest, StatementsWithoutRowsRunInTheTransactionOfTheForm) {
    database.execute("CREATE TABLE seen (auto_commit VARCHAR(5), isolation VARCHAR(5))");
    auto connection = connect(GetParam().options);
    execute(*connection,
            "INSERT INTO seen (auto_commit, isolation) SELECT MON$AUTO_COMMIT, MON$ISOLATION_MODE "
            "FROM MON$TRANSACTIONS "
            "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
    // Read committed, record version; from Firebird 4 on in its READ CONSISTENCY form (4).
    const std::string readCommitted = testsupport::testServer().version == "3.0" ? "2" : "4";
    EXPECT_EQ(database.query("SELECT auto_commit, isolation FROM seen"),
              (testsupport::Rows{{GetParam().autoCommitFlag, readCommitted}}));
}

INSTANTIATE_TEST_SUITE_P(Forms, CommitFormTest, ::testing::ValuesIn(kCommitForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransactionTest, FailedStatementLeavesConnectionUsable) {
    auto connection = connect();
    std::unique_ptr<dbx::Cursor> none;
    EXPECT_EQ(connection->query("SELEC id FROM bills", none), dbx::kStatementFailed);
    const dbx::ServerError error = connection->lastError();
    EXPECT_EQ(error.message,
              "Dynamic SQL Error\r\nSQL error code = -104\r\nToken unknown - line 1, column 1\r\n"
              "SELEC");
    EXPECT_EQ(error.gdsCode, isc_dsql_error);
    EXPECT_EQ(error.sqlCode, -104);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(otherTransactions(), 0);

    execute(*connection, "UPDATE bills SET mark = 'Y' WHERE id = 'B3'");
    EXPECT_EQ(connection->lastError().message, "");
    EXPECT_EQ(marks().back(), (testsupport::Rows::value_type{"B3", "Y"}));
}

// Only the transaction the server commits in stays open between statements; a failure ends it,
// so that none stays open while the user reads the error.
TEST_F(TransactionTest, OnlyTheServerCommittedTransactionStaysOpenBetweenStatements) {
    auto connection = connect();
    execute(*connection, "UPDATE bills SET mark = 'Y' WHERE id = 'B1'");
    EXPECT_EQ(otherTransactions(), 1);
    queryAll(*connection, "SELECT id FROM bills");
    EXPECT_EQ(otherTransactions(), 1);
    EXPECT_EQ(connection->execute("INSERT INTO bills (id, mark) VALUES ('B1', 'N')"),
              dbx::kStatementFailed);
    EXPECT_EQ(otherAttachments(), 1);
    EXPECT_EQ(otherTransactions(), 0);

    execute(*connection, "UPDATE bills SET mark = 'Y' WHERE id = 'B2'");
    connection.reset();
    EXPECT_EQ(otherAttachments(), 0);
    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "Y"}, {"B2", "Y"}, {"B3", "N"}}));
}

TEST_F(TransactionTest, CursorEndsItsTransactionAfterLastRow) {
    auto connection = connect();
    auto cursor = openCursor(*connection, "SELECT id FROM bills", 1);
    EXPECT_EQ(otherTransactions(), 1);

    Rows rows;
    bool done = false;
    ASSERT_EQ(cursor->fetch(10, rows, done), dbx::kSuccess);
    EXPECT_TRUE(done);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(otherTransactions(), 0);
}

// Read in part, a statement has nothing to keep: what it changed on the way is rolled back.
TEST_F(TransactionTest, CursorDestroyedEarlyRollsItsTransactionBack) {
    auto connection = connect();
    openCursor(*connection,
               "EXECUTE BLOCK RETURNS (id VARCHAR(10)) AS BEGIN "
               "UPDATE bills SET mark = 'Z' WHERE id = 'B1'; "
               "FOR SELECT id FROM bills INTO :id DO SUSPEND; END",
               1)
        .reset();
    EXPECT_EQ(otherTransactions(), 0);
    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "N"}, {"B2", "N"}, {"B3", "N"}}));
    execute(*connection, "UPDATE bills SET mark = 'Y'");
}

TEST_F(TransactionTest, CursorOutlivingConnectionStillDeliversItsRows) {
    auto connection = connect();
    auto cursor = openCursor(*connection, "SELECT id FROM bills ORDER BY id", 1);
    connection.reset();

    Rows rows;
    bool done = false;
    ASSERT_EQ(cursor->fetch(10, rows, done), dbx::kSuccess);
    EXPECT_EQ(rows, (Rows{{"B2"}, {"B3"}}));
    EXPECT_TRUE(done);
    cursor.reset();
    EXPECT_EQ(otherAttachments(), 0);
}

TEST_F(TransactionTest, LockConflictWithoutWaiting) {
    auto holder = connect();
    auto lock = openCursor(*holder, "SELECT id FROM bills WHERE id = 'B1' WITH LOCK", 1);
    auto connection = connect({{dbx::Option::WaitOnLocks, false}});

    EXPECT_EQ(connection->execute("UPDATE bills SET mark = 'Y' WHERE id = 'B1'"),
              dbx::kStatementFailed);
    const dbx::ServerError error = connection->lastError();
    EXPECT_THAT(error.message, StartsWith("deadlock\r\nupdate conflicts with concurrent update\r\n"
                                          "concurrent transaction number is "));
    EXPECT_EQ(error.gdsCode, isc_deadlock);
    EXPECT_EQ(error.sqlCode, -913);

    lock.reset();
    execute(*connection, "UPDATE bills SET mark = 'Y' WHERE id = 'B1'");
    EXPECT_EQ(marks().front(), (testsupport::Rows::value_type{"B1", "Y"}));
}

// A statement that hands back values runs once: a second run would turn B2's mark into 'Z'.
TEST_F(TransactionTest, StatementReturningValuesRunsOnceAndCommitsWithoutACursor) {
    auto connection = connect();
    std::unique_ptr<dbx::Cursor> rows;
    EXPECT_EQ(connection->query("UPDATE bills SET mark = CASE mark WHEN 'N' THEN 'Y' ELSE 'Z' "
                                "END WHERE id = 'B2' RETURNING mark",
                                rows),
              dbx::kSuccess);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(otherTransactions(), 0);
    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "N"}, {"B2", "Y"}, {"B3", "N"}}));
}

TEST_F(TransactionTest, BlockThatSuspendsDeliversItsRows) {
    auto connection = connect();
    EXPECT_EQ(queryAll(*connection,
                       "EXECUTE BLOCK RETURNS (id VARCHAR(10)) AS BEGIN "
                       "FOR SELECT id FROM bills ORDER BY id DESC INTO :id DO SUSPEND; END"),
              (Rows{{"B3"}, {"B2"}, {"B1"}}));
    EXPECT_EQ(otherTransactions(), 0);
}

}  // namespace
}  // namespace fbtest
