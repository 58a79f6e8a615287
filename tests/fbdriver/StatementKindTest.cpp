// The caller says which kind of statement it runs: one without rows goes to the server as it
// is, in the transaction that the server commits after each statement (or, with
// AutoCommit=False, in one of its own), a query is prepared once, executed and fetched in one
// of its own. Counted twice: the client calls the
// driver makes (through a client library that counts them) and the runs the server made (a
// sequence that every run advances once).

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "support/RowName.h"

namespace fbtest {
namespace {

enum class Path { WithoutRows, Query };

struct KindCase {
    const char* name;
    Path path;
    std::string sql;
    Calls calls;
    Options options = {};
    int transactionsLeftOpen = 0;  // the one the server commits in stays for the next statement
};

void PrintTo(const KindCase& row, std::ostream* out) { *out << row.name; }

const std::string kCountedSelect = "SELECT GEN_ID(runs, 1) FROM RDB$DATABASE";
const std::string kCountedUpdate =
    "UPDATE bills SET mark = CAST(GEN_ID(runs, 1) AS CHAR(1)) WHERE id = 'B1'";
const std::string kCountedReturning = kCountedUpdate + " RETURNING mark";

const Options kDriverCommits = {{dbx::Option::AutoCommit, false}};

const KindCase kKindCases[] = {
    {"QueryPreparedOnce",
     Path::Query,
     kCountedSelect,
     {"isc_start_transaction", "isc_dsql_prepare", "isc_dsql_sql_info", "isc_dsql_execute",
      "isc_dsql_fetch", "isc_dsql_fetch", "isc_commit_transaction"}},
    {"QueryWithoutCursor",
     Path::Query,
     kCountedUpdate,
     {"isc_start_transaction", "isc_dsql_prepare", "isc_dsql_sql_info", "isc_dsql_execute",
      "isc_commit_transaction"}},
    {"QueryReturningValues",
     Path::Query,
     kCountedReturning,
     {"isc_start_transaction", "isc_dsql_prepare", "isc_dsql_sql_info", "isc_dsql_execute",
      "isc_commit_transaction"}},
    {"UpdateSentAtOnce",
     Path::WithoutRows,
     kCountedUpdate,
     {"isc_start_transaction", "isc_dsql_execute_immediate"},
     {},
     1},
    {"UpdateSentAtOnceAndCommittedByTheDriver",
     Path::WithoutRows,
     kCountedUpdate,
     {"isc_start_transaction", "isc_dsql_execute_immediate", "isc_commit_transaction"},
     kDriverCommits},
    // The server answers that the statement has columns before running it; it then runs once,
    // prepared, and its rows are read and dropped.
    {"SelectRowsDropped",
     Path::WithoutRows,
     kCountedSelect,
     {"isc_start_transaction", "isc_dsql_execute_immediate", "isc_dsql_prepare",
      "isc_dsql_sql_info", "isc_dsql_execute", "isc_dsql_fetch", "isc_dsql_fetch"},
     {},
     1},
    // Values handed back by a single run need no cursor: the server runs it at once and drops
    // them.
    {"ReturningValuesDropped",
     Path::WithoutRows,
     kCountedReturning,
     {"isc_start_transaction", "isc_dsql_execute_immediate"},
     {},
     1},
};

class StatementKindTest : public DriverTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        database.execute("CREATE SEQUENCE runs");
        database.execute("CREATE TABLE bills (id VARCHAR(10) PRIMARY KEY, mark CHAR(1))");
        database.execute("INSERT INTO bills (id, mark) VALUES ('B1', 'N')");
    }

    std::string runs() {
        return database.query("SELECT CAST(GEN_ID(runs, 0) AS VARCHAR(10)) FROM RDB$DATABASE")
            .at(0)
            .at(0)
            .value();
    }
};

TEST_P(StatementKindTest, RunsOnceWithTheCallsOfItsKind) {
    auto connection = connect(GetParam().options, COUNTING_CLIENT_PATH);
    takeClientCalls();

    if (GetParam().path == Path::Query) {
        std::unique_ptr<dbx::Cursor> cursor;
        ASSERT_EQ(connection->query(GetParam().sql, cursor), dbx::kSuccess);
        Rows rows;
        for (bool done = !cursor; !done;) ASSERT_EQ(cursor->fetch(20, rows, done), dbx::kSuccess);
    } else {
        execute(*connection, GetParam().sql);
    }

    EXPECT_EQ(takeClientCalls(), GetParam().calls);
    EXPECT_EQ(runs(), "1");
    EXPECT_EQ(otherTransactions(), GetParam().transactionsLeftOpen);
}

// The write-back's floor: one exchange a statement. The transaction is ended before the detach,
// which the server refuses while one is open.
TEST_F(StatementKindTest, ServerCommittedStatementsCostOneCallEach) {
    auto connection = connect({}, COUNTING_CLIENT_PATH);
    takeClientCalls();
    for (int i = 0; i < 3; ++i) execute(*connection, kCountedUpdate);
    EXPECT_EQ(takeClientCalls(),
              (Calls{"isc_start_transaction", "isc_dsql_execute_immediate",
                     "isc_dsql_execute_immediate", "isc_dsql_execute_immediate"}));

    connection.reset();
    EXPECT_EQ(takeClientCalls(), Calls{"isc_rollback_transaction"});
    EXPECT_EQ(otherAttachments(), 0);
    EXPECT_EQ(runs(), "3");
}

INSTANTIATE_TEST_SUITE_P(Paths, StatementKindTest, ::testing::ValuesIn(kKindCases),
                         testsupport::RowName());

}  // namespace
}  // namespace fbtest
