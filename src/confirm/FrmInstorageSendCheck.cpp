#include "confirm/FrmInstorageSendCheck.h"

#include "app/Application.h"
#include "app/UserId.h"
#include "confirm/ActiveRun.h"
#include "db/ConfigurationPaths.h"

TFormSalSendCheck::TFormSalSendCheck(FormView& view) : view_(view) { wireDatabaseComponents(); }

TFormSalSendCheck::~TFormSalSendCheck() = default;

void TFormSalSendCheck::create() {
    Application::runHandler([this] { FormCreate(); });
}

void TFormSalSendCheck::wireDatabaseComponents() {
    SQLConnection1.params = db::carriedParams();
    SQLConnection1.setConnectionFile(db::connectionFilePath());
}

void TFormSalSendCheck::FormCreate() {
    BusyScope busy(view_);
    const std::string userId = readUserId();
    listPendingBills(userId);
}

void TFormSalSendCheck::SpeedButton1Click() { CheckListBox1.setAllChecked(true); }

void TFormSalSendCheck::SpeedButton2Click() { CheckListBox1.setAllChecked(false); }

void TFormSalSendCheck::SpeedButton4Click() { view_.closeWindow(); }
