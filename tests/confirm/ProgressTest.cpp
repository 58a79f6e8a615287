// What the progress window of a run shows as the window's thread looks at the run, on a clock
// of the test's own; and the texts it shows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "confirm/Progress.h"
#include "platform/Platform.h"
#include "support/RowName.h"

namespace {

using std::chrono::milliseconds;
using Log = std::vector<std::string>;

// At ms after the start the window's thread sees done statements ended, or the user stops.
struct Event {
    int at;
    int done;
    bool stop = false;
};

Event look(int at, int done) { return {at, done}; }
Event stopAt(int at) { return {at, 0, true}; }

struct ProgressCase {
    const char* name;
    std::vector<std::string> bills;
    std::vector<Event> events;
    Log expected;  // what the window is asked, the window's going included
};

const ProgressCase kProgressCases[] = {
    {"NothingBeforeASecond", {"A", "B", "C"}, {look(300, 1), look(999, 2)}, {}},
    {"ASecondShowsItThoughNoStatementEnded",
     {"A", "B"},
     {look(999, 0), look(1000, 0)},
     {"progress 0/2", "hide"}},
    {"AdvancesWhenAStatementEndsOnly",
     {"A", "B", "C"},
     {look(1000, 0), look(1100, 0), look(1200, 2), look(1300, 2), look(1400, 3)},
     {"progress 0/3", "progress 2/3", "progress 3/3", "hide"}},
    {"NamesTheBillInFlightOnceItsStatementRanMoreThanTwoSeconds",
     {"A", "B", "C"},
     {look(500, 1), look(1000, 1), look(2500, 1), look(2501, 1), look(2900, 1), look(3500, 1),
      look(3600, 2)},
     {"progress 1/3", "progress 1/3 等候單據 B，已 2 秒", "progress 1/3 等候單據 B，已 3 秒",
      "progress 2/3", "hide"}},
    {"CountsTheWaitFromTheStatementsStartAsTheWindowSawIt",
     {"A", "B"},
     {look(1900, 1), look(3900, 1), look(3901, 1)},
     {"progress 1/2", "progress 1/2 等候單據 B，已 2 秒", "hide"}},
    {"NoBillIsWaitedForOnceAllEnded",
     {"A"},
     {look(1000, 1), look(9000, 1)},
     {"progress 1/1", "hide"}},
    {"AStopKillsTheButtonAtOnceAndOffersTheEndFiveSecondsLater",
     {"A", "B"},
     {look(1000, 0), stopAt(1500), look(2001, 0), look(6499, 0), look(6500, 0)},
     {"progress 0/2", "progress 0/2 stopping", "progress 0/2 等候單據 A，已 2 秒 stopping",
      "progress 0/2 等候單據 A，已 6 秒 stopping",
      "progress 0/2 資料庫沒有回應，無法停止。 stopping [end]", "hide"}},
    {"AStatementEndingAfterTheStopKeepsTheOffer",
     {"A", "B"},
     {look(1000, 0), stopAt(1000), look(6000, 0), look(6100, 1)},
     {"progress 0/2", "progress 0/2 stopping",
      "progress 0/2 資料庫沒有回應，無法停止。 stopping [end]",
      "progress 1/2 資料庫沒有回應，無法停止。 stopping [end]", "hide"}},
    {"AStopBeforeTheWindowShowsCountsFromTheStop",
     {"A", "B"},
     {stopAt(200), look(1000, 0), look(5199, 0), look(5200, 0)},
     {"progress 0/2 stopping", "progress 0/2 等候單據 A，已 5 秒 stopping",
      "progress 0/2 資料庫沒有回應，無法停止。 stopping [end]", "hide"}},
};

class ProgressTest : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTest, ShowsWhatTheRunHasDoneAndGoesWithIt) {
    const ProgressCase& row = GetParam();
    RecordingView view;
    milliseconds now{0};
    ProgressTiming timing;
    timing.now = [&now] { return std::chrono::steady_clock::time_point(now); };
    bool offered = false;
    {
        RunProgress progress(view, timing, row.bills);
        for (const Event& event : row.events) {
            now = milliseconds(event.at);
            if (event.stop)
                progress.stopAsked();
            else
                progress.update(event.done);
        }
        offered = progress.offersEnd();
    }
    EXPECT_EQ(view.log, row.expected);
    EXPECT_EQ(offered, !row.expected.empty() && row.expected.end()[-2].ends_with("[end]"));
}

INSTANTIATE_TEST_SUITE_P(Progress, ProgressTest, testing::ValuesIn(kProgressCases),
                         testsupport::RowName());

// The bill's id goes into the text as its bytes, whatever they are.
TEST(ProgressTexts, AreAnsiTextAroundTheBillsOwnBytes) {
    const std::string id =
        "\xB3\x5C"
        "01'";
    const std::string text = waitText(id, 12);
    EXPECT_EQ(platform::ansiToUtf8(text), "等候單據 許01'，已 12 秒");
    EXPECT_NE(text.find(id), std::string::npos);
    EXPECT_EQ(platform::ansiToUtf8(overdueText()), "資料庫沒有回應，無法停止。");
}

}  // namespace

namespace {

struct StartCase {
    const char* name;
    std::string host;
    std::vector<Event> events;
    Log expected;  // what the window is asked, the start window's going included
};

const StartCase kStartCases[] = {
    {"AStartUnderASecondShowsNothing", "srv", {look(500, 1), look(999, 1)}, {}},
    {"NamesTheHostAndCountsTheConnectsSeconds",
     "192.168.1.10",
     {look(999, 0), look(1000, 0), look(1500, 0), look(2000, 0)},
     {"start 正在連線到資料庫伺服器 192.168.1.10，已 1 秒",
      "start 正在連線到資料庫伺服器 192.168.1.10，已 2 秒", "start hides"}},
    {"ALocalDatabaseIsOnThisMachine",
     "",
     {look(1000, 0)},
     {"start 正在連線到資料庫伺服器 本機，已 1 秒", "start hides"}},
    {"TheReadingCountsFromItsOwnStart",
     "srv",
     {look(1200, 0), look(1300, 1), look(2299, 1), look(2300, 1)},
     {"start 正在連線到資料庫伺服器 srv，已 1 秒", "start 正在讀取待確認的單據，已 0 秒",
      "start 正在讀取待確認的單據，已 1 秒", "start hides"}},
    {"AConnectFasterThanASecondShowsTheReadingOnly",
     "srv",
     {look(400, 1), look(1000, 1)},
     {"start 正在讀取待確認的單據，已 0 秒", "start hides"}},
};

class StartProgressTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartProgressTest, ShowsWhatTheStartUpWaitsForAndGoesWithIt) {
    const StartCase& row = GetParam();
    RecordingView view;
    milliseconds now{0};
    ProgressTiming timing;
    timing.now = [&now] { return std::chrono::steady_clock::time_point(now); };
    {
        StartProgress progress(view, timing, platform::utf8ToAnsi(row.host));
        for (const Event& event : row.events) {
            now = milliseconds(event.at);
            progress.update(event.done);
        }
    }
    EXPECT_EQ(view.log, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Start, StartProgressTest, testing::ValuesIn(kStartCases),
                         testsupport::RowName());

}  // namespace
