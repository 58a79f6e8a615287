#include "support/ServerTrace.h"

#include <regex>
#include <sstream>

namespace testsupport {
namespace {

const char* const kTraceLog = "trace.log";

std::string traceConfiguration(const std::string& logFile) {
    return "database\n{\n\tenabled = true\n\tlog_filename = " + logFile +
           "\n\tlog_transactions = true\n\tlog_statement_start = true\n"
           "\tlog_statement_finish = true\n\tlog_errors = true\n\ttime_threshold = 0\n"
           "\tmax_sql_length = 1000\n}\n";
}

std::string configurationFor(const TempDir& dir) {
    writeFile(dir.file("fbtrace.conf"), traceConfiguration(dir.file(kTraceLog)));
    return "AuditTraceConfigFile = " + dir.file("fbtrace.conf") + "\n";
}

// One event's lines after its heading: where, which transaction, the statement between a rule
// and the figures, the new number of a commit retaining.
void readDetails(TraceEvent& event) {
    static const std::regex attachment(R"(\((ATT_\d+),)");
    static const std::regex transaction(R"(^\s*\((TRA_\d+),)");
    static const std::regex newNumber(R"(^\s*New number (\d+))");
    bool inStatement = false;
    for (const std::string& line : event.lines) {
        std::smatch match;
        if (event.attachment.empty() && std::regex_search(line, match, attachment))
            event.attachment = match[1];
        else if (std::regex_search(line, match, transaction))
            event.transaction = match[1];
        else if (std::regex_search(line, match, newNumber))
            event.newNumber = "TRA_" + match[1].str();
        if (line.starts_with("-----")) {
            inStatement = true;
        } else if (inStatement) {
            if (line.empty() || line.find("records fetched") != std::string::npos ||
                line.starts_with("Restarted ") || line.starts_with("^^^"))
                inStatement = false;
            else
                event.statement += (event.statement.empty() ? "" : "\n") + line;
        }
    }
}

}  // namespace

TracedServer::TracedServer() : server_(configurationFor(dir_)) { server_.start(); }

std::string TracedServer::log() const {
    try {
        return readFile(dir_.file(kTraceLog));
    } catch (const std::exception&) {
        return "";
    }
}

std::vector<TraceEvent> TracedServer::events() const {
    static const std::regex heading(
        R"(^\d{4}-\d\d-\d\dT[\d:.]+ \(\S+\) (FAILED |UNAUTHORIZED )?(\S+)\s*$)");
    std::vector<TraceEvent> events;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch match;
        if (std::regex_match(line, match, heading)) {
            events.push_back({match[2], match[1].length() > 0, "", "", "", "", {}});
        } else if (!events.empty()) {
            events.back().lines.push_back(line);
        }
    }
    for (TraceEvent& event : events) readDetails(event);
    return events;
}

}  // namespace testsupport
