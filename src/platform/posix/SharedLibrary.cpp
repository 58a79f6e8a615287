#include <dlfcn.h>

#include "platform/Platform.h"

namespace platform {

void keepCurrentDirectoryOutOfLibrarySearch() {}

void* loadLibrary(const std::string& name) {
    // dlopen takes an empty name for the program itself.
    if (name.empty()) return nullptr;
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* librarySymbol(void* library, const char* name) { return dlsym(library, name); }

void unloadLibrary(void* library) { dlclose(library); }

}  // namespace platform
