#include "fbdriver/FbConnection.h"

#include "fbdriver/Errors.h"
#include "fbdriver/FbCursor.h"
#include "fbdriver/PendingAttach.h"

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
        PendingAttach pending(api_, options_.databaseWithPort(database),
                              options_.databaseParameters(user, password));
        const Canceller::Connecting connecting(canceller_, pending);
        attachment_ = std::make_shared<Attachment>(api_, pending.wait(options_.connectionTimeout));
        canceller_.attached(*attachment_->handle());
    });
}

dbx::ResultCode FbConnection::setBlobSize(int kilobytes) {
    return guarded(lastError_, [&] { blobKilobytes_ = kilobytes; });
}

dbx::ResultCode FbConnection::execute(const std::string& sql) {
    const Canceller::Run run(canceller_);
    return guarded(lastError_, [&] { runWithoutRows(sql); });
}

// Rows are handed over in blocks of whatever size each fetch asks for.
dbx::ResultCode FbConnection::query(const std::string& sql, std::unique_ptr<dbx::Cursor>& rows) {
    rows.reset();
    const Canceller::Run run(canceller_);
    return guarded(lastError_, [&] { runQuery(sql, rows); });
}

const std::shared_ptr<Attachment>& FbConnection::attachment() const {
    if (!attachment_) throw DriverError(dbx::kNotConnected, "");
    return attachment_;
}

std::shared_ptr<Transaction> FbConnection::ownTransaction() const {
    return std::make_shared<Transaction>(*attachment(), options_.transactionParameters());
}

std::shared_ptr<Transaction> FbConnection::autoCommitTransaction() {
    if (!autoCommitting_)
        autoCommitting_ =
            std::make_shared<Transaction>(*attachment(), options_.transactionParameters(true));
    return autoCommitting_;
}

// A statement refused for a change that another transaction committed after this one's began
// runs again in a new transaction; the server undid the refused run, so it still runs once. A
// transaction still holding the row is a lock conflict, which WaitOnLocks decides: waiting, the
// server has waited until the other ended; not waiting, the same transaction refusing the run
// again shows that it still holds the row.
void FbConnection::runWithoutRows(const std::string& sql) {
    constexpr int kAttempts = 10;
    std::string previousOther;
    for (int attempt = 1;; ++attempt) {
        try {
            return runWithoutRowsOnce(sql);
        } catch (const UpdateConflict& conflict) {
            const bool stillHeld =
                !options_.waitOnLocks && conflict.otherTransaction() == previousOther;
            if (attempt == kAttempts || stillHeld) throw;
            previousOther = conflict.otherTransaction();
        }
    }
}

// The server's answer decides whether the statement has rows: one that has runs prepared. After
// a failure the transaction the server commits in is ended, so that none stays open while the
// user reads the error.
void FbConnection::runWithoutRowsOnce(const std::string& sql) {
    const bool serverCommits = options_.serverCommitsEachStatement();
    StatementRun run(attachment(), serverCommits ? autoCommitTransaction() : ownTransaction(),
                     options_.sqlDialect);
    try {
        if (!run.executeImmediately(sql)) {
            run.prepareAndExecute(sql);
            run.dropRows();
        }
    } catch (...) {
        autoCommitting_.reset();
        throw;
    }
    if (!serverCommits) run.commit();
}

void FbConnection::runQuery(const std::string& sql, std::unique_ptr<dbx::Cursor>& rows) {
    auto run = std::make_unique<StatementRun>(attachment(), ownTransaction(), options_.sqlDialect);
    run->prepareAndExecute(sql);
    if (!run->returnsRows()) return run->commit();
    rows =
        std::make_unique<FbCursor>(std::move(run), FetchOptions{options_.trimChar, blobKilobytes_});
}

}  // namespace fbdriver
