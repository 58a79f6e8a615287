#pragma once
// The confirmation window's behaviour, free of any toolkit: the pending bills of the user as a
// list of check boxes, handlers to tick all or none, to confirm (mark every ticked bill in the
// database, then close) and to give up. It owns the database components. Handlers throw on
// failure; a front end runs each through Application::runHandler, which shows the error.
//
// The database is reached on a run's own thread (DatabaseRun), which owns the connection until
// the run has finished, while the window's thread keeps handling messages: the start-up's run
// opens the connection and reads the pending bills before the window is shown; confirming
// starts a write-back. The front end blocks the window's input for a run and calls refreshRun
// on its own thread, on a timer and when the run posts a change; refreshRun decides what the
// start or progress window shows and, at the end, fills the list or closes the window, shows
// the error box (it throws) or just gives the window back after a stop.

#include <functional>
#include <memory>
#include <string>

#include "confirm/CheckListBox.h"
#include "confirm/ConnectionSettings.h"
#include "confirm/DatabaseRun.h"
#include "confirm/FormView.h"
#include "confirm/Progress.h"
#include "db/DataSets.h"
#include "db/SqlConnection.h"
#include "platform/Platform.h"

// What the window takes from the world around it, handed in at its making; tests hand in their
// own clock, cancel and process end.
struct FormEnvironment {
    // When the start and progress windows show, on which clock.
    ProgressTiming timing;
    // From a thread of a run: asks the connection to end the step in flight.
    std::function<db::SqlConnection::CancelOutcome(db::SqlConnection&)> cancel =
        [](db::SqlConnection& connection) { return connection.cancel(); };
    // Ends the process at once, its run's threads with it.
    std::function<void(int exitCode)> endProcess = platform::endProcessNow;
};

class TFormSalSendCheck {
public:
    // view: the front end's window, which outlives this.
    explicit TFormSalSendCheck(FormView& view, FormEnvironment environment = {});
    ~TFormSalSendCheck();
    TFormSalSendCheck(const TFormSalSendCheck&) = delete;
    TFormSalSendCheck& operator=(const TFormSalSendCheck&) = delete;

    // The window's creation: FormCreate, an error shown through the application. The front end
    // calls it once its controls exist, then handles messages until runActive() turns false,
    // and only then shows the window; the window opens either way.
    void create();

    TCheckListBox CheckListBox1;

    // Declared in creation order; destroyed in reverse, the connection last.
    db::SqlConnection SQLConnection1{"SQLConnection1", kConnectionName};  // the one connection
    db::SqlDataSet SQLDataSet1{SQLConnection1};          // runs the pending-bill query
    db::DataSetProvider DataSetProvider1{SQLDataSet1};   // hands its rows over in one packet
    db::ClientDataSet ClientDataSet1{DataSetProvider1};  // holds the pending bills' rows
    db::SqlQuery SQLQuery1{SQLConnection1};              // runs each bill's UPDATE

    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    // --- While a run is on: each on the window's thread, through Application::runHandler. ---

    // Shows how far the run has come; once it has finished, ends it as its outcome says.
    void refreshRun();
    // The stop of the progress or start window: the run stops before its next step, and the
    // step in flight is cancelled when the client can. The start-up ends at once, as a failed
    // one ends but without a box, whatever its thread still waits for.
    void stopRun();
    // The progress window's end button, offered when a stop does not end the run: ends the
    // process at once with exit code 1; every bill marked so far is committed.
    void endProgramNow();
    // A run has started and not yet ended.
    bool runActive() const { return run_ != nullptr; }

    // The second step of FormCreate: starts the start-up's run, which opens the connection and
    // reads the bills pending for userId, then lists them.
    void startListingPendingBills(const std::string& userId);
    // Lists the bills pending for userId at once, on the calling thread.
    void listPendingBills(const std::string& userId);

private:
    struct ActiveRun;

    void wireDatabaseComponents();
    void readPendingBills(const std::string& userId);
    void showPendingBills();
    void finishRun();

    FormView& view_;
    const FormEnvironment environment_;
    // Declared last: a run still on when the window goes stops before the connection does.
    std::unique_ptr<ActiveRun> run_;
    // A start-up stopped while its thread was still in the database.
    std::unique_ptr<DatabaseRun> abandoned_;
};
