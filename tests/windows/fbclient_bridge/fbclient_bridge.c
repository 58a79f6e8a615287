/* A Firebird client library for the Windows tests: a Winelib DLL whose entries, called with the
 * Windows convention, forward each call to the Linux client library, so that the Windows program
 * and its driver under Wine talk to a real server. The Linux functions are reached through dlsym,
 * which keeps their names apart from the entries'. Loading fails when the Linux library or one of
 * its functions is missing. Only for the tests: it is never shipped. */

#include <dlfcn.h>
#include <stdarg.h>
#include <stdint.h>
#include <windows.h>

/* Pointer-wide, so a status vector that the Windows caller allocates has the element size the
   Linux library writes. */
typedef intptr_t Status; /* ISC_STATUS */
/* Handles are only ever passed by address, so void is enough. The Linux library writes each handle
   into the caller's own variable. */
typedef void Handle;     /* isc_db_handle, isc_tr_handle, ...: passed by address only */

/* One attachment's part of isc_start_multiple's vector, as the client lays it out. */
struct TransactionPart {
    Handle* database;
    int parametersLength;
    const char* parameters;
};

/* Filled once by loadClient as the DLL loads. Each field holds a Linux function with the native
   calling convention, and the WINAPI entries below call through it. */
static struct {
    Status (*attachDatabase)(Status*, short, const char*, Handle*, short, const char*);
    Status (*detachDatabase)(Status*, Handle*);
    Status (*dropDatabase)(Status*, Handle*);
    Status (*startMultiple)(Status*, Handle*, short, struct TransactionPart*);
    Status (*commitTransaction)(Status*, Handle*);
    Status (*rollbackTransaction)(Status*, Handle*);
    Status (*allocateStatement)(Status*, Handle*, Handle*);
    Status (*prepare)(Status*, Handle*, Handle*, unsigned short, const char*, unsigned short,
                      void*);
    Status (*describe)(Status*, Handle*, unsigned short, void*);
    Status (*statementInfo)(Status*, Handle*, short, const char*, short, char*);
    Status (*execute)(Status*, Handle*, Handle*, unsigned short, const void*);
    Status (*executeImmediate)(Status*, Handle*, Handle*, unsigned short, const char*,
                               unsigned short, const void*);
    Status (*fetch)(Status*, Handle*, unsigned short, const void*);
    Status (*freeStatement)(Status*, Handle*, unsigned short);
    Status (*openBlob)(Status*, Handle*, Handle*, Handle*, void*, unsigned short,
                       const unsigned char*);
    Status (*getSegment)(Status*, Handle*, unsigned short*, unsigned short, char*);
    Status (*closeBlob)(Status*, Handle*);
    int (*sqlCode)(const Status*);
    int (*interpret)(char*, unsigned int, const Status**);
    Status (*cancelOperation)(Status*, Handle*, unsigned short);
} client;

/* Stores whatever dlsym returns, even NULL, and reports whether the name was found, so loadClient
   can chain the lookups with &&. */
static int resolve(void* library, const char* name, void** function) {
    *function = dlsym(library, name);
    return *function != NULL;
}

static BOOL loadClient(void) {
    /* RTLD_NOW binds the library's symbols at once. RTLD_LOCAL keeps them out of the global scope,
       so they are reached only through dlsym on this handle. */
    void* library = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return FALSE;
    /* All twenty names must resolve, and the && chain stops at the first one missing. On success
       the handle is never closed, so the library stays loaded for the life of the process. */
    if (resolve(library, "isc_attach_database", (void**)&client.attachDatabase) &&
        resolve(library, "isc_detach_database", (void**)&client.detachDatabase) &&
        resolve(library, "isc_drop_database", (void**)&client.dropDatabase) &&
        resolve(library, "isc_start_multiple", (void**)&client.startMultiple) &&
        resolve(library, "isc_commit_transaction", (void**)&client.commitTransaction) &&
        resolve(library, "isc_rollback_transaction", (void**)&client.rollbackTransaction) &&
        resolve(library, "isc_dsql_allocate_statement", (void**)&client.allocateStatement) &&
        resolve(library, "isc_dsql_prepare", (void**)&client.prepare) &&
        resolve(library, "isc_dsql_describe", (void**)&client.describe) &&
        resolve(library, "isc_dsql_sql_info", (void**)&client.statementInfo) &&
        resolve(library, "isc_dsql_execute", (void**)&client.execute) &&
        resolve(library, "isc_dsql_execute_immediate", (void**)&client.executeImmediate) &&
        resolve(library, "isc_dsql_fetch", (void**)&client.fetch) &&
        resolve(library, "isc_dsql_free_statement", (void**)&client.freeStatement) &&
        resolve(library, "isc_open_blob2", (void**)&client.openBlob) &&
        resolve(library, "isc_get_segment", (void**)&client.getSegment) &&
        resolve(library, "isc_close_blob", (void**)&client.closeBlob) &&
        resolve(library, "isc_sqlcode", (void**)&client.sqlCode) &&
        resolve(library, "fb_interpret", (void**)&client.interpret) &&
        resolve(library, "fb_cancel_operation", (void**)&client.cancelOperation))
        return TRUE;
    /* A partial load is undone, and FALSE then makes DllMain fail. */
    dlclose(library);
    return FALSE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
    (void)instance;
    (void)reserved;
    /* Only process attach does any work; thread attach and the detaches report TRUE. FALSE on
       process attach makes the Windows loader refuse the DLL, so a missing Linux library shows up
       as a load failure, not as a crash at the first call. */
    return reason != DLL_PROCESS_ATTACH || loadClient();
}

