#pragma once

#include <string>

#include "dbx/DriverInterface.h"

namespace db {

// The entry function of a driver library. A library is loaded once and stays loaded for the
// life of the process. A name without a directory is looked for beside the executable first,
// then on the system's library search path. A library that loads but is no driver of ours
// (another program's, or one of ours of another interface version) is never entered: our own
// driver beside the executable takes its place.
DbxGetDriverFunc loadDriverEntry(const std::string& libraryName, const std::string& entryName);

}  // namespace db
