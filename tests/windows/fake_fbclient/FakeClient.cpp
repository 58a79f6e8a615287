// A stand-in for a Firebird client library from before Firebird 2.0 (gds32.dll, isc_interprete
// and no fb_interpret), which cannot be had here, that answers from a script (see Script.h): the
// real driver runs its client calls under Wine over it, with no server.

#include <ibase.h>
#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <type_traits>

#include "Script.h"

namespace fakeclient {
namespace {

constexpr ISC_STATUS kEndOfCursor = 100;
constexpr const char* kLostMessage = "Error reading data from the connection.";

struct Cursor {
    Rule rule;
    std::string sql;
    std::size_t next = 0;
    bool open = false;
};

struct Session {
    Script script;
    bool attached = false;
    bool lost = false;
    std::uintptr_t nextHandle = 1;
    std::map<FB_API_HANDLE, Cursor> statements;
};

// Handles are numbers on 64-bit Windows and pointers on 32-bit Windows.
template <typename Handle = FB_API_HANDLE>
Handle handleOf(std::uintptr_t number) {
    if constexpr (std::is_pointer_v<Handle>)
        return reinterpret_cast<Handle>(number);
    else
        return static_cast<Handle>(number);
}

Session& session() {
    static Session instance;
    return instance;
}

// The message's text stays put for isc_interprete, whenever it is asked.
ISC_STATUS fail(ISC_STATUS* status, ISC_STATUS code, const std::string& message) {
    static std::set<std::string> texts;
    const char* text = texts.insert(message).first->c_str();
    status[0] = isc_arg_gds;
    status[1] = code;
    status[2] = isc_arg_string;
    status[3] = reinterpret_cast<ISC_STATUS>(text);
    status[4] = isc_arg_end;
    return code;
}

ISC_STATUS succeed(ISC_STATUS* status) {
    status[0] = isc_arg_gds;
    status[1] = 0;
    status[2] = isc_arg_end;
    return 0;
}

// Interprets only the vectors this library writes: a code and its text.
ISC_LONG interpret(ISC_SCHAR* buffer, unsigned int size, const ISC_STATUS** vector) {
    const ISC_STATUS* item = *vector;
    if (size == 0 || item[0] != isc_arg_gds || item[1] == 0 || item[2] != isc_arg_string) return 0;
    const char* message = reinterpret_cast<const char*>(item[3]);
    const std::size_t length = std::min<std::size_t>(std::strlen(message), size - 1);
    std::memcpy(buffer, message, length);
    buffer[length] = '\0';
    *vector = item + 4;
    return static_cast<ISC_LONG>(length);
}

ISC_STATUS lost(ISC_STATUS* status) { return fail(status, isc_network_error, kLostMessage); }

bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// As on a row another transaction holds: this client has no call that ends the wait early.
void waitForRelease(const Rule& rule, const std::string& sql) {
    logEvent("wait", sql);
    while (!fileExists(rule.releaseFile)) Sleep(5);
}

// Runs a statement by its rule, after its wait: a lost connection or a refusal fails it.
ISC_STATUS run(ISC_STATUS* status, const Rule& rule, const std::string& sql) {
    if (rule.action == Action::Wait) waitForRelease(rule, sql);
    if (rule.action == Action::Lose) {
        session().lost = true;
        logEvent("lost", sql);
        return lost(status);
    }
    if (rule.action == Action::Refuse) {
        logEvent("refused", sql);
        return fail(status, isc_dsql_error, rule.message);
    }
    logEvent("statement", sql);
    return succeed(status);
}

std::string text(unsigned short length, const ISC_SCHAR* sql) {
    return length == 0 ? std::string(sql) : std::string(sql, length);
}

// A row shorter than the first one reads as empty in its missing columns.
const std::string& valueAt(const std::vector<std::string>& row, std::size_t column) {
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

short columnCount(const Rule& rule) {
    if (rule.action != Action::Query) return 0;
    return rule.rows.empty() ? 1 : static_cast<short>(rule.rows.front().size());
}

// Every column is a nullable VARCHAR as wide as its widest value.
void describe(const Rule& rule, XSQLDA* sqlda) {
    sqlda->sqld = columnCount(rule);
    for (short i = 0; i < std::min(sqlda->sqld, sqlda->sqln); ++i) {
        XSQLVAR& column = sqlda->sqlvar[i];
        std::size_t width = 1;
        for (const auto& row : rule.rows) width = std::max(width, valueAt(row, i).size());
        column.sqltype = SQL_VARYING + 1;
        column.sqlscale = 0;
        column.sqlsubtype = 0;
        column.sqllen = static_cast<ISC_SHORT>(width);
        column.sqlname_length = 0;
    }
}

int statementType(const Rule& rule, const std::string& sql) {
    if (rule.action == Action::Query) return isc_info_sql_stmt_select;
    const std::string word = sql.substr(0, sql.find(' '));
    if (word == "UPDATE" || word == "update") return isc_info_sql_stmt_update;
    if (word == "INSERT" || word == "insert") return isc_info_sql_stmt_insert;
    if (word == "DELETE" || word == "delete") return isc_info_sql_stmt_delete;
    return isc_info_sql_stmt_ddl;
}

}  // namespace
}  // namespace fakeclient

using namespace fakeclient;

extern "C" {

ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* status, short length, const ISC_SCHAR* name,
                                          isc_db_handle* db, short, const ISC_SCHAR*) {
    session() = Session{};
    session().script = loadScript();
    logEvent("attach", text(static_cast<unsigned short>(length), name));
    if (!session().script.attachRefusal.empty())
        return fail(status, isc_network_error, session().script.attachRefusal);
    session().attached = true;
    *db = handleOf(1);
    return succeed(status);
}

ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* status, isc_db_handle* db) {
    logEvent("detach");
    session().attached = false;
    *db = 0;
    return session().lost ? lost(status) : succeed(status);
}

