#include <windows.h>

#include "platform/Platform.h"

namespace platform {

// ExitProcess would first call every library's detach code, with the run's thread still inside
// the client library.
void endProcessNow(int exitCode) noexcept {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    _exit(exitCode);
}

}  // namespace platform
