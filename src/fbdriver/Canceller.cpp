#include "fbdriver/Canceller.h"

#include <utility>

#include "fbdriver/ClientLibrary.h"
#include "fbdriver/PendingAttach.h"

namespace fbdriver {

void Canceller::attached(isc_db_handle handle) {
    std::lock_guard lock(mutex_);
    handle_ = handle;
}

dbx::ResultCode Canceller::cancel() {
    std::lock_guard lock(mutex_);
    if (connecting_) {
        connecting_->cancel();
        return dbx::kSuccess;
    }
    if (!api_.cancelOperation) return dbx::kNotSupported;
    if (handle_ == 0 || !running_ || !send(fb_cancel_raise)) return dbx::kStatementFailed;
    sent_ = true;
    return dbx::kSuccess;
}

// The cancel call's own status vector and a copy of the handle: nothing the running statement's
// thread writes.
bool Canceller::send(int kind) const {
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = handle_;
    return api_.cancelOperation(status, &handle, static_cast<unsigned short>(kind)) == 0;
}

Canceller::Connecting::Connecting(Canceller& canceller, PendingAttach& attach)
    : canceller_(canceller) {
    std::lock_guard lock(canceller_.mutex_);
    canceller_.connecting_ = &attach;
}

Canceller::Connecting::~Connecting() {
    std::lock_guard lock(canceller_.mutex_);
    canceller_.connecting_ = nullptr;
}

Canceller::Run::Run(Canceller& canceller) : canceller_(canceller) {
    std::lock_guard lock(canceller_.mutex_);
    canceller_.running_ = true;
}

// Disabling cancels drops the one pending on the server; the calls travel behind it on the same
// connection.
Canceller::Run::~Run() {
    bool sent;
    {
        std::lock_guard lock(canceller_.mutex_);
        canceller_.running_ = false;
        sent = std::exchange(canceller_.sent_, false);
    }
    if (!sent) return;
    canceller_.send(fb_cancel_disable);
    canceller_.send(fb_cancel_enable);
}

}  // namespace fbdriver
