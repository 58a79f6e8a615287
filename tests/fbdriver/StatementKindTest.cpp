// The caller says which kind of statement it runs: one without rows goes to the server as it
// is, a query is prepared once, executed and fetched. Counted twice: the client calls the
// driver makes (through a client library that counts them) and the runs the server made (a
// sequence that every run advances once).

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "support/RowName.h"

namespace fbtest {
namespace {

using Calls = std::vector<std::string>;

Calls takeClientCalls() {
    static const auto take = [] {
        void* library = dlopen(COUNTING_CLIENT_PATH, RTLD_NOW | RTLD_LOCAL);
        void* symbol = library ? dlsym(library, "takeClientCalls") : nullptr;
        if (!symbol) throw std::runtime_error("cannot load " COUNTING_CLIENT_PATH);
        return reinterpret_cast<void (*)(Calls&)>(symbol);
    }();
    Calls calls;
    take(calls);
    return calls;
}

enum class Path { WithoutRows, Query };

struct KindCase {
    const char* name;
    Path path;
    std::string sql;
    Calls calls;
};

void PrintTo(const KindCase& row, std::ostream* out) { *out << row.name; }

const std::string kCountedSelect = "SELECT GEN_ID(runs, 1) FROM RDB$DATABASE";
const std::string kCountedUpdate =
    "UPDATE bills SET mark = CAST(GEN_ID(runs, 1) AS CHAR(1)) WHERE id = 'B1'";
const std::string kCountedReturning = kCountedUpdate + " RETURNING mark";

const KindCase kKindCases[] = {
    {"QueryPreparedOnce",
     Path::Query,
     kCountedSelect,
     {"isc_dsql_prepare", "isc_dsql_sql_info", "isc_dsql_execute", "isc_dsql_fetch",
      "isc_dsql_fetch", "isc_commit_transaction"}},
    {"QueryWithoutCursor",
     Path::Query,
     kCountedUpdate,
     {"isc_dsql_prepare", "isc_dsql_sql_info", "isc_dsql_execute", "isc_commit_transaction"}},
    {"QueryReturningValues",
     Path::Query,
     kCountedReturning,
     {"isc_dsql_prepare", "isc_dsql_sql_info", "isc_dsql_execute", "isc_commit_transaction"}},
    {"UpdateSentAtOnce",
     Path::WithoutRows,
     kCountedUpdate,
     {"isc_dsql_execute_immediate", "isc_commit_transaction"}},
    // The server answers that the statement has columns before running it; it then runs once,
    // prepared, and its rows are read and dropped.
    {"SelectRowsDropped",
     Path::WithoutRows,
     kCountedSelect,
     {"isc_dsql_execute_immediate", "isc_dsql_prepare", "isc_dsql_sql_info", "isc_dsql_execute",
      "isc_dsql_fetch", "isc_dsql_fetch", "isc_commit_transaction"}},
    // Values handed back by a single run need no cursor: the server runs it at once and drops
    // them.
    {"ReturningValuesDropped",
     Path::WithoutRows,
     kCountedReturning,
     {"isc_dsql_execute_immediate", "isc_commit_transaction"}},
};

class StatementKindTest : public DriverTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        database.execute("CREATE SEQUENCE runs");
        database.execute("CREATE TABLE bills (id VARCHAR(10) PRIMARY KEY, mark CHAR(1))");
        database.execute("INSERT INTO bills VALUES ('B1', 'N')");
    }

    std::string runs() {
        return database.query("SELECT CAST(GEN_ID(runs, 0) AS VARCHAR(10)) FROM RDB$DATABASE")
            .at(0)
            .at(0)
            .value();
    }
};

TEST_P(StatementKindTest, RunsOnceWithTheCallsOfItsKind) {
    auto connection = connect({}, COUNTING_CLIENT_PATH);
    takeClientCalls();

    if (GetParam().path == Path::Query) {
        std::unique_ptr<dbx::Cursor> cursor;
        ASSERT_EQ(connection->query(GetParam().sql, 20, cursor), dbx::kSuccess);
        Rows rows;
        for (bool done = !cursor; !done;) ASSERT_EQ(cursor->fetch(20, rows, done), dbx::kSuccess);
    } else {
        execute(*connection, GetParam().sql);
    }

    EXPECT_EQ(takeClientCalls(), GetParam().calls);
    EXPECT_EQ(runs(), "1");
    EXPECT_EQ(otherTransactions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, StatementKindTest, ::testing::ValuesIn(kKindCases),
                         testsupport::RowName());

}  // namespace
}  // namespace fbtest
