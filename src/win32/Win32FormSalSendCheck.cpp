#include "Win32FormSalSendCheck.h"

#include <windowsx.h>

#include "Panel.h"
#include "SpeedButton.h"
#include "Text.h"
#include "WindowObject.h"
#include "confirm/Placement.h"

namespace {

constexpr const char* kClassName = "TFormSalSendCheck";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int kBarHeight = 41;

enum ControlId {
    kPanel1 = 1,
    kPanel2,
    kPanel3,
    kSpeedButton1,
    kSpeedButton2,
    kSpeedButton3,
    kSpeedButton4,
    kCheckListBox1,
};

// The face names as Unicode: Windows finds the font whatever the system's code page.
HFONT makeFont(const wchar_t* face, int pixelHeight, BYTE charset) {
    LOGFONTW font{};
    font.lfHeight = -pixelHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

Extent outerSize() {
    RECT bounds{0, 0, kWindowClientSize.width, kWindowClientSize.height};
    AdjustWindowRectEx(&bounds, kWindowStyle, FALSE, 0);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

}  // namespace

Win32FormSalSendCheck::Fonts::Fonts()
    : window(makeFont(L"MS Sans Serif", 11, DEFAULT_CHARSET)),
      list(makeFont(L"細明體", 15, CHINESEBIG5_CHARSET)) {}

Win32FormSalSendCheck::Fonts::~Fonts() {
    DeleteObject(window);
    DeleteObject(list);
}

void Win32FormSalSendCheck::registerClasses(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    panel::registerClass(instance);
    ProgressWindow::registerClass(instance);
    SpeedButton::registerClass(instance);
}

Win32FormSalSendCheck::Win32FormSalSendCheck(HWND owner) : form_(*this) {
    createWindow(owner);
    form_.create();
}

Win32FormSalSendCheck::~Win32FormSalSendCheck() {
    CheckListBox1.reset();
    if (hwnd_) DestroyWindow(hwnd_);
}

// The whole desktop spans every monitor; its size counts from the primary monitor's origin.
void Win32FormSalSendCheck::createWindow(HWND owner) {
    const Extent outer = outerSize();
    const Offset place = centredOffset(
        {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)}, outer);
    hwnd_ = CreateWindowExA(0, kClassName, ansiCaption("銷貨單據回傳確認").c_str(), kWindowStyle,
                            place.x, place.y, outer.width, outer.height, owner, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_) return;
    attachWindowObject(hwnd_, this);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.window), FALSE);
    createControls();
    RECT client;
    GetClientRect(hwnd_, &client);
    onSize(client.right, client.bottom);
}

void Win32FormSalSendCheck::createControls() {
    Panel1 = panel::create(hwnd_, kPanel1);
    SpeedButton1 = SpeedButton::create(Panel1, kSpeedButton1, ansiCaption("全選"),
                                       {8, 5, 8 + 56, 5 + 30}, fonts_.window);
    SpeedButton2 = SpeedButton::create(Panel1, kSpeedButton2, ansiCaption("全不選"),
                                       {64, 5, 64 + 56, 5 + 30}, fonts_.window);
    Panel2 = panel::create(hwnd_, kPanel2);
    SpeedButton4 = SpeedButton::create(Panel2, kSpeedButton4, ansiCaption("放棄確認"),
                                       {72, 4, 72 + 89, 4 + 33}, fonts_.window);
    SpeedButton3 = SpeedButton::create(Panel2, kSpeedButton3, ansiCaption("確認後離開"),
                                       {176, 4, 176 + 89, 4 + 33}, fonts_.window);
    Panel3 = panel::create(hwnd_, kPanel3);
    CheckListBox1 = std::make_unique<Win32CheckListBox>(form_.CheckListBox1, Panel3, kCheckListBox1,
                                                        fonts_.list);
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

void Win32FormSalSendCheck::showProgress(int done, int total) {
    if (!progress_) progress_ = std::make_unique<ProgressWindow>(hwnd_, fonts_.window);
    progress_->setProgress(done, total);
}

void Win32FormSalSendCheck::hideProgress() noexcept { progress_.reset(); }

LRESULT CALLBACK Win32FormSalSendCheck::windowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    Win32FormSalSendCheck* window = windowObject<Win32FormSalSendCheck>(hwnd);
    if (!window) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        attachWindowObject<Win32FormSalSendCheck>(hwnd, nullptr);
        window->hwnd_ = nullptr;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return dispatchGuarded([&] { return window->dispatch(message, wParam, lParam); }, 0);
}

LRESULT Win32FormSalSendCheck::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            onSize(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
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
        case WM_SETCURSOR:
            return onSetCursor() ? TRUE : DefWindowProcA(hwnd_, message, wParam, lParam);
        case WM_DESTROY:
            onDestroy();
            return 0;
        default:
            return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

// The bars keep their height and the list takes all the space between them.
void Win32FormSalSendCheck::onSize(int width, int height) {
    const int middle = std::max(0, height - 2 * kBarHeight);
    MoveWindow(Panel1, 0, 0, width, kBarHeight, TRUE);
    MoveWindow(Panel2, 0, height - kBarHeight, width, kBarHeight, TRUE);
    MoveWindow(Panel3, 0, kBarHeight, width, middle, TRUE);
    if (!CheckListBox1) return;
    const RECT inside = panel::inside(Panel3);
    MoveWindow(CheckListBox1->handle(), inside.left, inside.top,
               std::max(0L, inside.right - inside.left), std::max(0L, inside.bottom - inside.top),
               TRUE);
}

void Win32FormSalSendCheck::onCommand(int id) {
    switch (id) {
        case kSpeedButton1:
            form_.SpeedButton1Click();
            break;
        case kSpeedButton2:
            form_.SpeedButton2Click();
            break;
        case kSpeedButton3:
            form_.SpeedButton3Click();
            break;
        case kSpeedButton4:
            form_.SpeedButton4Click();
            break;
        default:
            break;
    }
}

// Minimising goes to the owner, the application window, which hides this one meanwhile.
LRESULT Win32FormSalSendCheck::onSysCommand(WPARAM command, LPARAM lParam) {
    const HWND owner = GetWindow(hwnd_, GW_OWNER);
    if ((command & 0xFFF0) != SC_MINIMIZE || !owner) {
        return DefWindowProcA(hwnd_, WM_SYSCOMMAND, command, lParam);
    }
    SendMessageA(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return 0;
}

// The list is the only control that takes the focus, whenever the window is active.
void Win32FormSalSendCheck::onActivate(WPARAM state) {
    if (LOWORD(state) != WA_INACTIVE && CheckListBox1) SetFocus(CheckListBox1->handle());
}

// Closing the main window ends the program.
void Win32FormSalSendCheck::onDestroy() { PostQuitMessage(0); }
