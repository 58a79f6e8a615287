// The layer over the real Firebird driver and server: rows, updates that stay in force, and the
// full messages of real failures.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <ostream>
#include <string>

#include "db/DataSets.h"
#include "db/SqlConnection.h"
#include "support/Configuration.h"
#include "support/FailureOf.h"
#include "support/PrivateServer.h"
#include "support/RowName.h"
#include "support/Session.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class RealDriverTest : public ::testing::Test {
protected:
    RealDriverTest() {
        testsupport::writeFile(dir.file("dbxdrivers.ini"), testsupport::driverEntryText());
        connection.setConnectionFile(dir.file("dbxconnections.ini"));
        // As a window carries them: none reaches the server.
        connection.params = {{"Database", "192.168.1.10:/data/sales.fdb"},
                             {"User_Name", "sysdba"},
                             {"Password", "********"}};
    }

    // "{db}" stands for the test database, "{server}" for its server's host, "{dir}" for the
    // temporary folder, "{sysdba}" for the SYSDBA password.
    std::string expand(std::string text) const {
        replaceAll(text, "{db}", database.database());
        replaceAll(text, "{server}", testsupport::testServer().host);
        replaceAll(text, "{dir}", dir.path());
        replaceAll(text, "{sysdba}", testsupport::sysdbaPassword());
        return text;
    }
    void writeEntry(const std::string& databaseValue, const std::string& password,
                    const std::string& extraLines = "") {
        testsupport::writeFile(
            dir.file("dbxconnections.ini"),
            testsupport::connectionEntryText(expand(databaseValue), expand(password), extraLines));
    }
    std::string failureOf(const std::string& sql) {
        return testsupport::failureOf<db::DatabaseError>([&] { connection.query(sql); });
    }
    db::DatabaseError errorOf(const std::string& sql) {
        try {
            connection.execute(sql);
        } catch (const db::DatabaseError& error) {
            return error;
        }
        return db::DatabaseError("(no error)");
    }

    testsupport::TestDatabase database;
    testsupport::TempDir dir;
    testsupport::UserSettingsFiles settings{std::nullopt, dir.file("dbxdrivers.ini")};
    db::SqlConnection connection{"SQLConnection1", "Quenby"};
};

struct RealFailure {
    const char* name;
    std::string database;
    std::string password;
    std::string sql;
    std::string message;
};

void PrintTo(const RealFailure& row, std::ostream* out) { *out << row.name; }

const RealFailure kRealFailures[] = {
    {"NothingListening", "127.0.0.1/3059:{dir}/none.fdb", "{sysdba}", "select 1 from rdb$database",
     "dbExpress Error: [0x0015]: Connection failed\r\n"
     "SQL Server Error: Unable to complete network request to host \"127.0.0.1\".\r\n"
     "Failed to establish a connection."},
    {"WrongPassword", "{db}", "wrong", "select 1 from rdb$database",
     "dbExpress Error: [0x0015]: Connection failed\r\n"
     "SQL Server Error: Your user name and password are not defined. Ask your database "
     "administrator to set up a Firebird login."},
    {"MissingDatabaseFile", "{server}:{dir}/missing.fdb", "{sysdba}", "select 1 from rdb$database",
     "dbExpress Error: [0x0015]: Connection failed\r\n"
     "SQL Server Error: I/O error during \"open\" operation for file \"{dir}/missing.fdb\"\r\n"
     "Error while trying to open file\r\n"
     "No such file or directory"},
    {"RejectedStatement", "{db}", "{sysdba}", "SELEC 1 from rdb$database",
     "dbExpress Error: [0x0017]: Statement failed\r\n"
     "SQL Server Error: Dynamic SQL Error\r\n"
     "SQL error code = -104\r\n"
     "Token unknown - line 1, column 1\r\n"
     "SELEC"},
};

class RealFailureTest : public RealDriverTest, public ::testing::WithParamInterface<RealFailure> {};

