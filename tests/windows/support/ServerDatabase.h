#pragma once
// Real-server databases of the Windows tests: a fresh database on the test run's Firebird server
// (support/TestServer.h), made for a test and dropped after it, and sessions of the test's own to
// set up and read back rows. Both reach the server through the bridge client library, which this
// test program imports: the same real client as the program's, apart from the driver under test.

#include <functional>
#include <string>

#include "support/Session.h"
#include "support/TestServer.h"

namespace wintest {

// The server the tests use, and its SYSDBA password.
const testsupport::TestServer& testServer();
std::string sysdbaPassword();

// The bridge's placeholder DLL, the client library a test names as VendorLib, and its file name
// (the client of this width's program), under which a copy of it loads the bridge too.
std::string bridgeClientDll();
std::string bridgeClientName();

class ServerDatabase {
public:
    // The database's default character set ("NONE", "BIG_5"), which the text of the tables
    // made in it takes.
    explicit ServerDatabase(const std::string& characterSet = "NONE");
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // The value of a connection entry's Database key: "127.0.0.1:/tmp/….fdb" on the shared
    // server.
    const std::string& database() const { return database_; }

    // Each in a transaction of its own, over a new attachment; throws std::runtime_error with the
    // server's message.
    void execute(const std::string& sql);
    testsupport::Rows query(const std::string& sql);
    // The empty bill tables of demo/bill-schema.sql.
    void createBillTables();
    // True once some statement on the database waits for a row lock that another transaction
    // holds; false once ended(), asked between looks, says the awaited statement has ended.
    bool awaitLockWait(const std::function<bool()>& ended);

private:
    std::string database_;
};

}  // namespace wintest
