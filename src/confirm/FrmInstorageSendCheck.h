#pragma once
// The confirmation window's behaviour, free of any toolkit: the pending bills of the user as a
// list of check boxes, handlers to tick all or none, to confirm (mark every ticked bill in the
// database, then close) and to give up. It owns the database components. Handlers throw on
// failure; a front end runs each through Application::runHandler, which shows the error.

#include <string>

#include "confirm/CheckListBox.h"
#include "confirm/FormView.h"
#include "confirm/Progress.h"
#include "db/DataSets.h"
#include "db/SqlConnection.h"

class TFormSalSendCheck {
public:
    // view: the front end's window, which outlives this.
    explicit TFormSalSendCheck(FormView& view);
    TFormSalSendCheck(const TFormSalSendCheck&) = delete;
    TFormSalSendCheck& operator=(const TFormSalSendCheck&) = delete;

    // The window's creation: FormCreate, an error shown through the application. The front end
    // calls it once its controls exist, before it shows the window; the window opens either way.
    void create();

    TCheckListBox CheckListBox1;

    // Declared in creation order; destroyed in reverse, the connection last.
    db::SqlConnection SQLConnection1{"SQLConnection1"};  // the one database connection
    db::SqlDataSet SQLDataSet1{SQLConnection1};          // runs the pending-bill query
    db::DataSetProvider DataSetProvider1{SQLDataSet1};   // hands its rows over in one packet
    db::ClientDataSet ClientDataSet1{DataSetProvider1};  // holds the pending bills' rows
    db::SqlQuery SQLQuery1{SQLConnection1};              // runs each bill's UPDATE

    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    // The second step of FormCreate: lists the bills pending for userId.
    void listPendingBills(const std::string& userId);

    // When a write-back shows its progress; tests set their own clock.
    ProgressTiming progressTiming;

private:
    void wireDatabaseComponents();
    int tickedCount() const;
    void sendTickedBills();

    FormView& view_;
};