TEST_P(RealFailureTest, ReportsTheServersFullMessage) {
    writeEntry(GetParam().database, GetParam().password);
    EXPECT_EQ(failureOf(GetParam().sql), expand(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(RealDriver, RealFailureTest, ::testing::ValuesIn(kRealFailures),
                         testsupport::RowName());

TEST_F(RealDriverTest, ProviderTrimsTheFullStopOfAServerMessage) {
    writeEntry("127.0.0.1/3059:{dir}/none.fdb", "{sysdba}");
    db::SqlDataSet dataSet{connection};
    db::DataSetProvider provider{dataSet};
    db::ClientDataSet client{provider};
    client.commandText = "select 1 from rdb$database";

    const std::string message = testsupport::failureOf<db::DatabaseError>([&] { client.open(); });
    EXPECT_TRUE(message.ends_with("\r\nFailed to establish a connection")) << message;
}

TEST_F(RealDriverTest, QueriesRowsInServerOrderAndUpdatesTakeEffectAtOnce) {
    database.createBillTables();
    for (const char* bill : {"B2", "\xB3\x5C\xA4\x40", "B1", "B3"})
        database.execute("INSERT INTO sal_temp (masterbillid) VALUES ('" + std::string(bill) +
                         "')");
    writeEntry("{db}", "{sysdba}", "RowsetSize=3\n");

    const db::Rows rows =
        connection.query("select masterbillid, tran_check from sal_temp order by masterbillid");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (db::Row{"B1", std::nullopt}));
    EXPECT_EQ(rows[2][0], "B3");
    EXPECT_EQ(rows[3][0], "\xB3\x5C\xA4\x40");

    db::SqlQuery query{connection};
    query.sql = {"UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = '\xB3\x5C\xA4\x40'"};
    query.execSql();
    query.sql = {"UPDATE no_such_table set x = 1"};
    EXPECT_THROW(query.execSql(), db::DatabaseError);

    EXPECT_EQ(
        database.query("select tran_check from sal_temp where masterbillid = '\xB3\x5C\xA4\x40'"),
        (testsupport::Rows{{"Y"}}));
}

// The server's codes reach the caller beside its English text.
TEST_F(RealDriverTest, CarriesTheServersCodesOfALockConflictAndALostConnection) {
    constexpr long kDeadlock = 335544336;      // isc_deadlock
    constexpr long kNetReadError = 335544726;  // isc_net_read_err
    database.createBillTables();
    database.execute("INSERT INTO sal_temp (masterbillid) VALUES ('B1')");
    testsupport::Session holder(database.database(), testsupport::sysdbaPassword());
    holder.begin();
    holder.run("UPDATE sal_temp SET tran_check = 'N' WHERE masterbillid = 'B1'");
    writeEntry("{db}", "{sysdba}", "WaitOnLocks=False\n");

    const db::DatabaseError conflict =
        errorOf("UPDATE sal_temp SET tran_check = 'Y' WHERE masterbillid = 'B1'");
    EXPECT_EQ(conflict.serverCodes().gdsCode, kDeadlock) << conflict.what();
    EXPECT_EQ(conflict.serverCodes().sqlCode, -913);
    EXPECT_FALSE(conflict.isCancelled());

    testsupport::PrivateServer server;
    server.start();
    connection.close();
    writeEntry(server.createDatabase(), server.password());
    connection.execute("UPDATE sal_temp SET tran_check = 'Y'");
    server.stop();
    const db::DatabaseError lost = errorOf("UPDATE sal_temp SET tran_check = 'Y'");
    EXPECT_EQ(lost.serverCodes().gdsCode, kNetReadError) << lost.what();
    EXPECT_EQ(lost.serverCodes().sqlCode, -902);
    EXPECT_EQ(lost.kind(), db::FailureKind::ConnectionLost);
}

// A connection that the server lost, by its going down or by ending the attachment, counts as
// closed: the next statement opens it again, reading the entry anew, and goes through.
TEST_F(RealDriverTest, ALostConnectionIsOpenedAgainByTheNextStatement) {
    testsupport::PrivateServer server;
    server.start();
    writeEntry(server.createDatabase(), server.password());
    const std::string mark = "UPDATE sal_temp SET tran_check = 'Y'";
    connection.execute(mark);

    server.stop();
    EXPECT_EQ(errorOf(mark).kind(), db::FailureKind::ConnectionLost);
    EXPECT_FALSE(connection.connected());
    server.start();
    connection.execute(mark);
    EXPECT_TRUE(connection.connected());

    testsupport::Session admin(database.database(), testsupport::sysdbaPassword());
    database.createBillTables();
    writeEntry("{db}", "{sysdba}");
    connection.close();
    connection.execute(mark);
    admin.execute(
        "DELETE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
        "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    const db::DatabaseError ended = errorOf(mark);
    EXPECT_EQ(ended.kind(), db::FailureKind::ConnectionLost) << ended.what();
    connection.execute(mark);
}

// The user's stop while an update waits for a bill that another clerk holds: the update ends at
// once with the server's cancel error, worded as every failure is; the bill before it stays
// marked. With no statement running there is nothing to cancel.
TEST_F(RealDriverTest, CancelEndsAWaitingStatementWithTheServersCancelError) {
    using namespace std::chrono_literals;
    database.createBillTables();
    database.execute("INSERT INTO sal_temp (masterbillid) VALUES ('B1')");
    database.execute("INSERT INTO sal_temp (masterbillid) VALUES ('B2')");
    writeEntry("{db}", "{sysdba}");
    const std::string markB2 = "UPDATE sal_temp SET tran_check = 'Y' WHERE masterbillid = 'B2'";
    EXPECT_EQ(connection.cancel(), db::SqlConnection::CancelOutcome::NothingToCancel);
    connection.execute("UPDATE sal_temp SET tran_check = 'Y' WHERE masterbillid = 'B1'");
    EXPECT_EQ(connection.cancel(), db::SqlConnection::CancelOutcome::NothingToCancel);
    testsupport::Session holder(database.database(), testsupport::sysdbaPassword());
    holder.begin();
    holder.run("UPDATE sal_temp SET tran_check = 'N' WHERE masterbillid = 'B2'");

    auto run = std::async(std::launch::async, [&] { return errorOf(markB2); });
    EXPECT_TRUE(
        database.awaitLockWait([&] { return run.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(connection.cancel(), db::SqlConnection::CancelOutcome::Cancelled);
    if (run.wait_for(30s) != std::future_status::ready) {
        ADD_FAILURE() << "the update still waits";
        holder.rollback();
    }
    const db::DatabaseError cancelled = run.get();
    EXPECT_EQ(std::string(cancelled.what()),
              "dbExpress Error: [0x0017]: Statement failed\r\n"
              "SQL Server Error: operation was cancelled");
    EXPECT_TRUE(cancelled.isCancelled());
    EXPECT_EQ(cancelled.serverCodes().sqlCode, -901);
    EXPECT_EQ(database.query("SELECT tran_check FROM sal_temp ORDER BY masterbillid"),
              (testsupport::Rows{{"Y"}, {std::nullopt}}));

    holder.rollback();
    connection.execute(markB2);
    EXPECT_EQ(database.query("SELECT tran_check FROM sal_temp ORDER BY masterbillid"),
              (testsupport::Rows{{"Y"}, {"Y"}}));
}

}  // namespace
