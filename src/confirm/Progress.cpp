#include "confirm/Progress.h"

RunProgress::RunProgress(FormView& view, const ProgressTiming& timing, int total)
    : view_(view), timing_(timing), total_(total), start_(timing.now()) {}

RunProgress::~RunProgress() {
    if (shown_) view_.hideProgress();
}

void RunProgress::step() {
    ++done_;
    const TimePoint now = timing_.now();
    if (shown_ ? now - lastShown_ < timing_.interval : now - start_ <= timing_.delay) return;
    shown_ = true;
    lastShown_ = now;
    view_.showProgress(done_, total_);
}
