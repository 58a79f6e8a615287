#pragma once

#include <string>

namespace db {

// The value "Connection Registry File" of the current user's dbExpress key (where there is no
// registry, DBX_CONNECTION_REGISTRY_FILE), else dbxconnections.ini beside the executable.
std::string connectionFilePath();
// The same for "Driver Registry File" (DBX_DRIVER_REGISTRY_FILE) and dbxdrivers.ini.
std::string driverFilePath();

}  // namespace db
