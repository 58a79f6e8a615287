#pragma once
// When the window shows that it is working: the busy pointer for the length of a scope, and the
// progress window of a write-back, which the window's thread redraws from what the run has
// done. The rules live here; the front ends only draw the picture they are handed.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "confirm/FormView.h"

using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

struct ProgressTiming {
    // Read on the window's thread only.
    ProgressClock now = [] { return std::chrono::steady_clock::now(); };
    // The progress window shows once the run has lasted this long, a statement ended or not ...
    std::chrono::milliseconds delay{1000};
    // ... names the bill it waits for once its statement has run longer than this ...
    std::chrono::milliseconds waitNotice{2000};
    // ... and offers to end the program when the run goes on this long after a stop.
    std::chrono::milliseconds overdue{5000};
};

// The fixed texts of the progress window, in UTF-8, shown in the ANSI code page.
struct ProgressWindowFacts {
    const char* caption;
    const char* stopButton;
    const char* endButton;
};

inline constexpr ProgressWindowFacts kProgressWindow{"確認中…", "停止", "結束程式"};

// The message line while the statement of billId (ANSI bytes) has run for seconds: ANSI bytes.
std::string waitText(std::string_view billId, long long seconds);
// The message line once a stop has not ended the run in time: ANSI bytes.
std::string overdueText();

// The busy pointer for as long as it lives.
class BusyScope {
public:
    explicit BusyScope(FormView& view) : view_(view) { view_.beginBusy(); }
    ~BusyScope() { view_.endBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    FormView& view_;
};

// A run on another thread from beginRun to endRun, for as long as it lives.
class RunScope {
public:
    explicit RunScope(FormView& view) : view_(view) { view_.beginRun(); }
    ~RunScope() { view_.endRun(); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    FormView& view_;
};

// The progress window of one run over billIds, one statement each, in order; it goes with this.
// Lives on the window's thread, which tells it what the run has done at each look.
class RunProgress {
public:
    RunProgress(FormView& view, const ProgressTiming& timing, std::vector<std::string> billIds);
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // The statements of the first done bills have ended; the next one's is in flight. Shows
    // what changed.
    void update(int done);
    // The user asked to stop: the stop button goes dead at once.
    void stopAsked();
    // The progress window offers to end the program.
    bool offersEnd() const { return shown_ && shown_->offerEnd; }

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    ProgressPicture pictureAt(TimePoint now) const;

    FormView& view_;
    const ProgressTiming& timing_;
    const std::vector<std::string> billIds_;
    const TimePoint start_;
    int done_ = 0;
    TimePoint doneSince_;
    std::optional<TimePoint> stopAskedAt_;
    std::optional<ProgressPicture> shown_;
};
