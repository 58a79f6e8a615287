// The real window while its write-back waits for a bill that another transaction holds, on the
// real server: the window keeps handling events, takes no input, shows its progress window with
// the bill it waits for, and is stopped from the progress window by its button or Escape.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "QtPrinters.h"
#include "qt/ProgressWindow.h"
#include "qt/QtFormSalSendCheck.h"
#include "support/RowName.h"
#include "support/WindowFixture.h"

namespace {

constexpr int kRunTimeoutMs = 30'000;

std::atomic<bool> stdThreadsFail = false;

// Whether start, a new thread's first function, is the standard library's: a std::thread's.
bool startsAStdThread(void* (*start)(void*)) {
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(start), &info) && info.dli_fname &&
           std::string_view(info.dli_fname).find("libstdc++") != std::string_view::npos;
}

}  // namespace

// Every thread of the process starts here. While stdThreadsFail is set, a std::thread fails to
// start, as when the system has none to give; Qt's own threads start as ever, since its painting
// waits on the threads of its pool and would hang the test, not the window under it.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (stdThreadsFail && startsAStdThread(start)) return EAGAIN;
    return create(thread, attributes, start, argument);
}

namespace {

// While it lives, a std::thread cannot start.
class ThreadStartsFail {
public:
    ThreadStartsFail() { stdThreadsFail = true; }
    ~ThreadStartsFail() { stdThreadsFail = false; }
    ThreadStartsFail(const ThreadStartsFail&) = delete;
    ThreadStartsFail& operator=(const ThreadStartsFail&) = delete;
};

class RunWindowTest : public HeldBillFixture {
protected:
    // The shown window with every bill ticked, whose run will wait for held's rows. The client
    // is given no cancel call, so that a stop leaves the statement to run to its end.
    // The progress window shows after delay, and offers the end overdue after a stop, on a
    // clock that the test may move on by skip.
    void openWindowHolding(const std::string& held,
                           std::chrono::milliseconds delay = std::chrono::seconds(1),
                           std::chrono::milliseconds overdue = std::chrono::seconds(5)) {
        hold(held);
        FormEnvironment environment;
        environment.timing.delay = delay;
        environment.timing.overdue = overdue;
        environment.timing.now = [this] { return std::chrono::steady_clock::now() + skip; };
        environment.cancel = [this](db::SqlConnection&) {
            ++cancels;
            return db::SqlConnection::CancelOutcome::CannotCancel;
        };
        environment.endProcess = [this](int code) { exits.push_back(code); };
        startTickedWindow("True", std::move(environment));
    }

    // Clicks "確認後離開" and returns once the run's statement waits for the held row.
    void confirmUntilItWaits() {
        QTest::mouseClick(form->SpeedButton3(), Qt::LeftButton);
        ASSERT_TRUE(db.awaitLockWait(std::chrono::seconds(30))) << "no statement waits";
    }

    bool awaitProgressWindow() {
        return QTest::qWaitFor([this] { return progress() && progress()->isVisible(); },
                               kRunTimeoutMs);
    }
    bool awaitRunEnd() { return WindowFixture::awaitRunEnd(*form); }

    ProgressWindow* progress() const { return form->progressWindow(); }
    QString text(const QLabel* label) const { return label->text(); }
    std::vector<bool> ticks() const { return WindowFixture::ticks(*form); }
    std::vector<QString> errorBoxTexts() const { return errorBoxes().texts(); }

    std::atomic<int> cancels = 0;
    std::vector<int> exits;
    // How far the window's clock runs ahead of the real one; read on the window's thread only.
    std::chrono::steady_clock::duration skip{};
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
    EXPECT_EQ(text(progress()->caption()), QStringLiteral("確認中…"));
    EXPECT_EQ(text(progress()->count()), QStringLiteral("0 / 3"));
    EXPECT_EQ(progress()->bar()->maximum(), 3);
    EXPECT_EQ(progress()->bar()->value(), 0);
    EXPECT_EQ(progress()->stopButton()->text(), QStringLiteral("停止"));
    EXPECT_TRUE(progress()->stopButton()->isEnabled());
    EXPECT_EQ(progress()->endButton()->text(), QStringLiteral("結束程式"));
    EXPECT_FALSE(progress()->endButton()->isVisible());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !text(progress()->message()).isEmpty(); }, kRunTimeoutMs));
    const QRegularExpression waiting(QStringLiteral("^等候單據 A，已 [2-9] 秒$"));
    EXPECT_TRUE(waiting.match(text(progress()->message())).hasMatch())
        << text(progress()->message()).toStdString();
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, {}));

    holder.rollback();
    ASSERT_TRUE(awaitRunEnd());
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, kBills));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(errorBoxTexts(), std::vector<QString>{});
}

