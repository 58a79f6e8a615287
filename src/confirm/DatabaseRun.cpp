#include "confirm/DatabaseRun.h"

#include <chrono>

#include "app/Application.h"
#include "db/DatabaseError.h"

namespace {

// A cancel that found nothing running (the next step about to start) is asked again after this
// long.
constexpr std::chrono::milliseconds kCancelRetry{20};
// A cancel that reached the statement but has not ended it is sent again after this long: the
// server drops one that comes as the statement begins to wait on a lock.
constexpr std::chrono::seconds kCancelResend{1};

}  // namespace

DatabaseRun::DatabaseRun(std::vector<Step> steps, Cancel cancel, std::function<void()> notify)
    : steps_(std::move(steps)), cancel_(std::move(cancel)), notify_(std::move(notify)) {
    worker_ = std::thread([this] { runSteps(); });
}

DatabaseRun::~DatabaseRun() {
    if (!finished() && !stop_) {
        try {
            requestStop();
        } catch (...) {
            // No thread for the cancel: the statement in flight runs to its end.
            stop_ = true;
        }
    }
    worker_.join();
    if (canceller_.joinable()) canceller_.join();
}

void DatabaseRun::requestStop() {
    if (stop_.exchange(true)) return;
    canceller_ = std::thread([this] { cancelUntilEnded(); });
}

bool DatabaseRun::finished() const {
    std::lock_guard lock(mutex_);
    return workerDone_ && (cancellerDone_ || !canceller_.joinable());
}

std::exception_ptr DatabaseRun::outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
}

// A stop is seen before each step: without a cancel the client can deliver, the step in flight
// runs to its end (a bill is marked), and the run stops after it.
void DatabaseRun::runSteps() noexcept {
    std::exception_ptr outcome;
    try {
        for (const Step& step : steps_) {
            if (stop_) {
                outcome = std::make_exception_ptr(Cancelled());
                break;
            }
            step();
            ++done_;
        }
    } catch (const db::DatabaseError& error) {
        // Any other failure is reported as it is, stop or not: the user learns that the run
        // did not merely stop (a refused bill, a lost connection).
        outcome = stop_ && error.isCancelled() ? std::make_exception_ptr(Cancelled())
                                               : std::current_exception();
    } catch (...) {
        outcome = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        outcome_ = outcome;
        workerDone_ = true;
    }
    workerEnded_.notify_all();
    notify_();
}

// The connection takes a cancel only while a step runs and withdraws one that comes too late,
// so sending it again cannot end a step of a later run. A client without the cancel call is not
// asked again: the step in flight runs to its end.
void DatabaseRun::cancelUntilEnded() noexcept {
    using Outcome = db::SqlConnection::CancelOutcome;
    std::unique_lock lock(mutex_);
    while (!workerDone_) {
        lock.unlock();
        const Outcome outcome = cancel_();
        lock.lock();
        if (outcome == Outcome::CannotCancel) {
            workerEnded_.wait(lock, [this] { return workerDone_; });
            break;
        }
        const std::chrono::milliseconds pause =
            outcome == Outcome::Cancelled ? kCancelResend : kCancelRetry;
        workerEnded_.wait_for(lock, pause, [this] { return workerDone_; });
    }
    cancellerDone_ = true;
    lock.unlock();
    notify_();
}
