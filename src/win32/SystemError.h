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

void registerWindowClass(const WNDCLASSA& windowClass);
