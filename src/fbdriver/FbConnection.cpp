#include "fbdriver/FbConnection.h"

#include "fbdriver/Errors.h"
#include "fbdriver/FbCursor.h"

namespace fbdriver {

dbx::ResultCode FbConnection::setOption(dbx::Option option, const dbx::OptionValue& value) {
    return guarded(lastError_, [&] {
        if (const dbx::ResultCode refused = options_.set(option, value))
            throw DriverError(refused, "");
    });
}

dbx::ResultCode FbConnection::connect(const std::string& database, const std::string& user,
                                      const std::string& password) {
    return guarded(lastError_, [&] {
        attachment_ = std::make_shared<Attachment>(api_, options_.databaseWithPort(database),
                                                   options_.databaseParameters(user, password));
    });
}

dbx::ResultCode FbConnection::setBlobSize(int kilobytes) {
    return guarded(lastError_, [&] { blobKilobytes_ = kilobytes; });
}

dbx::ResultCode FbConnection::execute(const std::string& sql) {
    return guarded(lastError_, [&] { runWithoutRows(sql); });
}

// Rows are handed over in blocks of whatever size each fetch asks for.
dbx::ResultCode FbConnection::query(const std::string& sql, std::unique_ptr<dbx::Cursor>& rows) {
    rows.reset();
    return guarded(lastError_, [&] { runQuery(sql, rows); });
}

std::unique_ptr<StatementRun> FbConnection::newRun() const {
    if (!attachment_) throw DriverError(dbx::kNotConnected, "");
    return std::make_unique<StatementRun>(attachment_, options_.transactionParameters(),
                                          options_.sqlDialect);
}

// The server's answer decides whether the statement has rows: one that has runs prepared.
void FbConnection::runWithoutRows(const std::string& sql) {
    const std::unique_ptr<StatementRun> run = newRun();
    if (!run->executeImmediately(sql)) {
        run->prepareAndExecute(sql);
        run->dropRows();
    }
    run->commit();
}

void FbConnection::runQuery(const std::string& sql, std::unique_ptr<dbx::Cursor>& rows) {
    std::unique_ptr<StatementRun> run = newRun();
    run->prepareAndExecute(sql);
    if (!run->returnsRows()) return run->commit();
    rows =
        std::make_unique<FbCursor>(std::move(run), FetchOptions{options_.trimChar, blobKilobytes_});
}

}  // namespace fbdriver
