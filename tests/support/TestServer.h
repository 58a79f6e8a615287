#pragma once
// The Firebird server that the real-server tests reach, a setting of the test run: the file that
// the environment variable SALSENDCHECK_TEST_SERVER names describes it, else
// tools/lib/firebird3.server, the machine's own Firebird 3 server on 127.0.0.1:3050. The keys
// are described in that file; the scripts read the same file (tools/lib/test_server.sh). On
// Linux and under Wine alike: the paths in the file are Linux paths, which the caller turns into
// its platform's.

#include <functional>
#include <string>

namespace testsupport {

struct TestServer {
    std::string version;   // "3.0", "4.0"
    std::string host;      // before the ':' of a Database value: "127.0.0.1", "127.0.0.1/40123"
    std::string password;  // SYSDBA's
    // How a server of a test's own of the same kind is started (PrivateServer.h).
    std::string program;
    std::string loader;
    std::string libraryPath;
    std::string files;
    std::string securityDatabase;
    std::string securitySql;

    // The value of a connection entry's Database key for a file on this server.
    std::string database(const std::string& path) const { return host + ":" + path; }
};

// Reads the description; localPath turns a Linux path into one this platform opens. Throws
// std::runtime_error naming the file when it or a key the tests need is missing.
TestServer readTestServer(const std::function<std::string(const std::string&)>& localPath);

// The description as this Linux test process reads it, read once.
const TestServer& testServer();

}  // namespace testsupport
