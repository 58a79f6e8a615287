// bench_fetch_loop: the contender written straight against the client library.
//   select DATABASE SQL_FILE         attach, prepare, fetch every row, detach; times all of it
//   update DATABASE STATEMENTS_FILE LIST_SQL_FILE
//                                    lists the bills as the window does before its write-back
//                                    (a first UPDATE on a fresh attachment costs milliseconds
//                                    more), then each statement (NUL-separated) committed by the
//                                    server as it completes, in one transaction on that
//                                    attachment; times the start of the transaction and the
//                                    statements
// Prints "seconds S" and the count of rows or statements; over the slow link, the round trips
// the statements took.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "BenchFiles.h"
#include "FbClient.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void fetchEveryRow(const std::string& database, const std::string& sql) {
    const Clock::time_point start = Clock::now();
    bench::FbClient client(database);
    std::size_t rows = 0;
    client.fetchEach(sql, [&rows](const XSQLVAR&) { ++rows; });
    client.detach();
    std::printf("seconds %.6f\nrows %zu\n", secondsSince(start), rows);
}

void sendEach(const std::string& database, const std::vector<std::string>& statements,
              const std::string& listSql) {
    bench::FbClient client(database);
    client.fetchEach(listSql, [](const XSQLVAR&) {});
    const auto before = bench::linkCounts();
    const Clock::time_point start = Clock::now();
    client.beginAutoCommit();
    for (const std::string& statement : statements) client.execute(statement);
    const double seconds = secondsSince(start);
    if (before) std::printf("round_trips %ld\n", bench::linkCounts()->bursts - before->bursts);
    client.rollback();
    client.detach();
    std::printf("seconds %.6f\nstatements %zu\n", seconds, statements.size());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "select" && argc == 4) || (mode == "update" && argc == 5))) {
        std::fprintf(stderr, "usage: %s select DATABASE SQL_FILE | update DATABASE FILE SQL_FILE\n",
                     argv[0]);
        return 2;
    }
    try {
        if (mode == "select") {
            fetchEveryRow(argv[2], bench::readFile(argv[3]));
        } else {
            sendEach(argv[2], bench::readStatements(argv[3]), bench::readFile(argv[4]));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_fetch_loop: %s\n", error.what());
        return 1;
    }
    return 0;
}
