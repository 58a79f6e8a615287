#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "qt/ProgressWindow.h"
#include "support/BreakableLink.h"
#include "support/WindowFixture.h"

namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

// What the box shows once the server has gone: the driver fails at the statement or at the
// transaction it starts for it, on reading or on writing, as the dead socket allows.
const char* const kConnectionLost =
    R"(dbExpress Error: (\[0x0017\]: Statement|\[0x0019\]: Transaction) failed)"
    "\n"
    R"(SQL Server Error: Error (reading data from|writing data to) the connection\.)";

// Rows marked before the server is killed in the middle of a run: well inside it.
constexpr int kMarkedRowsBeforeStop = 400;

class ServerStopped : public WindowFixture {
protected:
    ServerStopped() {
        server.start();
        database = server.createDatabase();
        writeConnectionEntry(database, server.password());
    }

    testsupport::Session session() { return testsupport::Session(database, server.password()); }

    void addBills(const Ids& ids) {
        testsupport::Session s = session();
        WindowFixture::addBills(s, ids);
    }

    Marks marks() {
        testsupport::Session s = session();
        return WindowFixture::marks(s);
    }

    static int markedRows(testsupport::Session& observer) {
        return std::stoi(observer
                             .query("SELECT CAST(COUNT(*) AS VARCHAR(12)) FROM sal_temp "
                                    "WHERE tran_check = 'Y'")
                             .at(0)
                             .at(0)
                             .value());
    }

    // Does fault on a thread of its own once kMarkedRowsBeforeStop rows carry the mark, as a
    // connection of its own sees them, or once the run has ended short of that.
    std::future<void> faultMidRun(const std::atomic<bool>& runEnded,
                                  std::function<void()> fault) {
        return std::async(std::launch::async, [this, &runEnded, fault = std::move(fault)] {
            {
                testsupport::Session observer = session();
                while (!runEnded && markedRows(observer) < kMarkedRowsBeforeStop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            fault();
        });
    }

    // Bills enough for a run to be cut in its middle.
    static Ids longRun() {
        Ids ids;
        for (int i = 0; i < 2000; ++i) ids.push_back(QString::asprintf("B%04d", i).toStdString());
        return ids;
    }

    // The ticked bills up to the first one left unmarked: what a cut run confirmed.
    static Ids confirmedPrefix(const Ids& ticked, const Marks& marks) {
        const auto firstUnmarked = std::ranges::find_if(
            ticked, [&marks](const std::string& id) { return marks.at(id) != "YY"; });
        return Ids(ticked.begin(), firstUnmarked);
    }

    testsupport::PrivateServer server;
    std::string database;
};

TEST_F(ServerStopped, BeforeConfirmingTheErrorIsShownAndTheWindowStaysAsItWas) {
    addBills({"A", "B", "C"});
    auto form = startWindow();
    ASSERT_EQ(listedIds(*form), (Ids{"A", "B", "C"}));
    server.stop();
    click(form->SpeedButton1());
    confirm(*form);

    EXPECT_THAT(errorTexts(), ElementsAre(MatchesRegex(kConnectionLost)));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ticks(*form), std::vector<bool>(3, true));
    server.start();
    EXPECT_EQ(marks(), marksWhenConfirmed({"A", "B", "C"}, {}));
}

// The lost connection counts as closed: once the server is back, the next press opens it again
// and sends every ticked bill.
TEST_F(ServerStopped, TheLostConnectionComesBackOnTheNextPress) {
    addBills({"A", "B", "C"});
    auto form = startWindow();
    server.stop();
    click(form->SpeedButton1());
    confirm(*form);
    EXPECT_THAT(errorTexts(), ElementsAre(MatchesRegex(kConnectionLost)));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ticks(*form), std::vector<bool>(3, true));

