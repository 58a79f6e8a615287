#include "db/DatabaseError.h"

#include <algorithm>
#include <initializer_list>

namespace db {
namespace {

// Firebird's error codes (iberror.h); the layer does not include the client's headers.
constexpr long kDeadlock = 335544336;            // isc_deadlock
constexpr long kLockConflict = 335544345;        // isc_lock_conflict
constexpr long kUpdateConflict = 335544451;      // isc_update_conflict
constexpr long kLockTimeout = 335544510;         // isc_lock_timeout
constexpr long kShutdown = 335544528;            // isc_shutdown
constexpr long kConnectionLost = 335544648;      // isc_conn_lost
constexpr long kNetworkError = 335544721;        // isc_network_error
constexpr long kNetReadError = 335544726;        // isc_net_read_err
constexpr long kNetWriteError = 335544727;       // isc_net_write_err
constexpr long kLostDbConnection = 335544741;    // isc_lost_db_connection
constexpr long kAttachmentShutdown = 335544856;  // isc_att_shutdown

bool isOneOf(long code, std::initializer_list<long> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

bool DatabaseError::isLockConflict() const {
    return isOneOf(codes_.gdsCode, {kDeadlock, kLockConflict, kUpdateConflict, kLockTimeout});
}

bool DatabaseError::isConnectionLost() const {
    return isOneOf(codes_.gdsCode, {kShutdown, kConnectionLost, kNetworkError, kNetReadError,
                                    kNetWriteError, kLostDbConnection, kAttachmentShutdown});
}

}  // namespace db
