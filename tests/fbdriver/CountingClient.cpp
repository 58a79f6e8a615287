// A client library for the driver's tests that counts the statement calls the driver makes, the
// calls that each cost an exchange with the server, and hands them on to libfbclient, which it
// links: every other function the driver looks up is found there.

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
    static void* client = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD);
    return reinterpret_cast<Function>(dlsym(client, name));
}

template <typename Function>
Function counted(Function function, const char* name) {
    calls.emplace_back(name);
    return real(function, name);
}

}  // namespace

#define FORWARD(name, ...) counted(&name, #name)(__VA_ARGS__)

extern "C" {

ISC_STATUS isc_dsql_execute_immediate(ISC_STATUS* status, isc_db_handle* db, isc_tr_handle* tr,
                                      unsigned short length, const ISC_SCHAR* sql,
                                      unsigned short dialect, const XSQLDA* sqlda) {
    return FORWARD(isc_dsql_execute_immediate, status, db, tr, length, sql, dialect, sqlda);
}

ISC_STATUS isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* statement,
                            unsigned short length, const ISC_SCHAR* sql, unsigned short dialect,
                            XSQLDA* sqlda) {
    return FORWARD(isc_dsql_prepare, status, tr, statement, length, sql, dialect, sqlda);
}

ISC_STATUS isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle* statement, short itemsLength,
                             const ISC_SCHAR* items, short bufferLength, ISC_SCHAR* buffer) {
    return FORWARD(isc_dsql_sql_info, status, statement, itemsLength, items, bufferLength, buffer);
}

ISC_STATUS isc_dsql_execute(ISC_STATUS* status, isc_tr_handle* tr, isc_stmt_handle* statement,
                            unsigned short version, const XSQLDA* sqlda) {
    return FORWARD(isc_dsql_execute, status, tr, statement, version, sqlda);
}

ISC_STATUS isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* statement, unsigned short version,
                          const XSQLDA* sqlda) {
    return FORWARD(isc_dsql_fetch, status, statement, version, sqlda);
}

ISC_STATUS isc_start_transaction(ISC_STATUS* status, isc_tr_handle* tr, short count, ...) {
    va_list arguments;
    va_start(arguments, count);
    OneAttachment one = takeOneAttachment(arguments);
    va_end(arguments);
    calls.emplace_back("isc_start_transaction");
    return real(&isc_start_multiple, "isc_start_multiple")(status, tr, 1, &one);
}

ISC_STATUS isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    return FORWARD(isc_commit_transaction, status, tr);
}

ISC_STATUS isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    return FORWARD(isc_rollback_transaction, status, tr);
}

// Hands the calls counted so far to the test and forgets them.
void takeClientCalls(std::vector<std::string>& out) {
    out.swap(calls);
    calls.clear();
}
}
