#pragma once
// Files the benchmark programs hand each other: statement texts as exact bytes, several of
// them separated by NUL (a text may hold line breaks of its own).

#include <optional>
#include <string>
#include <vector>

namespace bench {

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

std::vector<std::string> readStatements(const std::string& path);
void writeStatements(const std::string& path, const std::vector<std::string>& statements);

// The slow link's count file (bench_delay_proxy), named by BENCH_PROXY_COUNTS.
struct LinkCounts {
    int open = 0;     // connections open through it now
    long bursts = 0;  // the clients' round trips so far
};
// The counts now; nullopt when no slow link is named.
std::optional<LinkCounts> linkCounts(const std::string& path = "");

}  // namespace bench
