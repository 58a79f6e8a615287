// A driver library for the tests of the database layer. It records every call it receives, and
// fails when the values it receives ask it to:
//   client library "fail-entry"        the entry function fails
//   client library "fail-getConnection" the driver has no connection to give
//   database or statement "fail:<code>:<message>"  the connect or the statement fails
//   "fail:<code>/<gds code>/<sqlcode>:<message>"    the same, with the server's codes
//   statement "lost:<code>:<message>"   fails as a statement fails on a lost connection
//   query "rows:<n>"                    n rows of ("row<i>", NULL)
//   query "fetchfail:<code>:<message>"  the query runs, its first fetch fails
//   statement "wait"                    waits until cancel() ends it, then fails as the server
//                                        fails a cancelled statement
//   BLOB size below -1                   refused
// It refuses every option, so that a layer that stops at a refusal shows at once.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dbx/DriverInterface.h"

namespace {

// Also written by cancel(), from another thread.
std::mutex mutex;
std::condition_variable changed;
std::vector<std::string> calls;
bool waiting = false;
bool cancelled = false;
bool disconnected = false;

void record(std::string call) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
}

struct Failure {
    dbx::ResultCode code;
    dbx::ServerError server;
};

std::optional<Failure> failureIn(const std::string& text, const std::string& prefix) {
    if (text.rfind(prefix, 0) != 0) return std::nullopt;
    const std::size_t colon = text.find(':', prefix.size());
    const std::string codes = text.substr(prefix.size(), colon - prefix.size());
    Failure failure{std::stoi(codes), {colon == std::string::npos ? "" : text.substr(colon + 1)}};
    const std::size_t slash = codes.find('/');
    if (slash != std::string::npos) {
        failure.server.gdsCode = std::stol(codes.substr(slash + 1));
        failure.server.sqlCode = std::stoi(codes.substr(codes.find('/', slash + 1) + 1));
    }
    return failure;
}

const char* optionName(dbx::Option option) {
    static const char* const names[] = {"HostName",         "RoleName",       "WaitOnLocks",
                                        "CommitRetain",     "AutoCommit",     "BlockingMode",
                                        "ServerCharSet",    "TransIsolation", "SqlDialect",
                                        "OsAuthentication", "ServerPort",     "MultipleTransaction",
                                        "TrimChar",         "CustomString",   "ConnectionTimeout"};
    return names[static_cast<int>(option)];
}

std::string describe(const dbx::OptionValue& value) {
    static const char* const levels[] = {"ReadCommitted", "RepeatableRead", "DirtyRead"};
    if (const auto* text = std::get_if<std::string>(&value)) return "text:" + *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "flag:true" : "flag:false";
    if (const auto* number = std::get_if<int>(&value)) return "integer:" + std::to_string(*number);
    return std::string("isolation:") + levels[static_cast<int>(std::get<dbx::Isolation>(value))];
}

class TestCursor : public dbx::Cursor {
public:
    TestCursor(int rows, std::optional<Failure> failure) : rows_(rows), failure_(failure) {}

    dbx::ResultCode fetch(std::size_t maxRows, std::vector<dbx::Row>& block, bool& done) override {
        record("fetch " + std::to_string(maxRows));
        if (failure_) {
            error_ = failure_->server;
            return failure_->code;
        }
        for (std::size_t i = 0; i < maxRows && next_ < rows_; ++i, ++next_)
            block.push_back({"row" + std::to_string(next_ + 1), std::nullopt});
        done = next_ == rows_;
        return dbx::kSuccess;
    }
    dbx::ServerError lastError() const override { return error_; }

private:
    int rows_;
    int next_ = 0;
    std::optional<Failure> failure_;
    dbx::ServerError error_;
};

class TestConnection : public dbx::Connection {
public:
    TestConnection() {
        std::lock_guard lock(mutex);
        disconnected = false;
    }
    ~TestConnection() override {
        std::lock_guard lock(mutex);
        calls.push_back("disconnect");
        disconnected = true;
        changed.notify_all();
    }

