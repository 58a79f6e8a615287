// The system's own pictures (OBM_CHECKBOXES) are declared only on request.
#define OEMRESOURCE

#include "Win32CheckListBox.h"

#include <windowsx.h>

#include <algorithm>

#include "Panel.h"
#include "SystemError.h"
#include "WindowObject.h"
#include "platform/Platform.h"

namespace {

constexpr int kTextIndent = 2;
constexpr int kClassicCheckBoxSize = 13;

// The size of the system's check box at 96 DPI: a quarter of the width of its picture of check
// boxes.
int classicCheckBoxSize() {
    static const int size = [] {
        HBITMAP boxes = LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(OBM_CHECKBOXES));
        if (!boxes) return kClassicCheckBoxSize;
        BITMAP picture{};
        const bool measured = GetObjectA(boxes, sizeof picture, &picture) != 0;
        DeleteObject(boxes);
        return measured ? static_cast<int>(picture.bmWidth / 4) : kClassicCheckBoxSize;
    }();
    return size;
}

bool isDown(int key) { return GetKeyState(key) < 0; }

// Alt with a key comes as WM_SYSKEYDOWN and WM_SYSCHAR, Ctrl with the rest.
bool isCommand() { return !TCheckListBox::takesKey(isDown(VK_CONTROL), isDown(VK_MENU)); }

int textHeight(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return metrics.tmHeight;
}

}  // namespace

// --- MessageClock --------------------------------------------------------------------------

std::int64_t Win32CheckListBox::MessageClock::now() {
    const auto time = static_cast<DWORD>(GetMessageTime());
    if (started_) elapsed_ += static_cast<DWORD>(time - last_);
    started_ = true;
    last_ = time;
    return elapsed_;
}

// --- Win32CheckListBox ---------------------------------------------------------------------

Win32CheckListBox::Win32CheckListBox(TCheckListBox& list, HWND parent, int id, HFONT font, Dpi dpi)
    : list_(list), font_(font), dpi_(dpi) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED |
                        LBS_NODATA | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    hwnd_ = orLastError(CreateWindowExA(0, "LISTBOX", "", style, 0, 0, 0, 0, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        GetModuleHandleA(nullptr), nullptr));
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageA(hwnd_, LB_SETITEMHEIGHT, 0, textHeight(hwnd_, font_));
    attachWindowObject(hwnd_, this);
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    if (list_.count() > 0) itemsAppended(0, list_.count() - 1);
    list_.setView(this);
}

Win32CheckListBox::~Win32CheckListBox() {
    list_.setView(nullptr);
    if (hwnd_) detach();
}

void Win32CheckListBox::setFont(HFONT font, Dpi dpi) {
    font_ = font;
    dpi_ = dpi;
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageA(hwnd_, LB_SETITEMHEIGHT, 0, textHeight(hwnd_, font_));
    InvalidateRect(hwnd_, nullptr, TRUE);
}

int Win32CheckListBox::checkBoxSize() const { return dpi_.scale(classicCheckBoxSize()); }

int Win32CheckListBox::checkStripMargin() const {
    return dpi_.scale(TCheckListBox::kCheckStripMargin);
}

int Win32CheckListBox::checkStripWidth() const {
    return TCheckListBox::checkStripWidth(checkBoxSize(), checkStripMargin());
}

void Win32CheckListBox::detach() {
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    attachWindowObject<Win32CheckListBox>(hwnd_, nullptr);
    hwnd_ = nullptr;
}

LRESULT CALLBACK Win32CheckListBox::subclassProc(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    Win32CheckListBox* box = windowObject<Win32CheckListBox>(hwnd);
    if (message == WM_NCDESTROY) {
        const WNDPROC original = box->original_;
        box->detach();
        return CallWindowProcA(original, hwnd, message, wParam, lParam);
    }
    return dispatchGuarded([&] { return box->dispatch(message, wParam, lParam); }, 0);
}

LRESULT Win32CheckListBox::callOriginal(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(original_, hwnd_, message, wParam, lParam);
}

// Typed characters go to the list alone: the list box's own search knows no items.
LRESULT Win32CheckListBox::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            onPress(lParam, false);
            return 0;
        case WM_LBUTTONDBLCLK:
            onPress(lParam, true);
            return 0;
        case WM_KEYDOWN:
            onKeyDown(wParam, lParam);
            return 0;
        case WM_CHAR:
            onChar(static_cast<unsigned char>(wParam));
            return 0;
        case WM_KILLFOCUS:
            pendingLeadByte_.clear();
            return callOriginal(message, wParam, lParam);
        case kReflectedDrawItem:
            drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            const LRESULT result = callOriginal(message, wParam, lParam);
            noteSelection();
            return result;
        }
        default:
            return callOriginal(message, wParam, lParam);
    }
}

// The list box selects first, as it does for any press; the list then decides on the tick.
void Win32CheckListBox::onPress(LPARAM lParam, bool doubleClick) {
    callOriginal(doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, lParam);
    noteSelection();
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const int row = rowAt(at);
    if (doubleClick) {
        list_.doubleClickAt(row, onCheckStrip(row, at));
    } else {
        list_.pressAt(row, onCheckStrip(row, at));
    }
}