    server.start();
    confirm(*form);
    EXPECT_EQ(errorTexts().size(), 1u);
    EXPECT_EQ(marks(), marksWhenConfirmed({"A", "B", "C"}, {"A", "B", "C"}));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ServerStopped, InALongRunExactlyAPrefixOfTheTickedBillsStaysMarked) {
    const Ids ids = longRun();
    addBills(ids);
    auto form = startWindow();
    ASSERT_EQ(listedIds(*form), ids);
    click(form->SpeedButton1());
    Ids ticked;
    for (int i = 0; i < int(ids.size()); ++i) {
        form->form().CheckListBox1.setChecked(i, i % 7 != 3);
        if (i % 7 != 3) ticked.push_back(ids[i]);
    }
    const std::vector<bool> before = ticks(*form);

    std::atomic<bool> runEnded = false;
    auto stopper = faultMidRun(runEnded, [this] { server.stop(); });
    confirm(*form);
    runEnded = true;
    stopper.get();

    EXPECT_THAT(errorTexts(), ElementsAre(MatchesRegex(kConnectionLost)));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ticks(*form), before);
    server.start();
    const Marks after = marks();
    const Ids confirmed = confirmedPrefix(ticked, after);
    EXPECT_EQ(after, marksWhenConfirmed(ids, confirmed));
    EXPECT_GE(int(confirmed.size()) * 2, kMarkedRowsBeforeStop);
    EXPECT_LT(confirmed.size(), ticked.size());
}

// A long run over a link to the server, every bill ticked.
class LinkToServer : public ServerStopped {
protected:
    void SetUp() override {
        const std::string path = database.substr(database.find(':'));
        writeConnectionEntry("127.0.0.1/" + std::to_string(link.port()) + path,
                             server.password());
        addBills(ids);
        form = startWindow();
        ASSERT_EQ(listedIds(*form), ids);
        click(form->SpeedButton1());
    }

    testsupport::BreakableLink link{server.port()};
    const Ids ids = longRun();
    std::unique_ptr<QtFormSalSendCheck> form;
};

// The link to a running server broken under a long run, both sides closed, as a network that
// fails: the lost connection's box, a prefix marked; the next press goes through a working link
// and finishes.
TEST_F(LinkToServer, ALinkBrokenMidRunComesBackOnTheNextPress) {
    std::atomic<bool> runEnded = false;
    auto breaker = faultMidRun(runEnded, [this] { link.breakAll(); });
    confirm(*form);
    runEnded = true;
    breaker.get();

    ASSERT_THAT(errorTexts(), ElementsAre(MatchesRegex(kConnectionLost)));
    const Marks broken = marks();
    const Ids confirmed = confirmedPrefix(ids, broken);
    EXPECT_EQ(broken, marksWhenConfirmed(ids, confirmed));
    EXPECT_LT(confirmed.size(), ids.size());

    confirm(*form);
    EXPECT_EQ(errorTexts().size(), 1u);
    EXPECT_EQ(marks(), marksWhenConfirmed(ids, ids));
    EXPECT_FALSE(form->isVisible());
}

// A stop whose cancels wait in a link that has died without a word, the link broken once the
// stop is overdue: the run ends, with the lost connection's box or as stopped, a prefix marked;
// either way the connection is gone, and the next press opens it again and finishes.
TEST_F(LinkToServer, AStopOverADeadLinkThatThenBreaksComesBackOnTheNextPress) {
    std::atomic<bool> runEnded = false;
    auto holder = faultMidRun(runEnded, [this] { link.hold(); });
    click(form->SpeedButton3());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->progressWindow() != nullptr; }, 30'000));
    holder.get();
    click(form->progressWindow()->stopButton());
    // The cancels, sent again each second, wait in the link until the stop is overdue.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return form->progressWindow()->endButton()->isVisible(); }, 30'000));
    link.breakAll();
    EXPECT_TRUE(awaitRunEnd(*form));
    runEnded = true;

    EXPECT_LE(errorTexts().size(), 1u);
    for (const std::string& text : errorTexts()) EXPECT_THAT(text, MatchesRegex(kConnectionLost));
    const Marks broken = marks();
    EXPECT_EQ(broken, marksWhenConfirmed(ids, confirmedPrefix(ids, broken)));

    const std::size_t boxes = errorTexts().size();
    confirm(*form);
    EXPECT_EQ(errorTexts().size(), boxes);
    EXPECT_EQ(marks(), marksWhenConfirmed(ids, ids));
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
