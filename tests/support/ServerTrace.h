#pragma once
// What a Firebird server's own trace says happened: a server of the test's own
// (support/PrivateServer.h) started with a system audit trace of every database into a log
// file, and that log read back as events. On Firebird 3 and 4 alike.

#include <string>
#include <vector>

#include "support/PrivateServer.h"

namespace testsupport {

struct TraceEvent {
    std::string name;                // "START_TRANSACTION", "EXECUTE_STATEMENT_RESTART", ...
    bool failed = false;             // "FAILED EXECUTE_STATEMENT_FINISH"
    std::string attachment;          // "ATT_7"
    std::string transaction;         // "TRA_19"
    std::string statement;           // the statement's text, for statement events
    std::string newNumber;           // the transaction's number after COMMIT_RETAINING ("TRA_21")
    std::vector<std::string> lines;  // as the log has them
};

class TracedServer {
public:
    // A private server of the test run's kind whose trace logs transactions, statements and
    // errors; started.
    TracedServer();

    PrivateServer& server() { return server_; }
    // The events logged so far, in the log's order.
    std::vector<TraceEvent> events() const;
    std::string log() const;

private:
    TempDir dir_;
    PrivateServer server_;
};

}  // namespace testsupport
