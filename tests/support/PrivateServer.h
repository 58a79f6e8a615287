#pragma once
// A Firebird server of the test's own, of the test run's server's kind (support/TestServer.h), on
// a free port of 127.0.0.1, with its own configuration and security database in a temporary
// folder, so that a test may kill it and start it again. Only the server process sees that
// configuration: the test process keeps the client library's defaults for every other
// connection.
//
// Session (support/Session.h) is the test's own attachment to it.

#include <sys/types.h>

#include <string>

#include "support/Session.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace testsupport {

class PrivateServer {
public:
    // Prepares the folder and the security database; the server is not started yet.
    // configuration: lines added to its firebird.conf.
    explicit PrivateServer(const std::string& configuration = "");
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Returns once the server listens, on the same port each time.
    void start();
    // Kills the server, as a crash or a power cut would, and returns once it has ended.
    void stop();

    int port() const { return port_; }
    const std::string& password() const { return password_; }
    // Before the ':' of a Database value: "127.0.0.1/<port>".
    std::string host() const { return "127.0.0.1/" + std::to_string(port_); }
    const std::string& version() const { return server_.version; }

    // A fresh database holding the empty bill tables; the value for a connection entry's
    // Database key, "127.0.0.1/<port>:<path>". The server must be running.
    std::string createDatabase();

private:
    void writeConfiguration(const std::string& configuration) const;
    void createSecurityDatabase();
    void awaitListening() const;
    std::string log() const;

    const TestServer& server_;
    TempDir dir_;
    int port_;
    std::string password_;
    pid_t pid_ = -1;
    int databases_ = 0;
};

}  // namespace testsupport
