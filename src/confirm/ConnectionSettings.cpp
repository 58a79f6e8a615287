#include "confirm/ConnectionSettings.h"

// The password is the placeholder of a value nobody reads: each opening replaces it.
db::Params carriedParams() {
    return {
        {"DriverName", "Interbase"},
        {"Database", "192.168.1.10:/data/sales.fdb"},
        {"RoleName", "RoleName"},
        {"User_Name", "sysdba"},
        {"Password", "********"},
        {"ServerCharSet", ""},
        {"SQLDialect", "3"},
        {"BlobSize", "-1"},
        {"CommitRetain", "False"},
        {"WaitOnLocks", "True"},
        {"ErrorResourceFile", ""},
        {"LocaleCode", "0000"},
        {"Interbase TransIsolation", "ReadCommited"},
        {"Trim Char", "False"},
    };
}
