#pragma once
// What every real-server test sets up the same way, on Linux and under Wine alike: the SYSDBA
// password the server package wrote, and the bill tables of demo/bill-schema.sql. The files are
// named by the caller, in its platform's form.

#include <functional>
#include <string>

#include "support/Session.h"

namespace testsupport {

// The value of ISC_PASSWORD in the server package's password file; throws std::runtime_error
// when there is none.
std::string readSysdbaPassword(const std::string& passwordFile);

// The empty bill tables of the schema file, each statement in a transaction of its own.
void createBillTables(Session& session, const std::string& schemaFile);

// Whether a statement of some attachment to the monitor's database waits for a row lock that
// another transaction holds, as the server's monitoring tables show it now.
bool someStatementWaitsForALock(Session& monitor);

// True once some statement on the monitor's database waits for a row lock that another
// transaction holds; false once ended(), asked between looks, says the awaited statement has
// ended.
bool awaitLockWait(Session& monitor, const std::function<bool()>& ended);

}  // namespace testsupport
