#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingView.h"
#include "confirm/CheckListBox.h"
#include "support/RowName.h"
#include "support/TypeAheadItems.h"

namespace {

using Log = RecordingView::Log;

class CheckListTest : public testing::Test {
protected:
    CheckListTest() { list.setView(&view); }

    std::vector<bool> states() const {
        std::vector<bool> result;
        for (int i = 0; i < list.count(); ++i) result.push_back(list.checked(i));
        return result;
    }
    void setStates(const std::vector<bool>& wanted) {
        for (int i = 0; i < static_cast<int>(wanted.size()); ++i) list.setChecked(i, wanted[i]);
    }

    RecordingView view;
    TCheckListBox list;
};

TEST_F(CheckListTest, AddsItemsUntickedAndLeavesNothingSelected) {
    list.addItems({"S001", "S002"});
    list.pressAt(1, false);
    list.addItems({"S003"});

    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(2), "S003");
    EXPECT_EQ(states(), std::vector<bool>(3, false));
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(view.log,
              (Log{"appended 0-1", "selected -1", "selected 1", "appended 2-2", "selected -1"}));

    list.pressSpace(0);
    EXPECT_EQ(states(), std::vector<bool>(3, false));
}

TEST_F(CheckListTest, ClearDropsItemsTicksAndSelection) {
    list.addItems({"S1", "S2"});
    list.setAllChecked(true);
    list.pressAt(0, false);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(view.count("cleared"), 1);

    list.addItems({"S3", "S4", "S5"});
    EXPECT_EQ(states(), std::vector<bool>(3, false));
    EXPECT_EQ(list.item(0), "S3");
}

TEST_F(CheckListTest, ATickRepaintsOnlyItsItemAndOnlyWhenItChanges) {
    list.addItems({"S1", "S2", "S3"});
    list.setChecked(1, true);
    list.setChecked(1, true);
    list.setChecked(2, false);
    EXPECT_EQ(view.entries("ticks"), Log{"ticks 1-1"});
}

// --- Presses -------------------------------------------------------------------------------

TEST_F(CheckListTest, PressSelectsAndTogglesOnlyOnTheCheckStrip) {
    list.addItems({"S1", "S2", "S3"});

    list.pressAt(1, false);
    EXPECT_EQ(list.itemIndex(), 1);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));

    list.pressAt(2, true);
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    list.pressAt(2, true);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

TEST_F(CheckListTest, PressOnNoItemChangesNothing) {
    list.addItems({"S1"});
    list.pressAt(0, false);
    list.pressAt(-1, true);
    list.pressAt(1, true);
    EXPECT_EQ(list.itemIndex(), 0);
    EXPECT_EQ(states(), std::vector<bool>{false});
}

TEST_F(CheckListTest, DoubleClickOnTheBoxTogglesTwiceOnTheTextOnlySelects) {
    list.addItems({"S1", "S2"});
    list.pressAt(1, true);
    list.doubleClickAt(1, true);
    EXPECT_EQ(view.entries("ticks"), (Log{"ticks 1-1", "ticks 1-1"}));
    EXPECT_EQ(states(), (std::vector<bool>{false, false}));

    list.pressAt(0, false);
    list.doubleClickAt(0, false);
    EXPECT_EQ(view.entries("ticks").size(), 2u);
    EXPECT_EQ(list.itemIndex(), 0);
}

// --- Select all / none ---------------------------------------------------------------------

struct SetAllCase {
    const char* name;
    std::vector<bool> before;
    bool checked;
    Log repainted;
};

class SetAllTest : public CheckListTest, public testing::WithParamInterface<SetAllCase> {};

TEST_P(SetAllTest, SetsEveryItemAndRepaintsOnlyRunsOfChangedItems) {
    const SetAllCase& c = GetParam();
    list.addItems(std::vector<std::string>(c.before.size(), "S"));
    setStates(c.before);
    view.log.clear();

    list.setAllChecked(c.checked);

    EXPECT_EQ(states(), std::vector<bool>(c.before.size(), c.checked));
    EXPECT_EQ(view.log, c.repainted);
}

INSTANTIATE_TEST_SUITE_P(
    CheckList, SetAllTest,
    testing::Values(SetAllCase{"EmptyList", {}, true, {}},
                    SetAllCase{"AllFromNone", {false, false, false}, true, {"ticks 0-2"}},
                    SetAllCase{"AllFromMixed",
                               {false, true, false, false, true, true, false},
                               true,
                               {"ticks 0-0", "ticks 2-3", "ticks 6-6"}},
                    SetAllCase{"NoneFromMixed",
                               {false, true, false, false, true, true, false},
                               false,
                               {"ticks 1-1", "ticks 4-5"}},
                    SetAllCase{"AllWhenAllTicked", {true, true}, true, {}},
                    SetAllCase{"NoneWhenNoneTicked", {false}, false, {}}),
    testsupport::RowName());

