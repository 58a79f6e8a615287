#include "Win32FormSalSendCheck.h"

#include <windowsx.h>

#include <utility>

#include "Panel.h"
#include "SpeedButton.h"
#include "SystemError.h"
#include "Text.h"
#include "WindowObject.h"
#include "confirm/Placement.h"
#include "confirm/WindowLayout.h"

namespace {

constexpr const char* kClassName = "TFormSalSendCheck";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Posted by the run's threads when it has moved on.
constexpr UINT kRunChanged = WM_APP + 2;
// Posted by the stop of the progress window (showProgress) or the start window
// (showStartWindow), and by the progress window's hiding (hideProgress).
constexpr UINT kStopAsked = WM_APP + 3;
constexpr UINT kProgressHidden = WM_APP + 4;
constexpr UINT_PTR kRunTimer = 1;

enum ControlId {
    kPanel1 = 1,
    kPanel2,
    kPanel3,
    kCheckListBox1,
    kSpeedButton0,
};

int buttonId(const ButtonFacts& facts) { return kSpeedButton0 + facts.number; }

}  // namespace

Win32FormSalSendCheck::Fonts::Fonts(Dpi dpi)
    : window(kWindow.windowFont, dpi), list(kWindow.listFont, dpi) {}

void Win32FormSalSendCheck::registerClasses(HINSTANCE instance) {
    registerWindowClass(
        instance, kClassName, windowProc,
        {.style = CS_HREDRAW | CS_VREDRAW, .programIcon = true, .buttonFace = true});
    panel::registerClass(instance);
    ProgressWindow::registerClass(instance);
    SpeedButton::registerClass(instance);
    StartWindow::registerClass(instance);
}

Win32FormSalSendCheck::Win32FormSalSendCheck(HWND owner, FormEnvironment environment)
    : form_(*this, std::move(environment)) {
    try {
        createWindow(owner);
    } catch (...) {
        destroyUnfinishedWindow();
        throw;
    }
    form_.create();
    awaitStartUp();
}

// The run's timer and posted changes wake the loop. A quit that comes meanwhile is posted again
// for the program's own loop.
void Win32FormSalSendCheck::awaitStartUp() {
    MSG message;
    while (form_.runActive()) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) return;
        if (got == 0) return PostQuitMessage(static_cast<int>(message.wParam));
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Detached first: its end then posts no quit, which would close the error box that follows.
void Win32FormSalSendCheck::destroyUnfinishedWindow() noexcept {
    CheckListBox1.reset();
    if (!hwnd_) return;
    attachWindowObject<Win32FormSalSendCheck>(hwnd_, nullptr);
    DestroyWindow(std::exchange(hwnd_, nullptr));
}

Win32FormSalSendCheck::~Win32FormSalSendCheck() {
    CheckListBox1.reset();
    if (hwnd_) DestroyWindow(hwnd_);
}

void Win32FormSalSendCheck::createWindow(HWND owner) {
    const SIZE outer = dpi_.windowSize(
        {dpi_.scale(kWindow.clientSize.width), dpi_.scale(kWindow.clientSize.height)}, kWindowStyle,
        0);
    const SIZE desktop = desktopSize();
    const Offset place = centredOffset({desktop.cx, desktop.cy}, {outer.cx, outer.cy});
    hwnd_ = orLastError(CreateWindowExA(0, kClassName, ansiCaption(kWindow.title).c_str(),
                                        kWindowStyle, place.x, place.y, outer.cx, outer.cy, owner,
                                        nullptr, GetModuleHandleA(nullptr), nullptr));
    attachWindowObject(hwnd_, this);
    postTarget_ = hwnd_;
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.window.handle()), FALSE);
    createControls();
    layOut();
}

