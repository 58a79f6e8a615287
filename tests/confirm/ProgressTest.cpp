// When a run shows its progress, on a clock of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "confirm/Progress.h"
#include "support/RowName.h"

namespace {

using std::chrono::milliseconds;
using Log = std::vector<std::string>;

struct ProgressCase {
    const char* name;
    int total;
    std::vector<int> stepTimes;  // ms after the start at which each step ends
    Log expected;                // what the window is asked, the window's going included
};

const ProgressCase kProgressCases[] = {
    {"ShortRunShowsNothing", 3, {300, 600, 900}, {}},
    {"NothingToDoShowsNothing", 0, {}, {}},
    {"ExactlyTheDelayIsNotLongYet", 2, {500, 1000}, {}},
    {"PastTheDelayShowsTheCountDoneAndGoes",
     4,
     {400, 800, 1200, 1600},
     {"progress 3/4", "progress 4/4", "hide"}},
    {"OneSlowStatementShowsAtOnce", 2, {1500, 1510}, {"progress 1/2", "hide"}},
    {"UpdatesAtMostEveryIntervalAfterShowing",
     6,
     {1001, 1020, 1050, 1051, 1100, 1149},
     {"progress 1/6", "progress 4/6", "progress 6/6", "hide"}},
};

class ProgressTest : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTest, ShowsOnlyLongRunsAndGoesWithTheRun) {
    const ProgressCase& row = GetParam();
    RecordingView view;
    milliseconds now{0};
    ProgressTiming timing;
    timing.now = [&now] { return std::chrono::steady_clock::time_point(now); };
    {
        RunProgress progress(view, timing, row.total);
        for (int at : row.stepTimes) {
            now = milliseconds(at);
            progress.step();
        }
    }
    EXPECT_EQ(view.log, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Progress, ProgressTest, testing::ValuesIn(kProgressCases),
                         testsupport::RowName());

}  // namespace