    dbx::ResultCode setOption(dbx::Option option, const dbx::OptionValue& value) override {
        record(std::string("option ") + optionName(option) + " " + describe(value));
        return dbx::kNotSupported;
    }
    dbx::ResultCode connect(const std::string& database, const std::string& user,
                            const std::string& password) override {
        record("connect database=" + database + " user=" + user + " password=" + password);
        return failWith(failureIn(database, "fail:"));
    }
    dbx::ResultCode setBlobSize(int kilobytes) override {
        record("blobSize " + std::to_string(kilobytes));
        return kilobytes < -1 ? dbx::kInvalidParameter : dbx::kSuccess;
    }
    dbx::ResultCode execute(const std::string& sql) override {
        record("execute sql=" + sql);
        if (sql == "wait") return waitForCancel();
        if (auto lost = failureIn(sql, "lost:")) {
            lost->server.kind = dbx::Failure::ConnectionLost;
            return failWith(lost);
        }
        return failWith(failureIn(sql, "fail:"));
    }
    dbx::ResultCode query(const std::string& sql, std::unique_ptr<dbx::Cursor>& rows) override {
        record("query sql=" + sql);
        if (sql.rfind("rows:", 0) == 0)
            rows = std::make_unique<TestCursor>(std::stoi(sql.substr(5)), std::nullopt);
        if (auto failure = failureIn(sql, "fetchfail:"))
            rows = std::make_unique<TestCursor>(0, failure);
        return failWith(failureIn(sql, "fail:"));
    }
    dbx::ServerError lastError() const override { return error_; }
    // Stays a while after ending the statement, as a cancel on its way to the server may,
    // unless the connection goes first.
    dbx::ResultCode cancel() override {
        std::unique_lock lock(mutex);
        if (!waiting) return dbx::kStatementFailed;
        calls.push_back("cancel");
        cancelled = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::milliseconds(200), [] { return disconnected; });
        calls.push_back("cancel returns");
        return dbx::kSuccess;
    }

private:
    // Bounded, so that a cancel that never comes fails the test rather than hanging it.
    dbx::ResultCode waitForCancel() {
        bool came;
        {
            std::unique_lock lock(mutex);
            waiting = true;
            cancelled = false;
            came = changed.wait_for(lock, std::chrono::seconds(10), [] { return cancelled; });
            waiting = false;
        }
        if (!came) return failWith(Failure{dbx::kStatementFailed, {"no cancel came", 0, 0}});
        return failWith(
            Failure{dbx::kStatementFailed,
                    {"operation was cancelled", 335544794, -901, dbx::Failure::Cancelled}});
    }

    dbx::ResultCode failWith(const std::optional<Failure>& failure) {
        error_ = failure ? failure->server : dbx::ServerError{};
        return failure ? failure->code : dbx::kSuccess;
    }

    dbx::ServerError error_;
};

class TestDriver : public dbx::Driver {
public:
    explicit TestDriver(std::string vendorLib) : vendorLib_(std::move(vendorLib)) {}
    ~TestDriver() override { record("release driver"); }

    dbx::ResultCode getConnection(std::unique_ptr<dbx::Connection>& connection) override {
        record("getConnection");
        if (vendorLib_ == "fail-getConnection") return dbx::kNoMemory;
        connection = std::make_unique<TestConnection>();
        return dbx::kSuccess;
    }

private:
    std::string vendorLib_;
};

}  // namespace

extern "C" {

int salsendcheckDriverInterfaceVersion() { return dbx::kInterfaceVersion; }

int getTestDriver(const char* vendorLib, const char* errorResourceFile, dbx::Driver** driver) {
    record(std::string("entry vendorLib=") + vendorLib + " errorResourceFile=" + errorResourceFile);
    if (std::string(vendorLib) == "fail-entry") return 1;
    *driver = new TestDriver(vendorLib);
    return 0;
}

// Hands the calls recorded so far to the test and forgets them.
void takeTestDriverCalls(std::vector<std::string>& out) {
    std::lock_guard lock(mutex);
    out.swap(calls);
    calls.clear();
}
}
