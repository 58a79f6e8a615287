#pragma once
// The database layer's configuration as tests write it: the driver entry of dbxdrivers.ini,
// the connection entry of dbxconnections.ini, and the per-user settings that name the two files.

#include <optional>
#include <string>

namespace testsupport {

// The fields of a driver entry; the defaults name the built Firebird driver and the client
// library.
struct DriverEntry {
    std::string name = "Interbase";
    std::string libraryName = builtDriverLibrary();
    std::string vendorLib = "libfbclient.so.2";
    std::string getDriverFunc = "getSQLDriverINTERBASE";

    static std::string builtDriverLibrary();  // libdbxfb.so in the build's bin folder
};

// "[name]" and its three keys, as dbxdrivers.ini holds them.
std::string driverEntryText(const DriverEntry& entry = {});

// The "Quenby" entry of dbxconnections.ini for the Interbase driver, as SYSDBA with dialect 3;
// extraLines go in as they are.
std::string connectionEntryText(const std::string& database, const std::string& password,
                                const std::string& extraLines = "");

// Sets DBX_CONNECTION_REGISTRY_FILE and DBX_DRIVER_REGISTRY_FILE for as long as it lives, each
// to a file or, with no file, to unset; then puts back what was there before.
class UserSettingsFiles {
public:
    UserSettingsFiles(const std::optional<std::string>& connectionFile,
                      const std::optional<std::string>& driverFile);
    ~UserSettingsFiles();
    UserSettingsFiles(const UserSettingsFiles&) = delete;
    UserSettingsFiles& operator=(const UserSettingsFiles&) = delete;

private:
    std::optional<std::string> savedConnectionFile_;
    std::optional<std::string> savedDriverFile_;
};

}  // namespace testsupport
