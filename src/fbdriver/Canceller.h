#pragma once

#include <ibase.h>

#include <mutex>

#include "dbx/DriverInterface.h"

namespace fbdriver {

struct ClientApi;
class PendingAttach;

// Ends from another thread the statement that runs on one attachment, and only while it runs.
// A cancel that the server takes just after its statement has ended stays pending there and
// fails the next statement, so a run that was sent one withdraws it when it ends.
class Canceller {
public:
    explicit Canceller(const ClientApi& api) : api_(api) {}
    Canceller(const Canceller&) = delete;
    Canceller& operator=(const Canceller&) = delete;

    // On the thread that runs the statements, once attached.
    void attached(isc_db_handle handle);
    // From another thread: ends a connect under way; else kNotSupported without the client's
    // cancel call, kStatementFailed when no statement runs or the client refuses.
    dbx::ResultCode cancel();

    // Marks a connect waiting for its attach on the calling thread, for its lifetime: a cancel
    // meanwhile ends the wait.
    class Connecting {
    public:
        Connecting(Canceller& canceller, PendingAttach& attach);
        ~Connecting();
        Connecting(const Connecting&) = delete;
        Connecting& operator=(const Connecting&) = delete;

    private:
        Canceller& canceller_;
    };

    // Marks a statement running on the calling thread for its lifetime.
    class Run {
    public:
        explicit Run(Canceller& canceller);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        Canceller& canceller_;
    };

private:
    // Whether the client took the cancel call of that kind.
    bool send(int kind) const;

    const ClientApi& api_;
    std::mutex mutex_;  // never held while a statement runs
    isc_db_handle handle_ = 0;
    PendingAttach* connecting_ = nullptr;
    bool running_ = false;
    bool sent_ = false;
};

}  // namespace fbdriver
