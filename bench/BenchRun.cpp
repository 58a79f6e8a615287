/*
 * Runs the benchmark's scenarios. Each fills named Figure samples from lambdas that call
 * Contenders, and hands the lambdas to alternate to run in rotating order over a number of turns.
 * It returns the raw figures followed by ratios or differences built from them. The write-back
 * scenarios check after every run that exactly the ticked bills were marked, then reset the marks,
 * so each contender starts from the same database state.
 */
#include "BenchRun.h"

#include <stdexcept>
#include <string>

#include "Process.h"

namespace bench {
namespace {

// Targets are attached only at this size or above; at 1,000 or 10,000 bills the start-up ratios
// carry none.
constexpr int kTargetBills = 100'000;

double msecs(double seconds) { return seconds * 1000; }

std::optional<Target> atTargetSize(int bills, Target target) {
    if (bills >= kTargetBills) return target;
    return std::nullopt;
}

}  // namespace

std::vector<Figure> BenchRun::startUp(int bills) {
    const std::string at = "Start-up, " + withThousands(bills) + " bills: ";
    Figure formCreate{at + "FormCreate to a filled list (in-process)", "ms"};
    Figure loop{at + "C++ fetch loop, attach to detach (in-process)", "ms"};
    Figure shown{at + "salsendcheck, exec to window mapped", "ms"};
    Figure loopProcess{at + "C++ fetch loop, exec to exit", "ms"};
    Figure isql{at + "isql-fb, exec to exit", "ms"};
    // One fetch-loop run fills two figures, its in-process and whole-process times, so the five
    // figures come from four contenders.
    alternate({[&] { formCreate.samples.push_back(msecs(contenders_.formCreate(bills))); },
               [&] {
                   const Contenders::Times times = contenders_.fetchLoop(bills);
                   loop.samples.push_back(msecs(times.inProcess));
                   loopProcess.samples.push_back(msecs(times.process));
               },
               [&] { shown.samples.push_back(msecs(contenders_.program(bills).seconds)); },
               [&] { isql.samples.push_back(msecs(contenders_.isql(bills))); }},
              {&formCreate, &loop, &shown, &loopProcess, &isql}, runs_);
    return {formCreate,
            loop,
            shown,
            loopProcess,
            isql,
            ratioOf(at + "FormCreate / C++ fetch loop (in-process)", formCreate, loop,
                    atTargetSize(bills, {1.25})),
            ratioOf(at + "salsendcheck / isql-fb (whole process)", shown, isql,
                    atTargetSize(bills, {1.0})),
            ratioOf(at + "salsendcheck / C++ fetch loop (whole process)", shown, loopProcess)};
}

std::vector<Figure> BenchRun::writeBack(const BillDatabase& database, int ticks) {
    const std::string at = "Write-back, " + withThousands(ticks) + " of " +
                           withThousands(database.bills) + " bills, forced writes " +
                           (database.forcedWrites ? "on" : "off") + ": ";
    Figure button{at + "SpeedButton3Click until the window closes (in-process)", "ms"};
    Figure loop{at + "C++ loop, same UPDATE texts, committed by the server each", "ms"};
    // The UPDATE texts are made once, before any turn, and the marks are cleared so the first run
    // starts from none.
    const std::string updates = contenders_.writeUpdates(database, ticks);
    contenders_.resetMarks(database);
    // The warm-up turn also goes through checkedWriteBack, so it too is verified and its marks
    // cleared.
    alternate({[&] {
                   const double seconds = contenders_.writeBack(database, ticks).seconds;
                   button.samples.push_back(checkedWriteBack(database, ticks, seconds));
               },
               [&] {
                   const double seconds = contenders_.updateLoop(database, updates).seconds;
                   loop.samples.push_back(checkedWriteBack(database, ticks, seconds));
               }},
              {&button, &loop}, writeBackRuns_);
    return {button, loop, ratioOf(at + "SpeedButton3Click / C++ loop", button, loop, Target{1.05})};
}

std::vector<Figure> BenchRun::selection(int bills) {
    const std::string at = withThousands(bills) + " items: ";
    Figure all{"Select all, " + at + "press to painted (in-process)", "ms", Target{50, true}};
    Figure none{"Select none, " + at + "press to painted (in-process)", "ms", Target{50, true}};
    Figure visible{"Select all / none, " + at + "items in view", "items"};
    Figure repaintedAll{"Select all, " + at + "items repainted", "items"};
    Figure repaintedNone{"Select none, " + at + "items repainted", "items"};
    Figure unchanged{"Select all over a half-ticked view: unchanged items repainted", "items",
                     Target{0}};
    // A single contender and no warm-up figures: alternate runs it runs_ times with no warm-up
    // turn, and each call fills all six figures.
    alternate(
        {[&] {
            const auto values = contenders_.selection(bills);
            all.samples.push_back(msecs(outputNumber(values, "select_all_seconds")));
            none.samples.push_back(msecs(outputNumber(values, "select_none_seconds")));
            visible.samples.push_back(outputNumber(values, "rows_in_view"));
            repaintedAll.samples.push_back(outputNumber(values, "select_all_repainted"));
            repaintedNone.samples.push_back(outputNumber(values, "select_none_repainted"));
            unchanged.samples.push_back(outputNumber(values, "half_ticked_repainted_unchanged"));
        }},
        {}, runs_);
    return {all, none, visible, repaintedAll, repaintedNone, unchanged};
}

std::vector<Figure> BenchRun::memory(int bills) {
    Figure full{"Peak memory (VmHWM), " + withThousands(bills) + " bills listed", "MB"};
    Figure empty{"Peak memory (VmHWM), empty list", "MB"};
    // peakKilobytes is divided by 1,024 to give MB, as the memory part's text states.
    alternate({[&] { full.samples.push_back(contenders_.program(bills).peakKilobytes / 1024); },
               [&] { empty.samples.push_back(contenders_.program(0).peakKilobytes / 1024); }},
              {&full, &empty}, runs_);
    return {full, empty,
            differenceOf("Peak memory, " + withThousands(bills) + " bills above the empty list",
                         full, empty, Target{25})};
}

std::vector<Figure> BenchRun::slowLinkStartUp(int bills) {
    const std::string at = "Slow link, start-up, " + withThousands(bills) + " bills: ";
    Figure formCreate{at + "FormCreate to a filled list (in-process)", "ms"};
    Figure formTrips{at + "FormCreate's connection, attach to detach", "round trips"};
    Figure loop{at + "C++ fetch loop, attach to detach (in-process)", "ms"};
    Figure loopTrips{at + "C++ fetch loop, attach to detach", "round trips"};
    Figure isql{at + "isql-fb, exec to exit", "ms"};
    Figure isqlTrips{at + "isql-fb, attach to detach", "round trips"};
    // Round trips are the proxy's count after the run minus the count before; settledRoundTrips
    // waits until no connection is open, so the trips of the run's own connection are all
    // included.
    auto counted = [this](Figure& time, Figure& trips, auto run) {
        const long before = contenders_.settledRoundTrips();
        time.samples.push_back(msecs(run()));
        trips.samples.push_back(double(contenders_.settledRoundTrips() - before));
    };
    alternate(
        {[&] { counted(formCreate, formTrips, [&] { return contenders_.formCreate(bills); }); },
         [&] { counted(loop, loopTrips, [&] { return contenders_.fetchLoop(bills).inProcess; }); },
         [&] { counted(isql, isqlTrips, [&] { return contenders_.isql(bills); }); }},
        {&formCreate, &formTrips, &loop, &loopTrips, &isql, &isqlTrips}, runs_);
    return {formCreate,
            formTrips,
            loop,
            loopTrips,
            isql,
            isqlTrips,
            ratioOf(at + "round trips, FormCreate / isql-fb", formTrips, isqlTrips, Target{1.0})};
}

std::vector<Figure> BenchRun::slowLinkWriteBack(int bills, int ticks) {
    const std::string at = "Slow link, write-back, " + withThousands(ticks) + " of " +
                           withThousands(bills) + " bills: ";
    Figure button{at + "SpeedButton3Click until the window closes (in-process)", "ms"};
    Figure buttonTrips{at + "SpeedButton3Click, round trips a bill", "trips/bill", Target{1.05}};
    Figure loop{at + "C++ loop, same UPDATE texts, committed by the server each", "ms"};
    Figure loopTrips{at + "C++ loop, round trips a bill", "trips/bill"};
    const BillDatabase database{bills};
    const std::string updates = contenders_.writeUpdates(database, ticks);
    contenders_.resetMarks(database);
    // Each sample is checked and the marks reset before the next contender. value() throws
    // std::bad_optional_access if the program reported no round_trips. Trips are divided by ticks
    // to give trips per ticked bill.
    auto counted = [&](Figure& time, Figure& trips, const Contenders::Updates& run) {
        time.samples.push_back(checkedWriteBack(database, ticks, run.seconds));
        trips.samples.push_back(run.roundTrips.value() / ticks);
    };
    // The contender call runs first and its result is handed to counted; no warm-up figures are
    // named, so there is no warm-up turn.
    alternate({[&] { counted(button, buttonTrips, contenders_.writeBack(database, ticks)); },
               [&] { counted(loop, loopTrips, contenders_.updateLoop(database, updates)); }},
              {}, runs_);
    return {button, buttonTrips, loop, loopTrips,
            ratioOf(at + "SpeedButton3Click / C++ loop", button, loop, Target{1.05})};
}

// A warm-up turn first, when figures are named for it, fills the caches that a first run would
// pay for; its samples are dropped.
void BenchRun::alternate(const std::vector<std::function<void()>>& contenders,
                         const std::vector<Figure*>& warmUp, int runs) {
    // An empty warm-up list means no warm-up at all. Otherwise every contender runs once in listed
    // order and the named figures are cleared; figures not named keep that turn's sample.
    if (!warmUp.empty()) {
        for (const auto& contender : contenders) contender();
        for (Figure* figure : warmUp) figure->samples.clear();
    }
    const std::size_t count = contenders.size();
    for (int turn = 0; turn < runs; ++turn) {
        // Rotation by turn: with three contenders, turn 0 runs 0,1,2, turn 1 runs 1,2,0 and turn 2
        // runs 2,0,1, so each goes first equally often when runs is a multiple of the count.
        for (std::size_t i = 0; i < count; ++i) contenders[(turn + i) % count]();
    }
}

double BenchRun::checkedWriteBack(const BillDatabase& database, int ticks, double seconds) {
    // A run that marked more or fewer bills than ticked throws, ending the whole benchmark; the
    // reset is itself checked, so a leftover mark cannot pass into the next run.
    const int marked = contenders_.markedBills(database);
    if (marked != ticks)
        throw std::runtime_error("marked " + std::to_string(marked) + " bills, not " +
                                 std::to_string(ticks));
    contenders_.resetMarks(database);
    if (contenders_.markedBills(database) != 0) throw std::runtime_error("marks not reset");
    return msecs(seconds);
}

}  // namespace bench
