/*
 * These tests drive a QtCheckListBox, a Qt view over a TCheckListBox of Big5 ids with tick states,
 * with real mouse and key events. The fixture shows a 300 by 200 list built over its own items.
 * Helpers press, release and double click at a row and an x offset, type text, and read or set the
 * ticks. The mouse tests show that the check strip toggles on the press while the text only
 * selects. The keyboard tests cover Space and a Big5 type-ahead search whose timing comes from
 * ListWithClock's hand-set clock.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "QtPrinters.h"
#include "qt/QtCheckListBox.h"
#include "support/RowName.h"
#include "support/TypeAheadItems.h"

namespace {

// A list whose type-ahead clock the test moves by hand.
class ListWithClock : public QtCheckListBox {
public:
    using QtCheckListBox::QtCheckListBox;
    // A fixed start time; tests only add pauses to it, so type-ahead timing needs no real waiting.
    qint64 now = 1'000'000;

protected:
    // Replaces the real clock, so the list measures the gap between keys from now.
    qint64 msecsNow() const override { return now; }
};

using Ranges = std::vector<std::pair<int, int>>;

// Turns each dataChanged emission into its top and bottom row, in the order emitted.
Ranges changedRanges(const QSignalSpy& spy) {
    Ranges ranges;
    for (const QList<QVariant>& arguments : spy) {
        ranges.emplace_back(arguments.at(0).toModelIndex().row(),
                            arguments.at(1).toModelIndex().row());
    }
    return ranges;
}

class CheckListBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // The view is 300 pixels wide, which leaves room for TextFarRight's press 150 pixels past
        // the strip.
        list.resize(300, 200);
        list.show();
        // Mouse events reach rows only once the window is exposed; ASSERT stops the test if it
        // never is.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Key events go to the focus widget, so keyboard tests first make the window active and check
    // that the list has focus.
    void focusList() {
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        ASSERT_TRUE(list.hasFocus());
    }

    // x counts from the row's left edge; y is the row's vertical centre.
    QPoint pointIn(int row, int x) const {
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        return {rect.left() + x, rect.center().y()};
    }
    void pressAt(int row, int x) {
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, pointIn(row, x));
    }
    void releaseAt(int row, int x) {
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, pointIn(row, x));
    }
    void clickAt(int row, int x) {
        pressAt(row, x);
        releaseAt(row, x);
    }
    // Through the window, so the second press and the double click arrive as the platform
    // delivers them.
    void doubleClickAt(int row, int x) {
        // The window handle takes coordinates relative to the list, so the point is mapped up from
        // the viewport.
        const QPoint inWindow = list.viewport()->mapTo(&list, pointIn(row, x));
        QTest::mouseDClick(list.windowHandle(), Qt::LeftButton, {}, inWindow);
    }
    void type(const QString& text) {
        // Sends the text with Key_unknown, so the list sees typed characters, not key codes.
        QTest::sendKeyEvent(QTest::Click, &list, Qt::Key_unknown, text, Qt::NoModifier);
    }

    std::vector<bool> states() const {
        std::vector<bool> result;
        for (int i = 0; i < items.count(); ++i) result.push_back(items.checked(i));
        return result;
    }
    // Sets only as many items as wanted has entries; the rest keep their ticks.
    void setStates(const std::vector<bool>& wanted) {
        for (int i = 0; i < static_cast<int>(wanted.size()); ++i) items.setChecked(i, wanted[i]);
    }
    // Five pixels right of the check strip, which lands on the item text.
    int textX() const { return list.checkStripWidth() + 5; }

    // items is declared before list, so it is built first and outlives the view that the list
    // constructor ties to it.
    TCheckListBox items;
    ListWithClock list{items};
};

// Nothing is current after filling, so Space finds no item to toggle and the selection stays at
// -1.
TEST_F(CheckListBoxTest, AddsItemsUntickedWithNothingSelectedOrCurrent) {
    items.addItems({"S001", "S002"});
    items.addItems({"S003"});
    focusList();

    EXPECT_EQ(items.count(), 3);
    EXPECT_EQ(items.item(2), "S003");
    EXPECT_EQ(states(), std::vector<bool>(3, false));
    EXPECT_EQ(items.itemIndex(), -1);
    EXPECT_FALSE(list.currentIndex().isValid());

    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(states(), std::vector<bool>(3, false));
    EXPECT_EQ(items.itemIndex(), -1);
}

// With nothing current, Space is taken as type-ahead: it selects " S002", the id beginning with a
// blank, and ticks nothing.
TEST_F(CheckListBoxTest, SpaceRightAfterFillingOnlySelectsAnIdBeginningWithABlank) {
    items.addItems({"S001", " S002"});
    focusList();

    QTest::keyClick(&list, Qt::Key_Space);

    EXPECT_EQ(states(), std::vector<bool>(2, false));
    EXPECT_EQ(items.itemIndex(), 1);
}

// One modified key: its key code, its text and the Ctrl or Alt modifier.
struct CommandKeyCase {
    const char* name;
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
};

class CommandKeyTest : public CheckListBoxTest,
                       public testing::WithParamInterface<CommandKeyCase> {};

// With the second item selected and the search text "S": none of these ticks, searches or
// takes a character back.
TEST_P(CommandKeyTest, KeysWithCtrlOrAltAreNoInput) {
    items.addItems({"S1", "S2", "T1"});
    focusList();
    // Clicking the text of row 1 selects it; typing "S" then moves the selection to the first id
    // beginning with S.
    clickAt(1, textX());
    type("S");
    ASSERT_EQ(items.itemIndex(), 0);
    // Selects row 1 again without moving the clock, so the search text "S" is kept.
    clickAt(1, textX());

    const CommandKeyCase& c = GetParam();
    // Each of these keys must leave the ticks, the selection and the search text as they were.
    QTest::sendKeyEvent(QTest::Click, &list, c.key, QString::fromLatin1(c.text), c.modifiers);

    EXPECT_EQ(states(), std::vector<bool>(3, false));
    EXPECT_EQ(items.itemIndex(), 1);
    type("1");  // the search text is still "S": "S1" selects the first item
    EXPECT_EQ(items.itemIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    CheckList, CommandKeyTest,
    testing::Values(CommandKeyCase{"CtrlSpace", Qt::Key_Space, " ", Qt::ControlModifier},
                    CommandKeyCase{"AltSpace", Qt::Key_Space, " ", Qt::AltModifier},
                    CommandKeyCase{"CtrlBackspace", Qt::Key_Backspace, "", Qt::ControlModifier},
                    CommandKeyCase{"AltBackspace", Qt::Key_Backspace, "", Qt::AltModifier},
                    CommandKeyCase{"CtrlT", Qt::Key_T, "t", Qt::ControlModifier},
                    CommandKeyCase{"AltT", Qt::Key_T, "t", Qt::AltModifier}),
    [](const auto& info) { return std::string(info.param.name); });

// The view decodes the Big5 ids for display, while items.item hands back the original bytes.
TEST_F(CheckListBoxTest, ShowsIdsDecodedFromBig5WithTheirTicks) {
    items.addItems({"\xA4\xA4\xA4\xE5-7", "S2"});
    items.setChecked(1, true);
    const QAbstractItemModel* model = list.model();

    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("中文-7"));
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(items.item(0), "\xA4\xA4\xA4\xE5-7");
}

// After clear, newly added items start unticked and take index 0 onward.
TEST_F(CheckListBoxTest, ClearDropsItemsWithTheirTicks) {
    items.addItems({"S1", "S2"});
    items.setAllChecked(true);
    items.clear();
    EXPECT_EQ(items.count(), 0);

    items.addItems({"S3", "S4", "S5"});
    EXPECT_EQ(states(), std::vector<bool>(3, false));
    EXPECT_EQ(items.item(0), "S3");
}

// A row is exactly one line of the font, with no padding.
TEST_F(CheckListBoxTest, ItemHeightFollowsTheFont) {
    QFont font = list.font();
    font.setPixelSize(40);
    list.setFont(font);
    items.addItems({"S1"});
    EXPECT_EQ(list.sizeHintForRow(0), QFontMetrics(font).height());
}

// --- Mouse ---------------------------------------------------------------------------------

struct PressCase {
    const char* name;
    // x is checkStripWidth plus offset when fromStripEnd is set, else offset alone: an offset of
    // -1 is the strip's last pixel, and 0 is the first text pixel.
    bool fromStripEnd;  // x counts from the strip's right end, else from the item's left
    int offset;
    bool toggles;
};

void PrintTo(const PressCase& row, std::ostream* os) { *os << row.name; }

class PressTest : public CheckListBoxTest, public testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, TogglesAtThePressOnlyOnTheCheckStripAndAlwaysSelects) {
    const PressCase& c = GetParam();
    items.addItems({"S1", "S2", "S3"});
    // For StripLastPixel, x is checkStripWidth - 1; for TextFarRight, checkStripWidth + 150.
    const int x = (c.fromStripEnd ? list.checkStripWidth() : 0) + c.offset;

    pressAt(1, x);
    // The tick changes on the press itself, before any release, and the press always selects row
    // 1.
    EXPECT_EQ(items.checked(1), c.toggles);
    EXPECT_EQ(items.itemIndex(), 1);
    releaseAt(1, x);
    EXPECT_EQ(states(), (std::vector<bool>{false, c.toggles, false}));

    // A second click on the strip takes the tick back off; on the text, the tick was never set, so
    // both end unticked.
    clickAt(1, x);
    EXPECT_FALSE(items.checked(1));
}

INSTANTIATE_TEST_SUITE_P(CheckListBox, PressTest,
                         testing::Values(PressCase{"StripLeftEdge", false, 0, true},
                                         PressCase{"StripLastPixel", true, -1, true},
                                         PressCase{"TextFirstPixel", true, 0, false},
                                         PressCase{"TextFarRight", true, 150, false}),
                         testsupport::RowName());

// Only the left button toggles; a right click on the strip leaves the tick alone.
TEST_F(CheckListBoxTest, RightPressOnTheStripDoesNotToggle) {
    items.addItems({"S1"});
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, pointIn(0, 1));
    EXPECT_FALSE(items.checked(0));
}

// The double click arrives as a second press, so row 1 is ticked and then unticked, giving two
// changes of that single row.
TEST_F(CheckListBoxTest, DoubleClickOnTheBoxTogglesTwice) {
    items.addItems({"S1", "S2"});
    QSignalSpy changes(list.model(), &QAbstractItemModel::dataChanged);

    doubleClickAt(1, 1);

    EXPECT_EQ(changedRanges(changes), (Ranges{{1, 1}, {1, 1}}));
    EXPECT_EQ(states(), (std::vector<bool>{false, false}));
}

// On the text, neither press of the double click changes any tick.
TEST_F(CheckListBoxTest, DoubleClickOnTheTextOnlySelects) {
    items.addItems({"S1", "S2"});
    QSignalSpy changes(list.model(), &QAbstractItemModel::dataChanged);

    doubleClickAt(1, textX());

    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(items.itemIndex(), 1);
}

// --- Ticks from outside ----------------------------------------------------------------------

TEST_F(CheckListBoxTest, TicksReachTheViewAsRunsOfChangedItems) {
    // Setting every tick reports only the rows that change, joined into runs. The states F T F F T
    // T F split those rows at 1, 4 and 5 into the runs 0, 2 to 3, and 6.
    items.addItems(std::vector<std::string>(7, "S"));
    setStates({false, true, false, false, true, true, false});
    QSignalSpy changes(list.model(), &QAbstractItemModel::dataChanged);

    items.setAllChecked(true);

    EXPECT_EQ(changedRanges(changes), (Ranges{{0, 0}, {2, 3}, {6, 6}}));
    EXPECT_EQ(list.model()->index(6, 0).data(Qt::CheckStateRole), Qt::Checked);
}

// x = 1 is on row 2's check strip; the click unticks that row alone.
TEST_F(CheckListBoxTest, SelectAllThenUntickingOneByHandLeavesTheOthersTicked) {
    items.addItems({"S1", "S2", "S3", "S4"});
    items.setAllChecked(true);

    clickAt(2, 1);

    EXPECT_EQ(states(), (std::vector<bool>{true, true, false, true}));
}

// --- Keyboard ------------------------------------------------------------------------------

TEST_F(CheckListBoxTest, SpaceTogglesTheSelectedItem) {
    // Clicking the text only selects, so the first Space ticks row 1 and the second unticks it.
    items.addItems({"S1", "S2", "S3"});
    clickAt(1, textX());

    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

TEST_F(CheckListBoxTest, SpaceTogglesAndThenJoinsTheSearchText) {
    // "a" matches "A1" regardless of case; Space ticks that item, then joins the search to make "a
    // ", which selects "A 2".
    items.addItems({"A1", "A 2"});
    type("a");
    ASSERT_EQ(items.itemIndex(), 0);

    QTest::keyClick(&list, Qt::Key_Space);

    EXPECT_EQ(states(), (std::vector<bool>{true, false}));
    EXPECT_EQ(items.itemIndex(), 1);
}

// One key: text to type, or "\b" for Backspace, after a pause in milliseconds.
struct Key {
    QString text;
    qint64 pause = 0;
};

struct TypeAheadCase {
    const char* name;
    std::vector<Key> keys;
    int selected;
};

void PrintTo(const TypeAheadCase& row, std::ostream* os) { *os << row.name; }

class TypeAheadTest : public CheckListBoxTest, public testing::WithParamInterface<TypeAheadCase> {};

// Each key's pause is added to the clock before the key is sent.
TEST_P(TypeAheadTest, KeysReachTheListAsBig5TextAtTheirTimes) {
    items.addItems(testsupport::kTypeAheadItems);
    for (const Key& key : GetParam().keys) {
        list.now += key.pause;
        // "\b" stands for Backspace and is sent as a key code, not as text.
        if (key.text == "\b") {
            QTest::keyClick(&list, Qt::Key_Backspace);
        } else {
            type(key.text);
        }
    }
    EXPECT_EQ(items.itemIndex(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    CheckListBox, TypeAheadTest,
    testing::Values(TypeAheadCase{"OneLetter", {{"b"}}, 3},
                    TypeAheadCase{"TypedTextIsBig5", {{"中"}, {"國"}}, 8},
                    TypeAheadCase{"KeysWithinHalfASecondJoin", {{"a"}, {"b", 499}}, 1},
                    TypeAheadCase{"HalfASecondStartsAfresh", {{"a"}, {"b", 500}}, 3},
                    TypeAheadCase{
                        "BackspaceRemovesAWholeDoubleByteCharacter", {{"中"}, {"國"}, {"\b"}}, 7},
                    TypeAheadCase{"BackspaceToEmptySelectsTheFirstItem", {{"b"}, {"\b"}}, 0}),
    testsupport::RowName());

}  // namespace
