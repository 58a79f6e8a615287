#include "support/TestDatabase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/ServerSetup.h"

namespace testsupport {
namespace {

const char* const kPasswordFile = "/etc/firebird/3.0/SYSDBA.password";
const char* const kBillSchemaFile = "demo/bill-schema.sql";

}  // namespace

std::string binDir() { return SALSENDCHECK_BIN_DIR; }

std::string sourceDir() { return SALSENDCHECK_SOURCE_DIR; }

std::string sysdbaPassword() { return readSysdbaPassword(kPasswordFile); }

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "salsendcheck-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // The server runs as its own user and writes database files here.
    chmod(path_.c_str(), 0777);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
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

void createBillTables(Session& session) {
    createBillTables(session, sourceDir() + "/" + kBillSchemaFile);
}

}  // namespace testsupport
