#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>

#include "QtPrinters.h"
#include "confirm/Placement.h"
#include "confirm/WindowLayout.h"
#include "qt/QtFormSalSendCheck.h"
#include "support/Configuration.h"
#include "support/ErrorBoxWatcher.h"
#include "support/RowName.h"

namespace {

class ConfirmWindowTest : public testing::Test {
protected:
    // Every test builds the window here. Beside the test binary there is no Halvern.ini and
    // no dbxconnections.ini, so the user id is empty and the listing fails at the
    // configuration, before any server is asked.
    void SetUp() override {
        form = std::make_unique<QtFormSalSendCheck>();
        createErrors = errorBoxes.texts();
    }

    void showAndActivate() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    TCheckListBox& list() const { return form->form().CheckListBox1; }

    std::vector<bool> states() const {
        std::vector<bool> result;
        for (int i = 0; i < list().count(); ++i) {
            result.push_back(list().checked(i));
        }
        return result;
    }

    testsupport::UserSettingsFiles settings{std::nullopt, std::nullopt};
    ErrorBoxWatcher errorBoxes;
    std::unique_ptr<QtFormSalSendCheck> form;
    std::vector<QString> createErrors;
};

// The window's button SpeedButton<number> of a row of the window's table.
QPushButton* buttonOf(const QtFormSalSendCheck& form, const ButtonFacts& facts) {
    QPushButton* (QtFormSalSendCheck::*const members[])() const = {
        &QtFormSalSendCheck::SpeedButton1, &QtFormSalSendCheck::SpeedButton2,
        &QtFormSalSendCheck::SpeedButton3, &QtFormSalSendCheck::SpeedButton4};
    return (form.*members[facts.number - 1])();
}

std::string nameOf(const ButtonFacts& facts) {
    return "SpeedButton" + std::to_string(facts.number);
}

QSize clientSize() { return {kWindow.clientSize.width, kWindow.clientSize.height}; }

void expectLaidOutFor(const QtFormSalSendCheck& form, QSize client) {
    const int w = client.width();
    const int h = client.height();
    const int bar = kWindow.barHeight;
    const int border = kWindow.panelBorder;
    EXPECT_EQ(form.size(), client);
    EXPECT_EQ(form.Panel1()->geometry(), QRect(0, 0, w, bar));
    EXPECT_EQ(form.Panel3()->geometry(), QRect(0, bar, w, h - 2 * bar));
    EXPECT_EQ(form.Panel2()->geometry(), QRect(0, h - bar, w, bar));
    EXPECT_EQ(form.CheckListBox1()->parentWidget(), form.Panel3());
    EXPECT_EQ(form.CheckListBox1()->geometry(),
              QRect(border, border, w - 2 * border, h - 2 * bar - 2 * border));
    for (const ButtonFacts& b : kWindow.buttons) {
        SCOPED_TRACE(nameOf(b));
        const QPushButton* button = buttonOf(form, b);
        EXPECT_EQ(button->parentWidget(), b.bar == Bar::Top ? form.Panel1() : form.Panel2());
        EXPECT_EQ(button->geometry(), QRect(b.rect.left, b.rect.top, b.rect.width, b.rect.height));
    }
}

TEST_F(ConfirmWindowTest, IsBuiltAsLaidOut) {
    showAndActivate();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(kWindow.title));
    expectLaidOutFor(*form, clientSize());
    for (const ButtonFacts& b : kWindow.buttons) {
        SCOPED_TRACE(nameOf(b));
        EXPECT_EQ(buttonOf(*form, b)->text(), QString::fromUtf8(b.caption));
    }
    for (const QFrame* panel : {form->Panel1(), form->Panel2(), form->Panel3()}) {
        EXPECT_EQ(panel->frameShape(), QFrame::Panel);
        EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
        EXPECT_EQ(panel->lineWidth(), kWindow.panelBorder);
    }
}

class ResizeTest : public ConfirmWindowTest, public testing::WithParamInterface<QSize> {};

TEST_P(ResizeTest, BarsKeepTheirHeightAndButtonsTheirPlaces) {
    showAndActivate();
    form->resize(GetParam());
    QTRY_COMPARE(form->Panel2()->y(), GetParam().height() - kWindow.barHeight);
    expectLaidOutFor(*form, GetParam());
}

