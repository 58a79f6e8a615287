#pragma once

#include <ibase.h>

#include <exception>
#include <new>
#include <string>

#include "dbx/DriverInterface.h"

namespace fbdriver {

struct ClientApi;

// Thrown inside the driver for every failure; turned into a result code at the boundary.
class DriverError : public std::exception {
public:
    DriverError(dbx::ResultCode code, std::string message)
        : code_(code), server_{std::move(message)} {}
    DriverError(dbx::ResultCode code, dbx::ServerError server)
        : code_(code), server_(std::move(server)) {}
    dbx::ResultCode code() const { return code_; }
    const dbx::ServerError& server() const { return server_; }
    const char* what() const noexcept override { return server_.message.c_str(); }

private:
    dbx::ResultCode code_;
    dbx::ServerError server_;
};

// A statement refused because another transaction changed the same row: one that committed it
// after this statement's transaction began, or one still holding it. The server has undone the
// statement.
class UpdateConflict : public DriverError {
public:
    UpdateConflict(dbx::ResultCode code, dbx::ServerError server, std::string otherTransaction)
        : DriverError(code, std::move(server)), otherTransaction_(std::move(otherTransaction)) {}
    // The other transaction's number; empty when the server did not name it.
    const std::string& otherTransaction() const { return otherTransaction_; }

private:
    std::string otherTransaction_;
};

// The status vector of one client call.
class Status {
public:
    explicit Status(const ClientApi& api) : api_(api) {}
    ISC_STATUS* vector() { return vector_; }
    // Throws DriverError(code) with the server's text when the call failed, UpdateConflict when
    // it failed for that.
    void check(ISC_STATUS result, dbx::ResultCode code) const;
    // Whether the server's error codes include code.
    bool holds(ISC_STATUS code) const;
    // The argument that follows code in the vector, as text; empty when there is none.
    std::string argumentAfter(ISC_STATUS code) const;
    // The server's text, its lines joined by CR LF.
    std::string message() const;
    // What the failure means to the layer above.
    dbx::Failure failure() const;
    // The text with the first error code, the SQLCODE and what it means.
    dbx::ServerError serverError() const;

private:
    const ClientApi& api_;
    ISC_STATUS_ARRAY vector_{};
};

// Runs body and turns what it throws into a result code, keeping the server's part in lastError.
template <typename Body>
dbx::ResultCode guarded(dbx::ServerError& lastError, Body&& body) noexcept {
    try {
        lastError = {};
        body();
        return dbx::kSuccess;
    } catch (const DriverError& error) {
        lastError = error.server();
        return error.code();
    } catch (const std::bad_alloc&) {
        return dbx::kNoMemory;
    } catch (const std::exception& error) {
        // Nothing may leave the driver; a failure of the runtime itself is still reported.
        lastError.message = error.what();
        return dbx::kNotSupported;
    }
}

}  // namespace fbdriver
