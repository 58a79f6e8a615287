#pragma once
// When the window shows that it is working: the busy pointer for the length of a scope, and the
// progress window of a write-back that has lasted long enough to be noticed.

#include <chrono>
#include <functional>

#include "confirm/FormView.h"

using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

struct ProgressTiming {
    ProgressClock now = [] { return std::chrono::steady_clock::now(); };
    // A run that lasts longer than this shows its progress ...
    std::chrono::milliseconds delay{1000};
    // ... updated at most this often, so that drawing costs the run nothing measurable.
    std::chrono::milliseconds interval{50};
};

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

// The progress of one run of total steps; its progress window goes with it.
class RunProgress {
public:
    RunProgress(FormView& view, const ProgressTiming& timing, int total);
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // One more step done.
    void step();

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    FormView& view_;
    const ProgressTiming& timing_;
    const int total_;
    int done_ = 0;
    const TimePoint start_;
    TimePoint lastShown_{};
    bool shown_ = false;
};
