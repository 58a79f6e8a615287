#include "fbdriver/PendingAttach.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "dbx/DatabaseName.h"
#include "fbdriver/ClientLibrary.h"
#include "fbdriver/Errors.h"

namespace fbdriver {

// Held by the attach's thread and by whoever waits for it; the client library stays loaded for
// the process, so the thread may outlive both the connection and the driver.
struct PendingAttach::Shared {
    Shared(const ClientApi& api, std::string database, std::string parameters)
        : api(api), database(std::move(database)), parameters(std::move(parameters)) {}

    const ClientApi& api;
    const std::string database;
    const std::string parameters;

    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;      // the attach has returned
    bool cancelled = false;  // the wait was asked to end
    bool givenUp = false;    // nobody takes the handle any more
    isc_db_handle handle = 0;
    std::optional<dbx::ServerError> refusal;
};

namespace {

constexpr long kCancelledSqlCode = -901;
constexpr long kNetworkSqlCode = -902;

void detach(const ClientApi& api, isc_db_handle handle) {
    Status status(api);
    api.detachDatabase(status.vector(), &handle);
}

// The text the client gives a host that cannot be reached, with the time that ran out.
dbx::ServerError timedOut(const std::string& database, int seconds) {
    const std::string_view host = dbx::serverHost(database);
    std::string message;
    if (!host.empty())
        message = "Unable to complete network request to host \"" + std::string(host) + "\".\r\n";
    message += "Failed to establish a connection within " + std::to_string(seconds) + " seconds.";
    return {message, isc_network_error, kNetworkSqlCode, dbx::Failure::Other};
}

dbx::ServerError cancelledError() {
    return {"operation was cancelled", isc_cancelled, kCancelledSqlCode,
            dbx::Failure::Cancelled};
}

}  // namespace

PendingAttach::PendingAttach(const ClientApi& api, std::string database, std::string parameters)
    : shared_(std::make_shared<Shared>(api, std::move(database), std::move(parameters))) {
    if (shared_->database.size() > 32767)
        throw DriverError(dbx::kInvalidParameter, "Database name longer than 32767 bytes");
    std::thread([shared = shared_] { attach(shared); }).detach();
}

// An attach that ended after the wait had given up still holds its handle.
PendingAttach::~PendingAttach() {
    isc_db_handle unclaimed;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->givenUp = true;
        unclaimed = std::exchange(shared_->handle, isc_db_handle{});
    }
    if (unclaimed) detach(shared_->api, unclaimed);
}

isc_db_handle PendingAttach::wait(int limitSeconds) {
    Shared& shared = *shared_;
    std::unique_lock lock(shared.mutex);
    const auto over = [&] { return shared.ended || shared.cancelled; };
    if (limitSeconds <= 0)
        shared.changed.wait(lock, over);
    else if (!shared.changed.wait_for(lock, std::chrono::seconds(limitSeconds), over))
        throw DriverError(dbx::kConnectionFailed, timedOut(shared.database, limitSeconds));
    if (!shared.ended) throw DriverError(dbx::kConnectionFailed, cancelledError());
    if (shared.refusal) throw DriverError(dbx::kConnectionFailed, *shared.refusal);
    return std::exchange(shared.handle, isc_db_handle{});
}

void PendingAttach::cancel() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->cancelled = true;
    }
    shared_->changed.notify_all();
}

// The server's text is read here: the strings of a status vector may belong to this thread.
void PendingAttach::attach(const std::shared_ptr<Shared>& shared) noexcept {
    const ClientApi& api = shared->api;
    isc_db_handle handle = 0;
    std::optional<dbx::ServerError> refusal;
    try {
        Status status(api);
        if (api.attachDatabase(status.vector(), short(shared->database.size()),
                               shared->database.data(), &handle, short(shared->parameters.size()),
                               shared->parameters.data()))
            refusal = status.serverError();
    } catch (...) {
        refusal = dbx::ServerError{"Out of memory"};
    }
    bool unwanted;
    {
        std::lock_guard lock(shared->mutex);
        unwanted = shared->givenUp || shared->cancelled;
        if (!unwanted) {
            shared->ended = true;
            shared->handle = handle;
            shared->refusal = std::move(refusal);
        }
    }
    shared->changed.notify_all();
    if (unwanted && handle) detach(api, handle);
}

}  // namespace fbdriver
