#include "SystemError.h"

std::string lastErrorText() {
    const DWORD code = GetLastError();
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text(buffer ? buffer : "", buffer ? length : 0);
    LocalFree(buffer);
    // No trail byte of code page 950 is a blank or a line break.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text.empty() ? "System error " + std::to_string(code) : text;
}

void registerWindowClass(HINSTANCE instance, const char* name, WNDPROC windowProc,
                         WindowClassLooks looks) {
    WNDCLASSA windowClass{};
    windowClass.style = looks.style;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    if (looks.programIcon) windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    if (looks.arrowCursor) windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    if (looks.buttonFace) windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    orLastError(RegisterClassA(&windowClass));
}
