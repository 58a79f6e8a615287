// The window's table, pinned once to its literal values: the front ends, the tests of each and
// the end-to-end scripts all read the table, so a wrong value in it would pass everywhere else.

#include <gtest/gtest.h>

#include <string>

#include "confirm/WindowLayout.h"

namespace {

struct Button {
    int number;
    Bar bar;
    int left, top, width, height;
    std::string caption;
    void (TFormSalSendCheck::*handler)();
};

void expectButton(const ButtonFacts& facts, const Button& expected) {
    SCOPED_TRACE("SpeedButton" + std::to_string(expected.number));
    EXPECT_EQ(facts.number, expected.number);
    EXPECT_EQ(facts.bar, expected.bar);
    EXPECT_EQ(facts.rect.left, expected.left);
    EXPECT_EQ(facts.rect.top, expected.top);
    EXPECT_EQ(facts.rect.width, expected.width);
    EXPECT_EQ(facts.rect.height, expected.height);
    EXPECT_EQ(facts.caption, expected.caption);
    EXPECT_TRUE(facts.handler == expected.handler);
}

TEST(WindowLayout, HoldsTheWindowsFacts) {
    EXPECT_EQ(std::string(kWindow.title), "銷貨單據回傳確認");
    EXPECT_EQ(kWindow.clientSize.width, 337);
    EXPECT_EQ(kWindow.clientSize.height, 362);
    EXPECT_EQ(kWindow.barHeight, 41);
    EXPECT_EQ(kWindow.panelBorder, 1);
    EXPECT_EQ(std::string(kWindow.windowFont.face), "MS Sans Serif");
    EXPECT_EQ(kWindow.windowFont.pixelHeight, 11);
    EXPECT_FALSE(kWindow.windowFont.big5);
    EXPECT_EQ(std::string(kWindow.listFont.face), "細明體");
    EXPECT_EQ(kWindow.listFont.pixelHeight, 15);
    EXPECT_TRUE(kWindow.listFont.big5);

    // In the order they are created: the top bar's two, then the bottom bar's from the left.
    const Button expected[] = {
        {1, Bar::Top, 8, 5, 56, 30, "全選", &TFormSalSendCheck::SpeedButton1Click},
        {2, Bar::Top, 64, 5, 56, 30, "全不選", &TFormSalSendCheck::SpeedButton2Click},
        {4, Bar::Bottom, 72, 4, 89, 33, "放棄確認", &TFormSalSendCheck::SpeedButton4Click},
        {3, Bar::Bottom, 176, 4, 89, 33, "確認後離開", &TFormSalSendCheck::SpeedButton3Click},
    };
    ASSERT_EQ(kWindow.buttons.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        expectButton(kWindow.buttons[i], expected[i]);
}

}  // namespace
