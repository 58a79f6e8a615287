// The real window while its write-back waits for a bill that another transaction holds, on the
// real server: the window keeps handling events, takes no input, shows its progress window with
// the bill it waits for, and is stopped from the progress window by its button or Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QtPrinters.h"
#include "qt/ProgressWindow.h"
#include "qt/QtFormSalSendCheck.h"
#include "support/Configuration.h"
#include "support/ErrorBoxWatcher.h"
#include "support/RowName.h"
#include "support/TestDatabase.h"

namespace {

using Marks = std::vector<std::string>;

constexpr int kRunTimeoutMs = 30'000;

class RunWindowTest : public testing::Test {
protected:
    RunWindowTest() {
        db.createBillTables();
        testsupport::writeFile(
            config.file("dbxconnections.ini"),
            testsupport::connectionEntryText(db.database(), testsupport::sysdbaPassword(),
                                             "WaitOnLocks=True\n"));
        testsupport::writeFile(config.file("dbxdrivers.ini"), testsupport::driverEntryText());
        // Pending for the empty user id, the one beside the test binary.
        for (const char* id : {"A", "B", "C"}) {
            db.execute(std::string("INSERT INTO sal_master VALUES ('") + id + "', '')");
            db.execute(std::string("INSERT INTO sal_temp VALUES ('") + id + "', NULL, 'UPDATE')");
        }
    }

    // The shown window with every bill ticked, whose run will wait for held's row. The client
    // is given no cancel call, so that a stop leaves the statement to run to its end.
    void openWindowHolding(const std::string& held) {
        holder.begin();
        holder.run("UPDATE sal_temp SET state = state WHERE masterbillid = '" + held + "'");
        form = std::make_unique<QtFormSalSendCheck>();
        ASSERT_EQ(form->form().CheckListBox1.count(), 3);
        form->form().cancelStatement = [this] {
            ++cancels;
            return false;
        };
        form->form().endProcess = [this](int code) { exits.push_back(code); };
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    }

    // Clicks "確認後離開" and returns once the run's statement waits for the held row.
    void confirmUntilItWaits() {
        QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
        ASSERT_TRUE(db.awaitLockWait(std::chrono::seconds(30))) << "no statement waits";
    }

    bool awaitProgressWindow() {
        return QTest::qWaitFor([this] { return progress() && progress()->isVisible(); },
                               kRunTimeoutMs);
    }
    bool awaitRunEnd() {
        return QTest::qWaitFor([this] { return !form->form().runActive(); }, kRunTimeoutMs);
    }

    ProgressWindow* progress() const { return form->progressWindow(); }
    QString text(const QLabel* label) const { return label->text(); }

    std::vector<bool> ticks() const {
        std::vector<bool> result;
        for (int i = 0; i < form->form().CheckListBox1.count(); ++i)
            result.push_back(form->form().CheckListBox1.checked(i));
        return result;
    }

    // "A:Y" or "A:-" a bill, in id order.
    Marks marks() {
        Marks result;
        for (const auto& row : db.query("SELECT masterbillid || ':' || COALESCE(tran_check, '-') "
                                        "FROM sal_temp ORDER BY 1"))
            result.push_back(row[0].value_or("<null>"));
        return result;
    }

