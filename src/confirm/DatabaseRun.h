#pragma once
// Database work run one step after the other on a thread of its own, so that the window's thread
// never waits on the database: the start-up's opening and query, or a write-back's statements.
// That thread owns the connection until the run has finished; the only call made on the
// connection from elsewhere meanwhile is the cancel of a stop, from a second thread of the run's
// own. The window's thread reads how far the run has come and, once it has finished, its
// outcome.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "db/SqlConnection.h"

class DatabaseRun {
public:
    // One step: a connect or a statement, which throws on failure.
    using Step = std::function<void()>;

    // Asks the connection to end the step in flight, from the stop's thread.
    using Cancel = std::function<db::SqlConnection::CancelOutcome()>;

    // Starts running steps in order. notify is called from the run's threads, each time
    // finished() may have turned true.
    DatabaseRun(std::vector<Step> steps, Cancel cancel, std::function<void()> notify);
    // Stops a run that has not finished and waits for its threads.
    ~DatabaseRun();
    DatabaseRun(const DatabaseRun&) = delete;
    DatabaseRun& operator=(const DatabaseRun&) = delete;

    // The steps that have ended, in order; the next one is in flight.
    int done() const { return done_; }

    // The next step does not start, and the one in flight is cancelled, again and again until
    // it ends, unless the client cannot cancel at all.
    void requestStop();
    bool stopRequested() const { return stop_; }

    // Both threads have ended, so that destroying this does not wait.
    bool finished() const;
    // Once finished: none when every step ran; a Cancelled when the run stopped as asked; else
    // the failure of the step that ended it.
    std::exception_ptr outcome() const;

private:
    void runSteps() noexcept;
    void cancelUntilEnded() noexcept;

    const std::vector<Step> steps_;
    const Cancel cancel_;
    const std::function<void()> notify_;
    std::atomic<int> done_{0};
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    std::condition_variable workerEnded_;
    bool workerDone_ = false;     // guarded by mutex_
    bool cancellerDone_ = false;  // guarded by mutex_
    std::exception_ptr outcome_;  // guarded by mutex_

    // Started once every member above stands.
    std::thread canceller_;  // started by the stop
    std::thread worker_;     // started by the constructor
};
