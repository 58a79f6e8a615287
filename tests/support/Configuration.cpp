#include "support/Configuration.h"

#include <cstdlib>

#include "support/TestDatabase.h"

namespace testsupport {
namespace {

const char* const kConnectionVariable = "DBX_CONNECTION_REGISTRY_FILE";
const char* const kDriverVariable = "DBX_DRIVER_REGISTRY_FILE";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setVariable(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

}  // namespace

std::string DriverEntry::builtDriverLibrary() { return binDir() + "/libdbxfb.so"; }

std::string driverEntryText(const DriverEntry& entry) {
    return "[" + entry.name + "]\nLibraryName=" + entry.libraryName +
           "\nVendorLib=" + entry.vendorLib + "\nGetDriverFunc=" + entry.getDriverFunc + "\n";
}

std::string connectionEntryText(const std::string& database, const std::string& password,
                                const std::string& extraLines) {
    return "[Quenby]\nDriverName=Interbase\nDatabase=" + database +
           "\nUser_Name=SYSDBA\nPassword=" + password + "\nSQLDialect=3\n" + extraLines;
}

UserSettingsFiles::UserSettingsFiles(const std::optional<std::string>& connectionFile,
                                     const std::optional<std::string>& driverFile)
    : savedConnectionFile_(variable(kConnectionVariable)),
      savedDriverFile_(variable(kDriverVariable)) {
    setVariable(kConnectionVariable, connectionFile);
    setVariable(kDriverVariable, driverFile);
}

UserSettingsFiles::~UserSettingsFiles() {
    setVariable(kConnectionVariable, savedConnectionFile_);
    setVariable(kDriverVariable, savedDriverFile_);
}

}  // namespace testsupport
