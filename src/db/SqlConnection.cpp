#include "db/SqlConnection.h"

#include <type_traits>

#include "ConfigFile.h"
#include "ConnectionOptions.h"
#include "DriverLoader.h"
#include "ErrorMessages.h"
#include "ParamValues.h"
#include "Text.h"
#include "db/ConfigurationPaths.h"
#include "dbx/DatabaseName.h"
#include "dbx/DriverInterface.h"
#include "platform/Platform.h"

namespace db {
namespace {

// The driver entry that the connection entry names, read afresh at each opening.
struct DriverSettings {
    std::string driverName;
    std::string libraryName;
    std::string vendorLib;
    std::string getDriverFunc;
};

DriverSettings driverSettings(const Params& params, const std::string& connectionName) {
    DriverSettings settings;
    settings.driverName = withoutControlsAndSpaces(params.value("DriverName"));
    if (settings.driverName.empty()) throw DatabaseError("Missing DriverName property");
    const Params entry =
        readConfigSection(driverFilePath(), settings.driverName).value_or(Params());
    settings.libraryName = withoutControlsAndSpaces(entry.value("LibraryName"));
    settings.vendorLib = withoutControlsAndSpaces(entry.value("VendorLib"));
    settings.getDriverFunc = withoutControlsAndSpaces(entry.value("GetDriverFunc"));
    if (settings.libraryName.empty() || settings.vendorLib.empty())
        throw DatabaseError(connectionName + ": DLL/Shared Library Name not Set");
    return settings;
}

std::unique_ptr<dbx::Driver> loadDriver(const DriverSettings& settings, const Params& params) {
    const DbxGetDriverFunc entryFunction =
        loadDriverEntry(settings.libraryName, settings.getDriverFunc);
    const std::string errorResourceFile(
        withoutControlsAndSpaces(params.value("ErrorResourceFile")));
    dbx::Driver* created = nullptr;
    const int result =
        entryFunction(settings.vendorLib.c_str(), errorResourceFile.c_str(), &created);
    std::unique_ptr<dbx::Driver> driver(created);
    if (result != 0 || !driver) throw DatabaseError("Unable to Load " + settings.vendorLib);
    return driver;
}

}  // namespace

// The driver's rows are handed on as they come, without a copy.
static_assert(std::is_same_v<Row, dbx::Row>);

// Marks the connect or statement in flight on connection for its lifetime. Its end waits for a
// cancel under way, so that the connection may be closed after it.
class SqlConnection::InFlight {
public:
    InFlight(SqlConnection& owner, dbx::Connection& connection) : owner_(owner) {
        std::lock_guard lock(owner_.runningMutex_);
        owner_.running_ = &connection;
    }
    ~InFlight() {
        std::lock_guard lock(owner_.runningMutex_);
        owner_.running_ = nullptr;
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    SqlConnection& owner_;
};

SqlConnection::SqlConnection(std::string name, std::string connectionName)
    : connectionName(std::move(connectionName)), name_(std::move(name)) {}

SqlConnection::~SqlConnection() { close(); }

// The driver and the connection are kept only once the connection stands, so a failure at any
// step leaves the connection closed.
void SqlConnection::open() {
    if (connected()) return;
    loadParams();
    const DriverSettings settings = driverSettings(params, name_);
    if (withoutControlsAndSpaces(params.value("Database")).empty())
        throw DatabaseError("Missing Database property");
    std::unique_ptr<dbx::Driver> driver = loadDriver(settings, params);
    std::unique_ptr<dbx::Connection> connection = newConnection(*driver);
    connect(*connection, settings.driverName);
    rowsetSize_ = rowsetSize(params);
    driver_ = std::move(driver);
    connection_ = std::move(connection);
}

std::string SqlConnection::serverHost() const {
    const std::optional<Params> entry = readConfigSection(connectionFile_, connectionName);
    if (!entry) return {};
    return std::string(dbx::serverHost(withoutControlsAndSpaces(entry->value("Database"))));
}

void SqlConnection::close() {
    connection_.reset();
    driver_.reset();
}

Rows SqlConnection::query(const std::string& sql) {
    open();
    std::unique_ptr<dbx::Cursor> cursor;
    const dbx::ResultCode code = [&] {
        const InFlight inFlight(*this, *connection_);
        return connection_->query(sql, cursor);
    }();
    if (code != dbx::kSuccess) throwDriverError(code, connection_->lastError());
    return cursor ? fetchAll(*cursor) : Rows();
}

void SqlConnection::execute(const std::string& sql) {
    open();
    const dbx::ResultCode code = [&] {
        const InFlight inFlight(*this, *connection_);
        return connection_->execute(sql);
    }();
    if (code != dbx::kSuccess) throwDriverError(code, connection_->lastError());
}

SqlConnection::CancelOutcome SqlConnection::cancel() noexcept {
    std::lock_guard lock(runningMutex_);
    if (!running_) return CancelOutcome::NothingToCancel;
    switch (running_->cancel()) {
        case dbx::kSuccess:
            return CancelOutcome::Cancelled;
        case dbx::kNotSupported:
            return CancelOutcome::CannotCancel;
        default:
            return CancelOutcome::NothingToCancel;
    }
}

void SqlConnection::loadParams() {
    std::optional<Params> entry = readConfigSection(connectionFile_, connectionName);
    if (!entry)
        throw DatabaseError("Driver/Connection Registry File '" +
                            platform::pathToAnsi(connectionFile_) + "' not found");
    params = std::move(*entry);
}

std::unique_ptr<dbx::Connection> SqlConnection::newConnection(dbx::Driver& driver) {
    std::unique_ptr<dbx::Connection> connection;
    const dbx::ResultCode code = driver.getConnection(connection);
    if (code != dbx::kSuccess || !connection) throwDriverError(code, {});
    return connection;
}

// A cancel from another thread ends the connect as it ends a statement.
void SqlConnection::connect(dbx::Connection& connection, const std::string& driverName) {
    passConnectionOptions(connection, params, driverName);
    dbx::ResultCode code = [&] {
        const InFlight inFlight(*this, connection);
        return connection.connect(std::string(withoutControlsAndSpaces(params.value("Database"))),
                                  params.value("User_Name"), params.value("Password"));
    }();
    if (code == dbx::kSuccess) code = connection.setBlobSize(blobSize(params));
    if (code != dbx::kSuccess) throwDriverError(code, connection.lastError());
}

Rows SqlConnection::fetchAll(dbx::Cursor& cursor) {
    Rows rows;
    for (bool done = false; !done;) {
        const dbx::ResultCode code = cursor.fetch(rowsetSize_, rows, done);
        if (code != dbx::kSuccess) throwDriverError(code, cursor.lastError());
    }
    return rows;
}

namespace {

FailureKind failureKind(dbx::Failure failure) {
    switch (failure) {
        case dbx::Failure::Cancelled:
            return FailureKind::Cancelled;
        case dbx::Failure::ConnectionLost:
            return FailureKind::ConnectionLost;
        case dbx::Failure::Other:
            break;
    }
    return FailureKind::Other;
}

}  // namespace

// A lost connection counts as closed, so that the next statement opens it again.
void SqlConnection::throwDriverError(int resultCode, const dbx::ServerError& server) {
    previousError_ = driverErrorMessage(resultCode, server.message, previousError_);
    const FailureKind kind = failureKind(server.kind);
    if (kind == FailureKind::ConnectionLost) close();
    throw DatabaseError(previousError_, {server.gdsCode, server.sqlCode}, kind);
}

}  // namespace db
