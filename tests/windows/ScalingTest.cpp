// The Win32 windows at another DPI than the layout's 96: the confirmation window and its progress
// window laid out as their tables say, scaled by DPI / 96 and rounded as MulDiv rounds, in fonts
// of scaled heights, with the list's items as high as its font and its check strip scaled; both
// as they open at the system's DPI and after WM_DPICHANGED. They run at 96 DPI with the other
// front-end tests, and again in Wine prefixes set to 120, 144 and 192 DPI, which
// SALSENDCHECK_TEST_DPI names.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/Application.h"
#include "confirm/Placement.h"
#include "confirm/WindowLayout.h"
#include "win32/Dpi.h"
#include "win32/ProgressWindow.h"
#include "win32/Win32CheckListBox.h"
#include "win32/Win32FormSalSendCheck.h"

namespace {

// MulDiv's rounding, for the positive sizes of the layouts: halves away from zero.
int scaled(int pixels, int dpi) { return (2 * pixels * dpi + 96) / (2 * 96); }

ControlRect scaled(const ControlRect& r, int dpi) {
    return {scaled(r.left, dpi), scaled(r.top, dpi), scaled(r.width, dpi), scaled(r.height, dpi)};
}

ControlRect rectOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

ControlRect scaled(const RECT& r, int dpi) { return scaled(rectOf(r), dpi); }

std::string text(const ControlRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

// A child's place in its parent's client area.
ControlRect placeOf(HWND child) {
    RECT bounds;
    GetWindowRect(child, &bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&bounds), 2);
    return rectOf(bounds);
}

void expectPlace(HWND child, const ControlRect& expected) {
    EXPECT_EQ(text(placeOf(child)), text(expected));
}

SIZE clientSize(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// The pixel height of the font a control draws in.
int fontHeight(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return -font.lfHeight;
}

int textHeight(HWND control) {
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return metrics.tmHeight;
}

int systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// A press and release of the left mouse button at x, y of control.
void click(HWND control, int x, int y) {
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Sends WM_DPICHANGED as Windows does when a window drawn at one DPI moves to a monitor of
// another: it suggests a rectangle a little further on, grown or shrunk in proportion.
RECT announceDpi(HWND window, int from, int to) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    const int left = bounds.left + 20;
    const int top = bounds.top + 10;
    RECT suggested{left, top, left + MulDiv(bounds.right - bounds.left, to, from),
                   top + MulDiv(bounds.bottom - bounds.top, to, from)};
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    return suggested;
}

void expectWindowRect(HWND window, const RECT& expected) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    EXPECT_EQ(text(rectOf(bounds)), text(rectOf(expected)));
}

void noBox(const std::string&, const std::string&) {}

// Once a process: these tests also run together in one, at each DPI.
void registerClasses() {
    static const bool registered =
        (Win32FormSalSendCheck::registerClasses(GetModuleHandleA(nullptr)), true);
    (void)registered;
}

TEST(ScaledSystem, IsAtTheDpiTheRunAskedFor) {
    const char* asked = std::getenv("SALSENDCHECK_TEST_DPI");
    EXPECT_EQ(systemDpi(), asked ? std::atoi(asked) : 96);
}

// The confirmation window, with two bills listed; its creation finds no configuration beside
// this test, and says so in a box that is not shown here.
class ScaledWindow : public testing::Test {
protected:
    void SetUp() override {
        registerClasses();
        window = std::make_unique<Win32FormSalSendCheck>(nullptr);
        list().addItems({"S001", "S002"});
    }

    TCheckListBox& list() { return window->form().CheckListBox1; }
    HWND listBox() const { return window->CheckListBox1->handle(); }

    // The system's check box at 96 DPI, as a list drawn at 96 DPI measures it.
    int checkBox96() const {
        TCheckListBox items;
        const Win32CheckListBox at96(items, window->Panel3, 99,
                                     static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), Dpi());
        return at96.checkStripWidth() - TCheckListBox::kCheckStripMargin;
    }

    // Whatever the client area's size, the bars, the list and the buttons are the table's at dpi,
    // in fonts of the table's heights at dpi; the items are as high as the list's font.
    void expectLaidOutAt(int dpi) {
        const auto [w, h] = clientSize(window->handle());
        const int bar = scaled(kWindow.barHeight, dpi);
        const int border = scaled(kWindow.panelBorder, dpi);
        expectPlace(window->Panel1, {0, 0, w, bar});
        expectPlace(window->Panel3, {0, bar, w, h - 2 * bar});
        expectPlace(window->Panel2, {0, h - bar, w, bar});
        expectPlace(listBox(), {border, border, w - 2 * border, h - 2 * bar - 2 * border});
        const HWND buttons[] = {window->SpeedButton1, window->SpeedButton2, window->SpeedButton3,
                                window->SpeedButton4};
        for (const ButtonFacts& facts : kWindow.buttons) {
            SCOPED_TRACE("SpeedButton" + std::to_string(facts.number));
            const HWND button = buttons[facts.number - 1];
            expectPlace(button, scaled(facts.rect, dpi));
            EXPECT_EQ(fontHeight(button), scaled(kWindow.windowFont.pixelHeight, dpi));
        }
        EXPECT_EQ(fontHeight(listBox()), scaled(kWindow.listFont.pixelHeight, dpi));
        EXPECT_EQ(SendMessageA(listBox(), LB_GETITEMHEIGHT, 0, 0), textHeight(listBox()));
    }

