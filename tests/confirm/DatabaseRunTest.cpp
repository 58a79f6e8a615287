// The run's threads with stand-in steps and a stand-in cancel, no server: how a run ends when
// its stop races its steps, when the window goes mid-run, and when a cancel comes too late.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/Application.h"
#include "confirm/DatabaseRun.h"
#include "db/DatabaseError.h"

namespace {

using namespace std::chrono_literals;
using Outcome = db::SqlConnection::CancelOutcome;

// A step that holds until released or cancelled, as a statement waiting on a lock does.
class Gate {
public:
    // Blocks; throws the cancel error when a cancel ended the wait.
    void pass() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_ || cancelled_; });
        if (cancelled_ && !open_)
            throw db::DatabaseError("operation was cancelled", {}, db::FailureKind::Cancelled);
    }
    void awaitEntered() {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, 10s, [this] { return entered_; }));
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // What the connection's cancel does: ends the wait while a step waits here.
    Outcome cancel() {
        std::lock_guard lock(mutex_);
        ++cancels;
        if (!entered_ || open_) return Outcome::NothingToCancel;
        cancelled_ = true;
        changed_.notify_all();
        return Outcome::Cancelled;
    }

    std::atomic<int> cancels = 0;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
    bool cancelled_ = false;
};

void awaitFinished(const DatabaseRun& run) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!run.finished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(run.finished());
}

bool endedCancelled(const DatabaseRun& run) {
    try {
        std::rethrow_exception(run.outcome());
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

TEST(DatabaseRun, RunsEveryStepInOrder) {
    std::vector<int> ran;
    DatabaseRun run({[&] { ran.push_back(1); }, [&] { ran.push_back(2); }},
                    [] { return Outcome::NothingToCancel; }, [] {});
    awaitFinished(run);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(run.done(), 2);
    EXPECT_FALSE(run.outcome());
}

// A stop that comes while the last step runs, and that step then ends well: nothing was left
// unsent, so the run ends as one that was not stopped.
TEST(DatabaseRun, AStopRacingTheLastStepThatEndsWellEndsTheRunWhole) {
    Gate gate;
    DatabaseRun run({[] {}, [&] { gate.pass(); }}, [] { return Outcome::NothingToCancel; },
                    [] {});
    gate.awaitEntered();
    run.requestStop();
    gate.open();
    awaitFinished(run);
    EXPECT_EQ(run.done(), 2);
    EXPECT_FALSE(run.outcome());
}

// A failure of the step in flight after the stop is reported as it is, not as a stop.
TEST(DatabaseRun, AFailureRightAfterAStopIsReportedAsItIs) {
    Gate gate;
    DatabaseRun run({[&] {
                         gate.pass();
                         throw db::DatabaseError("refused");
                     },
                     [] { ADD_FAILURE() << "ran after the stop"; }},
                    [] { return Outcome::NothingToCancel; }, [] {});
    gate.awaitEntered();
    run.requestStop();
    gate.open();
    awaitFinished(run);
    EXPECT_EQ(run.done(), 0);
    EXPECT_THROW(std::rethrow_exception(run.outcome()), db::DatabaseError);
}

// The cancel comes once the statement of the step in flight has ended, while the step itself
// still goes on: nothing to cancel, the step ends well, and the next one does not start.
TEST(DatabaseRun, ACancelThatComesTooLateStopsBeforeTheNextStep) {
    Gate statement;
    Gate tail;
    std::atomic<int> cancels = 0;
    DatabaseRun run({[&] {
                         statement.pass();
                         tail.pass();
                     },
                     [] { ADD_FAILURE() << "ran after the stop"; }},
                    [&] {
                        ++cancels;
                        return Outcome::NothingToCancel;
                    },
                    [] {});
    statement.awaitEntered();
    statement.open();
    tail.awaitEntered();
    run.requestStop();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (cancels == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    tail.open();
    awaitFinished(run);
    EXPECT_GE(cancels, 1);
    EXPECT_EQ(run.done(), 1);
    EXPECT_TRUE(endedCancelled(run));
}

// A step that waits ends on the cancel; the run then ends as stopped.
TEST(DatabaseRun, TheCancelEndsTheStepThatWaits) {
    Gate gate;
    DatabaseRun run({[&] { gate.pass(); }}, [&] { return gate.cancel(); }, [] {});
    gate.awaitEntered();
    run.requestStop();
    awaitFinished(run);
    EXPECT_TRUE(endedCancelled(run));
    EXPECT_EQ(gate.cancels, 1);
}

// A client that cannot cancel is asked once, and the step runs to its end.
TEST(DatabaseRun, AClientThatCannotCancelIsAskedOnce) {
    Gate gate;
    std::atomic<int> cancels = 0;
    DatabaseRun run({[&] { gate.pass(); }, [] { ADD_FAILURE() << "ran after the stop"; }},
                    [&] {
                        ++cancels;
                        return Outcome::CannotCancel;
                    },
                    [] {});
    gate.awaitEntered();
    run.requestStop();
    std::this_thread::sleep_for(200ms);
    gate.open();
    awaitFinished(run);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(run.done(), 1);
    EXPECT_TRUE(endedCancelled(run));
}

// The window goes while a step waits: the run stops, cancels the step and is waited for.
TEST(DatabaseRun, TheWindowGoingMidRunCancelsTheStepAndWaitsForIt) {
    Gate gate;
    std::atomic<int> notified = 0;
    bool secondRan = false;
    {
        DatabaseRun run({[&] { gate.pass(); }, [&] { secondRan = true; }},
                        [&] { return gate.cancel(); }, [&] { ++notified; });
        gate.awaitEntered();
    }
    EXPECT_EQ(gate.cancels, 1);
    EXPECT_FALSE(secondRan);
    EXPECT_GE(notified, 1);
}

}  // namespace
