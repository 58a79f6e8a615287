#include "fbdriver/Errors.h"

#include <cstring>

#include "fbdriver/ClientLibrary.h"

namespace fbdriver {

void Status::check(ISC_STATUS result, dbx::ResultCode code) const {
    if (result == 0) return;
    if (holds(isc_update_conflict))
        throw UpdateConflict(code, serverError(), argumentAfter(isc_concurrent_transaction));
    throw DriverError(code, serverError());
}

bool Status::holds(ISC_STATUS code) const {
    for (const ISC_STATUS* item = vector_; *item != isc_arg_end;) {
        if (item[0] == isc_arg_gds && item[1] == code) return true;
        item += item[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// The server sends a number as text, the client library's own as a number.
std::string Status::argumentAfter(ISC_STATUS code) const {
    for (const ISC_STATUS* item = vector_; *item != isc_arg_end;) {
        if (item[0] == isc_arg_gds && item[1] == code) {
            if (item[2] == isc_arg_number) return std::to_string(item[3]);
            if (item[2] == isc_arg_string) return reinterpret_cast<const char*>(item[3]);
            return "";
        }
        item += item[0] == isc_arg_cstring ? 3 : 2;
    }
    return "";
}

namespace {

// One line of the server's text, from whichever function the client library has.
bool nextLine(const ClientApi& api, const ISC_STATUS*& cursor, std::string& line) {
    char buffer[kInterpreteBuffer]{};
    if (api.interpret) {
        if (api.interpret(buffer, sizeof buffer, &cursor) <= 0) return false;
    } else {
        ISC_STATUS* writable = const_cast<ISC_STATUS*>(cursor);
        if (api.interprete(buffer, &writable) <= 0) return false;
        cursor = writable;
    }
    line.assign(buffer, strnlen(buffer, sizeof buffer));
    return true;
}

}  // namespace

std::string Status::message() const {
    std::string text;
    std::string line;
    const ISC_STATUS* cursor = vector_;
    while (nextLine(api_, cursor, line)) {
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

// Any of these anywhere in the vector: the attachment cannot serve another statement.
dbx::Failure Status::failure() const {
    if (holds(isc_cancelled)) return dbx::Failure::Cancelled;
    for (const ISC_STATUS lost : {isc_network_error, isc_net_read_err, isc_net_write_err,
                                  isc_conn_lost, isc_lost_db_connection, isc_att_shutdown,
                                  isc_shutdown, isc_bad_db_handle}) {
        if (holds(lost)) return dbx::Failure::ConnectionLost;
    }
    return dbx::Failure::Other;
}

dbx::ServerError Status::serverError() const {
    const long gdsCode = vector_[0] == isc_arg_gds ? vector_[1] : 0;
    return {message(), gdsCode, static_cast<int>(api_.sqlCode(vector_)), failure()};
}

}  // namespace fbdriver
