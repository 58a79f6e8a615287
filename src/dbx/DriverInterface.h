#pragma once
// The boundary between the database layer and a driver library.
//
// A driver library exports one C entry function (its name comes from the driver entry's
// GetDriverFunc). The layer calls it with the client library name and the error resource file;
// the driver loads the client library itself and hands back a Driver, which makes Connections.
// Every call returns a result code: 0 is success, anything else names the failure, and
// lastError() then holds the server's own text (empty when it gave none) and codes. No exception
// crosses this boundary. Text is bytes, passed through unchanged.
//
// Both sides are built by the same toolchain, so C++ types are used inside the boundary;
// only the entry function has C linkage.
//
// Memory crosses it both ways: the strings and rows a driver hands back are freed by the layer,
// and the layer's buffers grow inside the driver. On Windows the driver DLL and the program each
// link their own static copy of the C++ runtime, which is sound only because both copies take
// their memory from the one C runtime DLL of the process (its malloc and free); a test checks
// that both import them from the same DLL. Objects a driver makes are deleted through their
// virtual destructors, so the driver's own code frees them.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dbx {

using ResultCode = int;

// Result codes; the database layer owns their texts.
inline constexpr ResultCode kSuccess = 0x0000;
inline constexpr ResultCode kNoMemory = 0x0001;
inline constexpr ResultCode kInvalidHandle = 0x0003;
inline constexpr ResultCode kNotSupported = 0x0005;
inline constexpr ResultCode kInvalidParameter = 0x000B;
inline constexpr ResultCode kClientLibraryMissing = 0x0011;
inline constexpr ResultCode kConnectionFailed = 0x0015;
inline constexpr ResultCode kNotConnected = 0x0016;
inline constexpr ResultCode kStatementFailed = 0x0017;
inline constexpr ResultCode kFetchFailed = 0x0018;
inline constexpr ResultCode kTransactionFailed = 0x0019;
inline constexpr ResultCode kDisconnectFailed = 0x001A;

// Connection options, in the order the layer passes them.
enum class Option {
    HostName,             // text
    RoleName,             // text
    WaitOnLocks,          // flag
    CommitRetain,         // flag
    AutoCommit,           // flag
    BlockingMode,         // flag
    ServerCharSet,        // text
    TransIsolation,       // Isolation
    SqlDialect,           // integer
    OsAuthentication,     // flag
    ServerPort,           // text
    MultipleTransaction,  // flag
    TrimChar,             // flag
    CustomString,         // text
    ConnectionTimeout,    // integer (seconds): bounds the whole connect when above 0
};

enum class Isolation { ReadCommitted, RepeatableRead, DirtyRead };

using OptionValue = std::variant<std::string, bool, int, Isolation>;

// One field: nullopt is SQL NULL; otherwise the bytes as the server delivered them.
using Value = std::optional<std::string>;
using Row = std::vector<Value>;

// What a failure means to the layer above, whatever the client's own codes for it.
enum class Failure {
    Other,
    Cancelled,       // ended by cancel()
    ConnectionLost,  // the attachment is gone: server down, link broken, attachment ended
};

// What the server said about the last failure: its text, its first error code (the gds code
// of the status vector, 0 when it gave none), the SQLCODE derived from it, and what it means.
struct ServerError {
    std::string message;
    long gdsCode = 0;
    int sqlCode = 0;
    Failure kind = Failure::Other;
};

class Cursor {
public:
    virtual ~Cursor() = default;  // ends the statement's transaction unfinished: rolled back
    // Appends up to maxRows rows to block; sets done once the last row has been delivered.
    virtual ResultCode fetch(std::size_t maxRows, std::vector<Row>& block, bool& done) = 0;
    virtual ServerError lastError() const = 0;
};

class Connection {
public:
    virtual ~Connection() = default;  // disconnects, with no commit and no rollback
    virtual ResultCode setOption(Option option, const OptionValue& value) = 0;
    virtual ResultCode connect(const std::string& database, const std::string& user,
                               const std::string& password) = 0;
    virtual ResultCode setBlobSize(int kilobytes) = 0;
    // Each statement is committed as soon as it has run, so that it takes effect alone.
    //
    // A statement without result rows, sent to the server as it is in one exchange. One that
    // does return rows (a SELECT) runs all the same and its rows are dropped.
    virtual ResultCode execute(const std::string& sql) = 0;
    // A query: prepared once, executed, and its rows left in rows for fetching; the transaction
    // is committed once the last row is read. A statement that opens no cursor runs and is
    // committed at once, leaving rows empty.
    virtual ResultCode query(const std::string& sql, std::unique_ptr<Cursor>& rows) = 0;
    virtual ServerError lastError() const = 0;
    // Asks the server to end the statement running on this connection now; that statement then
    // fails as Failure::Cancelled. A connect under way ends at once the same way, its attach
    // left to finish alone and undone. The one call that may come from another thread while a
    // statement or connect runs, and the only one that thread makes. kNotSupported when the
    // client library has no cancel call: the statement then runs to its end. Another failure
    // code when nothing runs; a cancel never ends a later statement.
    virtual ResultCode cancel() = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual ResultCode getConnection(std::unique_ptr<Connection>& connection) = 0;
};

}  // namespace dbx

// The entry function's type. On success it stores a driver that the caller owns.
extern "C" {
using DbxGetDriverFunc = int (*)(const char* vendorLib, const char* errorResourceFile,
                                 dbx::Driver** driver);
// A driver library of ours exports this, answering kInterfaceVersion. A library that does not,
// or answers another version, is never entered: its entry function would take other arguments.
using DbxInterfaceVersionFunc = int (*)();
}

namespace dbx {
inline constexpr const char* kInterfaceVersionSymbol = "salsendcheckDriverInterfaceVersion";
// Changed with every change of the classes above.
inline constexpr int kInterfaceVersion = 3;
}  // namespace dbx
