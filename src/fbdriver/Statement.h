#pragma once

#include <ibase.h>

#include <string>

namespace fbdriver {

class Attachment;
class OutputRow;
class Transaction;
struct ClientApi;

// Sends sql to the server to run at once, without descriptors. False when the server answers
// that the statement has result columns and it did not run; it then needs a prepared Statement.
// Failures throw DriverError(kStatementFailed).
bool executeImmediately(Attachment& attachment, Transaction& transaction, const std::string& sql,
                        int dialect);

// One prepared statement; freed on destruction. Failures throw DriverError(kStatementFailed),
// fetch failures DriverError(kFetchFailed).
class Statement {
public:
    explicit Statement(Attachment& attachment);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares sql and describes its output columns into row, buffers bound.
    void prepare(Transaction& transaction, const std::string& sql, int dialect, OutputRow& row);
    // Whether the prepared statement opens a cursor.
    bool returnsRows();
    void execute(Transaction& transaction);
    // Fetches the next row into row; false after the last one.
    bool fetch(OutputRow& row);

private:
    void describe(OutputRow& row);
    int statementType();

    const ClientApi& api_;
    isc_stmt_handle handle_ = 0;
};

}  // namespace fbdriver
