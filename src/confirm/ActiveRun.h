#pragma once
// What the window holds while a write-back runs, for the form's own sources.

#include "confirm/FrmInstorageSendCheck.h"
#include "confirm/WriteBackRun.h"

// Taken back in reverse order when the run ends: its threads joined, the progress window
// closed, the window's input given back, the busy pointer gone; then the outcome shows.
struct TFormSalSendCheck::ActiveRun {
    ActiveRun(TFormSalSendCheck& form, std::vector<std::string> billIds,
              std::vector<std::string> statements)
        : busy(form.view_),
          input(form.view_),
          progress(form.view_, form.progressTiming, std::move(billIds)),
          work(form.SQLQuery1, std::move(statements), form.cancelStatement,
               [&view = form.view_] { view.runChanged(); }) {}

    BusyScope busy;
    RunScope input;
    RunProgress progress;
    WriteBackRun work;
};
