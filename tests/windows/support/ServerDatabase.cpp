/*
 * Gives each Windows test a private database on the shared Firebird server. The constructor names
 * a fresh file, creates it and sets its character set, and the destructor drops it. Each execute
 * or query opens its own SYSDBA session. The server description is read once and shared by every
 * call.
 */
#include "windows/support/ServerDatabase.h"

#include <cstdio>
#include <random>
#include <stdexcept>

#include "support/ServerSetup.h"
#include "support/TestServer.h"
#include "windows/support/WindowsTestSupport.h"

namespace wintest {
namespace {

// The server runs as its own user and writes the file: /tmp lets it, where a folder made under
// Wine would not.
std::string freshDatabaseName() {
    std::random_device random;
    char name[64];
    // Two random 32-bit values, each as 8 hex digits, make clashes between runs unlikely: for
    // example /tmp/salsendcheck-wine-0000002a0000beef.fdb. testServer().database then turns the
    // path into the connection string.
    std::snprintf(name, sizeof name, "/tmp/salsendcheck-wine-%08x%08x.fdb", random(), random());
    return testServer().database(name);
}

}  // namespace

const testsupport::TestServer& testServer() {
    // A function-local static, so the description is read on first use only; windowsPath is handed
    // over for the host paths involved.
    static const testsupport::TestServer server = testsupport::readTestServer(windowsPath);
    return server;
}

std::string sysdbaPassword() { return testServer().password; }

std::string bridgeClientDll() { return windowsPath(BRIDGE_CLIENT_DLL); }

std::string bridgeClientName() {
    const std::string path = bridgeClientDll();
    // With no backslash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
    return path.substr(path.rfind('\\') + 1);
}

ServerDatabase::ServerDatabase(const std::string& characterSet) : database_(freshDatabaseName()) {
    testsupport::createEmptyDatabase(database_, sysdbaPassword());
    // For "NONE" no statement runs; any other name is pasted into the SQL as given.
    if (characterSet != "NONE") execute("ALTER DATABASE SET DEFAULT CHARACTER SET " + characterSet);
}

ServerDatabase::~ServerDatabase() { testsupport::dropDatabase(database_, sysdbaPassword()); }

void ServerDatabase::execute(const std::string& sql) {
    testsupport::Session(database_, sysdbaPassword()).execute(sql);
}

testsupport::Rows ServerDatabase::query(const std::string& sql) {
    return testsupport::Session(database_, sysdbaPassword()).query(sql);
}

void ServerDatabase::createBillTables() {
    testsupport::Session session(database_, sysdbaPassword());
    testsupport::createBillTables(session,
                                  windowsPath(SALSENDCHECK_SOURCE_DIR "/demo/bill-schema.sql"));
}

bool ServerDatabase::awaitLockWait(const std::function<bool()>& ended) {
    testsupport::Session monitor(database_, sysdbaPassword());
    return testsupport::awaitLockWait(monitor, ended);
}

}  // namespace wintest
