// The server's automatic commit, in which the driver runs each statement without rows, as the
// server's own trace shows it, under another transaction's lock and under clerks updating the
// same rows at once: on Firebird 3, and on Firebird 4, whose read committed (READ CONSISTENCY)
// restarts an update that meets a change committed meanwhile, inside the transaction that it
// then commits (docs/firebird4.md). Each update is committed as its statement ends, once, and
// exactly the updates reported done are kept.

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "support/RowName.h"
#include "support/ServerSetup.h"
#include "support/ServerTrace.h"

namespace fbtest {
namespace {

using testsupport::TraceEvent;

constexpr int kRows = 12;
constexpr int kHeldRow = 5;
const std::string kUpdatePrefix = "UPDATE counts SET n = n + 1 WHERE id = ";

enum class HolderEnd { None, Commits, RollsBack, Stays };

struct Clash {
    const char* name;
    bool waitOnLocks;
    HolderEnd holder;
    int clerks;
};

const Clash kClashes[] = {
    {"WaitingForAHolderThatCommits", true, HolderEnd::Commits, 1},
    {"WaitingForAHolderThatRollsBack", true, HolderEnd::RollsBack, 1},
    {"NotWaitingForAHolderThatStays", false, HolderEnd::Stays, 1},
    {"ThreeClerksWaitingOnEachOther", true, HolderEnd::None, 3},
    {"ThreeClerksNotWaiting", false, HolderEnd::None, 3},
};

// What one clerk's statements did, as the driver reported them and as the trace shows them.
struct ClerkRun {
    std::string attachment;                  // the trace's name of its attachment, "ATT_7"
    std::map<int, dbx::ResultCode> results;  // by row
};

class AutoCommitTraceTest : public testing::TestWithParam<Clash> {
protected:
    void SetUp() override {
        database = traced.server().createDatabase();
        testsupport::Session setup(database, traced.server().password());
        setup.execute("CREATE TABLE counts (id INTEGER PRIMARY KEY, n INTEGER, h INTEGER)");
        setup.begin();
        for (int id = 1; id <= kRows; ++id)
            setup.run("INSERT INTO counts VALUES (" + std::to_string(id) + ", 0, 0)");
        setup.commit();
    }

    std::unique_ptr<dbx::Connection> clerk() {
        auto connection = newConnection({{dbx::Option::WaitOnLocks, GetParam().waitOnLocks}});
        if (connection->connect(database, "SYSDBA", traced.server().password()) != dbx::kSuccess)
            throw std::runtime_error(connection->lastError().message);
        return connection;
    }

    static std::string attachmentOf(dbx::Connection& connection) {
        return "ATT_" + queryAll(connection,
                                 "SELECT CAST(CURRENT_CONNECTION AS VARCHAR(12)) "
                                 "FROM RDB$DATABASE")
                            .at(0)
                            .at(0)
                            .value();
    }

    // Every clerk updates every row once, in the same order, all at once.
    std::vector<ClerkRun> runClerks() {
        std::vector<std::unique_ptr<dbx::Connection>> connections;
        std::vector<ClerkRun> runs(GetParam().clerks);
        for (ClerkRun& run : runs) {
            connections.push_back(clerk());
            run.attachment = attachmentOf(*connections.back());
        }
        std::vector<std::future<void>> running;
        for (int c = 0; c < GetParam().clerks; ++c)
            running.push_back(std::async(std::launch::async, [&, c] {
                for (int id = 1; id <= kRows; ++id)
                    runs[c].results[id] =
                        connections[c]->execute(kUpdatePrefix + std::to_string(id));
            }));
        endHolderOnceWaitedFor(running.front());
        for (auto& clerk : running) clerk.get();
        return runs;
    }

    void holdRow() {
        if (GetParam().holder == HolderEnd::None) return;
        holder.emplace(database, traced.server().password());
        holder->begin();
        holder->run("UPDATE counts SET h = 1 WHERE id = " + std::to_string(kHeldRow));
    }

    void endHolderOnceWaitedFor(const std::future<void>& firstClerk) {
        if (!holder) return;
        const HolderEnd end = GetParam().holder;
        if (end == HolderEnd::Stays) {
            firstClerk.wait();
            return holder->rollback();
        }
        testsupport::Session monitor(database, traced.server().password());
        ASSERT_TRUE(testsupport::awaitLockWait(monitor, [&] {
            return firstClerk.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        })) << "no statement waited for the held row";
        end == HolderEnd::Commits ? holder->commit() : holder->rollback();
    }

