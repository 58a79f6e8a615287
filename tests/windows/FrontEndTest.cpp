// The Win32 front end's own windows under Wine: the window as its table describes it, what
// happens when windows cannot be created or painted or the message loop breaks, the check
// list's drawing and typing that no end-to-end run can reach, and the progress window's
// pictures and buttons.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "confirm/Progress.h"
#include "confirm/WindowLayout.h"
#include "platform/Platform.h"
#include "win32/MessageLoop.h"
#include "win32/PaintScope.h"
#include "win32/Panel.h"
#include "win32/ProgressWindow.h"
#include "win32/SpeedButton.h"
#include "win32/SystemError.h"
#include "win32/Win32CheckListBox.h"
#include "win32/Win32FormSalSendCheck.h"

namespace {

constexpr const char* kFormClass = "TFormSalSendCheck";

std::string systemText(DWORD code) {
    SetLastError(code);
    return lastErrorText();
}

struct ClassSearch {
    const char* className;
    bool found = false;
};

BOOL CALLBACK noteWindowOfClass(HWND hwnd, LPARAM context) {
    auto* search = reinterpret_cast<ClassSearch*>(context);
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    search->found = search->found || lstrcmpiA(name, search->className) == 0;
    return TRUE;
}

// Of this thread alone: the end-to-end runs may show the program's own window meanwhile.
bool threadHasWindowOfClass(const char* className) {
    ClassSearch search{className};
    EnumThreadWindows(GetCurrentThreadId(), noteWindowOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool quitPosted() {
    MSG message;
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

// Windows sets ERROR_CANNOT_FIND_WND_CLASS for a class nobody registered, Wine
// ERROR_CLASS_DOES_NOT_EXIST.
bool isMissingClassText(const std::string& text) {
    return text == systemText(ERROR_CANNOT_FIND_WND_CLASS) ||
           text == systemText(ERROR_CLASS_DOES_NOT_EXIST);
}

// What the constructor threw, or "" when it built the window.
std::string creationFailure() {
    try {
        Win32FormSalSendCheck form(nullptr);
    } catch (const std::runtime_error& failure) {
        return failure.what();
    }
    return {};
}

TEST(WindowCreation, SystemTextIsTheMessageWithoutItsLineBreak) {
    const std::string text = systemText(ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
}

// Each test runs in a process of its own, so the classes are as the test leaves them.
TEST(WindowCreation, AMissingWindowClassIsThrownWithTheSystemsText) {
    const std::string failure = creationFailure();
    EXPECT_TRUE(isMissingClassText(failure)) << failure;
    EXPECT_FALSE(quitPosted());
}

TEST(WindowCreation, RegisteringAClassTwiceIsThrownWithTheSystemsText) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    Win32FormSalSendCheck::registerClasses(instance);
    try {
        Win32FormSalSendCheck::registerClasses(instance);
        FAIL() << "registered twice";
    } catch (const std::runtime_error& failure) {
        EXPECT_EQ(std::string(failure.what()), systemText(ERROR_CLASS_ALREADY_EXISTS));
    }
}

// A control that cannot be created takes the half-built window with it, and its end posts no
// quit that would close the error box shown next.
TEST(WindowCreation, AControlThatFailsLeavesNoWindowAndNoQuit) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    Win32FormSalSendCheck::registerClasses(instance);
    ASSERT_TRUE(UnregisterClassA("TSpeedButton", instance));
    const std::string failure = creationFailure();
    EXPECT_TRUE(isMissingClassText(failure)) << failure;
    EXPECT_FALSE(threadHasWindowOfClass(kFormClass));
    EXPECT_FALSE(quitPosted());
}

void noBox(const std::string&, const std::string&) {}

// A child's place in its parent's client area, as left, top, width, height.
ControlRect placeOf(HWND child) {
    RECT bounds;
    GetWindowRect(child, &bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void expectPlace(HWND child, HWND parent, ControlRect expected) {
    EXPECT_EQ(GetParent(child), parent);
    const ControlRect place = placeOf(child);
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.width, expected.width);
    EXPECT_EQ(place.height, expected.height);
}

std::string textOf(HWND hwnd) {
    char text[128] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Its creation finds no configuration beside this test and shows that in the box, unseen here.
TEST(ConfirmationWindow, IsBuiltAsItsTableSays) {
    const Application application(noBox);
    Win32FormSalSendCheck::registerClasses(GetModuleHandleA(nullptr));
    Win32FormSalSendCheck window(nullptr);
    EXPECT_EQ(textOf(window.handle()), platform::utf8ToAnsi(kWindow.title));
    RECT client;
    GetClientRect(window.handle(), &client);
    const int w = kWindow.clientSize.width;
    const int h = kWindow.clientSize.height;
    const int bar = kWindow.barHeight;
    const int border = kWindow.panelBorder;
    EXPECT_EQ(client.right, w);
    EXPECT_EQ(client.bottom, h);
    expectPlace(window.Panel1, window.handle(), {0, 0, w, bar});
    expectPlace(window.Panel3, window.handle(), {0, bar, w, h - 2 * bar});
    expectPlace(window.Panel2, window.handle(), {0, h - bar, w, bar});
    expectPlace(window.CheckListBox1->handle(), window.Panel3,
                {border, border, w - 2 * border, h - 2 * bar - 2 * border});
    const HWND buttons[] = {window.SpeedButton1, window.SpeedButton2, window.SpeedButton3,
                            window.SpeedButton4};
    for (const ButtonFacts& facts : kWindow.buttons) {
        SCOPED_TRACE("SpeedButton" + std::to_string(facts.number));
        const HWND button = buttons[facts.number - 1];
        expectPlace(button, facts.bar == Bar::Top ? window.Panel1 : window.Panel2, facts.rect);
        EXPECT_EQ(textOf(button), platform::utf8ToAnsi(facts.caption));
    }
}

TEST(MessageLoop, EndsWithTheQuitsExitCode) {
    PostQuitMessage(7);
    EXPECT_EQ(runMessageLoop([](MSG* message) { return GetMessageA(message, nullptr, 0, 0); }), 7);
}

// GetMessageA fails for a window that does not exist: the program must not end as one closed.
TEST(MessageLoop, ThatBreaksEndsAsAFailure) {
    const int exitCode = runMessageLoop(
        [](MSG* message) { return GetMessageA(message, reinterpret_cast<HWND>(0xDEAD0), 0, 0); });
    EXPECT_NE(exitCode, 0);
}

// A top-level window whose WM_PAINT, run through the application's catch point as every window
// procedure's messages are, paints by paintWindow with a painter that fails.
class FailingPaint : public testing::Test {
protected:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
        Application::runHandler([hwnd] {
            ++paints;
            paintWindow(hwnd, [](HDC dc) {
                paintedOn = dc;
                throw std::runtime_error("cannot paint");
            });
        });
        return 0;
    }

    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "FailingPaint";
        RegisterClassA(&windowClass);
        hwnd_ = CreateWindowExA(0, "FailingPaint", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(hwnd_, nullptr);
        paints = 0;
    }
    void TearDown() override { DestroyWindow(hwnd_); }

    static inline int paints = 0;
    static inline HDC paintedOn = nullptr;
    std::vector<std::string> boxes_;
    const Application application_{
        [this](const std::string&, const std::string& text) { boxes_.push_back(text); }};
    HWND hwnd_ = nullptr;
};

// The failure shows no box, and the paint still ends: its device context goes back to the
// system (EndPaint), the window is left valid, and each later paint runs and ends as well.
TEST_F(FailingPaint, ShowsNoBoxAndEndsThePaint) {
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("paint " + std::to_string(round));
        paintedOn = nullptr;
        InvalidateRect(hwnd_, nullptr, TRUE);
        UpdateWindow(hwnd_);
        EXPECT_EQ(paints, round);
        ASSERT_NE(paintedOn, nullptr);
        EXPECT_EQ(WindowFromDC(paintedOn), nullptr);
        EXPECT_FALSE(GetUpdateRect(hwnd_, nullptr, FALSE));
    }
    EXPECT_TRUE(boxes_.empty());
}

// The check list in a panel of a plain top-level window.
class CheckListFixture : public testing::Test {
protected:
    void SetUp() override {
        panel::registerClass(GetModuleHandleA(nullptr));
        top_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(top_, nullptr);
        panel_ = panel::create(top_, 1);
        box_ = std::make_unique<Win32CheckListBox>(
            list, panel_, 2, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), Dpi());
    }

    void TearDown() override {
        box_.reset();
        if (top_) DestroyWindow(top_);
    }

    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        return SendMessageA(box_->handle(), message, wParam, lParam);
    }

    TCheckListBox list;
    HWND top_ = nullptr;
    HWND panel_ = nullptr;
    std::unique_ptr<Win32CheckListBox> box_;
};

// "\xB3\x5C" is 許: a lead byte alone, then the focus goes, then B searches alone.
TEST_F(CheckListFixture, APendingLeadByteIsDroppedWhenTheFocusGoes) {
    list.addItems({"A1",
                   "\xB3\x5C"
                   "1",
                   "B1"});
    send(WM_CHAR, 0xB3);
    send(WM_KILLFOCUS, 0);
    send(WM_CHAR, 'B');
    EXPECT_EQ(list.itemIndex(), 2);
}

TEST_F(CheckListFixture, ATrailByteCompletesThePendingCharacter) {
    list.addItems({"A1",
                   "\xB3\x5C"
                   "1",
                   "B1"});
    send(WM_CHAR, 0xB3);
    send(WM_CHAR, 0x5C);
    EXPECT_EQ(list.itemIndex(), 1);
}

// Holds a key down in the thread's keyboard state, as GetKeyState reads it, while it lives.
class KeyHeld {
public:
    explicit KeyHeld(BYTE key) : key_(key) { set(0x80); }
    ~KeyHeld() { set(0); }

private:
    void set(BYTE state) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[key_] = state;
        SetKeyboardState(keys);
    }
    BYTE key_;
};

