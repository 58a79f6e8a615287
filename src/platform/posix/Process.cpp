#include <unistd.h>

#include "platform/Platform.h"

namespace platform {

void endProcessNow(int exitCode) noexcept { _exit(exitCode); }

}  // namespace platform
