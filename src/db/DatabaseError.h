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

// Thrown for every failure of the database layer: configuration, driver loading, connect,
// statement. what() is the message the user sees, bytes in the ANSI code page.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, ServerCodes codes = {})
        : std::runtime_error(message), codes_(codes) {}

    const ServerCodes& serverCodes() const { return codes_; }
    // The statement was ended by SqlConnection::cancel().
    bool isCancelled() const;

private:
    ServerCodes codes_;
};

}  // namespace db
