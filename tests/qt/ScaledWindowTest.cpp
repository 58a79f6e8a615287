// The window as drawn at Qt's scale factor (QT_SCALE_FACTOR, which the test run also sets to 1.5
// for the window's tests): its picture of the table's size scaled, and in the list, in device
// pixels, each check box inside its item's check strip, the tick in the ticked one only, and
// the text and the selection past the strip.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <memory>
#include <string>

#include "QtPrinters.h"
#include "confirm/WindowLayout.h"
#include "qt/QtFormSalSendCheck.h"
#include "support/Configuration.h"
#include "support/ErrorBoxWatcher.h"

namespace {

qreal scaleFactor() {
    bool set = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    return set ? factor : 1.0;
}

// A row of the list's picture, in device pixels.
class DrawnRow {
public:
    DrawnRow(const QImage& picture, const QRect& item) : picture_(picture) {
        const qreal ratio = picture.devicePixelRatio();
        top_ = qCeil(item.top() * ratio);
        bottom_ = qFloor((item.bottom() + 1) * ratio) - 1;
    }

    // How many pixels of the row in the columns [left, right) match.
    template <typename Match>
    int count(int left, int right, Match match) const {
        int found = 0;
        for (int y = top_; y <= bottom_; ++y) {
            for (int x = left; x < right; ++x) found += match(picture_.pixelColor(x, y));
        }
        return found;
    }

    int middle() const { return (top_ + bottom_) / 2; }

private:
    const QImage& picture_;
    int top_;
    int bottom_;
};

class ScaledWindowTest : public testing::Test {
protected:
    // Beside the test binary there is no configuration: the list is filled here.
    void SetUp() override {
        form = std::make_unique<QtFormSalSendCheck>();
        list().addItems({"S20261126002", "S20261204001"});
        list().setChecked(0, true);
        list().pressAt(1, false);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    TCheckListBox& list() const { return form->form().CheckListBox1; }

    testsupport::UserSettingsFiles settings{std::nullopt, std::nullopt};
    ErrorBoxWatcher errorBoxes;
    std::unique_ptr<QtFormSalSendCheck> form;
};

TEST_F(ScaledWindowTest, IsDrawnAtTheTablesSizeScaled) {
    const qreal factor = scaleFactor();
    EXPECT_DOUBLE_EQ(form->devicePixelRatioF(), factor);
    EXPECT_EQ(form->grab().size(), QSize(qRound(kWindow.clientSize.width * factor),
                                         qRound(kWindow.clientSize.height * factor)));
}

// The strip's last device column is the box's or blank; the next, where the text's indent
// begins, is blank or the selection's.
TEST_F(ScaledWindowTest, DrawsEachCheckBoxInItsStripAndTheTextAndSelectionPastIt) {
    QtCheckListBox* box = form->CheckListBox1();
    const QImage picture = box->viewport()->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    ASSERT_DOUBLE_EQ(ratio, scaleFactor());
    const QColor base = box->palette().color(QPalette::Base);
    const QColor highlight = box->palette().color(QPalette::Highlight);
    const auto drawn = [&](const QColor& c) { return c != base && c != highlight; };
    const auto isHighlight = [&](const QColor& c) { return c == highlight; };
    const auto dark = [](const QColor& c) { return c.lightness() < 96; };
    const int strip = qFloor(box->checkStripWidth() * ratio);
    const int indent = qFloor((box->checkStripWidth() + 1) * ratio);
    int darkInStrip[2] = {};
    for (const int row : {0, 1}) {
        SCOPED_TRACE("row " + std::to_string(row));
        const DrawnRow drawnRow(picture, box->visualRect(box->model()->index(row, 0)));
        EXPECT_GT(drawnRow.count(0, strip, drawn), 0);
        EXPECT_EQ(drawnRow.count(strip, indent, drawn), 0);
        EXPECT_GT(drawnRow.count(indent, picture.width(), drawn), 0);
        EXPECT_EQ(drawnRow.count(0, strip, isHighlight), 0);
        EXPECT_EQ(isHighlight(picture.pixelColor(indent, drawnRow.middle())), row == 1);
        darkInStrip[row] = drawnRow.count(0, strip, dark);
    }
    EXPECT_GT(darkInStrip[0], darkInStrip[1]) << "no tick in the ticked box";
}

}  // namespace
