// The write-back against the real server, the test's thread playing the window's: which bills
// are marked and in what order, how each run ends, and what the progress window shows while a
// statement waits for a bill that another transaction holds, stopped or not.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "BillDatabaseFixture.h"
#include "support/RowName.h"

namespace {

using std::nullopt;
using Ids = std::vector<std::string>;
using Log = RecordingView::Log;

class WriteBack : public BillDatabaseFixture {
protected:
    // A window listing ids (all pending for user u1), with the given items ticked.
    std::unique_ptr<TFormSalSendCheck> formListing(const Ids& ids, const std::vector<int>& ticked,
                                                   FormEnvironment environment = {}) {
        for (const std::string& id : ids) {
            addMaster(id, "u1");
            addTemp(id, nullopt, "UPDATE");
            addTemp(id, nullopt, "INSERT");
        }
        auto form = makeForm(std::move(environment));
        form->listPendingBills("u1");
        for (int index : ticked) form->CheckListBox1.setChecked(index, true);
        return form;
    }

    // Marking the bill's rows fails, before or after the update has taken their locks.
    void refuseBill(const std::string& id, const std::string& when = "BEFORE") {
        db.execute("CREATE EXCEPTION e_locked 'bill is locked'");
        db.execute("CREATE TRIGGER sal_temp_lock FOR sal_temp " + when +
                   " UPDATE AS BEGIN IF (NEW.masterbillid = '" + id +
                   "' AND NEW.tran_check = 'Y') THEN EXCEPTION e_locked; END");
    }

    // Rows of the bill that carry the mark, out of all its rows.
    std::string marks(const std::string& id) {
        std::string marks;
        for (const auto& row :
             db.query("SELECT tran_check FROM sal_temp WHERE masterbillid = '" + id + "'"))
            marks += row[0].value_or("-");
        return marks;
    }

    // The window's clock stands still at the test's time, from 0 ms at the press.
    FormEnvironment withTestClock(FormEnvironment environment) {
        environment.timing.now = [this] { return std::chrono::steady_clock::time_point(now_); };
        return environment;
    }
    // The window looks at its run at ms on its clock.
    void lookAt(TFormSalSendCheck& form, int ms) {
        now_ = std::chrono::milliseconds(ms);
        run(form, &TFormSalSendCheck::refreshRun);
    }