    testsupport::TestDatabase db;
    testsupport::TempDir config;
    testsupport::UserSettingsFiles settings{config.file("dbxconnections.ini"),
                                            config.file("dbxdrivers.ini")};
    ErrorBoxWatcher errorBoxes;
    std::atomic<int> cancels = 0;
    std::vector<int> exits;
    std::unique_ptr<QtFormSalSendCheck> form;
    // Goes before the window, so that a failed test's run can end.
    testsupport::Session holder{db.database(), testsupport::sysdbaPassword()};
};

TEST_F(RunWindowTest, TheProgressWindowShowsAfterASecondWhileTheFirstStatementWaits) {
    openWindowHolding("A");
    QElapsedTimer sinceThePress;
    sinceThePress.start();
    confirmUntilItWaits();
    ASSERT_TRUE(awaitProgressWindow());
    EXPECT_GE(sinceThePress.elapsed(), 1000);
    EXPECT_TRUE(db.someStatementWaitsForALock());

    EXPECT_EQ(progress()->parentWidget(), form.get());
    EXPECT_EQ(progress()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(progress()->windowTitle(), form->windowTitle());
    EXPECT_EQ(text(progress()->caption), QStringLiteral("確認中…"));
    EXPECT_EQ(text(progress()->count), QStringLiteral("0 / 3"));
    EXPECT_EQ(progress()->bar->maximum(), 3);
    EXPECT_EQ(progress()->bar->value(), 0);
    EXPECT_EQ(progress()->stop->text(), QStringLiteral("停止"));
    EXPECT_TRUE(progress()->stop->isEnabled());
    EXPECT_EQ(progress()->end->text(), QStringLiteral("結束程式"));
    EXPECT_FALSE(progress()->end->isVisible());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !text(progress()->message).isEmpty(); }, kRunTimeoutMs));
    const QRegularExpression waiting(QStringLiteral("^等候單據 A，已 [2-9] 秒$"));
    EXPECT_TRUE(waiting.match(text(progress()->message)).hasMatch())
        << text(progress()->message).toStdString();
    EXPECT_EQ(marks(), (Marks{"A:-", "B:-", "C:-"}));

    holder.rollback();
    ASSERT_TRUE(awaitRunEnd());
    EXPECT_EQ(marks(), (Marks{"A:Y", "B:Y", "C:Y"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(errorBoxes.texts(), std::vector<QString>{});
}

// Until the run ends, neither the buttons, the list's keys nor the close box reach the window,
// whose controls stay as they look; before the progress window shows and while it does.
TEST_F(RunWindowTest, TheWindowTakesNoInputAndDoesNotCloseWhileTheRunLasts) {
    openWindowHolding("A");
    form->form().progressTiming.delay = std::chrono::hours(1);
    confirmUntilItWaits();
    const auto tryInput = [this] {
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        QTest::keyClick(form->CheckListBox1, Qt::Key_Down);
        QTest::keyClick(form->CheckListBox1, Qt::Key_Space);
        QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
        form->windowHandle()->close();
    };
    tryInput();
    EXPECT_EQ(progress(), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->form().runActive());
    EXPECT_EQ(ticks(), std::vector<bool>(3, true));
    EXPECT_EQ(form->form().CheckListBox1.itemIndex(), -1);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->SpeedButton4->isEnabled());

    form->form().progressTiming.delay = std::chrono::milliseconds(0);
    ASSERT_TRUE(awaitProgressWindow());
    tryInput();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ticks(), std::vector<bool>(3, true));

    holder.rollback();
    ASSERT_TRUE(awaitRunEnd());
    EXPECT_EQ(marks(), (Marks{"A:Y", "B:Y", "C:Y"}));
    EXPECT_FALSE(form->isVisible());
}

struct StopCase {
    const char* name;
    std::function<void(ProgressWindow&)> press;
};

void PrintTo(const StopCase& row, std::ostream* os) { *os << row.name; }

const StopCase kStopCases[] = {
    {"StopButton", [](ProgressWindow& window) { QTest::mouseClick(window.stop, Qt::LeftButton); }},
    {"Escape", [](ProgressWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
};

class StopTest : public RunWindowTest, public testing::WithParamInterface<StopCase> {};

// Without a cancel call in the client, the waiting statement runs to its end once the holder
// lets its row go, and the run stops after it. The end is offered at once here, where the
// test's timing asks for no wait.
TEST_P(StopTest, StopsTheRunAndOffersTheEndOfTheProgram) {
    openWindowHolding("B");
    form->form().progressTiming.delay = std::chrono::milliseconds(0);
    form->form().progressTiming.overdue = std::chrono::milliseconds(0);
    confirmUntilItWaits();
    ASSERT_TRUE(awaitProgressWindow());
    ASSERT_TRUE(QTest::qWaitFor([this] { return text(progress()->count) == "1 / 3"; }));

    GetParam().press(*progress());
    EXPECT_FALSE(progress()->stop->isEnabled());
    EXPECT_TRUE(progress()->end->isVisible());
    EXPECT_EQ(text(progress()->message), QStringLiteral("資料庫沒有回應，無法停止。"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return cancels > 0; }));
    QTest::mouseClick(progress()->end, Qt::LeftButton);
    EXPECT_EQ(exits, std::vector<int>{1});

    holder.rollback();
    ASSERT_TRUE(awaitRunEnd());
    EXPECT_EQ(marks(), (Marks{"A:Y", "B:Y", "C:-"}));
    EXPECT_EQ(errorBoxes.texts(), std::vector<QString>{});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ticks(), std::vector<bool>(3, true));
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(RunWindow, StopTest, testing::ValuesIn(kStopCases),
                         testsupport::RowName());

}  // namespace
