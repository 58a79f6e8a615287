// Tells the end-to-end runs what X cannot: the texts of an error box and the state of the
// window's list, read from another process through the Windows API. Prints UTF-8.
//   window_probe box CAPTION   the box titled CAPTION: its caption, owner, icon, text, buttons
//   window_probe list          the list box of the confirmation window: count and selection
//   window_probe window        the confirmation window and its owner: states, styles, text
//   window_probe restore       restores the owner, as its task-bar button does when minimised
//   window_probe input         the session's last input: its tick count and the milliseconds
//                              since, which the type-ahead of the list measures pauses by
//   window_probe hung          whether the system takes the confirmation window for hung
//                              (IsHungAppWindow): its thread has not taken a message for 5 s
//   window_probe progress      whether the confirmation window takes input, and its progress
//                              window: owner, texts, and each button's state
//   window_probe spot CAPTION  the middle of the progress window's button CAPTION, in the
//                              progress window's client area, which X sees as the window
//   window_probe close         closes the owner, as its task-bar button's "Close" does
//   window_probe geometry      the confirmation window's rectangle on the desktop, the desktop's
//                              size, and its list's place in its client area and item height
//   window_probe start         the start window: its caption, whether it is taken for hung,
//                              its line and its button

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    std::string text(
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), static_cast<int>(text.size()),
                        nullptr, nullptr);
    return text;
}

// An argument as main gets it, in the ANSI code page.
std::wstring wide(const char* ansi) {
    std::wstring text(MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
}

std::wstring windowText(HWND hwnd) {
    std::wstring text(GetWindowTextLengthW(hwnd) + 1, L'\0');
    text.resize(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())));
    return text;
}

std::wstring className(HWND hwnd) {
    wchar_t name[64] = L"";
    GetClassNameW(hwnd, name, 64);
    return name;
}

BOOL CALLBACK printControl(HWND child, LPARAM) {
    const std::wstring kind = className(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (lstrcmpiW(kind.c_str(), L"Static") == 0) {
        if ((style & SS_TYPEMASK) == SS_ICON) {
            std::printf("icon\n");
        } else if (!windowText(child).empty()) {
            std::printf("text: %s\n", utf8(windowText(child)).c_str());
        }
    } else if (lstrcmpiW(kind.c_str(), L"Button") == 0 && (style & WS_VISIBLE)) {
        std::printf("button: %s\n", utf8(windowText(child)).c_str());
    }
    return TRUE;
}

int printBox(const char* caption) {
    HWND box = FindWindowW(L"#32770", wide(caption).c_str());
    if (!box) return 1;
    const HWND owner = GetWindow(box, GW_OWNER);
    std::printf("caption: %s\n", utf8(windowText(box)).c_str());
    std::printf("owner: %s\n", owner ? utf8(className(owner)).c_str() : "none");
    EnumChildWindows(box, printControl, 0);
    return 0;
}

HWND confirmationWindow() { return FindWindowW(L"TFormSalSendCheck", nullptr); }

BOOL CALLBACK findListBox(HWND child, LPARAM found) {
    if (lstrcmpiW(className(child).c_str(), L"ListBox") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

int printList() {
    HWND window = confirmationWindow();
    HWND list = nullptr;
    if (window) EnumChildWindows(window, findListBox, reinterpret_cast<LPARAM>(&list));
    if (!list) return 1;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(list, nullptr), &thread);
    std::printf("count %d selected %d focused %d\n",
                static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)),
                static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)),
                thread.hwndFocus == list ? 1 : 0);
    return 0;
}

// The owner's size is told while it is not minimised.
int printWindow() {
    const HWND window = confirmationWindow();
    const HWND owner = window ? GetWindow(window, GW_OWNER) : nullptr;
    if (!owner) return 1;
    const LONG extended = GetWindowLongW(window, GWL_EXSTYLE);
    std::printf("window: visible %d zoomed %d iconic %d appwindow %d\n",
                IsWindowVisible(window) ? 1 : 0, IsZoomed(window) ? 1 : 0, IsIconic(window) ? 1 : 0,
                (extended & WS_EX_APPWINDOW) ? 1 : 0);
    std::printf("owner: %s \"%s\" visible %d iconic %d", utf8(className(owner)).c_str(),
                utf8(windowText(owner)).c_str(), IsWindowVisible(owner) ? 1 : 0,
                IsIconic(owner) ? 1 : 0);
    RECT bounds;
    GetWindowRect(owner, &bounds);
    if (!IsIconic(owner)) {
        std::printf(" size %ldx%ld", bounds.right - bounds.left, bounds.bottom - bounds.top);
    }
    std::printf("\n");
    return 0;
}

