#pragma once
// isc_start_transaction's variable arguments as the driver passes them, one attachment, in the
// block isc_start_multiple takes: the test clients hand the call on that way, since the client
// has no form of it that takes a va_list.

#include <ibase.h>

#include <cstdarg>

struct OneAttachment {
    isc_db_handle* db;
    ISC_LONG length;
    const ISC_SCHAR* parameters;
};

// arguments: those after isc_start_transaction's count.
inline OneAttachment takeOneAttachment(va_list arguments) {
    OneAttachment one{};
    one.db = va_arg(arguments, isc_db_handle*);
    one.length = va_arg(arguments, int);
    one.parameters = va_arg(arguments, const ISC_SCHAR*);
    return one;
}
