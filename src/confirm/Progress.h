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

// The start window's button, in UTF-8.
struct StartWindowFacts {
    const char* stopButton;
};

inline constexpr StartWindowFacts kStartWindow{"停止"};

// The message line while the statement of billId (ANSI bytes) has run for seconds: ANSI bytes.
std::string waitText(std::string_view billId, long long seconds);
// The message line once a stop has not ended the run in time: ANSI bytes.
std::string overdueText();
// The start window's line while the connection to host (ANSI bytes; empty: this machine) has
// been under way for seconds: ANSI bytes.
std::string connectingText(std::string_view host, long long seconds);
// The start window's line while the pending bills have been read for seconds: ANSI bytes.
std::string readingBillsText(long long seconds);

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

// What a run shows while it goes on; it goes with this. Lives on the window's thread, which
// tells it what the run has done at each look.
class RunDisplay {
public:
    virtual ~RunDisplay() = default;
    // The first done steps have ended; the next one is in flight. Shows what changed.
    virtual void update(int done) = 0;
    // The user asked to stop.
    virtual void stopAsked() = 0;
    // The window offers to end the program.
    virtual bool offersEnd() const = 0;
};

// The progress window of one write-back over billIds, one statement each, in order.
class RunProgress : public RunDisplay {
public:
    RunProgress(FormView& view, const ProgressTiming& timing, std::vector<std::string> billIds);
    ~RunProgress() override;
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    void update(int done) override;
    // The stop button goes dead at once.
    void stopAsked() override;
    bool offersEnd() const override { return shown_ && shown_->offerEnd; }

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

// The start window of the start-up's two steps, the connection to host (ANSI bytes, empty for
// this machine) and the reading of the pending bills. A start that ends before timing.delay
// shows nothing.
class StartProgress : public RunDisplay {
public:
    StartProgress(FormView& view, const ProgressTiming& timing, std::string host);
    ~StartProgress() override;
    StartProgress(const StartProgress&) = delete;
    StartProgress& operator=(const StartProgress&) = delete;

    void update(int done) override;
    // The start-up ends at once: nothing to show.
    void stopAsked() override {}
    bool offersEnd() const override { return false; }

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    FormView& view_;
    const ProgressTiming& timing_;
    const std::string host_;
    const TimePoint start_;
    int done_ = 0;
    TimePoint doneSince_;
    std::optional<StartPicture> shown_;
};
