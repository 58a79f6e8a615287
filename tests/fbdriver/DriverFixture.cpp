/*
 * Loads the driver module once and looks up its entry function, keeps one driver per client
 * library for the whole run, and wraps connections, queries and statements so that every failing
 * result code becomes a runtime_error carrying the driver's message. takeClientCalls reaches the
 * counting client library through dlopen and drains the calls it has recorded. The monitoring
 * counts look only at user attachments other than the one running the count.
 */
#include "DriverFixture.h"

#include <dlfcn.h>

#include <chrono>
#include <map>
#include <stdexcept>

namespace fbtest {
namespace {

// Message text is what, then the numeric code, then the message; callers pass an empty message
// where the driver offers none.
std::runtime_error failure(const std::string& what, dbx::ResultCode code,
                           const std::string& message) {
    return std::runtime_error(what + " failed with code " + std::to_string(code) + ": " + message);
}

std::unique_ptr<dbx::Driver> newDriver(const std::string& clientLibrary) {
    dbx::Driver* driver = nullptr;
    // A nonzero result and a missing driver are both treated as failure.
    const int result = entryFunction()(clientLibrary.c_str(), "", &driver);
    if (result != 0 || !driver) throw failure("entry function", result, "");
    return std::unique_ptr<dbx::Driver>(driver);
}

// Prepends a COUNT(*) cast to text to the caller's FROM clause, because database.query returns
// text cells, then parses the single cell; for example, a count of zero comes back as "0" and
// gives 0.
int countOf(testsupport::TestDatabase& database, const std::string& sql) {
    return std::stoi(
        database.query("SELECT CAST(COUNT(*) AS VARCHAR(10)) " + sql).at(0).at(0).value());
}

// Matches user attachments (system flag 0) except the one running the query, so the fixture's own
// monitoring query never counts itself.
const std::string kOtherUserAttachments =
    "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$ATTACHMENT_ID IN "
    "(SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0)";

}  // namespace

DbxGetDriverFunc entryFunction() {
    // Opened once per process; if the first load fails, the handle stays null and every call
    // throws.
    static void* module = dlopen(DBXFB_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) throw std::runtime_error(std::string("cannot load ") + DBXFB_MODULE);
    auto entry = reinterpret_cast<DbxGetDriverFunc>(dlsym(module, "getSQLDriverINTERBASE"));
    if (!entry) throw std::runtime_error("no getSQLDriverINTERBASE");
    return entry;
}

Calls takeClientCalls() {
    // The lambda runs only on the first call; if it throws, the static is left uninitialized and
    // the next call tries the load again.
    static const auto take = [] {
        void* library = dlopen(COUNTING_CLIENT_PATH, RTLD_NOW | RTLD_LOCAL);
        void* symbol = library ? dlsym(library, "takeClientCalls") : nullptr;
        if (!symbol) throw std::runtime_error("cannot load " COUNTING_CLIENT_PATH);
        return reinterpret_cast<void (*)(Calls&)>(symbol);
    }();
    Calls calls;
    // The library swaps its list into calls and empties its own, so each take returns only the
    // calls made since the previous take.
    take(calls);
    return calls;
}

std::unique_ptr<dbx::Connection> newConnection(const Options& options,
                                               const std::string& clientLibrary) {
    // One driver per client library name, made on first use and kept until exit, so the counting
    // library and the real one get separate drivers.
    static std::map<std::string, std::unique_ptr<dbx::Driver>> drivers;
    auto& driver = drivers[clientLibrary];
    if (!driver) driver = newDriver(clientLibrary);
    std::unique_ptr<dbx::Connection> connection;
    const dbx::ResultCode result = driver->getConnection(connection);
    if (result != dbx::kSuccess) throw failure("getConnection", result, "");
    // Options are applied in the given order; the first refusal throws and the connection is
    // dropped.
    for (const auto& [option, value] : options) {
        const dbx::ResultCode refused = connection->setOption(option, value);
        if (refused != dbx::kSuccess) throw failure("setOption", refused, "");
    }
    return connection;
}

Rows queryAll(dbx::Connection& connection, const std::string& sql, std::size_t blockSize) {
    std::unique_ptr<dbx::Cursor> cursor;
    const dbx::ResultCode result = connection.query(sql, cursor);
    if (result != dbx::kSuccess) throw failure(sql, result, connection.lastError().message);
    if (!cursor) throw std::runtime_error(sql + " returned no cursor");
    Rows rows;
    // Loops until the cursor reports done, passing the same rows to every fetch.
    for (bool done = false; !done;) {
        const dbx::ResultCode fetched = cursor->fetch(blockSize, rows, done);
        if (fetched != dbx::kSuccess) throw failure("fetch", fetched, cursor->lastError().message);
    }
    return rows;
}

void execute(dbx::Connection& connection, const std::string& sql) {
    const dbx::ResultCode result = connection.execute(sql);
    if (result != dbx::kSuccess) throw failure(sql, result, connection.lastError().message);
}

std::unique_ptr<dbx::Connection> DriverTest::connect(const Options& options,
                                                     const std::string& clientLibrary) {
    auto connection = newConnection(options, clientLibrary);
    const dbx::ResultCode result =
        connection->connect(database.database(), "SYSDBA", testsupport::sysdbaPassword());
    if (result != dbx::kSuccess) throw failure("connect", result, connection->lastError().message);
    return connection;
}

int DriverTest::otherAttachments() {
    return countOf(database, "FROM MON$ATTACHMENTS WHERE " + kOtherUserAttachments);
}

int DriverTest::otherTransactions() {
    return countOf(database, "FROM MON$TRANSACTIONS WHERE " + kOtherUserAttachments);
}

bool DriverTest::awaitLockWait(const std::future<dbx::ResultCode>& run) {
    // Polls the future with a zero wait, so the wait ends as soon as run has finished, which is
    // how a run that never blocked yields false.
    return database.awaitLockWait(
        [&] { return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

}  // namespace fbtest
