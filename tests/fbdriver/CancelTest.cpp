// A statement ended from another thread while it waits for a row that another transaction
// holds, against the local server: what the caller gets, what stays committed, and that no
// cancel ever ends a statement other than the one it was meant for.

#include <gtest/gtest.h>
#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DriverFixture.h"
#include "support/RowName.h"

namespace fbtest {
namespace {

using namespace std::chrono_literals;

class CancelTest : public DriverTest {
protected:
    void SetUp() override {
        database.execute("CREATE TABLE bills (id VARCHAR(10) PRIMARY KEY, mark CHAR(1))");
        for (const char* id : {"B1", "B2", "B3"})
            database.execute("INSERT INTO bills (id, mark) VALUES ('" + std::string(id) +
                             "', 'N')");
    }

    static std::string mark(const std::string& id) {
        return "UPDATE bills SET mark = 'Y' WHERE id = '" + id + "'";
    }
    testsupport::Rows marks() { return database.query("SELECT id, mark FROM bills ORDER BY id"); }

    // Starts statement in another thread; returns once it waits for the holder's lock.
    template <typename Statement>
    std::future<dbx::ResultCode> startWaiting(Statement statement) {
        auto run = std::async(std::launch::async, std::move(statement));
        EXPECT_TRUE(awaitLockWait(run)) << "the statement did not wait";
        return run;
    }

    // The statement's result once it has ended by itself; a statement still waiting is released
    // by ending the holder's transaction, and fails the test.
    dbx::ResultCode endOf(std::future<dbx::ResultCode>& run) {
        if (run.wait_for(30s) != std::future_status::ready) {
            ADD_FAILURE() << "the statement still waits";
            holder.rollback();
        }
        return run.get();
    }

    testsupport::Session holder{database.database(), testsupport::sysdbaPassword()};
};

void expectCancelled(const dbx::ServerError& error) {
    EXPECT_EQ(error.message, "operation was cancelled");
    EXPECT_EQ(error.gdsCode, isc_cancelled);
    EXPECT_EQ(error.sqlCode, -901);
}

// Sent to run in one exchange, or prepared and executed as a query is.
struct WaitingStatement {
    const char* name;
    bool asQuery;
    std::string sql;
    const char* runCall;  // the client call that runs it
    friend void PrintTo(const WaitingStatement& row, std::ostream* out) { *out << row.name; }
};

const WaitingStatement kWaitingStatements[] = {
    {"Update", false, "UPDATE bills SET mark = 'Y' WHERE id = 'B2'", "isc_dsql_execute_immediate"},
    {"QueryReturningValues", true, "UPDATE bills SET mark = 'Y' WHERE id = 'B2' RETURNING mark",
     "isc_dsql_execute"},
};

class CancelWaitTest : public CancelTest, public ::testing::WithParamInterface<WaitingStatement> {
protected:
    static dbx::ResultCode run(dbx::Connection& connection, const WaitingStatement& statement) {
        std::unique_ptr<dbx::Cursor> rows;
        return statement.asQuery ? connection.query(statement.sql, rows)
                                 : connection.execute(statement.sql);
    }
};

// Cancelled, the statement is not run again as a refused one may be: it would wait once more.
// The user may run it again and cancel it again.
TEST_P(CancelWaitTest, EndsTheWaitAtOnceKeepingWhatRanBeforeAndTheConnectionUsable) {
    auto connection = connect({}, COUNTING_CLIENT_PATH);
    execute(*connection, mark("B1"));
    holder.begin();
    holder.run("UPDATE bills SET mark = 'H' WHERE id = 'B2'");

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        takeClientCalls();
        auto waiting = startWaiting([&] { return run(*connection, GetParam()); });
        EXPECT_EQ(connection->cancel(), dbx::kSuccess);
        EXPECT_EQ(endOf(waiting), dbx::kStatementFailed);
        expectCancelled(connection->lastError());
        const Calls calls = takeClientCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), GetParam().runCall), 1);
        EXPECT_EQ(calls.back(), "isc_rollback_transaction");
        EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "Y"}, {"B2", "N"}, {"B3", "N"}}));
    }

    execute(*connection, mark("B3"));
    holder.rollback();
    EXPECT_EQ(run(*connection, GetParam()), dbx::kSuccess) << connection->lastError().message;
    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "Y"}, {"B2", "Y"}, {"B3", "Y"}}));
}

INSTANTIATE_TEST_SUITE_P(Statements, CancelWaitTest, ::testing::ValuesIn(kWaitingStatements),
                         testsupport::RowName());

// Nothing runs yet: a connect may still come, so the caller may ask again.
TEST_F(CancelTest, NothingToCancelBeforeConnectingOrBetweenStatements) {
    auto connection = newConnection();
    EXPECT_EQ(connection->cancel(), dbx::kStatementFailed);
    connection = connect();
    EXPECT_EQ(connection->cancel(), dbx::kStatementFailed);
    execute(*connection, mark("B1"));
    EXPECT_EQ(connection->cancel(), dbx::kStatementFailed);
    execute(*connection, mark("B2"));
    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "Y"}, {"B2", "Y"}, {"B3", "N"}}));
}

// The server takes a cancel that reaches it as its statement ends, when it can no longer end
// that one, and would end the next statement with it. Cancels sent at random moments of short
// statements: each statement that fails was running when a cancel was sent.
TEST_F(CancelTest, CancelArrivingAsItsStatementEndsEndsNoLaterStatement) {
    constexpr int kStatements = 200;
    auto connection = connect();
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    struct Window {
        int first;  // the statements that may have been running when a cancel was sent
        int last;
    };
    std::vector<Window> sent;
    std::thread canceller([&] {
        std::minstd_rand random(1);
        for (int seen = finished; seen < kStatements; seen = finished) {
            for (int now = finished; now < std::min(seen + 2, kStatements); now = finished)
                finished.wait(now);
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
            const int first = finished;
            if (connection->cancel() == dbx::kSuccess) sent.push_back({first, started - 1});
        }
    });
    std::vector<int> cancelled;
    for (int i = 0; i < kStatements; ++i) {
        started = i + 1;
        if (connection->execute(mark("B1")) != dbx::kSuccess) {
            expectCancelled(connection->lastError());
            cancelled.push_back(i);
        }
        finished = i + 1;
        finished.notify_one();
    }
    canceller.join();

    EXPECT_GT(sent.size(), std::size_t(kStatements / 4));
    for (const int statement : cancelled) {
        const bool meant = std::any_of(sent.begin(), sent.end(), [&](const Window& window) {
            return window.first <= statement && statement <= window.last;
        });
        EXPECT_TRUE(meant) << "statement " << statement << " ended by a cancel sent before it";
    }
}

// A client before Firebird 2.5 has no cancel call: the statement waits for the holder.
TEST_F(CancelTest, ClientWithoutTheCancelCallLetsTheStatementRunToItsEnd) {
    auto connection = connect({}, CLIENT_WITHOUT_CANCEL_PATH);
    holder.begin();
    holder.run("UPDATE bills SET mark = 'H' WHERE id = 'B2'");
    auto run = startWaiting([&] { return connection->execute(mark("B2")); });
    EXPECT_EQ(connection->cancel(), dbx::kNotSupported);
    holder.rollback();
    EXPECT_EQ(endOf(run), dbx::kSuccess) << connection->lastError().message;
    EXPECT_EQ(marks(), (testsupport::Rows{{"B1", "N"}, {"B2", "Y"}, {"B3", "N"}}));
}

}  // namespace
}  // namespace fbtest