void Win32FormSalSendCheck::createControls() {
    Panel1 = panel::create(hwnd_, kPanel1);
    Panel2 = panel::create(hwnd_, kPanel2);
    HWND* const members[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    for (const ButtonFacts& facts : kWindow.buttons) {
        *members[facts.number - 1] =
            SpeedButton::create(barOf(facts), buttonId(facts), ansiCaption(facts.caption),
                                buttonBounds(facts), fonts_.window.handle());
    }
    Panel3 = panel::create(hwnd_, kPanel3);
    CheckListBox1 = std::make_unique<Win32CheckListBox>(form_.CheckListBox1, Panel3, kCheckListBox1,
                                                        fonts_.list.handle(), dpi_);
}

HWND Win32FormSalSendCheck::barOf(const ButtonFacts& facts) const {
    return facts.bar == Bar::Top ? Panel1 : Panel2;
}

RECT Win32FormSalSendCheck::buttonBounds(const ButtonFacts& facts) const {
    const ControlRect& r = facts.rect;
    return dpi_.scale(r.left, r.top, r.width, r.height);
}

void Win32FormSalSendCheck::placeButtons() {
    for (const ButtonFacts& facts : kWindow.buttons) {
        const RECT bounds = buttonBounds(facts);
        MoveWindow(GetDlgItem(barOf(facts), buttonId(facts)), bounds.left, bounds.top,
                   bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
    }
}

// Posted, not sent: the handler that closes runs inside a message of a control of this window.
void Win32FormSalSendCheck::closeWindow() { PostMessageA(hwnd_, WM_CLOSE, 0, 0); }

// The controls ask their top-level window first, so this covers the whole window.
void Win32FormSalSendCheck::beginBusy() {
    busy_ = true;
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void Win32FormSalSendCheck::endBusy() noexcept {
    busy_ = false;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

bool Win32FormSalSendCheck::onSetCursor() {
    if (busy_) SetCursor(LoadCursor(nullptr, IDC_WAIT));
    return busy_;
}

// Disabled as DialogBox disables a dialog's owner; the controls do not grey, since theirs is
// not. The focus leaves the list, which would otherwise go on taking keys.
void Win32FormSalSendCheck::beginRun() {
    orLastError(
        SetTimer(hwnd_, kRunTimer, static_cast<UINT>(kRunRefreshInterval.count()), nullptr));
    running_ = true;
    const HWND focus = GetFocus();
    if (focus == hwnd_ || IsChild(hwnd_, focus)) SetFocus(nullptr);
    EnableWindow(hwnd_, FALSE);
}

// The progress window went while this one was still disabled, so the activation went to the
// application window below it, which hands it back here now.
void Win32FormSalSendCheck::endRun() noexcept {
    KillTimer(hwnd_, kRunTimer);
    EnableWindow(hwnd_, TRUE);
    running_ = false;
}

// A null window would post to the calling thread's own queue.
void Win32FormSalSendCheck::runChanged() noexcept {
    if (const HWND target = postTarget_.load()) PostMessageA(target, kRunChanged, 0, 0);
}

// The stop is posted: one that fails shows its box from this window's queue, not inside the
// progress window's message, whose window the run's end may close meanwhile.
void Win32FormSalSendCheck::showProgress(const ProgressPicture& picture) {
    if (progress_) return progress_->setPicture(picture);
    progress_ = std::make_unique<ProgressWindow>(
        hwnd_, kWindow.windowFont, picture,
        ProgressActions{[this] { PostMessageA(hwnd_, kStopAsked, 0, 0); },
                        [this] { form_.endProgramNow(); }});
}

// Destroyed after the message in hand, so that nothing still under way in it is left without it.
void Win32FormSalSendCheck::hideProgress() noexcept {
    if (const HWND shown = progress_->handle()) ShowWindow(shown, SW_HIDE);
    hiddenProgress_ = std::move(progress_);
    PostMessageA(hwnd_, kProgressHidden, 0, 0);
}

// The stop is posted, as the progress window's is: the start-up's end then closes this window
// outside its own message.
void Win32FormSalSendCheck::showStartWindow(const StartPicture& picture) {
    if (start_) return start_->setPicture(picture);
    start_ = std::make_unique<StartWindow>(kWindow.windowFont, picture,
                                           [this] { PostMessageA(hwnd_, kStopAsked, 0, 0); });
}

void Win32FormSalSendCheck::hideStartWindow() noexcept { start_.reset(); }

LRESULT CALLBACK Win32FormSalSendCheck::windowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    return routeToWindowObject(hwnd, message, wParam, lParam, &Win32FormSalSendCheck::dispatch,
                               &Win32FormSalSendCheck::forgetWindow);
}

void Win32FormSalSendCheck::forgetWindow() noexcept {
    postTarget_ = nullptr;
    hwnd_ = nullptr;
}

LRESULT Win32FormSalSendCheck::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            onSize(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_DPICHANGED:
            onDpiChanged(Dpi::ofDpiChanged(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_COMMAND:
            onCommand(LOWORD(wParam));
            return 0;
        case WM_ACTIVATE:
            onActivate(wParam);
            return 0;
        case WM_SETFOCUS:
            onActivate(WA_ACTIVE);
            return 0;
        case WM_SYSCOMMAND:
            return onSysCommand(wParam, lParam);
        case WM_CLOSE:
            return onClose();
        case WM_TIMER:
            if (wParam == kRunTimer) form_.refreshRun();
            return 0;
        case kRunChanged:
            form_.refreshRun();
            return 0;
        case kStopAsked:
            form_.stopRun();
            return 0;
        case kProgressHidden:
            hiddenProgress_.reset();
            return 0;
        case WM_SETCURSOR:
            return onSetCursor() ? TRUE : DefWindowProcA(hwnd_, message, wParam, lParam);
        case WM_DESTROY:
            onDestroy();
            return 0;
        default:
            return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

void Win32FormSalSendCheck::layOut() {
    RECT client;
    GetClientRect(hwnd_, &client);
    onSize(client.right, client.bottom);
}

// The bars keep their height and the list takes all the space between them.
void Win32FormSalSendCheck::onSize(int width, int height) {
    const int bar = dpi_.scale(kWindow.barHeight);
    const int middle = std::max(0, height - 2 * bar);
    for (HWND panel : {Panel1, Panel2, Panel3}) {
        panel::setBorder(panel, dpi_.scale(kWindow.panelBorder));
    }
    MoveWindow(Panel1, 0, 0, width, bar, TRUE);
    MoveWindow(Panel2, 0, height - bar, width, bar, TRUE);
    MoveWindow(Panel3, 0, bar, width, middle, TRUE);
    if (!CheckListBox1) return;
    const RECT inside = panel::inside(Panel3);
    MoveWindow(CheckListBox1->handle(), inside.left, inside.top,
               std::max(0L, inside.right - inside.left), std::max(0L, inside.bottom - inside.top),
               TRUE);
}

// Moved to a monitor of another DPI: the controls take fonts made for it, and the window the
// rectangle that Windows suggests, laid out anew. The old fonts go once no control uses them.
void Win32FormSalSendCheck::onDpiChanged(Dpi dpi, const RECT& suggested) {
    dpi_ = dpi;
    const Fonts old = std::exchange(fonts_, Fonts(dpi_));
    const auto windowFont = reinterpret_cast<WPARAM>(fonts_.window.handle());
    SendMessageA(hwnd_, WM_SETFONT, windowFont, FALSE);
    for (HWND button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) {
        SendMessageA(button, WM_SETFONT, windowFont, TRUE);
    }
    if (CheckListBox1) CheckListBox1->setFont(fonts_.list.handle(), dpi_);
    placeButtons();
    takeSuggestedRect(hwnd_, suggested);
    layOut();
}

void Win32FormSalSendCheck::onCommand(int id) {
    for (const ButtonFacts& facts : kWindow.buttons) {
        if (buttonId(facts) == id) return (form_.*facts.handler)();
    }
}

// Minimising goes to the owner, the application window, which hides this one meanwhile. During
// a run none is taken: with no focus, keys still come here as system keys (Alt+Space).
LRESULT Win32FormSalSendCheck::onSysCommand(WPARAM command, LPARAM lParam) {
    if (running_) return 0;
    const HWND owner = GetWindow(hwnd_, GW_OWNER);
    if ((command & 0xFFF0) != SC_MINIMIZE || !owner) {
        return DefWindowProcA(hwnd_, WM_SYSCOMMAND, command, lParam);
    }
    SendMessageA(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return 0;
}

// A close asked for during a run, by the application window's task-bar button among others, is
// dropped as the close box of a disabled window is.
LRESULT Win32FormSalSendCheck::onClose() {
    return running_ ? 0 : DefWindowProcA(hwnd_, WM_CLOSE, 0, 0);
}

// The list is the only control that takes the focus, whenever the window is active.
void Win32FormSalSendCheck::onActivate(WPARAM state) {
    if (LOWORD(state) != WA_INACTIVE && CheckListBox1) SetFocus(CheckListBox1->handle());
}

// Closing the main window ends the program.
void Win32FormSalSendCheck::onDestroy() { PostQuitMessage(0); }
