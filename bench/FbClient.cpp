/*
 * Wraps the classic Firebird client calls behind one attachment whose handle, current transaction
 * handle and status vector are shared by every method. Each public query or statement starts its
 * own transaction and commits it before returning. The exception is beginAutoCommit, which leaves
 * a transaction open for execute() calls until rollback() ends it. Every API call is followed by
 * check(), which turns a failing status vector into a runtime_error carrying the server's
 * messages; the destructor rolls back and detaches whatever is still open.
 */
#include "FbClient.h"

#include <stdexcept>

namespace bench {
namespace {

// The transaction the program's driver starts: read committed, waiting.
constexpr char kTransactionParameters[] = {isc_tpb_version3,       isc_tpb_write,
                                           isc_tpb_read_committed, isc_tpb_rec_version,
                                           isc_tpb_wait,           isc_tpb_autocommit};
// The same array serves both kinds of transaction: of its six bytes, the first five stop just
// before isc_tpb_autocommit, which is always last.
constexpr short kWithoutAutoCommit = short(sizeof kTransactionParameters - 1);

// fb_interpret advances the status pointer past each message it formats, so the loop collects
// every message, one per line, until none is left.
std::string statusText(const ISC_STATUS* status) {
    std::string text;
    char line[1024];
    while (fb_interpret(line, sizeof line, &status) > 0) text += std::string(line) + "\n";
    return text;
}

std::string columnText(const XSQLVAR& column) {
    // An odd sqltype marks a nullable column; a negative indicator means NULL, which comes back as
    // an empty string.
    if ((column.sqltype & 1) && *column.sqlind < 0) return {};
    // Fixed-length text fills exactly sqllen bytes; any other type is read as VARCHAR, a two-byte
    // length followed by the characters.
    if ((column.sqltype & ~1) == SQL_TEXT) return std::string(column.sqldata, column.sqllen);
    const auto length = *reinterpret_cast<const unsigned short*>(column.sqldata);
    return std::string(column.sqldata + sizeof(short), length);
}

}  // namespace

FbClient::FbClient(const std::string& database) {
    isc_attach_database(status_, 0, database.c_str(), &db_, 0, nullptr);
    check("attach " + database);
}

FbClient::~FbClient() {
    // A local status vector keeps failures here from reaching status_ or throwing out of the
    // destructor.
    ISC_STATUS_ARRAY ignored;
    if (tr_) isc_rollback_transaction(ignored, &tr_);
    if (db_) isc_detach_database(ignored, &db_);
}

void FbClient::fetchEach(const std::string& sql,
                         const std::function<void(const XSQLVAR&)>& eachRow) {
    XSQLDA sqlda{};
    sqlda.version = SQLDA_VERSION1;
    sqlda.sqln = 1;
    // Room for the longest accepted column (8192 bytes) plus a VARCHAR's two-byte length prefix.
    char buffer[8192 + sizeof(short)];
    short indicator = 0;
    isc_stmt_handle statement = 0;
    startTransaction();
    isc_dsql_allocate_statement(status_, &db_, &statement);
    check("allocate");
    isc_dsql_prepare(status_, &tr_, &statement, 0, sql.c_str(), SQL_DIALECT_V6, &sqlda);
    check(sql);
    // Prepare has described the columns into sqlda; anything but a single column of at most 8192
    // bytes would not fit its one XSQLVAR and buffer.
    if (sqlda.sqld != 1 || sqlda.sqlvar[0].sqllen > 8192)
        throw std::runtime_error("not one short column: " + sql);
    sqlda.sqlvar[0].sqldata = buffer;
    sqlda.sqlvar[0].sqlind = &indicator;
    isc_dsql_execute(status_, &tr_, &statement, SQL_DIALECT_V6, nullptr);
    check(sql);
    // Fetch returns 0 for each row and nonzero at the end or on an error; the check after the loop
    // throws only in the error case.
    while (isc_dsql_fetch(status_, &statement, SQL_DIALECT_V6, &sqlda) == 0)
        eachRow(sqlda.sqlvar[0]);
    check(sql);
    isc_dsql_free_statement(status_, &statement, DSQL_drop);
    check("free");
    commit();
}

std::vector<std::string> FbClient::firstColumn(const std::string& sql) {
    std::vector<std::string> values;
    fetchEach(sql, [&values](const XSQLVAR& column) { values.push_back(columnText(column)); });
    return values;
}

void FbClient::executeCommitted(const std::string& sql) {
    startTransaction();
    isc_dsql_execute_immediate(status_, &db_, &tr_, 0, sql.c_str(), SQL_DIALECT_V6, nullptr);
    check(sql);
    commit();
}

void FbClient::beginAutoCommit() { startTransaction(true); }

// Runs in whatever transaction tr_ holds, so beginAutoCommit() must come first.
void FbClient::execute(const std::string& sql) {
    isc_dsql_execute_immediate(status_, &db_, &tr_, 0, sql.c_str(), SQL_DIALECT_V6, nullptr);
    check(sql);
}

void FbClient::rollback() {
    isc_rollback_transaction(status_, &tr_);
    check("rollback");
}

void FbClient::detach() {
    isc_detach_database(status_, &db_);
    check("detach");
}

void FbClient::startTransaction(bool autoCommit) {
    isc_start_transaction(status_, &tr_, 1, &db_,
                          autoCommit ? short(sizeof kTransactionParameters) : kWithoutAutoCommit,
                          kTransactionParameters);
    check("start transaction");
}

void FbClient::commit() {
    isc_commit_transaction(status_, &tr_);
    check("commit");
}

void FbClient::check(const std::string& what) {
    // An error vector starts with 1 followed by a nonzero code; a zero there means success.
    if (status_[0] == 1 && status_[1] != 0)
        throw std::runtime_error(what + ": " + statusText(status_));
}

}  // namespace bench
