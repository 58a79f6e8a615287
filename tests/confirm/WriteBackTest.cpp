#include <gtest/gtest.h>

#include <chrono>

#include "BillDatabaseFixture.h"

namespace {

using std::nullopt;
using Ids = std::vector<std::string>;

class WriteBack : public BillDatabaseFixture {
protected:
    // A window listing ids (all pending for user u1), with the given items ticked.
    std::unique_ptr<TFormSalSendCheck> formListing(const Ids& ids, const std::vector<int>& ticked) {
        for (const std::string& id : ids) {
            addMaster(id, "u1");
            addTemp(id, nullopt, "UPDATE");
            addTemp(id, nullopt, "INSERT");
        }
        auto form = makeForm();
        form->listPendingBills("u1");
        for (int index : ticked) form->CheckListBox1.setChecked(index, true);
        return form;
    }

    static void confirm(TFormSalSendCheck& form) {
        run(form, &TFormSalSendCheck::SpeedButton3Click);
    }

    // A clock that moves on by step at each reading, as if every statement took that long.
    void setSteppingClock(TFormSalSendCheck& form, std::chrono::milliseconds step) {
        form.progressTiming.now = [this, step] {
            clockTime_ += step;
            return std::chrono::steady_clock::time_point(clockTime_);
        };
    }

    void refuseBill(const std::string& id) {
        db.execute("CREATE EXCEPTION e_locked 'bill is locked'");
        db.execute(
            "CREATE TRIGGER sal_temp_lock FOR sal_temp BEFORE UPDATE AS BEGIN "
            "IF (NEW.masterbillid = '" +
            id + "') THEN EXCEPTION e_locked; END");
    }

    // Rows of the bill that carry the mark, out of all its rows.
    std::string marks(const std::string& id) {
        std::string marks;
        for (const auto& row :
             db.query("SELECT tran_check FROM sal_temp WHERE masterbillid = '" + id + "'"))
            marks += row[0].value_or("-");
        return marks;
    }

private:
    std::chrono::milliseconds clockTime_{0};
};

TEST_F(WriteBack, MarksTheTickedBillsOnlyAndCloses) {
    auto form = formListing({"A", "B", "C"}, {0, 2});
    confirm(*form);
    EXPECT_EQ(confirmedIds(), (Ids{"A", "C"}));
    EXPECT_EQ(marks("A"), "YY");
    EXPECT_EQ(marks("B"), "--");
    EXPECT_TRUE(view.closed);
}

// The busy pointer for the whole run, and the progress window from the statement that ends past a
// second, each gone before the window closes or the error box comes.
TEST_F(WriteBack, ShortRunShowsOnlyTheBusyPointer) {
    auto form = formListing({"A", "B"}, {0, 1});
    view.log.clear();
    confirm(*form);
    EXPECT_EQ(view.log, (Ids{"busy", "idle", "close"}));
}

TEST_F(WriteBack, LongRunShowsTheCountOfTheTickedBillsDone) {
    auto form = formListing({"A", "B", "C", "D", "E", "F"}, {0, 1, 2, 4, 5});
    setSteppingClock(*form, std::chrono::milliseconds(400));
    view.log.clear();
    confirm(*form);
    EXPECT_EQ(view.log, (Ids{"busy", "progress 3/5", "progress 4/5", "progress 5/5", "hide", "idle",
                             "close"}));
    EXPECT_EQ(confirmedIds(), (Ids{"A", "B", "C", "E", "F"}));
}

TEST_F(WriteBack, ARefusedBillEndsTheProgressBeforeTheErrorBox) {
    auto form = formListing({"A", "B", "C", "D", "E"}, {0, 1, 2, 3, 4});
    refuseBill("E");
    setSteppingClock(*form, std::chrono::milliseconds(400));
    view.log.clear();
    confirm(*form);
    EXPECT_EQ(view.log, (Ids{"busy", "progress 3/5", "progress 4/5", "hide", "idle", "error box"}));
    EXPECT_EQ(confirmedIds(), (Ids{"A", "B", "C", "D"}));
    EXPECT_TRUE(form->CheckListBox1.checked(4));
}

TEST_F(WriteBack, NothingTickedSendsNothingAndCloses) {
    auto form = formListing({"A", "B"}, {});
    confirm(*form);
    EXPECT_EQ(confirmedIds(), Ids{});
    EXPECT_TRUE(view.closed);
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

    confirm(*form);
    EXPECT_EQ(confirmedIds(), Ids{"A"});
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_NE(errorBoxes[0].find("bill is locked"), std::string::npos) << errorBoxes[0];
    EXPECT_FALSE(view.closed);
    EXPECT_TRUE(form->CheckListBox1.checked(1));

    db.execute("DROP TRIGGER sal_temp_lock");
    confirm(*form);
    EXPECT_EQ(confirmedIds(), (Ids{"A", "B", "C"}));
    EXPECT_TRUE(view.closed);
}

}  // namespace