    std::map<int, int> counts() {
        std::map<int, int> counts;
        testsupport::Session reader(database, traced.server().password());
        for (const auto& row : reader.query("SELECT CAST(id AS VARCHAR(9)), CAST(n AS VARCHAR(9)) "
                                            "FROM counts"))
            counts[std::stoi(row.at(0).value())] = std::stoi(row.at(1).value());
        return counts;
    }

    testsupport::TracedServer traced;
    std::string database;
    std::optional<testsupport::Session> holder;
};

int rowOf(const TraceEvent& event) {
    return std::stoi(event.statement.substr(kUpdatePrefix.size()));
}

bool isClerkUpdate(const TraceEvent& event) { return event.statement.starts_with(kUpdatePrefix); }

// One statement of a clerk from its start to its finish, as its attachment's events show it.
struct TracedStatement {
    int row = 0;
    bool failed = false;
    int restarts = 0;
    int commits = 0;            // COMMIT_RETAINING while it ran
    bool committedInto = true;  // it finished in the transaction its last commit began
};

std::vector<TracedStatement> statementsOf(const std::vector<TraceEvent>& events,
                                          const std::string& attachment) {
    std::vector<TracedStatement> statements;
    std::optional<TracedStatement> current;
    std::string lastNewNumber;
    for (const TraceEvent& event : events) {
        if (event.attachment != attachment) continue;
        if (event.name == "EXECUTE_STATEMENT_START" && isClerkUpdate(event)) {
            current = TracedStatement{rowOf(event)};
            lastNewNumber.clear();
        } else if (!current) {
            continue;
        } else if (event.name == "EXECUTE_STATEMENT_RESTART") {
            ++current->restarts;
        } else if (event.name == "COMMIT_RETAINING") {
            ++current->commits;
            lastNewNumber = event.newNumber;
        } else if (event.name == "EXECUTE_STATEMENT_FINISH" && isClerkUpdate(event)) {
            current->failed = event.failed;
            current->committedInto = lastNewNumber.empty() || event.transaction == lastNewNumber;
            statements.push_back(*current);
            current.reset();
        }
    }
    return statements;
}

TEST_P(AutoCommitTraceTest, EachUpdateIsCommittedOnceAsItsStatementEndsAndExactlyTheReportedOnes) {
    holdRow();
    const std::vector<ClerkRun> runs = runClerks();
    const std::map<int, int> kept = counts();
    const std::vector<TraceEvent> events = traced.events();
    SCOPED_TRACE(traced.log());

    std::map<int, int> reportedDone;
    int restarts = 0;
    for (const ClerkRun& run : runs) {
        std::map<int, int> committedStatements;
        for (const TracedStatement& statement : statementsOf(events, run.attachment)) {
            SCOPED_TRACE(run.attachment + " row " + std::to_string(statement.row));
            EXPECT_EQ(statement.commits, statement.failed ? 0 : 1);
            EXPECT_TRUE(statement.committedInto);
            restarts += statement.restarts;
            if (!statement.failed) ++committedStatements[statement.row];
        }
        for (const auto& [row, result] : run.results) {
            const bool done = result == dbx::kSuccess;
            reportedDone[row] += done;
            EXPECT_EQ(committedStatements[row], done ? 1 : 0)
                << run.attachment << " row " << row << " reported " << result;
        }
    }
    for (int row = 1; row <= kRows; ++row)
        EXPECT_EQ(kept.at(row), reportedDone[row]) << "row " << row;

    const Clash& clash = GetParam();
    if (clash.waitOnLocks) {
        for (int row = 1; row <= kRows; ++row) EXPECT_EQ(reportedDone[row], clash.clerks);
    }
    if (clash.holder == HolderEnd::Stays) {
        EXPECT_EQ(reportedDone[kHeldRow], 0);
    }
    // Firebird 4 runs the held row's update again itself once the holder has committed;
    // Firebird 3 refuses it, and the driver runs it again in a new transaction.
    if (clash.holder == HolderEnd::Commits) {
        const bool restarting = traced.server().version() != "3.0";
        EXPECT_EQ(restarts > 0, restarting) << restarts << " restarts";
    }
}

INSTANTIATE_TEST_SUITE_P(Clashes, AutoCommitTraceTest, testing::ValuesIn(kClashes),
                         testsupport::RowName());

}  // namespace
}  // namespace fbtest
