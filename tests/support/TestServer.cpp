#include "support/TestServer.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "support/ServerSetup.h"

namespace testsupport {
namespace {

const char* const kDefaultDescription = SALSENDCHECK_SOURCE_DIR "/tools/lib/firebird3.server";

// KEY=value lines, as the shell reads them: comments and blank lines skipped, one pair of
// double quotes around a value dropped.
std::map<std::string, std::string> readKeys(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the test server's description " + file);
    std::map<std::string, std::string> keys;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string::npos) continue;
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        keys[line.substr(0, equals)] = value;
    }
    return keys;
}

}  // namespace

TestServer readTestServer(const std::function<std::string(const std::string&)>& localPath) {
    const char* named = std::getenv("SALSENDCHECK_TEST_SERVER");
    const std::string file = localPath(named && *named ? named : kDefaultDescription);
    auto keys = readKeys(file);
    const auto required = [&](const char* key) {
        if (keys[key].empty()) throw std::runtime_error(std::string("no ") + key + " in " + file);
        return keys[key];
    };
    TestServer server{required("SERVER_VERSION"), required("SERVER_HOST"),
                      keys["SERVER_PASSWORD"],    keys["SERVER_PROGRAM"],
                      keys["SERVER_LOADER"],      keys["SERVER_LIBRARY_PATH"],
                      keys["SERVER_FILES"],       keys["SERVER_SECURITY_DATABASE"],
                      keys["SERVER_SECURITY_SQL"]};
    if (server.password.empty())
        server.password = readSysdbaPassword(localPath(required("SERVER_PASSWORD_FILE")));
    return server;
}

const TestServer& testServer() {
    static const TestServer server = readTestServer([](const std::string& path) { return path; });
    return server;
}

}  // namespace testsupport
