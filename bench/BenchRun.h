#pragma once
// The benchmark's scenarios. Each runs its contenders in turns, the first one moving on by one
// at every turn, and gives the figures of the turns; a ratio is taken within each turn.

#include <functional>
#include <vector>

#include "Contenders.h"
#include "Figures.h"

namespace bench {

class BenchRun {
public:
    // runs turns a scenario, writeBackRuns for the write-back on loopback, whose turns are short
    // and whose ratio must show a few percent.
    BenchRun(Contenders& contenders, int runs, int writeBackRuns)
        : contenders_(contenders), runs_(runs), writeBackRuns_(writeBackRuns) {}

    // The window's start-up against the fetch loop, isql-fb; targets at 100,000 bills.
    std::vector<Figure> startUp(int bills);
    // SpeedButton3Click against the loop sending the same UPDATE texts, after a warm-up turn.
    std::vector<Figure> writeBack(const BillDatabase& database, int ticks);
    std::vector<Figure> selection(int bills);
    // Over the slow link (Contenders::useSlowLink): seconds and round trips of the start-up
    // against the fetch loop and isql-fb, and of the write-back against the loop.
    std::vector<Figure> slowLinkStartUp(int bills);
    std::vector<Figure> slowLinkWriteBack(int bills, int ticks);
    // Peak memory with the bills listed against an empty list.
    std::vector<Figure> memory(int bills);

private:
    void alternate(const std::vector<std::function<void()>>& contenders,
                   const std::vector<Figure*>& warmUp, int runs);
    double checkedWriteBack(const BillDatabase& database, int ticks, double seconds);

    Contenders& contenders_;
    int runs_;
    int writeBackRuns_;
};

}  // namespace bench
