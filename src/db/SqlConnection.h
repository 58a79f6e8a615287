#pragma once
// The database layer: one connection opened from the configuration files on first use, and the
// datasets that run statements on it.
//
// In: the connection and driver configuration files (dbxconnections.ini, dbxdrivers.ini),
// statement texts (bytes). Out: rows of byte values, or nothing for statements without rows.
// Every failure is a DatabaseError whose message is the user's text; one that lost the
// connection leaves it closed, to be opened again by the next statement. The layer never starts,
// commits or rolls back a transaction; the driver commits each statement by itself. Another
// thread may cancel the statement that runs.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "db/DatabaseError.h"
#include "db/Params.h"
#include "db/Rows.h"

namespace dbx {
class Connection;
class Cursor;
class Driver;
struct ServerError;
}  // namespace dbx

namespace db {

class SqlConnection {
public:
    // name: the component's, for messages; connectionName: the entry of the connection file that
    // every opening reads.
    SqlConnection(std::string name, std::string connectionName);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    const std::string& name() const { return name_; }

    const std::string connectionName;
    // The connection entry's lines once opened; before that, whatever the owner set.
    Params params;

    // Where dbxconnections.ini is; settled when the window is created.
    void setConnectionFile(std::string path) { connectionFile_ = std::move(path); }
    const std::string& connectionFile() const { return connectionFile_; }

    bool connected() const { return connection_ != nullptr; }
    // The server's host as the connection entry's Database names it, read from the file now;
    // empty for a database on this machine or when the entry cannot be read. Touches nothing
    // that an opening under way on another thread uses.
    std::string serverHost() const;
    // No-op when open. A failed opening leaves the connection closed; the next one reads the
    // configuration files again.
    void open();
    void close();  // disconnects; no commit, no rollback

    // Opens the connection when needed, runs the query sql and returns every row.
    Rows query(const std::string& sql);
    // Opens the connection when needed and runs sql, a statement without rows (any rows it
    // does return are dropped).
    void execute(const std::string& sql);
    // What a cancel from another thread found.
    enum class CancelOutcome {
        Cancelled,        // the connect or statement in flight ends, failing as isCancelled()
        NothingToCancel,  // nothing runs on the connection now
        CannotCancel,     // the client library has no cancel call: the statement runs to its end
    };
    // From another thread while open(), query() or execute() runs: asks the driver to end
    // that connect or statement.
    CancelOutcome cancel() noexcept;

private:
    class InFlight;

    void loadParams();
    std::unique_ptr<dbx::Connection> newConnection(dbx::Driver& driver);
    void connect(dbx::Connection& connection, const std::string& driverName);
    Rows fetchAll(dbx::Cursor& cursor);
    [[noreturn]] void throwDriverError(int resultCode, const dbx::ServerError& server);

    std::string name_;
    std::string connectionFile_;
    std::unique_ptr<dbx::Driver> driver_;
    std::unique_ptr<dbx::Connection> connection_;
    // The connection that a connect or statement runs on, for cancel() from another thread;
    // set by InFlight alone.
    std::mutex runningMutex_;
    dbx::Connection* running_ = nullptr;
    std::size_t rowsetSize_ = 20;
    std::string previousError_;
};

}  // namespace db
