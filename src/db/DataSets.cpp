#include "db/DataSets.h"

#include "Text.h"

namespace db {

Rows SqlDataSet::readAll() {
    return connection_.query(std::string(withoutLeadingControlsAndSpaces(commandText)));
}

Rows DataSetProvider::getRecords(const std::string& commandText) {
    dataSet_.commandText = commandText;
    try {
        return dataSet_.readAll();
    } catch (const DatabaseError& error) {
        throw DatabaseError(trimProviderMessage(error.what()), error.serverCodes(), error.kind());
    }
}

void ClientDataSet::open() {
    if (active_) return;
    rows_ = provider_.getRecords(commandText);
    active_ = true;
}

void ClientDataSet::close() {
    rows_.clear();
    active_ = false;
}

void SqlQuery::execSql() {
    std::string text;
    for (const std::string& line : sql) text += line + "\r\n";
    connection_.execute(text);
}

// A Big5 trail byte is never a full stop or at most 0x20, so dropping single bytes from the
// end never splits a double-byte character.
std::string trimProviderMessage(std::string message) {
    while (!message.empty() &&
           (message.back() == '.' || static_cast<unsigned char>(message.back()) <= 0x20))
        message.pop_back();
    return message;
}

}  // namespace db
