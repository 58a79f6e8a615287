// Update conflicts on the server as Firebird 3 reports them, and the statement run again once
// its transaction is new. A trigger logs every run that the server keeps, by connection, so a
// run it undid leaves no trace and a statement that ran twice would leave two.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "DriverFixture.h"
#include "support/TestServer.h"

namespace fbtest {
namespace {

using testing::StartsWith;

const std::string kDeadlock =
    "deadlock\r\nupdate conflicts with concurrent update\r\nconcurrent transaction number is ";

class ConflictTest : public DriverTest {
protected:
    void SetUp() override {
        database.execute("CREATE TABLE bills (id VARCHAR(10) PRIMARY KEY, mark CHAR(1))");
        database.execute("CREATE TABLE runs (id VARCHAR(10), connection_id INTEGER)");
        database.execute(
            "CREATE TRIGGER bills_run FOR bills AFTER UPDATE AS BEGIN "
            "INSERT INTO runs (id, connection_id) VALUES (NEW.id, CURRENT_CONNECTION); END");
    }

    void addBills(const std::vector<std::string>& ids) {
        testsupport::Session session(database.database(), testsupport::sysdbaPassword());
        session.begin();
        for (const std::string& id : ids)
            session.run("INSERT INTO bills (id, mark) VALUES ('" + id + "', 'N')");
        session.commit();
    }

    static std::string mark(const std::string& id) {
        return "UPDATE bills SET mark = 'Y' WHERE id = '" + id + "'";
    }

    // How often each bill's update was kept, by the connection that ran it.
    std::map<std::string, int> keptRuns(dbx::Connection& connection) {
        std::map<std::string, int> runs;
        const std::string self =
            queryAll(connection, "SELECT CAST(CURRENT_CONNECTION AS VARCHAR(12)) FROM RDB$DATABASE")
                .at(0)
                .at(0)
                .value();
        for (const auto& row : database.query("SELECT id FROM runs WHERE connection_id = " + self))
            ++runs[row.at(0).value()];
        return runs;
    }
};

// Waiting for the row's holder, the update is refused once the holder commits its own change
// of the row, as Firebird 3 does under read committed; it runs again in a new transaction. The
// update runs once either way.
TEST_F(ConflictTest, WaitingForAHolderThatCommitsRunsAgainOnce) {
    addBills({"B1", "B2"});
    auto connection = connect({}, COUNTING_CLIENT_PATH);
    execute(*connection, mark("B1"));
    testsupport::Session holder(database.database(), testsupport::sysdbaPassword());
    holder.begin();
    holder.run("UPDATE bills SET mark = 'H' WHERE id = 'B2'");
    takeClientCalls();

    std::future<dbx::ResultCode> run =
        std::async(std::launch::async, [&] { return connection->execute(mark("B2")); });
    awaitLockWait(run);
    holder.commit();

    EXPECT_EQ(run.get(), dbx::kSuccess) << connection->lastError().message;
    // Firebird 4's read committed (READ CONSISTENCY) runs the update again itself, inside the
    // same call.
    const Calls runAgainByTheServer{"isc_dsql_execute_immediate"};
    const Calls runAgainByTheDriver{"isc_dsql_execute_immediate", "isc_rollback_transaction",
                                    "isc_start_transaction", "isc_dsql_execute_immediate"};
    EXPECT_EQ(takeClientCalls(), testsupport::testServer().version == "3.0" ? runAgainByTheDriver
                                                                            : runAgainByTheServer);
    EXPECT_EQ(database.query("SELECT mark FROM bills ORDER BY id"),
              (testsupport::Rows{{"Y"}, {"Y"}}));
    EXPECT_EQ(keptRuns(*connection), (std::map<std::string, int>{{"B1", 1}, {"B2", 1}}));
}

// Without waiting, a row held by a transaction still open is refused at once: the run in a new
// transaction, refused by the same holder, shows that it is still open.
TEST_F(ConflictTest, RowStillHeldWithoutWaitingFailsWithoutWaiting) {
    addBills({"B1"});
    testsupport::Session holder(database.database(), testsupport::sysdbaPassword());
    holder.begin();
    holder.run("UPDATE bills SET mark = 'H' WHERE id = 'B1'");
    auto connection = connect({{dbx::Option::WaitOnLocks, false}}, COUNTING_CLIENT_PATH);
    takeClientCalls();

    EXPECT_EQ(connection->execute(mark("B1")), dbx::kStatementFailed);
    EXPECT_THAT(connection->lastError().message, StartsWith(kDeadlock));
    EXPECT_EQ(takeClientCalls(), (Calls{"isc_start_transaction", "isc_dsql_execute_immediate",
                                        "isc_rollback_transaction", "isc_start_transaction",
                                        "isc_dsql_execute_immediate", "isc_rollback_transaction"}));

    holder.commit();
    execute(*connection, mark("B1"));
    EXPECT_EQ(database.query("SELECT mark FROM bills"), (testsupport::Rows{{"Y"}}));
    EXPECT_EQ(keptRuns(*connection), (std::map<std::string, int>{{"B1", 1}}));
}

// Clerks confirming at once, each their own bills and the shared ones in the same order,
// waiting on locks: no error, and every clerk's update of every bill kept exactly once.
TEST_F(ConflictTest, ConcurrentWriteBacksOverSharedBillsEachMarkEveryBillOnce) {
    constexpr int kClerks = 5;
    constexpr int kShared = 60;
    constexpr int kOwn = 60;
    std::vector<std::vector<std::string>> lists(kClerks);
    std::vector<std::string> all;
    for (int i = 0; i < kShared; ++i) all.push_back("S" + std::to_string(i));
    for (int clerk = 0; clerk < kClerks; ++clerk)
        for (int i = 0; i < kShared + kOwn; ++i) {
            const std::string own = "C" + std::to_string(clerk) + "-" + std::to_string(i);
            lists[clerk].push_back(i % 2 ? all[i / 2] : own);
            if (i % 2 == 0) all.push_back(own);
        }
    addBills(all);
    std::vector<std::unique_ptr<dbx::Connection>> connections;
    for (int clerk = 0; clerk < kClerks; ++clerk) connections.push_back(connect());

    std::vector<std::string> failures(kClerks);
    std::latch start(kClerks);
    std::vector<std::thread> clerks;
    for (int clerk = 0; clerk < kClerks; ++clerk)
        clerks.emplace_back([&, clerk] {
            start.arrive_and_wait();
            for (const std::string& id : lists[clerk])
                if (connections[clerk]->execute(mark(id)) != dbx::kSuccess)
                    return void(failures[clerk] = connections[clerk]->lastError().message);
        });
    for (std::thread& clerk : clerks) clerk.join();

    EXPECT_EQ(failures, std::vector<std::string>(kClerks));
    for (int clerk = 0; clerk < kClerks; ++clerk) {
        std::map<std::string, int> once;
        for (const std::string& id : lists[clerk]) once[id] = 1;
        EXPECT_EQ(keptRuns(*connections[clerk]), once) << "clerk " << clerk;
    }
    EXPECT_EQ(database.query("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM bills WHERE mark <> 'Y'"),
              (testsupport::Rows{{"0"}}));
}

}  // namespace
}  // namespace fbtest
