// Over the fake client library, because no real client older than Firebird 2.0 (isc_interprete,
// no fb_interpret) can be had here: the real driver runs its client calls under Wine against a
// gds32.dll of that kind, which words the server's text with isc_interprete alone and cannot
// cancel a statement. What the layer gets back, and what reaches the client, byte for byte.

#include <windows.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "DriverLoader.h"
#include "OpeningFixture.h"
#include "db/ConfigurationPaths.h"

namespace {

class DriverOverClientWithoutFbInterpret : public OpeningFixture {
public:
    DriverOverClientWithoutFbInterpret() : OpeningFixture(wintest::fakeGds32Dll()) {
        connection_.setConnectionFile(db::connectionFilePath());
    }

    static std::string record(const std::string& event, const std::string& bytes = "") {
        return event + " " + std::to_string(bytes.size()) + "\n" + bytes + "\n";
    }

    wintest::FakeClient client_{dir_};
    db::SqlConnection connection_{"SQLConnection1", "Quenby"};
};

std::vector<std::string> firstColumn(const db::Rows& rows) {
    std::vector<std::string> values;
    for (const auto& row : rows) values.push_back(row.at(0).value_or("<null>"));
    return values;
}

TEST_F(DriverOverClientWithoutFbInterpret, QueryDeliversEveryRowInTheServersOrder) {
    client_.setScript(
        "query\tFROM sal_master\nrow\tS20261126002\nrow\t\xB3\x5C"
        "20261203002\nrow\tS3\n");
    const db::Rows rows = connection_.query("SELECT masterbillid FROM sal_master");
    EXPECT_EQ(firstColumn(rows), (std::vector<std::string>{"S20261126002",
                                                           "\xB3\x5C"
                                                           "20261203002",
                                                           "S3"}));
    EXPECT_TRUE(connection_.connected());
    EXPECT_TRUE(client_.log().starts_with(record("attach", "host:/db/sales.fdb")));
}

// Read committed, waiting, and committed by the server after each statement.
const std::string kServerCommitsEach = "\x03\x09\x0f\x11\x06\x10";

TEST_F(DriverOverClientWithoutFbInterpret,
       UpdatesReachTheClientByteForByteEachCommittedByTheServer) {
    const std::string first =
        "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = '\xB3\x5C"
        "1'\r\n";
    const std::string second =
        "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'S''2'\r\n";
    connection_.execute(first);
    connection_.execute(second);
    EXPECT_EQ(client_.log(), record("attach", "host:/db/sales.fdb") +
                                 record("start", kServerCommitsEach) + record("statement", first) +
                                 record("statement", second));
    connection_.close();
    EXPECT_TRUE(client_.log().ends_with(record("rollback") + record("detach")));
}

TEST_F(DriverOverClientWithoutFbInterpret, RefusedStatementGivesTheServersTextAndTheNextOneRuns) {
    client_.setScript("refuse\t'S1'\tlock conflict on no wait transaction\n");
    EXPECT_EQ(
        failureOf(connection_, "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'S1'"),
        "dbExpress Error: [0x0017]: Statement failed\r\nSQL Server Error: lock conflict on "
        "no wait transaction");
    EXPECT_EQ(
        failureOf(connection_, "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'S2'"),
        "");
    const std::string log = client_.log();
    EXPECT_NE(log.find(record("refused",
                              "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'S1'") +
                       record("rollback")),
              std::string::npos);
}

// The lost connection counts as closed: the next statement opens it again and runs.
TEST_F(DriverOverClientWithoutFbInterpret, LostConnectionFailsThisStatementAndTheNextOpensItAgain) {
    client_.setScript("lose\t'S2'\n");
    connection_.execute("UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'S1'");
    const std::string lost =
        "dbExpress Error: [0x0017]: Statement failed\r\nSQL Server Error: Error reading data "
        "from the connection.";
    EXPECT_EQ(
        failureOf(connection_, "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'S2'"),
        lost);
    const std::string third = "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'S3'";
    EXPECT_EQ(failureOf(connection_, third), "");
    const std::string log = client_.log();
    const std::size_t reopened = log.find(record("attach", "host:/db/sales.fdb"), log.find("S2"));
    ASSERT_NE(reopened, std::string::npos) << log;
    EXPECT_NE(log.find(record("statement", third), reopened), std::string::npos) << log;
}

TEST_F(DriverOverClientWithoutFbInterpret, QueryOfNoRowsIsEmpty) {
    EXPECT_TRUE(connection_.query("SELECT masterbillid FROM sal_master WHERE 1 = 0").empty());
}

// The driver over the fake client, as the layer loads it, and a connection of it.
struct DriverConnection {
    DriverConnection() {
        const DbxGetDriverFunc entry =
            db::loadDriverEntry(wintest::dbxfbDll(), "getSQLDriverINTERBASE");
        dbx::Driver* made = nullptr;
        EXPECT_EQ(entry(wintest::fakeGds32Dll().c_str(), "", &made), 0);
        driver.reset(made);
        EXPECT_EQ(driver->getConnection(connection), dbx::kSuccess);
        EXPECT_EQ(connection->connect("host:/db/sales.fdb", "SYSDBA", "masterke"), dbx::kSuccess);
    }

    std::unique_ptr<dbx::Driver> driver;
    std::unique_ptr<dbx::Connection> connection;  // gone before its driver
};

// Over the fake, because no client without fb_cancel_operation (older than Firebird 2.5) can be
// had here; the real client's cancel runs against the server in RealServerDriverTest. The user's
// stop while an update waits for a bill another clerk holds: this client cannot end it, so the
// statement runs once the holder lets go, and the connection runs the next one.
TEST_F(DriverOverClientWithoutFbInterpret, WithoutTheCancelCallAWaitingStatementRunsToItsEnd) {
    const std::string released = dir_.file("released");
    const std::string waiting = "UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'S2'";
    client_.setScript("wait\t'S2'\t" + released + "\n");
    const DriverConnection opened;
    dbx::Connection* const connection = opened.connection.get();
    EXPECT_EQ(connection->cancel(), dbx::kNotSupported);

    auto run = std::async(std::launch::async, [&] { return connection->execute(waiting); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (client_.log().find(record("wait", waiting)) == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp)
        Sleep(5);
    EXPECT_NE(client_.log().find(record("wait", waiting)), std::string::npos)
        << "the statement did not wait";
    EXPECT_EQ(connection->cancel(), dbx::kNotSupported);
    testsupport::writeFile(released, "");
    if (run.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        ADD_FAILURE() << "the statement still waits";

    EXPECT_EQ(run.get(), dbx::kSuccess) << connection->lastError().message;
    EXPECT_NE(client_.log().find(record("wait", waiting) + record("statement", waiting)),
              std::string::npos)
        << client_.log();
    EXPECT_EQ(connection->execute("UPDATE sal_temp set tran_check = 'Y' where MASTERBILLID = 'S3'"),
              dbx::kSuccess);
}

}  // namespace
