#include "confirm/ActiveRun.h"
#include "confirm/Statements.h"

// The opening is a step of its own, so that the start window can tell it from the query; the
// query then finds the connection open.
void TFormSalSendCheck::startListingPendingBills(const std::string& userId) {
    const std::string host = SQLConnection1.serverHost();
    run_ = std::make_unique<ActiveRun>(
        *this, true, std::make_unique<StartProgress>(view_, environment_.timing, host),
        std::vector<DatabaseRun::Step>{[this] { SQLConnection1.open(); },
                                       [this, userId] { readPendingBills(userId); }});
}

void TFormSalSendCheck::listPendingBills(const std::string& userId) {
    readPendingBills(userId);
    showPendingBills();
}

void TFormSalSendCheck::readPendingBills(const std::string& userId) {
    ClientDataSet1.close();
    ClientDataSet1.commandText = pendingBillsStatement(userId);
    ClientDataSet1.open();
}

void TFormSalSendCheck::showPendingBills() {
    const db::Rows& rows = ClientDataSet1.rows();
    if (rows.empty()) return;
    std::vector<std::string> ids;
    ids.reserve(rows.size());
    for (const db::Row& row : rows)
        ids.push_back(row.empty() ? std::string() : row[0].value_or(""));
    CheckListBox1.clear();
    CheckListBox1.addItems(std::move(ids));
}