HWND progressWindow() { return FindWindowW(L"TProgressWindow", nullptr); }

BOOL CALLBACK printProgressControl(HWND child, LPARAM) {
    const std::wstring kind = className(child);
    if (lstrcmpiW(kind.c_str(), L"Static") == 0) {
        std::printf("text: %s\n", utf8(windowText(child)).c_str());
    } else if (lstrcmpiW(kind.c_str(), L"TSpeedButton") == 0) {
        std::printf("button: %s visible %d enabled %d\n", utf8(windowText(child)).c_str(),
                    IsWindowVisible(child) ? 1 : 0, IsWindowEnabled(child) ? 1 : 0);
    }
    return TRUE;
}

int printHung() {
    const HWND window = confirmationWindow();
    if (!window) return 1;
    std::printf("hung %d\n", IsHungAppWindow(window) ? 1 : 0);
    return 0;
}

int printStart() {
    const HWND start = FindWindowW(L"TStartWindow", nullptr);
    if (!start || !IsWindowVisible(start)) return 1;
    std::printf("caption: %s\nhung %d\n", utf8(windowText(start)).c_str(),
                IsHungAppWindow(start) ? 1 : 0);
    EnumChildWindows(start, printProgressControl, 0);
    return 0;
}

int printProgress() {
    const HWND window = confirmationWindow();
    if (!window) return 1;
    std::printf("window: enabled %d\n", IsWindowEnabled(window) ? 1 : 0);
    const HWND progress = progressWindow();
    if (!progress) {
        std::printf("progress: none\n");
        return 0;
    }
    const HWND owner = GetWindow(progress, GW_OWNER);
    std::printf("progress: owner %s visible %d\n", owner ? utf8(className(owner)).c_str() : "none",
                IsWindowVisible(progress) ? 1 : 0);
    EnumChildWindows(progress, printProgressControl, 0);
    return 0;
}

struct ButtonSearch {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK findButton(HWND child, LPARAM context) {
    auto* search = reinterpret_cast<ButtonSearch*>(context);
    if (windowText(child) != search->caption) return TRUE;
    search->found = child;
    return FALSE;
}

int printSpot(const char* caption) {
    const HWND progress = progressWindow();
    ButtonSearch search{wide(caption)};
    if (progress) EnumChildWindows(progress, findButton, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    RECT bounds;
    GetWindowRect(search.found, &bounds);
    MapWindowPoints(HWND_DESKTOP, progress, reinterpret_cast<POINT*>(&bounds), 2);
    std::printf("%ld %ld\n", (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    return 0;
}

// The system command as the owner's task bar button gives it: SC_RESTORE, SC_CLOSE.
int postToOwner(WPARAM command) {
    const HWND window = confirmationWindow();
    const HWND owner = window ? GetWindow(window, GW_OWNER) : nullptr;
    if (!owner) return 1;
    PostMessageW(owner, WM_SYSCOMMAND, command, 0);
    return 0;
}

int printGeometry() {
    const HWND window = confirmationWindow();
    HWND list = nullptr;
    if (window) EnumChildWindows(window, findListBox, reinterpret_cast<LPARAM>(&list));
    if (!list) return 1;
    RECT bounds;
    GetWindowRect(window, &bounds);
    std::printf("window %ld %ld %ldx%ld\n", bounds.left, bounds.top, bounds.right - bounds.left,
                bounds.bottom - bounds.top);
    std::printf("desktop %dx%d\n", GetSystemMetrics(SM_CXVIRTUALSCREEN),
                GetSystemMetrics(SM_CYVIRTUALSCREEN));
    POINT origin{0, 0};
    MapWindowPoints(list, window, &origin, 1);
    std::printf("list %ld %ld itemheight %d\n", origin.x, origin.y,
                static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)));
    return 0;
}

int printInput() {
    LASTINPUTINFO input{};
    input.cbSize = sizeof input;
    if (!GetLastInputInfo(&input)) return 1;
    std::printf("%lu %lu\n", input.dwTime, GetTickCount() - input.dwTime);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "box" && argc > 2) return printBox(argv[2]);
    if (command == "list") return printList();
    if (command == "window") return printWindow();
    if (command == "restore") return postToOwner(SC_RESTORE);
    if (command == "input") return printInput();
    if (command == "hung") return printHung();
    if (command == "progress") return printProgress();
    if (command == "spot" && argc > 2) return printSpot(argv[2]);
    if (command == "close") return postToOwner(SC_CLOSE);
    if (command == "geometry") return printGeometry();
    if (command == "start") return printStart();
    std::fprintf(stderr,
                 "usage: window_probe box CAPTION | list | window | restore | input | hung | "
                 "progress | spot CAPTION | close | geometry | start\n");
    return 2;
}