void Win32CheckListBox::onKeyDown(WPARAM key, LPARAM lParam) {
    if (key == VK_BACK && !isCommand()) {
        list_.pressBackspace(clock_.now());
        return;
    }
    callOriginal(WM_KEYDOWN, key, lParam);  // the list box's own navigation
    noteSelection();
}

// A double-byte character comes as two WM_CHARs, its lead byte and then its trail byte. Wine
// sends a Backspace between the two when the character comes through the X input method, so
// Backspace leaves a waiting lead byte alone.
void Win32CheckListBox::onChar(unsigned char byte) {
    const std::int64_t now = clock_.now();
    if (isCommand()) {
        pendingLeadByte_.clear();
    } else if (!pendingLeadByte_.empty()) {
        const std::string character = pendingLeadByte_ + static_cast<char>(byte);
        pendingLeadByte_.clear();
        list_.typeText(character, now);
    } else if (byte == ' ') {
        list_.pressSpace(now);
    } else if (platform::isLeadByte(byte)) {
        pendingLeadByte_ = static_cast<char>(byte);
    } else {
        list_.typeText(std::string(1, static_cast<char>(byte)), now);
    }
}

void Win32CheckListBox::noteSelection() {
    const auto row = static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0));
    if (row != list_.itemIndex()) list_.selectedByView(row < 0 ? -1 : row);
}

// Counted from the top item rather than by LB_ITEMFROMPOINT, whose answer holds only 16 bits of
// the index: a list of more than 65,535 bills would tick the wrong one.
int Win32CheckListBox::rowAt(POINT at) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    const auto height = static_cast<int>(SendMessageA(hwnd_, LB_GETITEMHEIGHT, 0, 0));
    if (at.y < 0 || at.y >= client.bottom || height <= 0) return -1;
    const auto top = static_cast<int>(SendMessageA(hwnd_, LB_GETTOPINDEX, 0, 0));
    const int row = top + at.y / height;
    return row < list_.count() ? row : -1;
}

bool Win32CheckListBox::onCheckStrip(int row, POINT at) const {
    RECT item;
    if (row < 0 ||
        SendMessageA(hwnd_, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item)) == LB_ERR)
        return false;
    return TCheckListBox::onCheckStrip(at.x - item.left, checkBoxSize(), checkStripMargin());
}

void Win32CheckListBox::drawItem(const DRAWITEMSTRUCT& item) const {
    const auto row = static_cast<int>(item.itemID);
    if (row < 0 || row >= list_.count()) {
        drawEmptyFocus(item);
        return;
    }
    RECT strip = item.rcItem;
    strip.right = std::min(strip.left + checkStripWidth(), item.rcItem.right);
    RECT text = item.rcItem;
    text.left = strip.right;
    FillRect(item.hDC, &strip, GetSysColorBrush(COLOR_WINDOW));
    drawCheckBox(item.hDC, strip, list_.checked(row));
    drawText(item.hDC, text, row, item.itemState);
}

// An empty list shows only where the focus is. Drawn from the state rather than toggled, so that
// the rectangle goes on focus loss whatever was drawn before.
void Win32CheckListBox::drawEmptyFocus(const DRAWITEMSTRUCT& item) const {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

void Win32CheckListBox::drawCheckBox(HDC dc, const RECT& strip, bool checked) const {
    const int size = checkBoxSize();
    const int left = strip.left + dpi_.scale(1);
    const int top = strip.top + (strip.bottom - strip.top - size) / 2;
    RECT box{left, top, left + size, top + size};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0));
}

// The selection covers the text, not the check strip.
void Win32CheckListBox::drawText(HDC dc, RECT text, int row, UINT state) const {
    const bool selected = state & ODS_SELECTED;
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string& id = list_.item(row);
    ExtTextOutA(dc, text.left + dpi_.scale(kTextIndent), text.top, ETO_OPAQUE | ETO_CLIPPED, &text,
                id.data(), static_cast<UINT>(id.size()), nullptr);
    if (state & ODS_FOCUS) DrawFocusRect(dc, &text);
    SelectObject(dc, oldFont);
}

void Win32CheckListBox::itemsCleared() { SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0); }

void Win32CheckListBox::itemsAppended(int /*first*/, int last) {
    SendMessageA(hwnd_, LB_SETCOUNT, last + 1, 0);
}

// Only the changed items in view are repainted, at once. An item the list box does not hold
// has no rectangle, and none after it has one.
void Win32CheckListBox::checksChanged(int first, int last) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const auto top = static_cast<int>(SendMessageA(hwnd_, LB_GETTOPINDEX, 0, 0));
    for (int row = std::max(first, top); row <= last; ++row) {
        RECT item;
        if (SendMessageA(hwnd_, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item)) == LB_ERR ||
            item.top >= client.bottom)
            break;
        InvalidateRect(hwnd_, &item, FALSE);
    }
    UpdateWindow(hwnd_);
}

void Win32CheckListBox::showSelected(int row) { SendMessageA(hwnd_, LB_SETCURSEL, row, 0); }
