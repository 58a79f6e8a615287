// A driver library that is not ours, as another program's (a site's dbexpint.dll) or one of ours
// of another interface version: the database layer must never enter it. Its entry function
// leaves a mark in the file named by STAND_IN_DRIVER_MARK and fails.

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#define STAND_IN_EXPORT __declspec(dllexport)
#else
#define STAND_IN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

#ifdef STAND_IN_INTERFACE_VERSION
STAND_IN_EXPORT int salsendcheckDriverInterfaceVersion() { return STAND_IN_INTERFACE_VERSION; }
#endif

STAND_IN_EXPORT int getSQLDriverINTERBASE(const char*, const char*, void**) {
    if (const char* mark = std::getenv("STAND_IN_DRIVER_MARK")) {
        if (std::FILE* file = std::fopen(mark, "a")) {
            std::fputs("called\n", file);
            std::fclose(file);
        }
    }
    return 1;
}

}  // extern "C"
