// The start-up over hosts that do not answer, with real clocks and real widgets: Connection
// Timeout ends it with the driver's box; without it the start window shows, and its stop ends
// the start-up at once, without a box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "qt/StartWindow.h"
#include "support/RowName.h"
#include "support/UnansweringHosts.h"
#include "support/WindowFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::ElementsAre;
using testing::IsEmpty;

struct Host {
    const char* name;
    std::string (*database)(const testsupport::DroppingHost&, const testsupport::MuteServer&);
    friend void PrintTo(const Host& row, std::ostream* out) { *out << row.name; }
};

const Host kHosts[] = {
    {"DroppingTheRequest",
     [](const testsupport::DroppingHost& host, const testsupport::MuteServer&) {
         return host.database();
     }},
    {"NeverAnswering",
     [](const testsupport::DroppingHost&, const testsupport::MuteServer& server) {
         return server.database();
     }},
};

class UnansweringHost : public WindowFixture, public testing::WithParamInterface<Host> {
protected:
    std::string database() const { return GetParam().database(dropping, mute); }
    std::string host() const { return database().substr(0, database().find(':')); }

    testsupport::DroppingHost dropping;
    testsupport::MuteServer mute;
};

TEST_P(UnansweringHost, ConnectionTimeoutEndsTheStartWithTheDriversBox) {
    writeConnectionEntry(database(), "unused", "Connection Timeout=2\n");
    const auto start = Clock::now();
    auto form = startWindow();
    const auto took = Clock::now() - start;

    EXPECT_THAT(errorTexts(), ElementsAre("dbExpress Error: [0x0015]: Connection failed\n"
                                          "SQL Server Error: Unable to complete network request "
                                          "to host \"" + host() + "\".\n"
                                          "Failed to establish a connection within 2 seconds."));
    EXPECT_GE(took, 2s);
    EXPECT_LT(took, 3s) << "the box came late";
    EXPECT_EQ(form->form().CheckListBox1.count(), 0);
}

// While the window is being made, the test finds the start window among the top-level ones.
StartWindow* shownStartWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<StartWindow*>(widget);
        if (window && window->isVisible()) return window;
    }
    return nullptr;
}

// Calls act on the start window once it shows, and notes when that was.
void onStartWindow(const std::function<void(StartWindow&)>& act, Clock::duration& shownAfter) {
    const auto start = Clock::now();
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=, &shownAfter] {
        StartWindow* window = shownStartWindow();
        if (!window) return;
        shownAfter = Clock::now() - start;
        poll->stop();
        poll->deleteLater();
        act(*window);
    });
    poll->start(20);
}

struct StopWay {
    const char* name;
    void (*stop)(StartWindow&);
    friend void PrintTo(const StopWay& row, std::ostream* out) { *out << row.name; }
};

const StopWay kStopWays[] = {
    {"StopButton", [](StartWindow& window) { QTest::mouseClick(window.stopButton(), Qt::LeftButton); }},
    {"Escape", [](StartWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
    {"CloseBox", [](StartWindow& window) { window.close(); }},
};

class StartStopped : public WindowFixture, public testing::WithParamInterface<StopWay> {};

// The stop needs no answer from the host: the window opens empty at once, and giving up then
// ends it.
TEST_P(StartStopped, OpensTheEmptyWindowWithoutABox) {
    testsupport::DroppingHost dropping;
    writeConnectionEntry(dropping.database(), "unused");
    Clock::duration shownAfter{};
    std::string line;
    QString title;
    onStartWindow(
        [&](StartWindow& window) {
            line = window.message()->text().toStdString();
            title = window.windowTitle();
            GetParam().stop(window);
        },
        shownAfter);
    // Should the start-up's thread still be in the client library when the window goes.
    FormEnvironment environment;
    environment.endProcess = [](int) {};
    auto form = startWindow(std::move(environment));

    EXPECT_GE(shownAfter, 1s);
    EXPECT_LT(shownAfter, 1500ms);
    EXPECT_EQ(line.rfind("正在連線到資料庫伺服器 " +
                             dropping.database().substr(0, dropping.database().find(':')) + "，已 ",
                         0),
              0u)
        << line;
    EXPECT_EQ(title, QApplication::applicationName());
    EXPECT_THAT(errorTexts(), IsEmpty());
    EXPECT_EQ(form->form().CheckListBox1.count(), 0);
    EXPECT_EQ(shownStartWindow(), nullptr);
    click(form->SpeedButton4());
    EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Hosts, UnansweringHost, testing::ValuesIn(kHosts),
                         testsupport::RowName());
INSTANTIATE_TEST_SUITE_P(Ways, StartStopped, testing::ValuesIn(kStopWays),
                         testsupport::RowName());

}  // namespace
