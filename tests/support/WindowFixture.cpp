#include "support/WindowFixture.h"

#include <QTest>
#include <algorithm>

WindowFixture::WindowFixture() {
    testsupport::writeFile(config_.file("dbxdrivers.ini"), testsupport::driverEntryText());
}

void WindowFixture::writeConnectionEntry(const std::string& database, const std::string& password,
                                         const std::string& extraLines) {
    testsupport::writeFile(config_.file("dbxconnections.ini"),
                           testsupport::connectionEntryText(database, password, extraLines));
}

void WindowFixture::addBills(testsupport::Session& session, const Ids& ids) {
    session.begin();
    for (const std::string& id : ids) {
        session.run("INSERT INTO sal_master (masterbillid, chg_user) VALUES ('" + id + "', '')");
        for (const char* state : {"UPDATE", "INSERT"})
            session.run("INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('" + id +
                        "', NULL, '" + state + "')");
    }
    session.commit();
}

Marks WindowFixture::marks(testsupport::Session& session) {
    Marks marks;
    for (const auto& row : session.query("SELECT masterbillid, COALESCE(tran_check, '-') "
                                         "FROM sal_temp ORDER BY 1, 2"))
        marks[row[0].value_or("<null>")] += row[1].value_or("<null>");
    return marks;
}

Marks WindowFixture::marksWhenConfirmed(const Ids& all, const Ids& confirmed) {
    Marks marks;
    for (const std::string& id : all)
        marks[id] = std::ranges::count(confirmed, id) > 0 ? "YY" : "--";
    return marks;
}

std::unique_ptr<QtFormSalSendCheck> WindowFixture::startWindow(FormEnvironment environment) {
    auto form = std::make_unique<QtFormSalSendCheck>(std::move(environment));
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}

Ids WindowFixture::listedIds(const QtFormSalSendCheck& form) {
    Ids ids;
    for (int i = 0; i < form.form().CheckListBox1.count(); ++i)
        ids.push_back(form.form().CheckListBox1.item(i));
    return ids;
}

std::vector<bool> WindowFixture::ticks(const QtFormSalSendCheck& form) {
    std::vector<bool> ticks;
    for (int i = 0; i < form.form().CheckListBox1.count(); ++i)
        ticks.push_back(form.form().CheckListBox1.checked(i));
    return ticks;
}

std::vector<std::string> WindowFixture::errorTexts() const {
    std::vector<std::string> texts;
    for (const QString& text : errorBoxes_.texts()) texts.push_back(text.toStdString());
    return texts;
}

void WindowFixture::click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

bool WindowFixture::awaitRunEnd(const QtFormSalSendCheck& form) {
    return QTest::qWaitFor([&form] { return !form.form().runActive(); }, 120'000);
}

void WindowFixture::confirm(QtFormSalSendCheck& form) {
    click(form.SpeedButton3());
    EXPECT_TRUE(awaitRunEnd(form)) << "the run did not end";
}

HeldBillFixture::HeldBillFixture() {
    db.createBillTables();
    testsupport::Session setup(db.database(), testsupport::sysdbaPassword());
    addBills(setup, kBills);
}

void HeldBillFixture::hold(const std::string& id) {
    holder.begin();
    holder.run("UPDATE sal_temp SET state = state WHERE masterbillid = '" + id + "'");
}

QtFormSalSendCheck& HeldBillFixture::startTickedWindow(const std::string& waitOnLocks,
                                                       FormEnvironment environment) {
    writeConnectionEntry(db.database(), testsupport::sysdbaPassword(),
                         "WaitOnLocks=" + waitOnLocks + "\n");
    form = startWindow(std::move(environment));
    EXPECT_EQ(listedIds(*form), kBills);
    click(form->SpeedButton1());
    return *form;
}

Marks HeldBillFixture::marks() {
    testsupport::Session reader(db.database(), testsupport::sysdbaPassword());
    return WindowFixture::marks(reader);
}
