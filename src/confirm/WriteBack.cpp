#include "confirm/ActiveRun.h"
#include "confirm/Statements.h"

// Each statement commits on its own: a failure or a stop leaves the bills before it marked and
// the rest unsent, and the window open with its ticks, so that pressing again finishes the run.
void TFormSalSendCheck::SpeedButton3Click() {
    if (run_) return;
    std::vector<std::string> billIds;
    std::vector<DatabaseRun::Step> statements;
    for (int i = 0; i < CheckListBox1.count(); ++i) {
        if (!CheckListBox1.checked(i)) continue;
        billIds.push_back(CheckListBox1.item(i));
        statements.push_back([this, statement = confirmationStatement(billIds.back())] {
            SQLQuery1.sql.clear();
            SQLQuery1.sql.push_back(statement);
            SQLQuery1.execSql();
        });
    }
    if (statements.empty()) return view_.closeWindow();
    run_ = std::make_unique<ActiveRun>(
        *this, false, std::make_unique<RunProgress>(view_, environment_.timing, std::move(billIds)),
        std::move(statements));
}

void TFormSalSendCheck::refreshRun() {
    if (!run_) return;
    if (run_->work->finished()) return finishRun();
    run_->display->update(run_->work->done());
}

// The start-up's thread may wait minutes on a host that does not answer; it is left behind,
// its cancel sent, and its outcome never shown.
void TFormSalSendCheck::stopRun() {
    if (!run_ || run_->work->stopRequested()) return;
    run_->work->requestStop();
    if (run_->startUp) {
        abandoned_ = std::move(run_->work);
        run_.reset();
        return;
    }
    run_->display->stopAsked();
}

// The thread in flight is stuck in the client library and cannot be joined; the server keeps
// what each statement committed.
void TFormSalSendCheck::endProgramNow() {
    if (run_ && run_->display->offersEnd()) environment_.endProcess(1);
}

// The start or progress window and the busy pointer go before the error box comes; a stop's
// Cancelled is dropped by the application without a box.
void TFormSalSendCheck::finishRun() {
    const bool startUp = run_->startUp;
    const std::exception_ptr outcome = run_->work->outcome();
    run_.reset();
    if (outcome) std::rethrow_exception(outcome);
    if (startUp) return showPendingBills();
    view_.closeWindow();
}
