// The real driver under Wine over the bridge client library and the real server: Big5 ids in
// the server's order, updates the server commits as they run, the server's own texts and codes
// for a refusal by a trigger and a row held by another transaction, and the cancel of a statement
// that waits for such a row.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "RealServerFixture.h"
#include "db/ConfigurationPaths.h"
#include "support/RowName.h"

namespace {

std::string markStatement(const std::string& id) {
    return "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = '" + sqlStringBody(id) + "'";
}

class RealServerDriver : public RealServerFixture {
public:
    explicit RealServerDriver(const std::string& characterSet = "NONE")
        : RealServerFixture(characterSet) {
        connection_.setConnectionFile(db::connectionFilePath());
    }

    // Bills with an UPDATE and an INSERT row each, unmarked; ids are SQL string bodies.
    void addBills(const std::vector<std::string>& quotedIds) {
        for (const std::string& id : quotedIds)
            for (const char* state : {"UPDATE", "INSERT"})
                database_.execute(
                    "INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('" + id +
                    "', NULL, '" + state + "')");
    }

    db::SqlConnection connection_{"SQLConnection1", "Quenby"};
};

// The failure of sql on the connection; one with no message and no codes when it ran.
db::DatabaseError errorOf(db::SqlConnection& connection, const std::string& sql) {
    try {
        connection.execute(sql);
        return db::DatabaseError("");
    } catch (const db::DatabaseError& error) {
        return error;
    }
}

std::vector<std::string> firstColumn(const db::Rows& rows) {
    std::vector<std::string> values;
    for (const auto& row : rows) values.push_back(row.at(0).value_or("<null>"));
    return values;
}

struct Listing {
    const char* name;
    const char* characterSet;  // the database's
    const char* entryLines;    // the connection entry's
};

void PrintTo(const Listing& row, std::ostream* out) { *out << row.name; }

class RealServerListing : public RealServerDriver, public testing::WithParamInterface<Listing> {
public:
    RealServerListing() : RealServerDriver(GetParam().characterSet) {}
};

// Fetched three at a time; 許 ends in 0x5C, 銷 in 0x50.
TEST_P(RealServerListing, QueryDeliversBig5IdsInTheServersOrder) {
    useDatabase(std::string("RowsetSize=3\r\n") + GetParam().entryLines);
    addBills({"B2", "\xB3\x5C\xA4\x40", "B1",
              "\xBE\x50"
              "E1",
              "O''Neil"});
    const db::Rows rows = connection_.query(
        "select distinct masterbillid from sal_temp where tran_check is null order by 1");
    EXPECT_EQ(firstColumn(rows), (std::vector<std::string>{"B1", "B2", "O'Neil", "\xB3\x5C\xA4\x40",
                                                           "\xBE\x50"
                                                           "E1"}));
}

TEST_P(RealServerListing, TextBlobOfManySegmentsIsReadWhole) {
    useDatabase(std::string("BlobSize=-1\r\n") + GetParam().entryLines);
    const db::Rows rows = connection_.query(
        "select cast(lpad('', 30000, 'ab') as blob sub_type text) || lpad('', 30000, 'cd') "
        "from rdb$database");
    std::string expected;
    for (int i = 0; i < 15000; ++i) expected += "ab";
    for (int i = 0; i < 15000; ++i) expected += "cd";
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0), expected);
}

INSTANTIATE_TEST_SUITE_P(CharacterSets, RealServerListing,
                         testing::Values(Listing{"NoneDatabase", "NONE", ""},
                                         Listing{"Big5DatabaseOverBig5Connection", "BIG_5",
                                                 "ServerCharSet=BIG_5\r\n"}),
                         testsupport::RowName());

// The server commits each update as it runs: another attachment sees it while the connection
// is still open.
TEST_F(RealServerDriver, UpdatesAreCommittedAsTheyRunByteForByte) {
    addBills(
        {"\xB3\x5C"
         "1",
         "S''2", "S3"});
    connection_.execute(markStatement("\xB3\x5C"
                                      "1") +
                        "\r\n");
    connection_.execute(markStatement("S'2"));
    EXPECT_EQ(marks("\xB3\x5C"
                    "1"),
              "YY");
    EXPECT_EQ(marks("S'2"), "YY");
    EXPECT_EQ(marks("S3"), "--");
    EXPECT_TRUE(connection_.connected());
}

TEST_F(RealServerDriver, QueryOfNoRowsIsEmpty) {
    EXPECT_TRUE(connection_.query("SELECT masterbillid FROM sal_temp WHERE 1 = 0").empty());
}

TEST_F(RealServerDriver, RefusalByATriggerGivesTheServersTextAndTheNextUpdateRuns) {
    addBills({"S1", "S2"});
    database_.execute("CREATE EXCEPTION e_refused 'bill refused'");
    database_.execute(
        "CREATE TRIGGER sal_temp_refuse FOR sal_temp BEFORE UPDATE AS BEGIN "
        "IF (NEW.masterbillid = 'S1') THEN EXCEPTION e_refused; END");

    EXPECT_EQ(failureOf(connection_, markStatement("S1")),
              "dbExpress Error: [0x0017]: Statement failed\r\n"
              "SQL Server Error: exception 1\r\n"
              "E_REFUSED\r\n"
              "bill refused\r\n"
              "At trigger 'SAL_TEMP_REFUSE' line: 1, col: 102");
    EXPECT_EQ(failureOf(connection_, markStatement("S2")), "");
    EXPECT_EQ(marks("S1"), "--");
    EXPECT_EQ(marks("S2"), "YY");
}

