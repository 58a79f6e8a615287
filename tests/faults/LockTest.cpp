#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "support/WindowFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

const std::string kLockedBill = "B";

const char* const kUpdateConflict = R"(dbExpress Error: \[0x0017\]: Statement failed)"
                                    "\n"
                                    "SQL Server Error: deadlock\n"
                                    "update conflicts with concurrent update\n"
                                    R"(concurrent transaction number is [0-9]+\.)";

// The bill tables on the shared server, and another attachment holding an uncommitted update
// of the locked bill's rows.
class LockHeld : public HeldBillFixture {
protected:
    LockHeld() { hold(kLockedBill); }

    // Confirms while another thread ends the holder's transaction once the program's update
    // waits for its lock, or once the run has ended without waiting. Whether it waited.
    bool confirmReleasingTheLockWith(QtFormSalSendCheck& form,
                                     void (testsupport::Session::*end)()) {
        std::atomic<bool> runEnded = false;
        auto releaser = std::async(std::launch::async, [&] {
            const bool waited = db.awaitLockWait([&] { return runEnded.load(); });
            (holder.*end)();
            return waited;
        });
        confirm(form);
        runEnded = true;
        return releaser.get();
    }
};

TEST_F(LockHeld, WithoutWaitingTheRunStopsAtTheLockedBillAndAPressAfterItsReleaseEndsIt) {
    QtFormSalSendCheck& form = startTickedWindow("False");
    confirm(form);

    EXPECT_THAT(errorTexts(), ElementsAre(MatchesRegex(kUpdateConflict)));
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, {"A"}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ticks(form), std::vector<bool>(3, true));

    holder.rollback();
    confirm(form);
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, kBills));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LockHeld, WaitingTheRunEndsOnceTheOtherTransactionRollsBack) {
    QtFormSalSendCheck& form = startTickedWindow("True");
    EXPECT_TRUE(confirmReleasingTheLockWith(form, &testsupport::Session::rollback));

    EXPECT_THAT(errorTexts(), IsEmpty());
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, kBills));
    EXPECT_FALSE(form.isVisible());
}

// Under read committed, Firebird 3 rejects a waiting update once the other transaction commits
// its own change of the row; the update runs again in a new transaction and the run goes on.
TEST_F(LockHeld, WaitingTheRunEndsOnceTheOtherTransactionCommits) {
    QtFormSalSendCheck& form = startTickedWindow("True");
    EXPECT_TRUE(confirmReleasingTheLockWith(form, &testsupport::Session::commit));

    EXPECT_THAT(errorTexts(), IsEmpty());
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, kBills));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LockHeld, WithoutWaitingTheRunStopsAtTheLockedBillAndAPressAfterItsCommitEndsIt) {
    QtFormSalSendCheck& form = startTickedWindow("False");
    confirm(form);

    EXPECT_THAT(errorTexts(), ElementsAre(MatchesRegex(kUpdateConflict)));
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, {"A"}));

    holder.commit();
    confirm(form);
    EXPECT_THAT(errorTexts(), ElementsAre(MatchesRegex(kUpdateConflict)));
    EXPECT_EQ(marks(), marksWhenConfirmed(kBills, kBills));
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
