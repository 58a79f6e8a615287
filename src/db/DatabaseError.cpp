#include "db/DatabaseError.h"

namespace db {
namespace {

// Firebird's error code (iberror.h); the layer does not include the client's headers.
constexpr long kCancelled = 335544794;  // isc_cancelled

}  // namespace

bool DatabaseError::isCancelled() const { return codes_.gdsCode == kCancelled; }

}  // namespace db
