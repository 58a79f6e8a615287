#include <windows.h>

#include "platform/Platform.h"

namespace platform {

// Read into 256 characters and turned from the OEM into the ANSI code page before it is cut.
// A path that does not fit is not known at all: cut short it would name another file.
std::string executablePath() {
    char path[256];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) return {};
    OemToCharBuffA(path, path, length);
    return std::string(path, length);
}

}  // namespace platform