TEST_F(CheckListTest, SelectAllOverAHundredThousandItemsRepaintsOneRun) {
    list.addItems(std::vector<std::string>(100'000, "S0000001"));
    list.setAllChecked(true);
    EXPECT_EQ(view.log, (Log{"appended 0-99999", "selected -1", "ticks 0-99999"}));
    EXPECT_TRUE(list.checked(99'999));
}

// --- Keys ----------------------------------------------------------------------------------

// One key: text typed, " " for Space, "\b" for Backspace, at a time in milliseconds.
struct Key {
    std::string text;
    std::int64_t at = 0;
};

struct KeysCase {
    const char* name;
    std::vector<Key> keys;
    int selected;
    std::vector<bool> ticks = std::vector<bool>(testsupport::kTypeAheadItems.size(), false);
};

std::vector<bool> tickedAt(std::initializer_list<int> rows) {
    std::vector<bool> ticks(testsupport::kTypeAheadItems.size(), false);
    for (int row : rows) ticks[row] = true;
    return ticks;
}

class KeysTest : public CheckListTest, public testing::WithParamInterface<KeysCase> {};

TEST_P(KeysTest, SelectTheFirstItemBeginningWithTheTypedTextAndTickWithSpace) {
    list.addItems(testsupport::kTypeAheadItems);
    for (const Key& key : GetParam().keys) {
        if (key.text == "\b") {
            list.pressBackspace(key.at);
        } else if (key.text == " ") {
            list.pressSpace(key.at);
        } else {
            list.typeText(key.text, key.at);
        }
    }
    EXPECT_EQ(list.itemIndex(), GetParam().selected);
    EXPECT_EQ(states(), GetParam().ticks);
}

// "\xA4\xA4" is 中, "\xB0\xEA" 國, "\xA4\x41" 乙.
INSTANTIATE_TEST_SUITE_P(
    CheckList, KeysTest,
    testing::Values(
        KeysCase{"OneLetter", {{"b"}}, 3},
        KeysCase{"UpperCaseFindsLowerCase", {{"A"}, {"B"}}, 1},
        KeysCase{"LowerCaseFindsUpperCase", {{"a"}, {"b"}, {"3"}}, 2},
        KeysCase{"NoMatchKeepsTheSelection", {{"a"}, {"x"}}, 0},
        KeysCase{"NoMatchAtFirstSelectsNothing", {{"z"}}, -1},
        KeysCase{"ControlCharacterIsNoText", {{"b"}, {"\x1B", 100}, {"2", 200}}, 4},
        KeysCase{"DoubleByteText", {{"\xA4\xA4"}, {"\xB0\xEA"}}, 8},
        KeysCase{"TrailBytesAreNotFolded", {{"\xA4\x41"}}, 6},
        KeysCase{"KeysWithinHalfASecondJoin", {{"a", 1000}, {"b", 1499}}, 1},
        KeysCase{"HalfASecondStartsAfresh", {{"a", 1000}, {"b", 1500}}, 3},
        KeysCase{"EachKeyRestartsTheHalfSecond", {{"a", 0}, {"b", 400}, {"3", 800}}, 2},
        KeysCase{"BackspaceRemovesTheLastCharacter", {{"a"}, {"b"}, {"3"}, {"\b"}}, 1},
        KeysCase{"BackspaceRemovesAWholeDoubleByteCharacter",
                 {{"\xA4\xA4"}, {"\xB0\xEA"}, {"\b"}},
                 7},
        KeysCase{"BackspaceToEmptySelectsTheFirstItem", {{"b"}, {"\b"}}, 0},
        KeysCase{"BackspaceAfterAPauseSelectsTheFirstItem", {{"b"}, {"2"}, {"\b", 600}}, 0},
        KeysCase{"SpaceWithNothingSelectedTicksNothing", {{" "}}, -1},
        KeysCase{"SpaceTogglesTheSelectedItem", {{"b"}, {" ", 600}}, 3, tickedAt({3})},
        KeysCase{"SpaceTwiceTogglesBack", {{"b"}, {" ", 600}, {" ", 1200}}, 3, tickedAt({})},
        KeysCase{"SpaceThenJoinsTheSearchText", {{"a"}, {" ", 100}}, 0, tickedAt({0})},
        KeysCase{"BackspaceAfterSpaceKeepsTheText",
                 {{"b"}, {" ", 100}, {"\b", 200}, {"2", 300}},
                 4,
                 tickedAt({3})}),
    testsupport::RowName());

TEST_F(CheckListTest, SpaceRightAfterFillingOnlySelectsAnIdBeginningWithABlank) {
    list.addItems({"S001", " S002"});
    list.pressSpace(0);
    EXPECT_EQ(states(), std::vector<bool>(2, false));
    EXPECT_EQ(list.itemIndex(), 1);
}

TEST_F(CheckListTest, SelectionByTheControlIsWhatSpaceToggles) {
    list.addItems({"S1", "S2"});
    list.selectedByView(1);
    list.pressSpace(0);
    EXPECT_EQ(states(), (std::vector<bool>{false, true}));
    EXPECT_EQ(view.entries("selected"), Log{"selected -1"});
}

TEST_F(CheckListTest, WorksWithoutAControl) {
    TCheckListBox alone;
    alone.addItems({"S1"});
    alone.pressAt(0, true);
    alone.setAllChecked(false);
    alone.typeText("s", 0);
    alone.clear();
    EXPECT_EQ(alone.count(), 0);
}

}  // namespace
