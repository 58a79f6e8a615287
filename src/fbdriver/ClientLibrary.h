#pragma once

#include <ibase.h>

#include <string>

namespace fbdriver {

// The few client functions the driver calls, resolved from the loaded library.
struct ClientApi {
    decltype(&isc_attach_database) attachDatabase;
    decltype(&isc_detach_database) detachDatabase;
    decltype(&isc_start_transaction) startTransaction;
    decltype(&isc_commit_transaction) commitTransaction;
    decltype(&isc_rollback_transaction) rollbackTransaction;
    decltype(&isc_dsql_allocate_statement) allocateStatement;
    decltype(&isc_dsql_prepare) prepare;
    decltype(&isc_dsql_describe) describe;
    decltype(&isc_dsql_sql_info) statementInfo;
    decltype(&isc_dsql_execute) execute;
    decltype(&isc_dsql_execute_immediate) executeImmediate;
    decltype(&isc_dsql_fetch) fetch;
    decltype(&isc_dsql_free_statement) freeStatement;
    decltype(&isc_open_blob2) openBlob;
    decltype(&isc_get_segment) getSegment;
    decltype(&isc_close_blob) closeBlob;
    decltype(&isc_sqlcode) sqlCode;
    // fb_interpret where the library has it; else isc_interprete, which clients before
    // Firebird 2.0 have alone. It is given no size: clients write at most 1024 bytes a line.
    decltype(&fb_interpret) interpret;
    ISC_LONG(ISC_EXPORT* interprete)(ISC_SCHAR* buffer, ISC_STATUS** vector);
    // Null in clients before Firebird 2.5, which cannot cancel a statement.
    decltype(&fb_cancel_operation) cancelOperation;
};

// Room for a line of isc_interprete, with a margin for a client that writes more.
inline constexpr unsigned int kInterpreteBuffer = 4096;

// Loads the named client library once per process and keeps it loaded; throws DriverError
// naming the library or the missing function.
const ClientApi& loadClientLibrary(const std::string& name);

}  // namespace fbdriver
