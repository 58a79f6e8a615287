#pragma once
// What the window holds while a run is on, for the form's own sources.

#include <memory>

#include "confirm/DatabaseRun.h"
#include "confirm/FrmInstorageSendCheck.h"

// Taken back in reverse order when the run ends: its threads joined (unless the start-up's was
// left behind), the start or progress window closed, the window's input given back, the busy
// pointer gone; then the outcome shows.
struct TFormSalSendCheck::ActiveRun {
    ActiveRun(TFormSalSendCheck& form, bool startUp, std::unique_ptr<RunDisplay> display,
              std::vector<DatabaseRun::Step> steps)
        : startUp(startUp),
          busy(form.view_),
          input(form.view_),
          display(std::move(display)),
          work(std::make_unique<DatabaseRun>(
              std::move(steps),
              [&form] { return form.environment_.cancel(form.SQLConnection1); },
              [&view = form.view_] { view.runChanged(); })) {}

    const bool startUp;
    BusyScope busy;
    RunScope input;
    std::unique_ptr<RunDisplay> display;
    std::unique_ptr<DatabaseRun> work;
};