    bool ticksKept(const TFormSalSendCheck& form, int count) {
        for (int i = 0; i < count; ++i)
            if (!form.CheckListBox1.checked(i)) return false;
        return true;
    }

private:
    std::chrono::milliseconds now_{0};
};

TEST_F(WriteBack, MarksTheTickedBillsOnlyAndCloses) {
    auto form = formListing({"A", "B", "C"}, {0, 2});
    confirm(*form);
    EXPECT_EQ(confirmedIds(), (Ids{"A", "C"}));
    EXPECT_EQ(marks("A"), "YY");
    EXPECT_EQ(marks("B"), "--");
    EXPECT_TRUE(view.closed);
}

// One statement a bill, in list order: each row's update notes its bill in a log table.
TEST_F(WriteBack, SendsOneStatementABillInListOrder) {
    db.execute("CREATE TABLE update_log (seq INTEGER, id VARCHAR(30))");
    db.execute("CREATE SEQUENCE update_seq");
    db.execute(
        "CREATE TRIGGER sal_temp_log FOR sal_temp AFTER UPDATE AS BEGIN "
        "INSERT INTO update_log (seq, id) VALUES (NEXT VALUE FOR update_seq, NEW.masterbillid); "
        "END");
    auto form = formListing({"D", "A", "C", "B"}, {0, 2, 3});
    ASSERT_EQ(listedIds(*form), (Ids{"A", "B", "C", "D"}));
    confirm(*form);
    Ids logged;
    for (const auto& row : db.query("SELECT id FROM update_log ORDER BY seq"))
        logged.push_back(row[0].value_or("<null>"));
    EXPECT_EQ(logged, (Ids{"A", "A", "C", "C", "D", "D"}));
}

// A run that ends before the window looks at it shows no progress window; the busy pointer and
// the window's blocked input last the whole run.
TEST_F(WriteBack, ShortRunShowsOnlyTheBusyPointerAndClosesAfterIt) {
    auto form = formListing({"A", "B"}, {0, 1});
    view.log.clear();
    confirm(*form);
    EXPECT_EQ(view.log, (Log{"busy", "run", "run ends", "idle", "close"}));
}

TEST_F(WriteBack, NothingTickedSendsNothingAndClosesAtOnce) {
    auto form = formListing({"A", "B"}, {});
    view.log.clear();
    run(*form, &TFormSalSendCheck::SpeedButton3Click);
    EXPECT_FALSE(form->runActive());
    EXPECT_EQ(view.log, Log{"close"});
    EXPECT_EQ(confirmedIds(), Ids{});
}

TEST_F(WriteBack, EmptyListCloses) {
    auto form = formListing({}, {});
    confirm(*form);
    EXPECT_TRUE(view.closed);
}

TEST_F(WriteBack, MarksABillListedThroughItsDeleteRow) {
    addMaster("D1", "someone else");
    addTemp("D1", "Y", "DELETE");
    addTemp("D1", nullopt, "UPDATE");
    auto form = formListing({}, {});
    form->listPendingBills("u1");
    ASSERT_EQ(listedIds(*form), Ids{"D1"});
    form->CheckListBox1.setChecked(0, true);
    confirm(*form);
    EXPECT_EQ(marks("D1"), "YY");
}

TEST_F(WriteBack, HostileIdsUpdateExactlyTheirOwnRows) {
    const Ids ids = {
        "\xB3\x5C"
        "01",
        "a'b", "a", "b", "x' or '1'='1"};
    auto form = formListing(ids, {});
    ASSERT_EQ(form->CheckListBox1.count(), 5);
    for (int i = 0; i < form->CheckListBox1.count(); ++i) {
        const std::string& id = form->CheckListBox1.item(i);
        form->CheckListBox1.setChecked(i, id == "a'b" || id ==
                                                             "\xB3\x5C"
                                                             "01");
    }
    confirm(*form);
    EXPECT_EQ(confirmedIds(), (Ids{"a'b",
                                   "\xB3\x5C"
                                   "01"}));
}

TEST_F(WriteBack, AFailingStatementStopsTheRunAndASecondPressCompletesIt) {
    auto form = formListing({"A", "B", "C"}, {0, 1, 2});
    refuseBill("B");

    view.log.clear();
    confirm(*form);
    EXPECT_EQ(confirmedIds(), Ids{"A"});
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_NE(errorBoxes[0].find("bill is locked"), std::string::npos) << errorBoxes[0];
    EXPECT_EQ(view.log, (Log{"busy", "run", "run ends", "idle", "error box"}));
    EXPECT_TRUE(ticksKept(*form, 3));

    db.execute("DROP TRIGGER sal_temp_lock");
    confirm(*form);
    EXPECT_EQ(confirmedIds(), (Ids{"A", "B", "C"}));
    EXPECT_TRUE(view.closed);
}

// The bills B0000.. pending for u1, so many that a run lasts seconds.
class LongRun : public WriteBack {
protected:
    static constexpr int kBills = 2000;

    LongRun() {
        db.execute(
            "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE id VARCHAR(30); BEGIN "
            "WHILE (i < " +
            std::to_string(kBills) +
            ") DO BEGIN id = 'B' || LPAD(i, 4, '0'); "
            "INSERT INTO sal_master (masterbillid, chg_user) VALUES (:id, 'u1'); "
            "INSERT INTO sal_temp (masterbillid, state) VALUES (:id, 'UPDATE'); "
            "i = i + 1; END END");
    }