// Until the run ends, neither the buttons, the list's keys nor the close box reach the window,
// whose controls stay as they look; before the progress window shows and while it does.
TEST_F(RunWindowTest, TheWindowTakesNoInputAndDoesNotCloseWhileTheRunLasts) {
    openWindowHolding("A", std::chrono::hours(1));
    confirmUntilItWaits();
    const auto tryInput = [this] {
        QTest::mouseClick(form->SpeedButton2(), Qt::LeftButton);
        QTest::keyClick(form->CheckListBox1(), Qt::Key_Down);
        QTest::keyClick(form->CheckListBox1(), Qt::Key_Space);
        QTest::mouseClick(form->SpeedButton4(), Qt::LeftButton);
        form->windowHandle()->close();
    };
    tryInput();
    EXPECT_EQ(progress(), nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->form().runActive());
    EXPECT_EQ(ticks(), std::vector<bool>(3, true));
    EXPECT_EQ(form->form().CheckListBox1.itemIndex(), -1);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->SpeedButton4()->isEnabled());

    skip = std::chrono::hours(2);
    ASSERT_TRUE(awaitProgressWindow());
    tryInput();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ticks(), std::vector<bool>(3, true));

    holder.rollback();
    ASSERT_TRUE(awaitRunEnd());
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, kBills));
    EXPECT_FALSE(form->isVisible());
}

// The stop's thread cannot start: its error box shows while the statement in flight still
// waits, and the run, stopped before its next statement, ends inside the box's loop once the
// holder lets the row go. The progress window that took the Escape goes only after the key
// press has been handled, and the window is given back with its ticks.
TEST_F(RunWindowTest, AStopWhoseThreadCannotStartShowsWhyAndStopsAfterTheStatementInFlight) {
    openWindowHolding("B", std::chrono::milliseconds(0));
    confirmUntilItWaits();
    ASSERT_TRUE(awaitProgressWindow());
    ASSERT_TRUE(QTest::qWaitFor([this] { return text(progress()->count()) == "1 / 3"; }));

    const QPointer<ProgressWindow> window = progress();
    bool inTheKeyPress = false;
    bool goneInTheKeyPress = false;
    QObject::connect(window, &QObject::destroyed, [&] { goneInTheKeyPress = inTheKeyPress; });
    auto threadsFail = std::make_unique<ThreadStartsFail>();
    errorBoxes().whileShown([&] {
        threadsFail.reset();
        holder.rollback();
        EXPECT_TRUE(awaitRunEnd()) << "the run did not end while the box showed";
    });
    inTheKeyPress = true;
    QTest::keyClick(window, Qt::Key_Escape);
    inTheKeyPress = false;
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errorBoxTexts().empty(); }, kRunTimeoutMs));
    ASSERT_TRUE(awaitRunEnd());
    threadsFail.reset();

    EXPECT_FALSE(goneInTheKeyPress);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isNull(); }));
    EXPECT_EQ(errorBoxTexts(), std::vector<QString>{QString::fromStdString(
                                   std::generic_category().message(EAGAIN) + ".")});
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, {"A", "B"}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ticks(), std::vector<bool>(3, true));
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseClick(form->SpeedButton2(), Qt::LeftButton);
    EXPECT_EQ(ticks(), std::vector<bool>(3, false));
}

struct StopCase {
    const char* name;
    std::function<void(ProgressWindow&)> press;
};

void PrintTo(const StopCase& row, std::ostream* os) { *os << row.name; }

const StopCase kStopCases[] = {
    {"StopButton", [](ProgressWindow& window) { QTest::mouseClick(window.stopButton(), Qt::LeftButton); }},
    {"Escape", [](ProgressWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
};

class StopTest : public RunWindowTest, public testing::WithParamInterface<StopCase> {};

// Without a cancel call in the client, the waiting statement runs to its end once the holder
// lets its row go, and the run stops after it. The end is offered at once here, where the
// test's timing asks for no wait.
TEST_P(StopTest, StopsTheRunAndOffersTheEndOfTheProgram) {
    openWindowHolding("B", std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    confirmUntilItWaits();
    ASSERT_TRUE(awaitProgressWindow());
    ASSERT_TRUE(QTest::qWaitFor([this] { return text(progress()->count()) == "1 / 3"; }));

    GetParam().press(*progress());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !progress()->stopButton()->isEnabled(); }));
    EXPECT_TRUE(progress()->endButton()->isVisible());
    EXPECT_EQ(text(progress()->message()), QStringLiteral("資料庫沒有回應，無法停止。"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return cancels > 0; }));
    QTest::mouseClick(progress()->endButton(), Qt::LeftButton);
    EXPECT_EQ(exits, std::vector<int>{1});

    holder.rollback();
    ASSERT_TRUE(awaitRunEnd());
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, {"A", "B"}));
    EXPECT_EQ(errorBoxTexts(), std::vector<QString>{});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ticks(), std::vector<bool>(3, true));
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(RunWindow, StopTest, testing::ValuesIn(kStopCases),
                         testsupport::RowName());

}  // namespace