// One attachment, as the driver starts every transaction: its handle, the parameter buffer's
// length and the buffer.
ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle* tr,
                                                   short count, ...) {
    if (session().lost) return lost(status);
    va_list arguments;
    va_start(arguments, count);
    static_cast<void>(va_arg(arguments, isc_db_handle*));
    const int length = va_arg(arguments, int);
    const char* parameters = va_arg(arguments, const char*);
    va_end(arguments);
    logEvent("start", std::string_view(parameters, std::size_t(length)));
    *tr = handleOf(session().nextHandle++);
    return succeed(status);
}

ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    if (session().lost) return lost(status);
    logEvent("commit");
    *tr = 0;
    return succeed(status);
}

ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    if (session().lost) return lost(status);
    logEvent("rollback");
    *tr = 0;
    return succeed(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute_immediate(ISC_STATUS* status, isc_db_handle*, isc_tr_handle*,
                                                 unsigned short length, const ISC_SCHAR* sql,
                                                 unsigned short, const XSQLDA*) {
    if (session().lost) return lost(status);
    const std::string statement = text(length, sql);
    const Rule rule = session().script.ruleFor(statement);
    // As the server does: a statement with result columns needs an output descriptor.
    if (rule.action == Action::Query) return fail(status, isc_dsql_sqlda_err, "SQLDA error");
    return run(status, rule, statement);
}

ISC_STATUS ISC_EXPORT isc_dsql_allocate_statement(ISC_STATUS* status, isc_db_handle*,
                                                  isc_stmt_handle* stmt) {
    if (session().lost) return lost(status);
    *stmt = handleOf(session().nextHandle++);
    session().statements[*stmt] = {};
    return succeed(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle*, isc_stmt_handle* stmt,
                                       unsigned short length, const ISC_SCHAR* sql, unsigned short,
                                       XSQLDA* sqlda) {
    if (session().lost) return lost(status);
    Cursor& cursor = session().statements[*stmt];
    cursor.sql = text(length, sql);
    cursor.rule = session().script.ruleFor(cursor.sql);
    if (sqlda) describe(cursor.rule, sqlda);
    return succeed(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle* stmt, unsigned short,
                                        XSQLDA* sqlda) {
    if (session().lost) return lost(status);
    describe(session().statements[*stmt].rule, sqlda);
    return succeed(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle* stmt, short,
                                        const ISC_SCHAR*, short length, ISC_SCHAR* answer) {
    if (session().lost) return lost(status);
    const Cursor& cursor = session().statements[*stmt];
    const int type = statementType(cursor.rule, cursor.sql);
    const char info[] = {isc_info_sql_stmt_type, 4, 0, char(type), 0, 0, 0, isc_info_end};
    std::memcpy(answer, info, std::min<std::size_t>(sizeof info, length));
    return succeed(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS* status, isc_tr_handle*, isc_stmt_handle* stmt,
                                       unsigned short, const XSQLDA*) {
    if (session().lost) return lost(status);
    Cursor& cursor = session().statements[*stmt];
    const Rule runAs = cursor.rule.action == Action::Query ? Rule{} : cursor.rule;
    const ISC_STATUS result = run(status, runAs, cursor.sql);
    cursor.open = result == 0 && cursor.rule.action == Action::Query;
    cursor.next = 0;
    return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* stmt, unsigned short,
                                     const XSQLDA* sqlda) {
    if (session().lost) return lost(status);
    Cursor& cursor = session().statements[*stmt];
    if (!cursor.open) return fail(status, isc_dsql_error, "Attempt to fetch from a closed cursor");
    if (cursor.next == cursor.rule.rows.size()) {
        succeed(status);
        return kEndOfCursor;
    }
    const auto& row = cursor.rule.rows[cursor.next++];
    for (short i = 0; i < sqlda->sqld; ++i) {
        const XSQLVAR& column = sqlda->sqlvar[i];
        const std::string& value = valueAt(row, i);
        const auto length = static_cast<unsigned short>(value.size());
        std::memcpy(column.sqldata, &length, sizeof length);
        std::memcpy(column.sqldata + sizeof length, value.data(), length);
        *column.sqlind = 0;
    }
    return succeed(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_free_statement(ISC_STATUS* status, isc_stmt_handle* stmt,
                                              unsigned short option) {
    if (option == DSQL_drop) {
        session().statements.erase(*stmt);
        *stmt = 0;
    } else {
        session().statements[*stmt].open = false;
    }
    return session().lost ? lost(status) : succeed(status);
}

// No column of the script is a BLOB.
ISC_STATUS ISC_EXPORT isc_open_blob2(ISC_STATUS* status, isc_db_handle*, isc_tr_handle*,
                                     isc_blob_handle*, ISC_QUAD*, ISC_USHORT, const ISC_UCHAR*) {
    return fail(status, isc_dsql_error, "No BLOB here");
}

ISC_STATUS ISC_EXPORT isc_get_segment(ISC_STATUS* status, isc_blob_handle*, unsigned short*,
                                      unsigned short, ISC_SCHAR*) {
    return fail(status, isc_dsql_error, "No BLOB here");
}

ISC_STATUS ISC_EXPORT isc_close_blob(ISC_STATUS* status, isc_blob_handle*) {
    return succeed(status);
}

// The SQL code Firebird gives each of the errors this library reports.
ISC_LONG ISC_EXPORT isc_sqlcode(const ISC_STATUS* status) {
    if (status[0] != isc_arg_gds) return 0;
    switch (status[1]) {
        case isc_network_error:
            return -902;
        case isc_dsql_sqlda_err:
            return -804;
        case isc_dsql_error:
            return -104;
        default:
            return 0;
    }
}

// As old clients do: no size given, a line of up to 1024 bytes written.
ISC_LONG ISC_EXPORT isc_interprete(ISC_SCHAR* buffer, ISC_STATUS** vector) {
    return fakeclient::interpret(buffer, 1024, const_cast<const ISC_STATUS**>(vector));
}

}  // extern "C"
