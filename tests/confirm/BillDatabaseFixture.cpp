#include "BillDatabaseFixture.h"

#include "confirm/Statements.h"

namespace {

std::string literal(const std::optional<std::string>& value) {
    return value ? "'" + sqlStringBody(*value) + "'" : "NULL";
}

}  // namespace

BillDatabaseFixture::BillDatabaseFixture() {
    db.createBillTables();
    writeConfiguration(db.database());
    testsupport::writeFile(config.file("dbxdrivers.ini"), testsupport::driverEntryText());
}

void BillDatabaseFixture::writeConfiguration(const std::string& database,
                                             const std::string& extraLines) {
    testsupport::writeFile(
        config.file("dbxconnections.ini"),
        testsupport::connectionEntryText(database, testsupport::sysdbaPassword(), extraLines));
}

void BillDatabaseFixture::addMaster(const std::string& id, const std::optional<std::string>& user) {
    db.execute("INSERT INTO sal_master (masterbillid, chg_user) VALUES (" + literal(id) + ", " +
               literal(user) + ")");
}

void BillDatabaseFixture::addTemp(const std::string& id, const std::optional<std::string>& check,
                                  const std::string& state) {
    db.execute("INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES (" + literal(id) +
               ", " + literal(check) + ", " + literal(state) + ")");
}

std::unique_ptr<TFormSalSendCheck> BillDatabaseFixture::makeForm(FormEnvironment environment) {
    auto form = std::make_unique<TFormSalSendCheck>(view, std::move(environment));
    form->create();
    EXPECT_TRUE(view.awaitRunEnd(*form)) << "the start-up did not end";
    return form;
}

void BillDatabaseFixture::run(TFormSalSendCheck& form, void (TFormSalSendCheck::*handler)()) {
    Application::runHandler([&form, handler] { (form.*handler)(); });
}

void BillDatabaseFixture::confirm(TFormSalSendCheck& form) {
    run(form, &TFormSalSendCheck::SpeedButton3Click);
    EXPECT_TRUE(view.awaitRunEnd(form)) << "the run did not end";
}

std::vector<std::string> BillDatabaseFixture::listedIds(const TFormSalSendCheck& form) {
    std::vector<std::string> ids;
    for (int i = 0; i < form.CheckListBox1.count(); ++i) ids.push_back(form.CheckListBox1.item(i));
    return ids;
}

std::vector<std::string> BillDatabaseFixture::confirmedIds() {
    std::vector<std::string> ids;
    for (const auto& row : db.query("SELECT DISTINCT masterbillid FROM sal_temp "
                                    "WHERE tran_check = 'Y' ORDER BY 1"))
        ids.push_back(row[0].value_or("<null>"));
    return ids;
}