// Another transaction holding the bill's rows.
class HeldBill : public RealServerDriver {
public:
    HeldBill() {
        addBills({"S1"});
        database_.execute("CREATE TABLE runs (id VARCHAR(30), connection_id INTEGER)");
        database_.execute(
            "CREATE TRIGGER sal_temp_run FOR sal_temp AFTER UPDATE AS BEGIN "
            "INSERT INTO runs (id, connection_id) VALUES (NEW.masterbillid, CURRENT_CONNECTION); "
            "END");
        holder_.begin();
        holder_.run("UPDATE sal_temp SET state = state WHERE masterbillid = 'S1'");
    }

    // True once an update waits for a row lock; false once run has ended without.
    template <typename Result>
    bool awaitLockWait(const std::future<Result>& run) {
        return database_.awaitLockWait([&] {
            return run.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready;
        });
    }

    // The rows whose updates the server kept, by the connection under test.
    int keptRuns() {
        const std::string self =
            connection_.query("SELECT CAST(CURRENT_CONNECTION AS VARCHAR(12)) FROM RDB$DATABASE")
                .at(0)
                .at(0)
                .value();
        return int(database_.query("SELECT id FROM runs WHERE connection_id = " + self).size());
    }

    testsupport::Session holder_{database_.database(), wintest::sysdbaPassword()};
};

TEST_F(HeldBill, WithoutWaitingTheUpdateFailsWithTheConflictAndItsCodes) {
    useDatabase("WaitOnLocks=False\r\n");
    try {
        connection_.execute(markStatement("S1"));
        ADD_FAILURE() << "the held bill was marked";
    } catch (const db::DatabaseError& error) {
        EXPECT_TRUE(std::string(error.what())
                        .starts_with("dbExpress Error: [0x0017]: Statement failed\r\n"
                                     "SQL Server Error: deadlock\r\n"
                                     "update conflicts with concurrent update\r\n"
                                     "concurrent transaction number is "))
            << error.what();
        EXPECT_EQ(error.serverCodes().gdsCode, 335544336);  // isc_deadlock
        EXPECT_EQ(error.serverCodes().sqlCode, -913);
    }
    holder_.rollback();
    EXPECT_EQ(failureOf(connection_, markStatement("S1")), "");
    EXPECT_EQ(marks("S1"), "YY");
}

// The user's stop while an update waits for a bill another clerk holds, through the client's
// fb_cancel_operation from another thread: the server ends the update at once with its cancel
// error, worded as every failure is, and nothing of it is kept; the bill before it stays marked.
// The attachment runs on: the user may run the update again and cancel it again, mark another
// bill, and the update goes through once the holder lets go. With no statement running there is
// nothing to cancel.
TEST_F(HeldBill, CancelEndsTheWaitingUpdateWithTheServersErrorAndTheConnectionRunsOn) {
    useDatabase("WaitOnLocks=True\r\n");
    addBills({"S0", "S2"});
    EXPECT_EQ(connection_.cancel(), db::SqlConnection::CancelOutcome::NothingToCancel);
    connection_.execute(markStatement("S0"));
    EXPECT_EQ(connection_.cancel(), db::SqlConnection::CancelOutcome::NothingToCancel);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto run = std::async(std::launch::async,
                              [&] { return errorOf(connection_, markStatement("S1")); });
        EXPECT_TRUE(awaitLockWait(run)) << "the update did not wait";
        EXPECT_EQ(connection_.cancel(), db::SqlConnection::CancelOutcome::Cancelled);
        if (run.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            holder_.rollback();
            FAIL() << "the update still waits";
        }
        const db::DatabaseError cancelled = run.get();
        EXPECT_EQ(std::string(cancelled.what()),
                  "dbExpress Error: [0x0017]: Statement failed\r\n"
                  "SQL Server Error: operation was cancelled");
        EXPECT_TRUE(cancelled.isCancelled());
        EXPECT_EQ(cancelled.serverCodes().gdsCode, 335544794);  // isc_cancelled
        EXPECT_EQ(cancelled.serverCodes().sqlCode, -901);
        EXPECT_EQ(marks("S0"), "YY");
        EXPECT_EQ(marks("S1"), "--");
        EXPECT_EQ(keptRuns(), 2);
    }

    connection_.execute(markStatement("S2"));
    EXPECT_EQ(marks("S2"), "YY");
    holder_.rollback();
    connection_.execute(markStatement("S1"));
    EXPECT_EQ(marks("S1"), "YY");
    EXPECT_EQ(keptRuns(), 6);
}

struct HolderEnd {
    const char* name;
    void (testsupport::Session::*end)();
};

void PrintTo(const HolderEnd& row, std::ostream* out) { *out << row.name; }

class HeldBillWaiting : public HeldBill, public testing::WithParamInterface<HolderEnd> {};

// Under read committed, Firebird 3 refuses a waiting update once the holder commits its own
// change of the row; the driver runs it again in a new transaction, so either way it is kept
// once for each of the bill's rows.
TEST_P(HeldBillWaiting, TheUpdateWaitsAndRunsOnceTheHolderEnds) {
    useDatabase("WaitOnLocks=True\r\n");
    std::future<std::string> run =
        std::async(std::launch::async, [&] { return failureOf(connection_, markStatement("S1")); });
    EXPECT_TRUE(awaitLockWait(run)) << "the update did not wait";
    (holder_.*GetParam().end)();

    EXPECT_EQ(run.get(), "");
    EXPECT_EQ(marks("S1"), "YY");
    EXPECT_EQ(keptRuns(), 2);
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldBillWaiting,
                         testing::Values(HolderEnd{"Commits", &testsupport::Session::commit},
                                         HolderEnd{"RollsBack", &testsupport::Session::rollback}),
                         testsupport::RowName());

}  // namespace
