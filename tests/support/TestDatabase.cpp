#include "support/TestDatabase.h"

#include "support/ServerSetup.h"
#include "support/TestServer.h"

namespace testsupport {
namespace {

const char* const kBillSchemaFile = "demo/bill-schema.sql";

}  // namespace

std::string binDir() { return SALSENDCHECK_BIN_DIR; }

std::string sourceDir() { return SALSENDCHECK_SOURCE_DIR; }

std::string sysdbaPassword() { return testServer().password; }

TestDatabase::TestDatabase(bool embedded)
    : filePath_(dir_.file("test.fdb")),
      database_(embedded ? filePath_ : testServer().database(filePath_)) {
    createEmptyDatabase(database_, sysdbaPassword());
}

TestDatabase::~TestDatabase() { dropDatabase(database_, sysdbaPassword()); }

void TestDatabase::execute(const std::string& sql) {
    Session(database_, sysdbaPassword()).execute(sql);
}

Rows TestDatabase::query(const std::string& sql) {
    return Session(database_, sysdbaPassword()).query(sql);
}

void TestDatabase::createBillTables() {
    Session session(database_, sysdbaPassword());
    testsupport::createBillTables(session);
}

bool TestDatabase::awaitLockWait(const std::function<bool()>& ended) {
    Session monitor(database_, sysdbaPassword());
    return testsupport::awaitLockWait(monitor, ended);
}

bool TestDatabase::awaitLockWait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    return awaitLockWait([deadline] { return std::chrono::steady_clock::now() >= deadline; });
}

bool TestDatabase::someStatementWaitsForALock() {
    Session monitor(database_, sysdbaPassword());
    return testsupport::someStatementWaitsForALock(monitor);
}

void createBillTables(Session& session) {
    createBillTables(session, sourceDir() + "/" + kBillSchemaFile);
}

}  // namespace testsupport
