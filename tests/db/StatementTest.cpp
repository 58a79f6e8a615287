#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ConnectionFixture.h"
#include "db/DataSets.h"
#include "support/RowName.h"

namespace dbtest {
namespace {

struct RowsetCase {
    const char* name;
    std::string entryLine;
    std::size_t rowsetSize;
};

void PrintTo(const RowsetCase& row, std::ostream* out) { *out << row.name; }

const RowsetCase kRowsetCases[] = {
    {"Absent", "", 20},
    {"Given", "RowsetSize=5\n", 5},
    {"NotAnInteger", "RowsetSize=five\n", 20},
    {"Zero", "RowsetSize=0\n", 20},
    {"Negative", "RowsetSize=-3\n", 20},
};

class RowsetTest : public ConnectionFixture, public ::testing::WithParamInterface<RowsetCase> {};

TEST_P(RowsetTest, FetchesEveryRowInBlocksOfRowsetSize) {
    writeConnections(kMinimalEntry + GetParam().entryLine);
    const std::size_t size = GetParam().rowsetSize;
    const int rowCount = static_cast<int>(2 * size + 1);
    connection.open();
    takeDriverCalls();

    const db::Rows rows = connection.query("rows:" + std::to_string(rowCount));

    ASSERT_EQ(rows.size(), static_cast<std::size_t>(rowCount));
    EXPECT_EQ(rows.front(), (db::Row{"row1", std::nullopt}));
    EXPECT_EQ(rows.back()[0], "row" + std::to_string(rowCount));
    const std::string fetch = "fetch " + std::to_string(size);
    EXPECT_EQ(takeDriverCalls(),
              (Calls{"query sql=rows:" + std::to_string(rowCount), fetch, fetch, fetch}));
}

INSTANTIATE_TEST_SUITE_P(Statements, RowsetTest, ::testing::ValuesIn(kRowsetCases),
                         testsupport::RowName());

class StatementTest : public ConnectionFixture {
protected:
    void SetUp() override { writeConnections(kMinimalEntry); }
};

TEST_F(StatementTest, PassesTheStatementTextUnchanged) {
    const std::string text = "  UPDATE t SET c = '\xB3\x5C' \r\n";
    connection.execute(text);
    EXPECT_EQ(takeDriverCalls().back(), "execute sql=" + text);
}

TEST_F(StatementTest, ReportsRejectedStatementsAndFailedFetches) {
    EXPECT_EQ(failureOf([&] { connection.execute("fail:23:Token unknown"); }),
              "dbExpress Error: [0x0017]: Statement failed\r\nSQL Server Error: Token unknown");
    EXPECT_EQ(failureOf([&] { connection.query("fetchfail:24:lost"); }),
              "dbExpress Error: [0x0018]: Fetch failed\r\nSQL Server Error: lost");
    EXPECT_TRUE(connection.connected());
}

TEST_F(StatementTest, FallsBackOnThePreviousMessageWhenTheDriverSaysNothing) {
    EXPECT_EQ(failureOf([&] { connection.execute("fail:999:"); }),
              "dbExpress Error: Unknown Error Code '999'");
    EXPECT_EQ(failureOf([&] { connection.execute("fail:23:first"); }),
              "dbExpress Error: [0x0017]: Statement failed\r\nSQL Server Error: first");
    EXPECT_EQ(failureOf([&] { connection.execute("fail:999:"); }),
              "dbExpress Error: [0x0017]: Statement failed\r\nSQL Server Error: first");
}

// A cancel still under way as its statement ends holds the statement's end back, so that the
// connection may be closed straight after it.
TEST_F(StatementTest, StatementEndsOnlyOnceTheCancelUnderWayHasReturned) {
    connection.open();
    EXPECT_EQ(connection.cancel(), db::SqlConnection::CancelOutcome::NothingToCancel);
    std::thread canceller([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (connection.cancel() != db::SqlConnection::CancelOutcome::Cancelled && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    });
    const std::string message = failureOf([&] { connection.execute("wait"); });
    connection.close();
    canceller.join();

    EXPECT_EQ(message,
              "dbExpress Error: [0x0017]: Statement failed\r\nSQL Server Error: operation was "
              "cancelled");
    EXPECT_EQ(takeDriverCalls(),
              (kMinimalOpening + Calls{"execute sql=wait", "cancel", "cancel returns", "disconnect",
                                       "release driver"}));
}

TEST_F(StatementTest, SqlQueryEndsEveryLineWithCrLf) {
    db::SqlQuery query{connection};
    query.sql = {"UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'B1'"};
    query.execSql();
    query.sql = {" UPDATE t", "SET c = 1 "};
    query.execSql();

    const Calls calls = takeDriverCalls();
    EXPECT_EQ(calls.at(calls.size() - 2),
              "execute sql=UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'B1'\r\n");
    EXPECT_EQ(calls.back(), "execute sql= UPDATE t\r\nSET c = 1 \r\n");
}

class DataPathTest : public StatementTest {
protected:
    db::SqlDataSet dataSet{connection};
    db::DataSetProvider provider{dataSet};
    db::ClientDataSet client{provider};
};

TEST_F(DataPathTest, ClientDataSetGetsEveryRowOnceWithLeadingBlanksRemoved) {
    client.commandText = " \r\n  rows:3  ";
    client.open();
    client.open();

    EXPECT_TRUE(client.active());
    EXPECT_EQ(client.rows().size(), 3u);
    EXPECT_EQ(takeDriverCalls(), (kMinimalOpening + Calls{"query sql=rows:3  ", "fetch 20"}));

    client.close();
    EXPECT_FALSE(client.active());
    EXPECT_TRUE(client.rows().empty());
    EXPECT_TRUE(connection.connected());
}

// Firebird's codes (here isc_deadlock and isc_net_read_err) travel beside the message, through
// the provider's trimming too.
TEST_F(DataPathTest, CarriesTheServersCodesBesideTheMessage) {
    const auto codesOf = [](auto run) {
        try {
            run();
        } catch (const db::DatabaseError& error) {
            return std::pair(error.serverCodes().gdsCode, error.serverCodes().sqlCode);
        }
        return std::pair(0L, 0);
    };
    EXPECT_EQ(codesOf([&] { connection.execute("fail:23/335544336/-913:deadlock"); }),
              std::pair(335544336L, -913));
    client.commandText = "fetchfail:24/335544726/-902:Error reading data from the connection.";
    EXPECT_EQ(codesOf([&] { client.open(); }), std::pair(335544726L, -902));
    EXPECT_EQ(codesOf([&] { connection.execute("fail:23:no codes"); }), std::pair(0L, 0));
}

TEST_F(DataPathTest, ProviderTrimsTheEndOfErrorMessages) {
    client.commandText = "fail:23:Token unknown - line 1, column 1. \r\n.";
    EXPECT_EQ(
        failureOf([&] { client.open(); }),
        "dbExpress Error: [0x0017]: Statement failed\r\nSQL Server Error: Token unknown - line 1, "
        "column 1");
    EXPECT_FALSE(client.active());

    writeConnections("[Quenby]\n" + kDriverNameLine + kLoginLines);
    connection.close();
    EXPECT_EQ(failureOf([&] { client.open(); }), "Missing Database property");
}

struct TrimCase {
    const char* name;
    std::string message;
    std::string trimmed;
};

void PrintTo(const TrimCase& row, std::ostream* out) { *out << row.name; }

const TrimCase kTrimCases[] = {
    {"Empty", "", ""},
    {"NothingToTrim", "Connection failed", "Connection failed"},
    {"FullStops", "Connection failed...", "Connection failed"},
    {"BlanksControlsAndStops", "failed. \r\n\t. ", "failed"},
    {"OnlyStopsAndBlanks", " . .", ""},
    {"ParenthesisKept", "(code 5).", "(code 5)"},
    {"InnerStopsKept", "a.b. c", "a.b. c"},
    {"DoubleByteLastCharacter", "\xA4\x40\xB3\x5C.", "\xA4\x40\xB3\x5C"},
    {"DoubleByteWithHighTrailByte", "\xA4\xA1", "\xA4\xA1"},
};

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesTrailingFullStopsBlanksAndControls) {
    EXPECT_EQ(db::trimProviderMessage(GetParam().message), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(ProviderMessages, TrimTest, ::testing::ValuesIn(kTrimCases),
                         testsupport::RowName());

}  // namespace
}  // namespace dbtest
