#pragma once

#include <string>

#include "dbx/DriverInterface.h"

namespace fbdriver {

// What the connection options decide; everything else is accepted and has no effect.
struct ConnectionOptions {
    std::string roleName;
    std::string serverCharSet;
    std::string serverPort;
    bool waitOnLocks = true;
    bool autoCommit = true;
    bool trimChar = false;
    dbx::Isolation isolation = dbx::Isolation::ReadCommitted;
    int sqlDialect = 3;
    int connectionTimeout = 0;

    // Takes one option; a value of the wrong kind or out of range gives kInvalidParameter.
    dbx::ResultCode set(dbx::Option option, const dbx::OptionValue& value);

    // Database parameter buffer for an attachment; throws DriverError on oversized text.
    std::string databaseParameters(const std::string& user, const std::string& password) const;
    // Whether statements without rows run in one transaction that the server commits after
    // each of them (one exchange a statement), rather than in a transaction of their own that
    // the driver commits (three). Either way each takes effect alone; AutoCommit=False picks the
    // second, for a server whose automatic commit misbehaves.
    bool serverCommitsEachStatement() const { return autoCommit; }
    // Transaction parameter buffer; with automaticCommit the server commits each statement.
    std::string transactionParameters(bool automaticCommit = false) const;
    // database with the server port put after its host ("host/port:path").
    std::string databaseWithPort(const std::string& database) const;
};

}  // namespace fbdriver
