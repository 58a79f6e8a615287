// bench_run: races the program against the database's own client and prints the figures.
//   bench_run --program DIR --work DIR --make-database SCRIPT
//             [--sizes 1000,10000,100000] [--ticks 1000,10000] [--runs 5] [--out FILE]
//             [--link-delay MS (10)] [--only slow-link]
// The slow-link part (start-up with 10,000 bills, the write-back of 1,000) runs last, through
// bench_delay_proxy; --only slow-link runs it alone and replaces only its section of FILE.
// DIR (program) holds salsendcheck with its driver and the bench_* programs; the work folder
// must be writable by the database server. Needs ISC_USER / ISC_PASSWORD and an X server in
// DISPLAY. See tools/bench.sh.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "BenchRun.h"

namespace {

using Options = std::map<std::string, std::string>;

Options parseOptions(int argc, char** argv) {
    Options options{{"--sizes", "1000,10000,100000"},
                    {"--ticks", "1000,10000"},
                    {"--runs", "5"},
                    {"--out", ""},
                    {"--link-delay", "10"},
                    {"--only", ""}};
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    for (const char* required : {"--program", "--work", "--make-database"})
        if (!options.count(required)) throw std::runtime_error(std::string(required) + " missing");
    return options;
}

std::vector<int> numbers(const std::string& list) {
    std::vector<int> values;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) values.push_back(std::stoi(item));
    return values;
}

std::string firstLine(const std::string& path, const std::string& prefix) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(line.find(':') + 2);
    return "unknown";
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string today() {
    char text[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&now));
    return text;
}

constexpr int kSlowLinkBills = 10'000;
constexpr int kSlowLinkTicks = 1'000;
constexpr char kSlowLinkHeading[] = "## Slow link";

bool slowLinkOnly(const Options& options) { return options.at("--only") == "slow-link"; }

void report(std::vector<bench::Figure>& all, std::vector<bench::Figure> figures) {
    std::printf("%s\n", bench::figureTable(figures).c_str());
    std::fflush(stdout);
    all.insert(all.end(), figures.begin(), figures.end());
}

std::vector<bench::Figure> runSlowLink(bench::Contenders& contenders, bench::BenchRun& run,
                                       const Options& options) {
    contenders.useSlowLink(std::stoi(options.at("--link-delay")));
    std::vector<bench::Figure> all;
    report(all, run.slowLinkStartUp(kSlowLinkBills));
    report(all, run.slowLinkWriteBack(kSlowLinkBills, kSlowLinkTicks));
    return all;
}

// Runs every scenario on loopback; each table is printed as soon as it is done.
std::vector<bench::Figure> runAll(bench::BenchRun& run, const Options& options) {
    const std::vector<int> sizes = numbers(options.at("--sizes"));
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    std::vector<bench::Figure> all;
    for (int bills : sizes) report(all, run.startUp(bills));
    for (int bills : sizes)
        for (int ticks : numbers(options.at("--ticks")))
            if (ticks <= bills) report(all, run.writeBack(bills, ticks));
    report(all, run.selection(largest));
    report(all, run.memory(largest));
    return all;
}

std::string document(const std::vector<bench::Figure>& figures, const std::string& loadBefore,
                     int runs) {
    return "# Benchmarks\n\nMade by `bash tools/bench.sh` on " + today() + ": medians of " +
           std::to_string(runs) +
           " runs, the contenders taking turns (see the README, \"Benchmarks\"). Ratios are "
           "taken run by run. MB are 1,024 kB as /proc reports them.\n\n"
           "Machine: " +
           firstLine("/proc/cpuinfo", "model name") + ", " +
           std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores; load average " + loadBefore +
           " before, " + loadAverage() + " after.\n\n" + bench::figureTable(figures);
}

std::string slowLinkSection(const std::vector<bench::Figure>& figures,
                            const std::string& loadBefore, int runs, const Options& options) {
    return std::string(kSlowLinkHeading) +
           "\n\nMade by `bash tools/bench.sh --only slow-link` on " + today() + ": medians of " +
           std::to_string(runs) +
           " runs, the contenders taking turns, each connection through `bench_delay_proxy`, "
           "which holds every byte " +
           options.at("--link-delay") +
           " ms in each direction and counts the client's request bursts (its round trips). "
           "Load average " +
           loadBefore + " before, " + loadAverage() + " after.\n\n" + bench::figureTable(figures);
}

// The document as it was, with its slow-link section (if any) replaced by section.
std::string withSlowLinkSection(const std::string& path, const std::string& section) {
    std::string text;
    try {
        text = bench::readFile(path);
    } catch (const std::exception&) {
    }
    const std::size_t old = text.find(kSlowLinkHeading);
    if (old != std::string::npos) text.erase(old);
    if (!text.empty() && !text.ends_with("\n\n")) text += "\n";
    return text + section;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parseOptions(argc, argv);
        const int runs = std::stoi(options.at("--runs"));
        const std::string loadBefore = loadAverage();
        bench::Contenders contenders(options.at("--program"), options.at("--work"),
                                     options.at("--make-database"));
        std::vector<int> sizes = numbers(options.at("--sizes"));
        if (slowLinkOnly(options)) sizes.clear();
        if (!slowLinkOnly(options)) contenders.prepare(0);
        if (std::find(sizes.begin(), sizes.end(), kSlowLinkBills) == sizes.end())
            sizes.push_back(kSlowLinkBills);
        for (int bills : sizes) contenders.prepare(bills);
        bench::BenchRun run(contenders, runs);
        std::vector<bench::Figure> loopback;
        if (!slowLinkOnly(options)) loopback = runAll(run, options);
        const std::string loadBeforeSlowLink = loadAverage();
        const std::vector<bench::Figure> slow = runSlowLink(contenders, run, options);
        const std::string out = options.at("--out");
        if (out.empty()) return 0;
        const std::string section = slowLinkSection(slow, loadBeforeSlowLink, runs, options);
        bench::writeFile(out, slowLinkOnly(options)
                                  ? withSlowLinkSection(out, section)
                                  : document(loopback, loadBefore, runs) + "\n" + section);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_run: %s\n", error.what());
        return 1;
    }
    return 0;
}
