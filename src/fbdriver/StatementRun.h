#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dbx/DriverInterface.h"
#include "fbdriver/Attachment.h"
#include "fbdriver/OutputRow.h"
#include "fbdriver/Statement.h"

namespace fbdriver {

struct FetchOptions {
    bool trimChar = false;
    int blobKilobytes = -1;  // negative: no limit
};

// One statement run in a transaction that it shares with nobody else, or in the connection's
// transaction that the server commits after each statement. The last holder of a transaction
// that is not committed rolls it back. It keeps the attachment alive until it is gone.
class StatementRun {
public:
    StatementRun(std::shared_ptr<Attachment> attachment, std::shared_ptr<Transaction> transaction,
                 int dialect);
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    // Sends sql to run at once; false when the server says it has result columns and needs
    // prepareAndExecute() instead.
    bool executeImmediately(const std::string& sql);
    // Prepares sql once and executes it; its cursor is open when returnsRows().
    void prepareAndExecute(const std::string& sql);
    bool returnsRows() const { return returnsRows_; }
    // Moves to the next row; false after the last one.
    bool fetch() { return returnsRows_ && statement_->fetch(row_); }
    // Fetches and forgets every remaining row.
    void dropRows();
    dbx::Row currentRow(const FetchOptions& options);
    void commit() { transaction_->commit(); }

private:
    dbx::Value columnValue(const XSQLVAR& column, const FetchOptions& options);

    std::shared_ptr<Attachment> attachment_;
    std::shared_ptr<Transaction> transaction_;
    int dialect_;
    std::optional<Statement> statement_;  // only when prepared
    OutputRow row_;
    bool returnsRows_ = false;
};

}  // namespace fbdriver
