// A connect that the server's host never answers: bounded by Connection Timeout whatever holds
// it, ended at once by a cancel, and otherwise left to the client's own limits.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <ibase.h>

#include "DriverFixture.h"
#include "support/RowName.h"
#include "support/UnansweringHosts.h"

namespace fbtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Unanswering {
    const char* name;
    std::string (*database)(const testsupport::DroppingHost&, const testsupport::MuteServer&);
    friend void PrintTo(const Unanswering& row, std::ostream* out) { *out << row.name; }
};

const Unanswering kUnanswering[] = {
    {"HostDroppingTheRequest",
     [](const testsupport::DroppingHost& host, const testsupport::MuteServer&) {
         return host.database();
     }},
    {"ServerNeverAnswering",
     [](const testsupport::DroppingHost&, const testsupport::MuteServer& server) {
         return server.database();
     }},
};

class BoundedConnectTest : public DriverTest, public ::testing::WithParamInterface<Unanswering> {
protected:
    std::string database() const { return GetParam().database(dropping, mute); }

    testsupport::DroppingHost dropping;
    testsupport::MuteServer mute;
};

// The seconds run from the connect's start; the message names the host as Database gives it.
TEST_P(BoundedConnectTest, EndsWhenConnectionTimeoutRunsOut) {
    auto connection = newConnection({{dbx::Option::ConnectionTimeout, 2}});
    const auto start = Clock::now();
    EXPECT_EQ(connection->connect(database(), "SYSDBA", "unused"), dbx::kConnectionFailed);
    const auto took = Clock::now() - start;

    EXPECT_GE(took, 2s);
    EXPECT_LT(took, 3s);
    const dbx::ServerError error = connection->lastError();
    const std::string host = database().substr(0, database().find(':'));
    EXPECT_EQ(error.message, "Unable to complete network request to host \"" + host +
                                 "\".\r\nFailed to establish a connection within 2 seconds.");
    EXPECT_EQ(error.gdsCode, isc_network_error);
    EXPECT_EQ(error.kind, dbx::Failure::Other);
    EXPECT_EQ(connection->execute("select 1 from rdb$database"), dbx::kNotConnected);
}

// Without a time-out only the cancel ends the wait, which it does at once.
TEST_P(BoundedConnectTest, EndsAtOnceOnACancel) {
    auto connection = newConnection();
    auto connect = std::async(std::launch::async,
                              [&] { return connection->connect(database(), "SYSDBA", "unused"); });
    EXPECT_EQ(connect.wait_for(500ms), std::future_status::timeout) << "the connect did not wait";
    EXPECT_EQ(connection->cancel(), dbx::kSuccess);
    ASSERT_EQ(connect.wait_for(2s), std::future_status::ready) << "the cancel did not end it";

    EXPECT_EQ(connect.get(), dbx::kConnectionFailed);
    const dbx::ServerError error = connection->lastError();
    EXPECT_EQ(error.message, "operation was cancelled");
    EXPECT_EQ(error.gdsCode, isc_cancelled);
    EXPECT_EQ(error.kind, dbx::Failure::Cancelled);
}

INSTANTIATE_TEST_SUITE_P(Hosts, BoundedConnectTest, ::testing::ValuesIn(kUnanswering),
                         testsupport::RowName());

}  // namespace
}  // namespace fbtest
