#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dbx/DriverInterface.h"
#include "fbdriver/StatementRun.h"

namespace fbdriver {

// The rows of one statement. Its transaction is committed once the last row has been read; a
// fetch failure or the cursor's destruction before that rolls it back, as a query read only in
// part has nothing to keep.
class FbCursor : public dbx::Cursor {
public:
    FbCursor(std::unique_ptr<StatementRun> run, FetchOptions options)
        : run_(std::move(run)), options_(options) {}
    ~FbCursor() override = default;
    FbCursor(const FbCursor&) = delete;
    FbCursor& operator=(const FbCursor&) = delete;

    dbx::ResultCode fetch(std::size_t maxRows, std::vector<dbx::Row>& block, bool& done) override;
    dbx::ServerError lastError() const override { return lastError_; }

private:
    void fetchInto(std::size_t maxRows, std::vector<dbx::Row>& block);
    void finish();

    std::unique_ptr<StatementRun> run_;
    FetchOptions options_;
    dbx::ServerError lastError_;
    std::optional<dbx::ServerError> failure_;  // a failed fetch's error, repeated by later ones
};

}  // namespace fbdriver
