#include "DriverLoader.h"

#include <map>

#include "db/DatabaseError.h"
#include "platform/Platform.h"

namespace db {
namespace {

void* openLibrary(const std::string& libraryName) {
    if (platform::directoryPart(libraryName).empty()) {
        if (void* handle = platform::loadLibrary(platform::executableDirectory() + libraryName))
            return handle;
    }
    return platform::loadLibrary(libraryName);
}

bool isOurDriver(void* library) {
    const auto version = reinterpret_cast<DbxInterfaceVersionFunc>(
        platform::librarySymbol(library, dbx::kInterfaceVersionSymbol));
    return version && version() == dbx::kInterfaceVersion;
}

// Never closed: a driver's objects and the client library it loads live as long as the process.
// A foreign library stays loaded too, unused, as the system may have run its initialisation.
// Null when it cannot be loaded.
void* loadedLibrary(const std::string& libraryName) {
    static std::map<std::string, void*> loaded;
    auto found = loaded.find(libraryName);
    if (found != loaded.end()) return found->second;
    void* handle = openLibrary(libraryName);
    if (handle) loaded.emplace(libraryName, handle);
    return handle;
}

// The entry's name is text of the configuration file and is shown as it is; our own driver's
// path is the file system's and is shown converted, as every shown path is.
void* driverLibrary(const std::string& libraryName) {
    void* named = loadedLibrary(libraryName);
    if (!named) throw DatabaseError("Unable to Load " + libraryName);
    if (isOurDriver(named)) return named;
    const std::string ours = platform::executableDirectory() + SALSENDCHECK_DRIVER_FILE;
    void* own = loadedLibrary(ours);
    if (!own || !isOurDriver(own)) {
        throw DatabaseError("Unable to Load " + platform::pathToAnsi(ours));
    }
    return own;
}

}  // namespace

DbxGetDriverFunc loadDriverEntry(const std::string& libraryName, const std::string& entryName) {
    void* symbol = platform::librarySymbol(driverLibrary(libraryName), entryName.c_str());
    if (!symbol) throw DatabaseError("Unable to Find Procedure " + entryName);
    return reinterpret_cast<DbxGetDriverFunc>(symbol);
}

}  // namespace db
