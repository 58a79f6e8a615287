#pragma once

#include <stdexcept>
#include <string>

namespace db {

// The server's own codes of a failure: Firebird's error code (the first of its status vector)
// and the SQLCODE derived from it; 0 for a failure the server did not report.
struct ServerCodes {
    long gdsCode = 0;
    int sqlCode = 0;
};

// What a failure means to the program.
enum class FailureKind {
    Other,
    Cancelled,       // ended by SqlConnection::cancel()
    ConnectionLost,  // the connection is gone; it counts as closed
};

// Thrown for every failure of the database layer: configuration, driver loading, connect,
// statement. what() is the message the user sees, bytes in the ANSI code page.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, ServerCodes codes = {},
                           FailureKind kind = FailureKind::Other)
        : std::runtime_error(message), codes_(codes), kind_(kind) {}

    const ServerCodes& serverCodes() const { return codes_; }
    FailureKind kind() const { return kind_; }
    // The statement or the opening was ended by SqlConnection::cancel().
    bool isCancelled() const { return kind_ == FailureKind::Cancelled; }

private:
    ServerCodes codes_;
    FailureKind kind_;
};

}  // namespace db