INSTANTIATE_TEST_SUITE_P(ConfirmWindow, ResizeTest,
                         testing::Values(QSize(600, 500), QSize(200, 300), QSize(337, 700)),
                         [](const auto& info) {
                             return "Size" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

TEST_F(ConfirmWindowTest, UsesTheWindowFontAndAMingListFontThatShowsBig5) {
    EXPECT_EQ(form->font().family(), QString::fromUtf8(kWindow.windowFont.face));
    EXPECT_EQ(form->font().pixelSize(), kWindow.windowFont.pixelHeight);
    EXPECT_EQ(form->SpeedButton1()->font().pixelSize(), kWindow.windowFont.pixelHeight);

    const QFont listFont = form->CheckListBox1()->font();
    EXPECT_EQ(listFont.family(), QString::fromUtf8(kWindow.listFont.face));
    EXPECT_EQ(listFont.pixelSize(), kWindow.listFont.pixelHeight);
    const QString shown = QFontInfo(listFont).family();
    EXPECT_TRUE(shown == QStringLiteral("細明體") || shown == QStringLiteral("AR PL UMing TW"))
        << shown.toStdString();
    EXPECT_TRUE(QFontMetrics(listFont).inFontUcs4(U'貨'));

    list().addItems({"S1"});
    EXPECT_EQ(form->CheckListBox1()->sizeHintForRow(0), QFontMetrics(listFont).height());
}

// As at start: filled while the window is built, then shown and given the focus.
TEST_F(ConfirmWindowTest, ListFilledBeforeShowingHasNothingSelectedOrCurrent) {
    list().addItems({"S1", "S2", "S3"});
    showAndActivate();
    ASSERT_TRUE(form->CheckListBox1()->hasFocus());
    EXPECT_FALSE(form->CheckListBox1()->currentIndex().isValid());

    QTest::keyClick(form->CheckListBox1(), Qt::Key_Space);
    EXPECT_EQ(states(), std::vector<bool>(3, false));
    EXPECT_EQ(list().itemIndex(), -1);

    QTest::keyClick(form->CheckListBox1(), Qt::Key_Down);
    EXPECT_EQ(list().itemIndex(), 0);
}

TEST_F(ConfirmWindowTest, OnlyTheListTakesTheFocus) {
    showAndActivate();
    EXPECT_TRUE(form->CheckListBox1()->hasFocus());
    for (const ButtonFacts& b : kWindow.buttons) {
        SCOPED_TRACE(nameOf(b));
        const QPushButton* button = buttonOf(*form, b);
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->text().contains('&'));
    }
    for (const QFrame* panel : {form->Panel1(), form->Panel2(), form->Panel3()}) {
        EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
    }

    QTest::keyClick(form->CheckListBox1(), Qt::Key_Tab);
    EXPECT_TRUE(form->CheckListBox1()->hasFocus());
    QTest::keyClick(form->CheckListBox1(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form->CheckListBox1()->hasFocus());
}

TEST_F(ConfirmWindowTest, ClickingASelectionButtonLeavesTheFocusOnTheList) {
    list().addItems({"S1"});
    showAndActivate();
    click(form->SpeedButton1());
    EXPECT_TRUE(form->CheckListBox1()->hasFocus());
    click(form->SpeedButton2());
    EXPECT_TRUE(form->CheckListBox1()->hasFocus());
}

TEST_F(ConfirmWindowTest, SelectAllAndSelectNoneButtonsTickEveryItem) {
    list().addItems({"S1", "S2", "S3"});
    list().setChecked(1, true);
    showAndActivate();

    click(form->SpeedButton1());
    EXPECT_EQ(states(), std::vector<bool>(3, true));
    click(form->SpeedButton2());
    EXPECT_EQ(states(), std::vector<bool>(3, false));
}

TEST_F(ConfirmWindowTest, TheConfirmButtonRunsTheWriteBackThroughTheErrorBox) {
    list().addItems({"S1", "S2"});
    list().setChecked(1, true);
    showAndActivate();

    click(form->SpeedButton3());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->form().runActive(); }));

    ASSERT_EQ(errorBoxes.texts().size(), 2u);
    EXPECT_TRUE(errorBoxes.texts().back().startsWith("Driver/Connection Registry File '"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(states(), (std::vector<bool>{false, true}));
}

TEST_F(ConfirmWindowTest, SelectionButtonsDoNothingOnAnEmptyList) {
    showAndActivate();
    QSignalSpy changes(form->CheckListBox1()->model(), &QAbstractItemModel::dataChanged);
    click(form->SpeedButton1());
    click(form->SpeedButton2());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(list().count(), 0);
}

struct CloseCase {
    const char* name;
    std::function<void(QtFormSalSendCheck&)> close;
};

void PrintTo(const CloseCase& row, std::ostream* os) { *os << row.name; }

class CloseTest : public ConfirmWindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ClosingEndsTheProgramAndWritesNothing) {
    list().addItems({"S1", "S2"});
    showAndActivate();
    click(form->SpeedButton1());

    // Closing the main window ends the event loop.
    QTimer::singleShot(0, form.get(), [this] { GetParam().close(*form); });
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->form().SQLConnection1.connected());
    EXPECT_TRUE(form->form().SQLQuery1.sql.empty());
    EXPECT_FALSE(form->testAttribute(Qt::WA_DeleteOnClose));
}

INSTANTIATE_TEST_SUITE_P(
    ConfirmWindow, CloseTest,
    testing::Values(CloseCase{"GiveUpButton",
                              [](QtFormSalSendCheck& form) {
                                  QTest::mouseClick(form.SpeedButton4(), Qt::LeftButton);
                              }},
                    CloseCase{"CloseBox",
                              [](QtFormSalSendCheck& form) { form.windowHandle()->close(); }}),
    testsupport::RowName());

TEST_F(ConfirmWindowTest, FormCreateFailureReachesTheApplicationAndTheWindowStillOpens) {
    ASSERT_EQ(createErrors.size(), 1u);
    EXPECT_TRUE(createErrors.front().startsWith("Driver/Connection Registry File '"));
    EXPECT_EQ(list().count(), 0);
    EXPECT_FALSE(form->form().SQLConnection1.connected());

    showAndActivate();
    EXPECT_TRUE(form->isVisible());
}

// The list's control tells the form's list that it goes. Were the form destroyed first, that
// would write into freed memory, which AddressSanitizer reports.
TEST_F(ConfirmWindowTest, TheControlsGoBeforeTheFormTheyShow) {
    list().addItems({"S1", "S2"});
    list().setChecked(1, true);
    showAndActivate();
    form.reset();
}

TEST_F(ConfirmWindowTest, FirstShowingCentresOnTheDesktopLaterShowingsKeepThePlace) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize desktop = primary->virtualGeometry().size();

    form->showCentred();
    // As the window would stand with the frame Windows gives it.
    const Offset offset = centredOffset({desktop.width(), desktop.height()}, {345, 396});
    EXPECT_EQ(form->pos(), primary->geometry().topLeft() + QPoint(offset.x, offset.y));

    form->move(10, 20);
    form->hide();
    form->showCentred();
    EXPECT_EQ(form->pos(), QPoint(10, 20));
}

}  // namespace
