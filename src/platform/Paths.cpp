#include "platform/Platform.h"

namespace platform {

std::string directoryPartAnsi(std::string_view ansiPath) {
    std::size_t end = 0;
    for (std::size_t offset = 0; offset < ansiPath.size();
         offset += characterLength(ansiPath, offset)) {
        if (ansiPath[offset] == '\\' || ansiPath[offset] == ':') end = offset + 1;
    }
    return std::string(ansiPath.substr(0, end));
}

std::string executableDirectory() { return directoryPart(executablePath()); }

}  // namespace platform