    // A press on the strip's last pixel of the first item toggles its tick; one on the first
    // pixel past the strip of the second selects that one and leaves its tick.
    void expectCheckStripAt(int dpi) {
        const int strip = scaled(checkBox96(), dpi) + scaled(TCheckListBox::kCheckStripMargin, dpi);
        EXPECT_EQ(window->CheckListBox1->checkStripWidth(), strip);
        const auto item = static_cast<int>(SendMessageA(listBox(), LB_GETITEMHEIGHT, 0, 0));
        const bool first = list().checked(0);
        const bool second = list().checked(1);
        click(listBox(), strip - 1, item / 2);
        EXPECT_NE(list().checked(0), first);
        EXPECT_EQ(list().itemIndex(), 0);
        click(listBox(), strip, item + item / 2);
        EXPECT_EQ(list().checked(1), second);
        EXPECT_EQ(list().itemIndex(), 1);
    }

    const Application application_{noBox};
    std::unique_ptr<Win32FormSalSendCheck> window;
};

// Opened at the system's DPI: the table's client size scaled, in the middle of the desktop.
TEST_F(ScaledWindow, OpensAtTheSystemsDpiInTheMiddleOfTheDesktop) {
    const int dpi = systemDpi();
    const SIZE client = clientSize(window->handle());
    EXPECT_EQ(client.cx, scaled(kWindow.clientSize.width, dpi));
    EXPECT_EQ(client.cy, scaled(kWindow.clientSize.height, dpi));
    RECT bounds;
    GetWindowRect(window->handle(), &bounds);
    const Offset middle =
        centredOffset({GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)},
                      {bounds.right - bounds.left, bounds.bottom - bounds.top});
    EXPECT_EQ(bounds.left, middle.x);
    EXPECT_EQ(bounds.top, middle.y);
    expectLaidOutAt(dpi);
    expectCheckStripAt(dpi);
}

// Moved from monitor to monitor, each of another DPI, and back to the first.
TEST_F(ScaledWindow, TakesTheSuggestedRectangleAndLaysItselfOutAgainAtEachDpi) {
    int from = systemDpi();
    for (const int dpi : {120, 144, 192, 96, systemDpi()}) {
        SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(dpi) + " DPI");
        expectWindowRect(window->handle(), announceDpi(window->handle(), from, dpi));
        expectLaidOutAt(dpi);
        expectCheckStripAt(dpi);
        from = dpi;
    }
}

// The progress window over a plain owner, offering its end button as well.
class ScaledProgress : public testing::Test {
protected:
    void SetUp() override {
        registerClasses();
        owner_ = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
        window = std::make_unique<ProgressWindow>(owner_, kWindow.windowFont,
                                                  ProgressPicture{1, 4, "", true, true},
                                                  ProgressActions{[] {}, [] {}});
    }
    void TearDown() override {
        window.reset();
        DestroyWindow(owner_);
    }

    // Each control where the layout puts it at dpi, in the window font's height at dpi; the
    // buttons take the mouse where they are drawn.
    void expectLaidOutAt(int dpi) {
        const std::pair<HWND, RECT> controls[] = {{window->caption, ProgressLayout::kCaption},
                                                  {window->count, ProgressLayout::kCount},
                                                  {window->message, ProgressLayout::kMessage},
                                                  {window->end, ProgressLayout::kEnd},
                                                  {window->stop, ProgressLayout::kStop}};
        for (const auto& [control, layout] : controls) {
            expectPlace(control, scaled(layout, dpi));
            EXPECT_EQ(fontHeight(control), scaled(kWindow.windowFont.pixelHeight, dpi));
        }
        for (HWND button : {window->stop, window->end}) {
            const ControlRect drawn = placeOf(button);
            const POINT middle{drawn.left + drawn.width / 2, drawn.top + drawn.height / 2};
            EXPECT_EQ(ChildWindowFromPointEx(window->handle(), middle, CWP_SKIPINVISIBLE), button);
        }
    }

    const Application application_{noBox};
    HWND owner_ = nullptr;
    std::unique_ptr<ProgressWindow> window;
};

TEST_F(ScaledProgress, OpensAtItsOwnersDpi) {
    const int dpi = systemDpi();
    const SIZE client = clientSize(window->handle());
    EXPECT_EQ(client.cx, scaled(ProgressLayout::kClientWidth, dpi));
    EXPECT_EQ(client.cy, scaled(ProgressLayout::kClientHeight, dpi));
    expectLaidOutAt(dpi);
}

TEST_F(ScaledProgress, TakesTheSuggestedRectangleAndLaysItselfOutAgainAtEachDpi) {
    int from = systemDpi();
    for (const int dpi : {120, 144, 192, 96, systemDpi()}) {
        SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(dpi) + " DPI");
        expectWindowRect(window->handle(), announceDpi(window->handle(), from, dpi));
        expectLaidOutAt(dpi);
        from = dpi;
    }
}

}  // namespace
