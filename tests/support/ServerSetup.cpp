#include "support/ServerSetup.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

// Comment lines dropped, split at each ';'.
std::vector<std::string> schemaStatements(const std::string& schemaFile) {
    std::ifstream in(schemaFile);
    if (!in) throw std::runtime_error("cannot read " + schemaFile);
    std::string text, line;
    while (std::getline(in, line))
        if (!line.starts_with("--")) text += line + "\n";
    std::vector<std::string> statements;
    std::istringstream parts(text);
    for (std::string statement; std::getline(parts, statement, ';');)
        if (statement.find_first_not_of(" \r\n") != std::string::npos)
            statements.push_back(statement);
    return statements;
}

}  // namespace

std::string readSysdbaPassword(const std::string& passwordFile) {
    std::ifstream in(passwordFile);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "ISC_PASSWORD=";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (!value.empty() && value.back() == '\r') value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    throw std::runtime_error("no ISC_PASSWORD in " + passwordFile +
                             ": is firebird3.0-server installed?");
}

void createBillTables(Session& session, const std::string& schemaFile) {
    for (const std::string& statement : schemaStatements(schemaFile)) session.execute(statement);
}

bool someStatementWaitsForALock(Session& monitor) {
    const std::string waiting =
        "SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM MON$STATEMENTS s "
        "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = s.MON$STAT_ID "
        "WHERE s.MON$STATE = 1 AND r.MON$RECORD_WAITS > 0";
    return monitor.query(waiting).at(0).at(0) != "0";
}

// Each look is a transaction that has every attachment report its state: a pause between looks
// leaves the server to the statements under test.
bool awaitLockWait(Session& monitor, const std::function<bool()>& ended) {
    while (!ended()) {
        if (someStatementWaitsForALock(monitor)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace testsupport
