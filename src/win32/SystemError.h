#pragma once
// The system calls the window cannot do without: their failure is thrown with the system's own
// text, so that the program shows it and ends rather than running on with no window.

#include <windows.h>

#include <stdexcept>
#include <string>

// The system's text for the calling thread's last error, in the ANSI code page, without the line
// break it ends in.
std::string lastErrorText();

// handle, or the last error thrown when it is null.
template <typename Handle>
Handle orLastError(Handle handle) {
    if (!handle) throw std::runtime_error(lastErrorText());
    return handle;
}

// What a window class of ours sets beside its name and procedure.
struct WindowClassLooks {
    UINT style = 0;
    bool programIcon = false;  // the program's icon, resource 1
    bool arrowCursor = true;   // else the pointer stays as the window sets it
    bool buttonFace = false;   // the background erased in the face colour of buttons
};

void registerWindowClass(HINSTANCE instance, const char* name, WNDPROC windowProc,
                         WindowClassLooks looks);