    int markedCount(testsupport::Session& reader) {
        return std::stoi(reader
                             .query("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM sal_temp "
                                    "WHERE tran_check = 'Y'")
                             .at(0)
                             .at(0)
                             .value_or("-1"));
    }
};

TEST_F(LongRun, AStopBetweenStatementsLeavesAPrefixMarkedAndTheWindowAsItWas) {
    auto form = makeForm();
    form->listPendingBills("u1");
    ASSERT_EQ(form->CheckListBox1.count(), kBills);
    form->CheckListBox1.setAllChecked(true);

    run(*form, &TFormSalSendCheck::SpeedButton3Click);
    testsupport::Session reader(db.database(), testsupport::sysdbaPassword());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (markedCount(reader) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run(*form, &TFormSalSendCheck::stopRun);
    ASSERT_TRUE(view.awaitRunEnd(*form));

    const Ids marked = confirmedIds();
    const Ids listed = listedIds(*form);
    EXPECT_GT(marked.size(), 0u);
    ASSERT_LT(marked.size(), listed.size());
    EXPECT_EQ(marked, Ids(listed.begin(), listed.begin() + marked.size()));
    EXPECT_EQ(errorBoxes, std::vector<std::string>{});
    EXPECT_FALSE(view.closed);
    EXPECT_TRUE(ticksKept(*form, kBills));

    confirm(*form);
    EXPECT_EQ(markedCount(reader), kBills);
    EXPECT_EQ(errorBoxes, std::vector<std::string>{});
    EXPECT_TRUE(view.closed);
}

// A window listing A, B and C, all ticked, whose run waits for the held bill's rows until the
// holder ends its transaction. The holder goes first, so that a failed test ends its run.
class HeldBill : public WriteBack {
protected:
    // environment: the window's, but for its clock, which is the test's.
    void holdAndTickAll(const std::string& held, FormEnvironment environment = {}) {
        writeConfiguration(db.database(), "WaitOnLocks=True\n");
        form = formListing({"A", "B", "C"}, {0, 1, 2}, withTestClock(std::move(environment)));
        holder.begin();
        holder.run("UPDATE sal_temp SET state = state WHERE masterbillid = '" + held + "'");
        view.log.clear();
    }

    // Presses "確認後離開" and returns once the run's statement waits for the held rows.
    void confirmUntilItWaits() {
        run(*form, &TFormSalSendCheck::SpeedButton3Click);
        ASSERT_TRUE(db.awaitLockWait(std::chrono::seconds(30))) << "no statement waits";
    }

    // Stops the waiting run a second into it and returns once the cancel has ended it.
    void stopUntilTheCancelEndsIt() {
        lookAt(*form, 1000);
        run(*form, &TFormSalSendCheck::stopRun);
        ASSERT_TRUE(view.awaitRunEnd(*form, std::chrono::seconds(10)))
            << "the cancel did not end it";
    }

    // The calls of a cancel of the test's own; before the form, whose run may call it last.
    std::atomic<int> cancels = 0;
    std::unique_ptr<TFormSalSendCheck> form;
    testsupport::Session holder{db.database(), testsupport::sysdbaPassword()};
};

TEST_F(HeldBill, TheProgressShowsAfterASecondThoughNoStatementEndedAndNamesTheBillAfterTwo) {
    holdAndTickAll("A");
    confirmUntilItWaits();
    for (int ms : {999, 1000, 1500, 2000, 2001, 2999, 3000}) lookAt(*form, ms);
    EXPECT_EQ(view.log, (Log{"busy", "run", "progress 0/3", "progress 0/3 等候單據 A，已 2 秒",
                             "progress 0/3 等候單據 A，已 3 秒"}));
    EXPECT_EQ(confirmedIds(), Ids{});

    holder.rollback();
    ASSERT_TRUE(view.awaitRunEnd(*form));
    EXPECT_EQ(confirmedIds(), (Ids{"A", "B", "C"}));
    EXPECT_EQ(Log(view.log.end() - 4, view.log.end()), (Log{"hide", "run ends", "idle", "close"}));
}

// Needs a driver whose cancel reaches the server.
TEST_F(HeldBill, AStopCancelsTheWaitingStatementAndASecondPressFinishesTheRun) {
    holdAndTickAll("B");
    confirmUntilItWaits();
    ASSERT_NO_FATAL_FAILURE(stopUntilTheCancelEndsIt());

    EXPECT_EQ(confirmedIds(), Ids{"A"});
    EXPECT_EQ(errorBoxes, std::vector<std::string>{});
    EXPECT_EQ(view.log, (Log{"busy", "run", "progress 1/3", "progress 1/3 stopping", "hide",
                             "run ends", "idle"}));
    EXPECT_TRUE(ticksKept(*form, 3));

    holder.rollback();
    confirm(*form);
    EXPECT_EQ(confirmedIds(), (Ids{"A", "B", "C"}));
    EXPECT_EQ(errorBoxes, std::vector<std::string>{});
    EXPECT_TRUE(view.closed);
}

// A stop whose cancel does not end the statement: the client has no cancel call (the cancel
// never finds a statement, and is asked again every few milliseconds), or the cancel cannot
// reach the server (it is sent again every second). The statement runs to its end and marks its
// bill, and the run stops after it; from 5 s after the stop on, the window offers to end the
// program.
using CancelOutcome = db::SqlConnection::CancelOutcome;

struct UnheardStopCase {
    const char* name;
    CancelOutcome answer;
    // A cancel that reached the statement is sent again; a client without one is asked once.
    bool askedAgain;
};

const UnheardStopCase kUnheardStopCases[] = {
    {"ClientWithoutCancel", CancelOutcome::CannotCancel, false},
    {"CancelLostOnTheWay", CancelOutcome::Cancelled, true},
};

class UnheardStop : public HeldBill, public testing::WithParamInterface<UnheardStopCase> {};

TEST_P(UnheardStop, TheStatementRunsToItsEndAndTheWindowOffersToEndTheProgram) {
    std::vector<int> exits;
    FormEnvironment environment;
    environment.cancel = [this, answer = GetParam().answer](db::SqlConnection&) {
        ++cancels;
        return answer;
    };
    environment.endProcess = [&exits](int code) { exits.push_back(code); };
    holdAndTickAll("B", std::move(environment));
    confirmUntilItWaits();

    lookAt(*form, 1000);
    run(*form, &TFormSalSendCheck::stopRun);
    lookAt(*form, 5999);
    run(*form, &TFormSalSendCheck::endProgramNow);
    EXPECT_EQ(exits, std::vector<int>{});
    lookAt(*form, 6000);
    run(*form, &TFormSalSendCheck::endProgramNow);
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_EQ(view.log, (Log{"busy", "run", "progress 1/3", "progress 1/3 stopping",
                             "progress 1/3 等候單據 B，已 4 秒 stopping",
                             "progress 1/3 資料庫沒有回應，無法停止。 stopping [end]"}));
    // At least a second of retries: the sends that follow a first one that reached the server.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (GetParam().askedAgain && cancels < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    holder.rollback();
    ASSERT_TRUE(view.awaitRunEnd(*form));
    EXPECT_EQ(confirmedIds(), (Ids{"A", "B"}));
    EXPECT_EQ(errorBoxes, std::vector<std::string>{});
    EXPECT_FALSE(view.closed);
    EXPECT_TRUE(ticksKept(*form, 3));
    if (GetParam().askedAgain)
        EXPECT_GE(cancels, 2);
    else
        EXPECT_EQ(cancels, 1);
}

INSTANTIATE_TEST_SUITE_P(WriteBack, UnheardStop, testing::ValuesIn(kUnheardStopCases),
                         testsupport::RowName());

// The server drops a cancel that comes as the statement begins to wait; the next send ends it.
// Needs a driver whose cancel reaches the server.
TEST_F(HeldBill, ACancelLostOnTheWayIsSentAgainAndEndsTheWait) {
    FormEnvironment environment;
    environment.cancel = [this](db::SqlConnection& connection) {
        return ++cancels == 1 ? CancelOutcome::Cancelled : connection.cancel();
    };
    holdAndTickAll("B", std::move(environment));
    confirmUntilItWaits();
    ASSERT_NO_FATAL_FAILURE(stopUntilTheCancelEndsIt());

    EXPECT_EQ(confirmedIds(), Ids{"A"});
    EXPECT_EQ(errorBoxes, std::vector<std::string>{});
    EXPECT_GE(cancels, 2);
    EXPECT_TRUE(ticksKept(*form, 3));
}

// A statement that fails for a reason of its own shows its error box whether or not a stop was
// asked: the user learns that the bill was refused, not merely left.
struct RefusalCase {
    const char* name;
    bool stopFirst;
    Log expected;
};

const RefusalCase kRefusalCases[] = {
    {"WhileRunning",
     false,
     {"busy", "run", "progress 1/3", "hide", "run ends", "idle", "error box"}},
    {"AfterAStop",
     true,
     {"busy", "run", "progress 1/3", "progress 1/3 stopping", "hide", "run ends", "idle",
      "error box"}},
};

class RefusalOfAWaitingStatement : public HeldBill,
                                   public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalOfAWaitingStatement, TakesTheProgressAwayAndShowsTheErrorBox) {
    refuseBill("B", "AFTER");
    FormEnvironment environment;
    environment.cancel = [](db::SqlConnection&) { return CancelOutcome::CannotCancel; };
    holdAndTickAll("B", std::move(environment));
    confirmUntilItWaits();
    lookAt(*form, 1000);
    if (GetParam().stopFirst) run(*form, &TFormSalSendCheck::stopRun);

    holder.rollback();
    ASSERT_TRUE(view.awaitRunEnd(*form));
    EXPECT_EQ(view.log, GetParam().expected);
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_NE(errorBoxes[0].find("bill is locked"), std::string::npos) << errorBoxes[0];
    EXPECT_EQ(confirmedIds(), Ids{"A"});
    EXPECT_FALSE(view.closed);
    EXPECT_TRUE(ticksKept(*form, 3));
}

INSTANTIATE_TEST_SUITE_P(WriteBack, RefusalOfAWaitingStatement, testing::ValuesIn(kRefusalCases),
                         testsupport::RowName());

}  // namespace
