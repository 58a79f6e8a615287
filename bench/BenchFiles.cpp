/*
 * Whole-file byte input and output for the benchmark programs, NUL-separated statement lists built
 * on it, and reading of the slow link's count file.
 */
#include "BenchFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace bench {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Checked after writing, so a file that failed to open also throws here.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> readStatements(const std::string& path) {
    const std::string bytes = readFile(path);
    std::vector<std::string> statements;
    // Each NUL ends a statement, so a trailing NUL adds no empty entry while "a\0\0" gives "a" and
    // ""; any text after the last NUL is still taken.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\0', start);
        statements.push_back(bytes.substr(start, end - start));
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return statements;
}

void writeStatements(const std::string& path, const std::vector<std::string>& statements) {
    std::string bytes;
    for (const std::string& statement : statements) bytes += statement + '\0';
    writeFile(path, bytes);
}

std::optional<LinkCounts> linkCounts(const std::string& path) {
    const char* named = std::getenv("BENCH_PROXY_COUNTS");
    // An explicit path wins over BENCH_PROXY_COUNTS; the result is empty only when neither is
    // given, and otherwise a missing file throws from readFile.
    if (path.empty() && !named) return std::nullopt;
    std::istringstream in(readFile(path.empty() ? named : path));
    std::string openWord, burstsWord;
    LinkCounts counts;
    // The two words are read and skipped unchecked; only the two numbers are kept.
    if (!(in >> openWord >> counts.open >> burstsWord >> counts.bursts))
        throw std::runtime_error("unreadable link counts");
    return counts;
}

}  // namespace bench
