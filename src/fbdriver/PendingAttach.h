#pragma once

#include <ibase.h>

#include <memory>
#include <string>

namespace fbdriver {

struct ClientApi;

// An attach that runs on a thread of its own, so that the connect waiting for it can stop
// waiting: when the connection's time-out runs out, or a cancel comes. An attach given up on
// goes on alone and, should it still succeed, detaches at once: it leaves no connection behind.
// No round trip is added: the thread makes the one call the connect would have made.
class PendingAttach {
public:
    // Starts the attach; throws when no thread can be had.
    PendingAttach(const ClientApi& api, std::string database, std::string parameters);
    // Gives up on an attach that has not ended.
    ~PendingAttach();
    PendingAttach(const PendingAttach&) = delete;
    PendingAttach& operator=(const PendingAttach&) = delete;

    // Waits for the attach, at most limitSeconds when that is above 0, and hands over its
    // handle. Throws DriverError(kConnectionFailed): the server's refusal, the time-out naming
    // the host, or the cancel.
    isc_db_handle wait(int limitSeconds);
    // From another thread: the wait ends now, as cancelled.
    void cancel();

private:
    struct Shared;
    static void attach(const std::shared_ptr<Shared>& shared) noexcept;

    std::shared_ptr<Shared> shared_;
};

}  // namespace fbdriver
