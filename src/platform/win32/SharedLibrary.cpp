#include <windows.h>

#include "platform/Platform.h"

namespace platform {

// A DLL directory of any name leaves the current directory out. Its own folder is one the
// program searches first anyway; an empty name would do on Windows alone, Wine takes it for none.
void keepCurrentDirectoryOutOfLibrarySearch() { SetDllDirectoryA(executableDirectory().c_str()); }

void* loadLibrary(const std::string& name) {
    if (name.empty()) return nullptr;
    // A file that is no DLL fails the call; it must not bring up a box of the system's own.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    HMODULE library = LoadLibraryA(name.c_str());
    SetThreadErrorMode(previousMode, nullptr);
    return reinterpret_cast<void*>(library);
}

void* librarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void unloadLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace platform
