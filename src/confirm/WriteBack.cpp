#include "confirm/FrmInstorageSendCheck.h"
#include "confirm/Statements.h"

void TFormSalSendCheck::SpeedButton3Click() {
    {
        BusyScope busy(view_);
        sendTickedBills();
    }
    view_.closeWindow();
}

int TFormSalSendCheck::tickedCount() const {
    int ticked = 0;
    for (int i = 0; i < CheckListBox1.count(); ++i) ticked += CheckListBox1.checked(i) ? 1 : 0;
    return ticked;
}

// Each statement commits on its own: a failure leaves the bills before it marked and the rest
// unsent, and the window open with its ticks, so that pressing again finishes the run. The
// progress window and the busy pointer go before the error box comes.
void TFormSalSendCheck::sendTickedBills() {
    RunProgress progress(view_, progressTiming, tickedCount());
    const int count = CheckListBox1.count();
    for (int i = 0; i < count; ++i) {
        if (!CheckListBox1.checked(i)) continue;
        SQLQuery1.sql.clear();
        SQLQuery1.sql.push_back(confirmationStatement(CheckListBox1.item(i)));
        SQLQuery1.execSql();
        progress.step();
    }
}
