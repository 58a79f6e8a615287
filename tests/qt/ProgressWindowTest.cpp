// A long write-back in the real window against the real server: the busy pointer, and the
// progress window appearing over the window, advancing and going before the window closes or
// the error box of a refused bill comes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QtPrinters.h"
#include "qt/ProgressWindow.h"
#include "qt/QtFormSalSendCheck.h"
#include "support/Configuration.h"
#include "support/ErrorBoxWatcher.h"
#include "support/TestDatabase.h"

namespace {

constexpr int kBills = 3000;

// What the test saw of the progress window at one moment of the run.
struct Sample {
    int done;
    int total;
    QString count;
    bool busyPointer;
};

// Notes the progress window every few milliseconds while the write-back runs.
class ProgressSampler {
public:
    explicit ProgressSampler(const QtFormSalSendCheck& form) : form_(form) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { sample(); });
        timer_.start(10);
    }
    std::vector<Sample> samples;
    std::vector<QString> violations;

private:
    void sample() {
        const ProgressWindow* window = form_.progressWindow();
        if (!window || !window->isVisible()) return;
        if (window->parentWidget() != &form_ || window->windowModality() != Qt::WindowModal)
            violations.push_back("not window-modal over the window");
        if (window->caption()->text() != QStringLiteral("確認中…"))
            violations.push_back("caption " + window->caption()->text());
        if (window->stopButton()->text() != QStringLiteral("停止") || !window->stopButton()->isEnabled())
            violations.push_back("no live stop button");
        if (window->endButton()->isVisible()) violations.push_back("the end offered");
        const QCursor* cursor = QApplication::overrideCursor();
        samples.push_back({window->bar()->value(), window->bar()->maximum(), window->count()->text(),
                           cursor && cursor->shape() == Qt::WaitCursor});
    }

    const QtFormSalSendCheck& form_;
    QTimer timer_;
};

class ProgressWindowTest : public testing::Test {
protected:
    ProgressWindowTest() {
        db.createBillTables();
        testsupport::writeFile(
            config.file("dbxconnections.ini"),
            testsupport::connectionEntryText(db.database(), testsupport::sysdbaPassword()));
        testsupport::writeFile(config.file("dbxdrivers.ini"), testsupport::driverEntryText());
        addBills(kBills);
    }

    // Bills B00000.. of the empty user id (the one beside the test binary), one change each.
    void addBills(int count) {
        db.execute(
            "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE id VARCHAR(30); BEGIN "
            "WHILE (i < " +
            std::to_string(count) +
            ") DO BEGIN id = 'B' || LPAD(i, 5, '0'); "
            "INSERT INTO sal_master (masterbillid, chg_user) VALUES (:id, ''); "
            "INSERT INTO sal_temp (masterbillid, state) VALUES (:id, 'UPDATE'); "
            "i = i + 1; END END");
    }

    int markedBills() {
        return std::stoi(
            db.query(
                  "SELECT CAST(COUNT(*) AS VARCHAR(10)) FROM sal_temp WHERE tran_check = 'Y'")[0][0]
                .value_or("-1"));
    }

    // The window with every bill ticked; its progress shows soon, so that even a fast server
    // gives it time to advance.
    void openWindowAndTickAll() {
        FormEnvironment environment;
        environment.timing.delay = std::chrono::milliseconds(100);
        form = std::make_unique<QtFormSalSendCheck>(std::move(environment));
        ASSERT_EQ(form->form().CheckListBox1.count(), kBills);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseClick(form->SpeedButton1(), Qt::LeftButton);
    }

    void confirm() {
        ProgressSampler sampler(*form);
        QTest::mouseClick(form->SpeedButton3(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form->form().runActive(); }, 120'000));
        samples = sampler.samples;
        EXPECT_EQ(sampler.violations, std::vector<QString>{});
    }

    // The progress window was seen advancing through the run, over the busy pointer.
    void expectProgressAdvanced(int upTo) {
        ASSERT_GE(samples.size(), 2u);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(s.total, kBills);
            EXPECT_EQ(s.count, QStringLiteral("%1 / %2").arg(s.done).arg(kBills));
            EXPECT_TRUE(s.busyPointer);
            EXPECT_GT(s.done, 0);
            EXPECT_LE(s.done, upTo);
            if (i > 0) {
                EXPECT_GE(s.done, samples[i - 1].done);
            }
        }
        EXPECT_GT(samples.back().done, samples.front().done);
    }

    testsupport::TestDatabase db;
    testsupport::TempDir config;
    testsupport::UserSettingsFiles settings{config.file("dbxconnections.ini"),
                                            config.file("dbxdrivers.ini")};
    ErrorBoxWatcher errorBoxes;
    std::unique_ptr<QtFormSalSendCheck> form;
    std::vector<Sample> samples;
};

TEST_F(ProgressWindowTest, ALongRunShowsItsProgressAndMarksEveryBill) {
    openWindowAndTickAll();
    confirm();
    expectProgressAdvanced(kBills);
    EXPECT_EQ(form->progressWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(errorBoxes.texts(), std::vector<QString>{});
    EXPECT_EQ(markedBills(), kBills);
}

TEST_F(ProgressWindowTest, ARefusedBillTakesTheProgressAwayBeforeTheErrorBox) {
    constexpr int kRefused = 2000;
    db.execute("CREATE EXCEPTION e_locked 'bill is locked'");
    db.execute(
        "CREATE TRIGGER sal_temp_lock FOR sal_temp BEFORE UPDATE AS BEGIN "
        "IF (NEW.masterbillid = 'B02000') THEN EXCEPTION e_locked; END");
    openWindowAndTickAll();
    confirm();
    expectProgressAdvanced(kRefused);
    ASSERT_EQ(errorBoxes.boxes().size(), 1u);
    const ShownBox& box = errorBoxes.boxes()[0];
    EXPECT_TRUE(box.text.contains("bill is locked")) << box.text.toStdString();
    EXPECT_FALSE(box.busyPointer);
    EXPECT_EQ(box.otherWindows, QStringList{"QtFormSalSendCheck"});
    EXPECT_EQ(form->progressWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->form().CheckListBox1.checked(kRefused), true);
    EXPECT_EQ(markedBills(), kRefused);
}

}  // namespace