Status WINAPI bridge_attach_database(Status* status, short nameLength, const char* name,
                                     Handle* database, short dpbLength, const char* dpb) {
    /* Each entry passes its arguments through unchanged. The status vector, handles and buffers
       are plain pointers into the one process's memory, so only the calling convention changes. */
    return client.attachDatabase(status, nameLength, name, database, dpbLength, dpb);
}

Status WINAPI bridge_detach_database(Status* status, Handle* database) {
    return client.detachDatabase(status, database);
}

Status WINAPI bridge_drop_database(Status* status, Handle* database) {
    return client.dropDatabase(status, database);
}

/* The variadic entry: count attachments, each given as its handle's address, the parameter
 * buffer's length and the buffer. */
Status CDECL bridge_start_transaction(Status* status, Handle* transaction, short count, ...) {
    /* The array has at least one element, so a count of zero or less still declares a valid array.
       The loop then reads nothing, and startMultiple gets the count as given. */
    struct TransactionPart parts[count > 0 ? count : 1];
    /* The caller passed the arguments by the Windows convention, so they are read with Wine's
       Microsoft-style va_list, not the native one. */
    __ms_va_list arguments;
    short i;
    __ms_va_start(arguments, count);
    /* Example: a count of 2 reads six arguments, handle, length and buffer for the first
       attachment, then the same three for the second. */
    for (i = 0; i < count; ++i) {
        parts[i].database = va_arg(arguments, Handle*);
        /* Read as int, because a short length passed through the ellipsis arrives promoted to int. */
        parts[i].parametersLength = va_arg(arguments, int);
        parts[i].parameters = va_arg(arguments, const char*);
    }
    __ms_va_end(arguments);
    /* The packed array takes the place of the variadic list, in the form the Linux
       isc_start_multiple expects. */
    return client.startMultiple(status, transaction, count, parts);
}

Status WINAPI bridge_commit_transaction(Status* status, Handle* transaction) {
    return client.commitTransaction(status, transaction);
}

Status WINAPI bridge_rollback_transaction(Status* status, Handle* transaction) {
    return client.rollbackTransaction(status, transaction);
}

Status WINAPI bridge_dsql_allocate_statement(Status* status, Handle* database, Handle* statement) {
    return client.allocateStatement(status, database, statement);
}

Status WINAPI bridge_dsql_prepare(Status* status, Handle* transaction, Handle* statement,
                                  unsigned short length, const char* sql, unsigned short dialect,
                                  void* sqlda) {
    /* The SQL arrives as bytes with their length and is handed on untouched; no character set
       conversion happens here. */
    return client.prepare(status, transaction, statement, length, sql, dialect, sqlda);
}

Status WINAPI bridge_dsql_describe(Status* status, Handle* statement, unsigned short version,
                                   void* sqlda) {
    return client.describe(status, statement, version, sqlda);
}

Status WINAPI bridge_dsql_sql_info(Status* status, Handle* statement, short itemsLength,
                                   const char* items, short bufferLength, char* buffer) {
    return client.statementInfo(status, statement, itemsLength, items, bufferLength, buffer);
}

Status WINAPI bridge_dsql_execute(Status* status, Handle* transaction, Handle* statement,
                                  unsigned short version, const void* sqlda) {
    return client.execute(status, transaction, statement, version, sqlda);
}

Status WINAPI bridge_dsql_execute_immediate(Status* status, Handle* database, Handle* transaction,
                                            unsigned short length, const char* sql,
                                            unsigned short dialect, const void* sqlda) {
    return client.executeImmediate(status, database, transaction, length, sql, dialect, sqlda);
}

Status WINAPI bridge_dsql_fetch(Status* status, Handle* statement, unsigned short version,
                                const void* sqlda) {
    return client.fetch(status, statement, version, sqlda);
}

Status WINAPI bridge_dsql_free_statement(Status* status, Handle* statement, unsigned short option) {
    return client.freeStatement(status, statement, option);
}

Status WINAPI bridge_open_blob2(Status* status, Handle* database, Handle* transaction, Handle* blob,
                                void* id, unsigned short bpbLength, const unsigned char* bpb) {
    return client.openBlob(status, database, transaction, blob, id, bpbLength, bpb);
}

Status WINAPI bridge_get_segment(Status* status, Handle* blob, unsigned short* length,
                                 unsigned short bufferLength, char* buffer) {
    /* The Linux library stores the segment's actual length through length, straight into the
       caller's variable. */
    return client.getSegment(status, blob, length, bufferLength, buffer);
}

Status WINAPI bridge_close_blob(Status* status, Handle* blob) {
    return client.closeBlob(status, blob);
}

/* The vector is taken as const, so this only reads what an earlier call left in it. */
int WINAPI bridge_sqlcode(const Status* status) { return client.sqlCode(status); }

int WINAPI bridge_interpret(char* buffer, unsigned int size, const Status** vector) {
    /* The address of the caller's own vector pointer is passed on, so any advance the library
       makes to it is seen by the caller between calls. */
    return client.interpret(buffer, size, vector);
}

Status WINAPI bridge_cancel_operation(Status* status, Handle* database, unsigned short option) {
    /* Forwarded like the rest. Because loadClient requires fb_cancel_operation, the DLL never
       loads against a Linux library without it. */
    return client.cancelOperation(status, database, option);
}
