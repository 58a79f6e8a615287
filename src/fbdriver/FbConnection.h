#pragma once
// The Firebird driver: the Driver/Connection/Cursor of dbx/DriverInterface.h over the classic
// isc_* API of a client library that it loads by name at run time and never links.
//
// In: the client library name, connection options, statement texts (bytes, unchanged).
// Out: rows of byte values; every statement takes effect alone. A statement without rows goes
// to the server in one exchange, in a transaction that the server commits after each statement
// (or, with AutoCommit=False, in one of its own that the driver commits); a query is prepared
// once and runs in a transaction of its own. Failures are result codes plus the server's text
// and codes. Another thread may cancel the running statement, which then fails as refused.

#include <memory>
#include <string>

#include "dbx/DriverInterface.h"
#include "fbdriver/Attachment.h"
#include "fbdriver/Canceller.h"
#include "fbdriver/ConnectionOptions.h"

namespace fbdriver {

class StatementRun;
struct ClientApi;

// One connection; every statement is committed as soon as it has run. Cursors share the
// attachment, so it is detached when the connection and its last cursor are gone; the
// transaction the server commits in is ended before, with nothing left in it to keep.
class FbConnection : public dbx::Connection {
public:
    explicit FbConnection(const ClientApi& api) : api_(api), canceller_(api) {}
    FbConnection(const FbConnection&) = delete;
    FbConnection& operator=(const FbConnection&) = delete;

    dbx::ResultCode setOption(dbx::Option option, const dbx::OptionValue& value) override;
    dbx::ResultCode connect(const std::string& database, const std::string& user,
                            const std::string& password) override;
    dbx::ResultCode setBlobSize(int kilobytes) override;
    dbx::ResultCode execute(const std::string& sql) override;
    dbx::ResultCode query(const std::string& sql, std::unique_ptr<dbx::Cursor>& rows) override;
    dbx::ServerError lastError() const override { return lastError_; }
    dbx::ResultCode cancel() override { return canceller_.cancel(); }

private:
    const std::shared_ptr<Attachment>& attachment() const;
    std::shared_ptr<Transaction> ownTransaction() const;
    std::shared_ptr<Transaction> autoCommitTransaction();
    void runWithoutRows(const std::string& sql);
    void runWithoutRowsOnce(const std::string& sql);
    void runQuery(const std::string& sql, std::unique_ptr<dbx::Cursor>& rows);

    const ClientApi& api_;
    ConnectionOptions options_;
    int blobKilobytes_ = -1;
    std::shared_ptr<Attachment> attachment_;
    std::shared_ptr<Transaction> autoCommitting_;  // kept open between statements
    dbx::ServerError lastError_;
    Canceller canceller_;
};

}  // namespace fbdriver
