#pragma once
// Real-server test databases: a fresh database file on the test run's Firebird server
// (support/TestServer.h), made for one test and dropped after it, and a second connection of the
// test's own to set up and read back rows.

#include <chrono>
#include <functional>
#include <string>

#include "support/Files.h"
#include "support/Session.h"

namespace testsupport {

// The folder of the built program (build/bin), and the project's source folder.
std::string binDir();
std::string sourceDir();

// The SYSDBA password of the test run's server.
std::string sysdbaPassword();

// The empty bill tables of demo/bill-schema.sql, the one definition that the tests, the scripts,
// the benchmarks and the demo share.
void createBillTables(Session& session);

class TestDatabase {
public:
    // Creates the database on the test run's server or, with embedded, as a local file opened
    // in-process.
    explicit TestDatabase(bool embedded = false);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The value for a connection entry's Database key, e.g. "127.0.0.1:/tmp/x/test.fdb".
    const std::string& database() const { return database_; }
    const std::string& filePath() const { return filePath_; }

    // Runs one statement in a transaction of its own, committed; throws std::runtime_error with
    // the server's message.
    void execute(const std::string& sql);
    Rows query(const std::string& sql);

    // The bill tables, empty.
    void createBillTables();

    // True once some statement on the database waits for a row lock that another transaction
    // holds; false once ended(), asked between looks, says the awaited statement has ended.
    bool awaitLockWait(const std::function<bool()>& ended);
    // The same, given up after timeout.
    bool awaitLockWait(std::chrono::milliseconds timeout);
    // Whether some statement on the database waits for a row lock now.
    bool someStatementWaitsForALock();

private:
    TempDir dir_;
    std::string filePath_;
    std::string database_;
};

}  // namespace testsupport
