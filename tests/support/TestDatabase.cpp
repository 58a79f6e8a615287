#include "support/TestDatabase.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {

const char* const kPasswordFile = "/etc/firebird/3.0/SYSDBA.password";
const char* const kBillSchemaFile = "demo/bill-schema.sql";

}  // namespace

std::string binDir() { return SALSENDCHECK_BIN_DIR; }

std::string sourceDir() { return SALSENDCHECK_SOURCE_DIR; }

std::string sysdbaPassword() {
    std::ifstream in(kPasswordFile);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "ISC_PASSWORD=";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    throw std::runtime_error(std::string("no ISC_PASSWORD in ") + kPasswordFile +
                             ": is firebird3.0-server installed?");
}

TestDatabase::TestDatabase(bool embedded)
    : filePath_(dir_.file("test.fdb")), database_(embedded ? filePath_ : "127.0.0.1:" + filePath_) {
    createEmptyDatabase(database_, sysdbaPassword());
}

TestDatabase::~TestDatabase() { dropDatabase(database_, sysdbaPassword()); }

void TestDatabase::execute(const std::string& sql) {
    Session(database_, sysdbaPassword()).execute(sql);
}

Rows TestDatabase::query(const std::string& sql) {
    return Session(database_, sysdbaPassword()).query(sql);
}

void TestDatabase::createBillTables() {
    Session session(database_, sysdbaPassword());
    testsupport::createBillTables(session);
}

bool TestDatabase::awaitLockWait(const std::function<bool()>& ended) {
    const std::string waiting =
        "SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM MON$STATEMENTS s "
        "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = s.MON$STAT_ID "
        "WHERE s.MON$STATE = 1 AND r.MON$RECORD_WAITS > 0";
    Session monitor(database_, sysdbaPassword());
    while (!ended())
        if (monitor.query(waiting).at(0).at(0) != "0") return true;
    return false;
}

namespace {

// Comment lines dropped, split at each ';'.
std::vector<std::string> billSchemaStatements() {
    std::ifstream in(sourceDir() + "/" + kBillSchemaFile);
    if (!in) throw std::runtime_error("cannot read " + sourceDir() + "/" + kBillSchemaFile);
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

void createBillTables(Session& session) {
    for (const std::string& statement : billSchemaStatements()) session.execute(statement);
}

}  // namespace testsupport