struct CommandKeyCase {
    const char* name;
    BYTE modifier;
    UINT message;
    WPARAM wParam;
};

class CommandKey : public CheckListFixture, public testing::WithParamInterface<CommandKeyCase> {};

// With the second item selected and the search text "S": none of these ticks, searches or
// takes a character back.
TEST_P(CommandKey, KeysWithCtrlOrAltAreNoInput) {
    list.addItems({"S1", "S2", "T1"});
    send(WM_CHAR, 'S');
    ASSERT_EQ(list.itemIndex(), 0);
    list.pressAt(1, false);
    {
        KeyHeld held(GetParam().modifier);
        send(GetParam().message, GetParam().wParam);
    }
    EXPECT_FALSE(list.checked(0) || list.checked(1) || list.checked(2));
    EXPECT_EQ(list.itemIndex(), 1);
    send(WM_CHAR, '1');  // the search text is still "S": "S1" selects the first item
    EXPECT_EQ(list.itemIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    CheckList, CommandKey,
    testing::Values(CommandKeyCase{"CtrlSpace", VK_CONTROL, WM_CHAR, ' '},
                    CommandKeyCase{"AltSpace", VK_MENU, WM_CHAR, ' '},
                    CommandKeyCase{"CtrlBackspace", VK_CONTROL, WM_KEYDOWN, VK_BACK},
                    CommandKeyCase{"AltBackspace", VK_MENU, WM_KEYDOWN, VK_BACK},
                    CommandKeyCase{"CtrlT", VK_CONTROL, WM_CHAR, 'T'}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture in the window colour that the list draws on as its parent asks it to.
class DrawnPicture {
public:
    DrawnPicture(int width, int height) : rect_{0, 0, width, height} {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        FillRect(dc_, &rect_, GetSysColorBrush(COLOR_WINDOW));
    }
    ~DrawnPicture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }

    // Asks the list to draw item itemID of an owner-drawn list for action in state.
    void draw(HWND list, UINT itemID, UINT action, UINT state) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.itemID = itemID;
        item.itemAction = action;
        item.itemState = state;
        item.hwndItem = list;
        item.hDC = dc_;
        item.rcItem = rect_;
        SendMessageA(list, kReflectedDrawItem, 0, reinterpret_cast<LPARAM>(&item));
        GdiFlush();
    }

    // How many pixels differ from colour.
    int pixelsOtherThan(COLORREF colour) const {
        const auto* pixels = static_cast<const DWORD*>(bits_);
        const DWORD wanted =
            (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        int other = 0;
        for (int i = 0; i < rect_.right * rect_.bottom; ++i)
            other += (pixels[i] & 0xFFFFFF) != wanted;
        return other;
    }

private:
    RECT rect_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    void* bits_ = nullptr;
};

// An empty owner-drawn list is asked for item -1 when its focus comes and again when it goes.
TEST_F(CheckListFixture, TheFocusRectangleOfAnEmptyListGoesWithTheFocus) {
    DrawnPicture picture(60, 16);
    const auto none = static_cast<UINT>(-1);
    picture.draw(box_->handle(), none, ODA_FOCUS, ODS_FOCUS);
    EXPECT_GT(picture.pixelsOtherThan(GetSysColor(COLOR_WINDOW)), 0);
    picture.draw(box_->handle(), none, ODA_FOCUS, 0);
    EXPECT_EQ(picture.pixelsOtherThan(GetSysColor(COLOR_WINDOW)), 0);
}

}  // namespace

// The progress window over a plain owner, with actions that count their calls.
class ProgressWindowFixture : public testing::Test {
protected:
    void SetUp() override {
        ProgressWindow::registerClass(GetModuleHandleA(nullptr));
        SpeedButton::registerClass(GetModuleHandleA(nullptr));
        owner_ = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override {
        window_.reset();
        if (owner_) DestroyWindow(owner_);
    }

    void open(const ProgressPicture& picture) {
        window_ = std::make_unique<ProgressWindow>(
            owner_, kWindow.windowFont, picture,
            ProgressActions{[this] { ++stops_; }, [this] { ++ends_; }});
    }

    // A click of the left mouse button in the middle of button, as the system delivers it.
    static void click(HWND button) {
        RECT bounds;
        GetClientRect(button, &bounds);
        const LPARAM middle = MAKELPARAM(bounds.right / 2, bounds.bottom / 2);
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        SendMessageA(button, WM_LBUTTONUP, 0, middle);
    }

    void pressEscape() { SendMessageA(window_->handle(), WM_KEYDOWN, VK_ESCAPE, 0); }

    const Application application_{noBox};
    HWND owner_ = nullptr;
    std::unique_ptr<ProgressWindow> window_;
    int stops_ = 0;
    int ends_ = 0;
};

struct PictureCase {
    const char* name;
    ProgressPicture picture;
    const char* count;
};

class ProgressPictures : public ProgressWindowFixture,
                         public testing::WithParamInterface<PictureCase> {};

// Shown as the first picture and again as a later one, after a picture that differs in every
// part.
TEST_P(ProgressPictures, ShowsEachPartOfThePicture) {
    const PictureCase& shown = GetParam();
    open(shown.picture);
    for (const char* round : {"first", "later"}) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(IsWindowVisible(window_->handle()));
        EXPECT_EQ(GetWindow(window_->handle(), GW_OWNER), owner_);
        EXPECT_EQ(textOf(window_->count), shown.count);
        EXPECT_EQ(textOf(window_->message), shown.picture.message);
        EXPECT_EQ(IsWindowEnabled(window_->stop) != FALSE, shown.picture.canStop);
        EXPECT_TRUE(IsWindowVisible(window_->stop));
        EXPECT_EQ(IsWindowVisible(window_->end) != FALSE, shown.picture.offerEnd);
        EXPECT_EQ(textOf(window_->stop), platform::utf8ToAnsi(kProgressWindow.stopButton));
        EXPECT_EQ(textOf(window_->end), platform::utf8ToAnsi(kProgressWindow.endButton));
        window_->setPicture({7, 9, "\xB5\xA5", !shown.picture.canStop, !shown.picture.offerEnd});
        window_->setPicture(shown.picture);
    }
}

// "\xB5\xA5\xAD\xD4" is 等候 in Big5.
INSTANTIATE_TEST_SUITE_P(
    Progress, ProgressPictures,
    testing::Values(PictureCase{"Running", {2, 5, "", true, false}, "2 / 5"},
                    PictureCase{"Waiting", {0, 1, "\xB5\xA5\xAD\xD4 S001", true, false}, "0 / 1"},
                    PictureCase{"Stopped", {3, 3, "", false, false}, "3 / 3"},
                    PictureCase{"OfferingTheEnd", {4, 10, "late", false, true}, "4 / 10"}),
    [](const auto& info) { return std::string(info.param.name); });

// Escape and the stop button stop while the button takes presses; the end button ends; the
// window's close, the system's or the window manager's, does nothing.
TEST_F(ProgressWindowFixture, MapsItsButtonsAndEscapeAndIgnoresItsClose) {
    open({1, 4, "", true, true});
    pressEscape();
    click(window_->stop);
    EXPECT_EQ(stops_, 2);
    click(window_->end);
    EXPECT_EQ(ends_, 1);
    SendMessageA(window_->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageA(window_->handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window_->handle()));
    window_->setPicture({1, 4, "", false, false});
    pressEscape();
    SendMessageA(window_->handle(), WM_CHAR, 0x1B, 0);
    EXPECT_EQ(stops_, 2);
    EXPECT_EQ(ends_, 1);
}

// Its owner takes it along when it goes first, as the system destroys owned windows.
TEST_F(ProgressWindowFixture, GoesWithItsOwner) {
    open({0, 2, "", true, false});
    const HWND progress = window_->handle();
    DestroyWindow(std::exchange(owner_, nullptr));
    EXPECT_FALSE(IsWindow(progress));
    EXPECT_EQ(window_->handle(), nullptr);
    window_->setPicture({1, 2, "", true, false});
    window_.reset();
}
