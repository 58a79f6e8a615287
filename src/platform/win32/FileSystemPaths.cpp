// Paths on Windows are the ANSI code page's bytes, the same as the program's text: they are cut
// double-byte aware and shown as they are.

#include <windows.h>

#include <vector>

#include "platform/Platform.h"

namespace platform {

// Turned from the OEM into the ANSI code page before it is cut. Read whole however long: a path
// cut short at 256 characters would name another folder.
std::string executablePath() {
    for (DWORD size = 256; size <= 32768; size *= 2) {
        std::vector<char> path(size);
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), size);
        if (length == 0) return {};
        if (length < size) {
            OemToCharBuffA(path.data(), path.data(), length);
            return std::string(path.data(), length);
        }
    }
    return {};
}

std::string directoryPart(std::string_view path) { return directoryPartAnsi(path); }

std::string pathToAnsi(std::string_view path) { return std::string(path); }

}  // namespace platform
