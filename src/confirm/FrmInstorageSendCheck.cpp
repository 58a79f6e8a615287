#include "confirm/FrmInstorageSendCheck.h"

#include "app/Application.h"
#include "app/UserId.h"
#include "confirm/ActiveRun.h"
#include "db/ConfigurationPaths.h"

TFormSalSendCheck::TFormSalSendCheck(FormView& view, FormEnvironment environment)
    : view_(view), environment_(std::move(environment)) {
    wireDatabaseComponents();
}

// A start-up left behind may still be inside the client library, using the connection: its
// thread can be neither awaited nor outlived, so the process ends here, with the code that
// closing the window gives.
TFormSalSendCheck::~TFormSalSendCheck() {
    run_.reset();
    if (abandoned_ && !abandoned_->finished()) environment_.endProcess(0);
}

void TFormSalSendCheck::create() {
    Application::runHandler([this] { FormCreate(); });
}

void TFormSalSendCheck::wireDatabaseComponents() {
    SQLConnection1.params = carriedParams();
    SQLConnection1.setConnectionFile(db::connectionFilePath());
}

void TFormSalSendCheck::FormCreate() {
    const std::string userId = readUserId();
    startListingPendingBills(userId);
}

void TFormSalSendCheck::SpeedButton1Click() { CheckListBox1.setAllChecked(true); }

void TFormSalSendCheck::SpeedButton2Click() { CheckListBox1.setAllChecked(false); }

void TFormSalSendCheck::SpeedButton4Click() { view_.closeWindow(); }
