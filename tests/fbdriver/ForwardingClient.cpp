// A client library for the driver's tests: every function the driver looks up, handed on to
// libfbclient, with the calls that cost an exchange with the server counted. Built twice: as a
// client of today, and with WITHOUT_CANCEL as one before Firebird 2.5, which has no
// fb_cancel_operation. It does not link libfbclient, whose own fb_cancel_operation the driver
// would find through it.

#include <dlfcn.h>
#include <ibase.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "OneAttachment.h"

namespace {

std::vector<std::string> calls;

template <typename Function>
Function real(Function, const char* name) {
    static void* const client = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
    return reinterpret_cast<Function>(dlsym(client, name));
}

template <typename Function>
Function counted(Function function, const char* name) {
    calls.emplace_back(name);
    return real(function, name);
}

}  // namespace

#define FORWARD(name, ...) real(&name, #name)(__VA_ARGS__)
#define COUNT_AND_FORWARD(name, ...) counted(&name, #name)(__VA_ARGS__)

extern "C" {

ISC_STATUS isc_attach_database(ISC_STATUS* status, short length, const ISC_SCHAR* name,
                               isc_db_handle* db, short dpbLength, const ISC_SCHAR* dpb) {
    return FORWARD(isc_attach_database, status, length, name, db, dpbLength, dpb);
}

ISC_STATUS isc_detach_database(ISC_STATUS* status, isc_db_handle* db) {
    return FORWARD(isc_detach_database, status, db);
}

ISC_STATUS isc_start_transaction(ISC_STATUS* status, isc_tr_handle* tr, short count, ...) {
    va_list arguments;
    va_start(arguments, count);
    OneAttachment one = takeOneAttachment(arguments);
    va_end(arguments);
    calls.emplace_back("isc_start_transaction");
    return FORWARD(isc_start_multiple, status, tr, 1, &one);
}

ISC_STATUS isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    return COUNT_AND_FORWARD(isc_commit_transaction, status, tr);
}

ISC_STATUS isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    return COUNT_AND_FORWARD(isc_rollback_transaction, status, tr);
}

ISC_STATUS isc_dsql_allocate_statement(ISC_STATUS* status, isc_db_handle* db,
                                       isc_stmt_handle* statement) {
    return FORWARD(isc_dsql_allocate_statement, status, db, statement);
}

ISC_STATUS isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* statement,
                            unsigned short length, const ISC_SCHAR* sql, unsigned short dialect,
                            XSQLDA* sqlda) {
    return COUNT_AND_FORWARD(isc_dsql_prepare, status, tr, statement, length, sql, dialect, sqlda);
}

ISC_STATUS isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short version,
                             XSQLDA* sqlda) {
    return FORWARD(isc_dsql_describe, status, statement, version, sqlda);
}

ISC_STATUS isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle* statement, short itemsLength,
                             const ISC_SCHAR* items, short bufferLength, ISC_SCHAR* buffer) {
    return COUNT_AND_FORWARD(isc_dsql_sql_info, status, statement, itemsLength, items, bufferLength,
                             buffer);
}

ISC_STATUS isc_dsql_execute(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* statement,
                            unsigned short version, const XSQLDA* sqlda) {
    return COUNT_AND_FORWARD(isc_dsql_execute, status, tr, statement, version, sqlda);
}

ISC_STATUS isc_dsql_execute_immediate(ISC_STATUS* status, isc_db_handle* db, isc_tr_handle* tr,
                                      unsigned short length, const ISC_SCHAR* sql,
                                      unsigned short dialect, const XSQLDA* sqlda) {
    return COUNT_AND_FORWARD(isc_dsql_execute_immediate, status, db, tr, length, sql, dialect,
                             sqlda);
}

ISC_STATUS isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short version,
                          const XSQLDA* sqlda) {
    return COUNT_AND_FORWARD(isc_dsql_fetch, status, statement, version, sqlda);
}

ISC_STATUS isc_dsql_free_statement(ISC_STATUS* status, isc_stmt_handle* statement,
                                   unsigned short option) {
    return FORWARD(isc_dsql_free_statement, status, statement, option);
}

ISC_STATUS isc_open_blob2(ISC_STATUS* status, isc_db_handle* db, isc_tr_handle* tr,
                          isc_blob_handle* blob, ISC_QUAD* id, ISC_USHORT length,
                          const ISC_UCHAR* parameters) {
    return FORWARD(isc_open_blob2, status, db, tr, blob, id, length, parameters);
}

ISC_STATUS isc_get_segment(ISC_STATUS* status, isc_blob_handle* blob, unsigned short* length,
                           unsigned short bufferLength, ISC_SCHAR* buffer) {
    return FORWARD(isc_get_segment, status, blob, length, bufferLength, buffer);
}

ISC_STATUS isc_close_blob(ISC_STATUS* status, isc_blob_handle* blob) {
    return FORWARD(isc_close_blob, status, blob);
}

ISC_LONG isc_sqlcode(const ISC_STATUS* status) { return FORWARD(isc_sqlcode, status); }

ISC_LONG fb_interpret(ISC_SCHAR* buffer, unsigned int size, const ISC_STATUS** vector) {
    return FORWARD(fb_interpret, buffer, size, vector);
}

#ifndef WITHOUT_CANCEL
ISC_STATUS fb_cancel_operation(ISC_STATUS* status, isc_db_handle* db, ISC_USHORT option) {
    return FORWARD(fb_cancel_operation, status, db, option);
}
#endif

// Hands the calls counted so far to the test and forgets them.
void takeClientCalls(std::vector<std::string>& out) {
    out.swap(calls);
    calls.clear();
}
}
