// bench_run: races the program against the database's own client and prints the figures.
//   bench_run --program DIR --work DIR --make-database SCRIPT
//             [--sizes 1000,10000,100000] [--ticks 1000,10000] [--runs 5]
//             [--write-back-runs 15] [--link-delay MS (10)] [--only PART,...] [--out FILE]
//             [--command TEXT]
// The parts, in the order they run: start-up, write-back, selection, memory, slow-link (the
// start-up with 10,000 bills and the write-back of 1,000, through bench_delay_proxy). Each
// writes its own section of FILE; --only runs the parts named and replaces only their
// sections. TEXT is the command line the document names (tools/bench.sh passes its own).
// DIR (program) holds salsendcheck with its driver and the bench_* programs; the work folder
// must be writable by the database server. Needs ISC_USER / ISC_PASSWORD and an X server in
// DISPLAY. See tools/bench.sh.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchDocument.h"
#include "BenchFiles.h"
#include "BenchRun.h"

namespace {

using bench::BillDatabase;
using bench::Figure;

// Filled by settingsOf, which builds it by brace order, so the field order must match that call.
struct Settings {
    std::vector<int> sizes;
    std::vector<int> ticks;
    int runs = 0;
    int writeBackRuns = 0;
    int linkDelay = 0;
    std::vector<std::string> only;  // empty: every part
    std::string command;
    std::string out;
};

// Splits on commas; an empty list gives no items, so --only "" means every part, and a trailing
// comma adds no empty item.
std::vector<std::string> items(const std::string& list) {
    std::vector<std::string> values;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) values.push_back(item);
    return values;
}

// std::stoi throws on a non-number; main catches it, prints it and exits with 1.
std::vector<int> numbers(const std::string& list) {
    std::vector<int> values;
    for (const std::string& item : items(list)) values.push_back(std::stoi(item));
    return values;
}

// Arguments are joined with single spaces and no quoting, so one holding a space reads as several
// in the document.
std::string commandLine(int argc, char** argv) {
    std::string command = argv[0];
    for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
    return command;
}

// Defaults go in first, then each argv pair overwrites or adds; --command defaults to the real
// command line. The three required options have no default, so the check below sees only what argv
// gave.
std::map<std::string, std::string> parseOptions(int argc, char** argv) {
    std::map<std::string, std::string> options{{"--sizes", "1000,10000,100000"},
                                               {"--ticks", "1000,10000"},
                                               {"--runs", "5"},
                                               {"--write-back-runs", "15"},
                                               {"--out", ""},
                                               {"--link-delay", "10"},
                                               {"--only", ""},
                                               {"--command", commandLine(argc, argv)}};
    // Arguments are taken in pairs with no check of the name, so an unknown option is stored and
    // never read, and a last argument without a value is dropped.
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    for (const char* required : {"--program", "--work", "--make-database"})
        if (!options.count(required)) throw std::runtime_error(std::string(required) + " missing");
    return options;
}

Settings settingsOf(const std::map<std::string, std::string>& options) {
    // at() cannot miss for these keys, since each has a default in parseOptions.
    return {numbers(options.at("--sizes")),
            numbers(options.at("--ticks")),
            std::stoi(options.at("--runs")),
            std::stoi(options.at("--write-back-runs")),
            std::stoi(options.at("--link-delay")),
            items(options.at("--only")),
            options.at("--command"),
            options.at("--out")};
}

// Returns the text after the ": " of the first line starting with prefix, as in /proc/cpuinfo's
// "model name\t: ..."; gives "unknown" when no line matches or the file cannot be read.
std::string firstLine(const std::string& path, const std::string& prefix) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(line.find(':') + 2);
    return "unknown";
}

std::string loadAverage() {
    // The three fields are the 1, 5 and 15 minute averages; if the file cannot be read they stay
    // empty.
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string today() {
    char text[32];
    const std::time_t now = std::time(nullptr);
    // Local time to the minute; the formatted text is far shorter than the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&now));
    return text;
}

// 1000,10000 as "1,000 and 10,000".
std::string listed(const std::vector<int>& values) {
    std::string text;
    // The separator depends on position: none before the first value, " and " before the last, ",
    // " elsewhere; 1000,10000,100000 gives "1,000, 10,000 and 100,000".
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i == 0                   ? ""
                 : i + 1 == values.size() ? " and "
                                          : ", ") +
                bench::withThousands(values[i]);
    return text;
}

// The largest of --sizes; the selection and memory parts use only this one.
int largest(const std::vector<int>& sizes) { return *std::max_element(sizes.begin(), sizes.end()); }

// The slow-link part uses these fixed sizes rather than --sizes and --ticks.
constexpr int kSlowLinkBills = 10'000;
constexpr int kSlowLinkTicks = 1'000;
// The write-back's one row on a database that waits for the disk at each commit.
constexpr BillDatabase kForcedWrites{10'000, true};
// Ticks for the forced-writes row, which runs whatever --ticks holds.
constexpr int kForcedWritesTicks = 1'000;

// A part of the benchmark: the databases it needs, its run, and how its figures are made.
struct Part {
    const char* name;  // as --only names it
    const char* heading;
    // heading names the document section that withSections replaces; databases lists what
    // prepareDatabases must make before any part runs; method is the text placed before the part's
    // table.
    std::vector<BillDatabase> (*databases)(const Settings&);
    std::vector<Figure> (*run)(bench::BenchRun&, bench::Contenders&, const Settings&);
    std::string (*method)(const Settings&);
};

// One database per --sizes entry, each given only its bill count.
std::vector<BillDatabase> eachSize(const Settings& settings) {
    std::vector<BillDatabase> databases;
    for (int bills : settings.sizes) databases.push_back({bills});
    return databases;
}

// Prints the table of a scenario as soon as it is done, and adds it to the part's figures.
void report(std::vector<Figure>& figures, const std::vector<Figure>& table) {
    // Printed and flushed as each scenario ends, so progress shows during a long run even when
    // stdout is a pipe.
    std::printf("%s\n", bench::figureTable(table).c_str());
    std::fflush(stdout);
    figures.insert(figures.end(), table.begin(), table.end());
}

std::string turns(int runs) {
    return "Medians of " + std::to_string(runs) +
           " runs, the contenders taking turns, the first moving on by one at every turn; "
           "ratios taken within each turn.";
}

// Listed in running order; newly added sections also take this order in the document, while
// sections already there keep their place.
const Part kParts[] = {
    {"start-up", "Start-up", eachSize,
     [](bench::BenchRun& run, bench::Contenders&, const Settings& settings) {
         std::vector<Figure> figures;
         for (int bills : settings.sizes) report(figures, run.startUp(bills));
         return figures;
     },
     [](const Settings& settings) {
         return turns(settings.runs) + " A warm-up turn first, dropped.";
     }},
    {"write-back", "Write-back",
     [](const Settings& settings) {
         std::vector<BillDatabase> databases = eachSize(settings);
         databases.push_back(kForcedWrites);
         return databases;
     },
     [](bench::BenchRun& run, bench::Contenders&, const Settings& settings) {
         std::vector<Figure> figures;
         for (int bills : settings.sizes)
             for (int ticks : settings.ticks)
                 if (ticks <= bills) report(figures, run.writeBack({bills}, ticks));
         // The forced-writes row runs once each time this part runs, on its own database, whatever
         // the sizes.
         report(figures, run.writeBack(kForcedWrites, kForcedWritesTicks));
         return figures;
     },
     [](const Settings& settings) {
         return "Forced writes off: the server leaves each commit's pages to the operating "
                "system rather than waiting for the disk, so that a shared disk does not drown "
                "the program's cost; the row marked \"forced writes on\" runs on a database of "
                "its own with the server's default, as a site's. Each row: a warm-up turn, "
                "dropped, then " +
                std::to_string(settings.writeBackRuns) +
                " turns; in each the program and the loop run once, back to back on the same "
                "database, the marks reset before each, the one that goes first alternating "
                "from turn to turn. The loop lists the bills on its attachment first, as the "
                "window does. A ratio is the median of the ratios taken within each turn.";
     }},
    {"selection", "Select all / none",
     [](const Settings& settings) { return std::vector<BillDatabase>{{largest(settings.sizes)}}; },
     [](bench::BenchRun& run, bench::Contenders&, const Settings& settings) {
         std::vector<Figure> figures;
         report(figures, run.selection(largest(settings.sizes)));
         return figures;
     },
     [](const Settings& settings) {
         return "Medians of " + std::to_string(settings.runs) + " runs.";
     }},
    {"memory", "Peak memory",
     [](const Settings& settings) {
         // {0} is the empty-list database that the memory part's empty run opens through
         // program(0).
         return std::vector<BillDatabase>{{largest(settings.sizes)}, {0}};
     },
     [](bench::BenchRun& run, bench::Contenders&, const Settings& settings) {
         std::vector<Figure> figures;
         report(figures, run.memory(largest(settings.sizes)));
         return figures;
     },
     [](const Settings& settings) {
         return turns(settings.runs) +
                " A warm-up turn first, dropped. MB are 1,024 kB as "
                "/proc reports them.";
     }},
    // Last: from here on every contender goes through the slow link.
    {"slow-link", "Slow link",
     [](const Settings&) { return std::vector<BillDatabase>{{kSlowLinkBills}}; },
     [](bench::BenchRun& run, bench::Contenders& contenders, const Settings& settings) {
         // Nothing routes the contenders back off the proxy afterwards, which is why this part is
         // kept last.
         contenders.useSlowLink(settings.linkDelay);
         std::vector<Figure> figures;
         report(figures, run.slowLinkStartUp(kSlowLinkBills));
         report(figures, run.slowLinkWriteBack(kSlowLinkBills, kSlowLinkTicks));
         return figures;
     },
     [](const Settings& settings) {
         return turns(settings.runs) +
                " Each connection goes through `bench_delay_proxy`, "
                "which holds every byte " +
                std::to_string(settings.linkDelay) +
                " ms in each direction and counts the client's request bursts (its round "
                "trips). Forced writes off, as in the write-back's rows.";
     }},
};

bool chosen(const Part& part, const Settings& settings) {
    // Compared with the exact names in kParts; requireKnownParts has already rejected any other.
    return settings.only.empty() ||
           std::find(settings.only.begin(), settings.only.end(), part.name) != settings.only.end();
}

void requireKnownParts(const Settings& settings) {
    // Checked before any database is made, so a mistyped --only fails at once.
    for (const std::string& name : settings.only)
        if (std::none_of(std::begin(kParts), std::end(kParts),
                         [&name](const Part& part) { return part.name == name; }))
            throw std::runtime_error("no part named " + name);
}

// Each database asked for by a chosen part is made once, even when several parts ask for databases
// that compare equal; parts run in kParts order, so the databases are made in that order too.
void prepareDatabases(bench::Contenders& contenders, const Settings& settings) {
    std::vector<BillDatabase> prepared;
    for (const Part& part : kParts) {
        if (!chosen(part, settings)) continue;
        for (const BillDatabase& database : part.databases(settings)) {
            if (std::find(prepared.begin(), prepared.end(), database) != prepared.end()) continue;
            contenders.prepare(database);
            prepared.push_back(database);
        }
    }
}

bench::Section runPart(const Part& part, bench::BenchRun& run, bench::Contenders& contenders,
                       const Settings& settings) {
    // Date and load average are taken before the run and the load again after, so the section
    // shows how busy the machine was around it.
    const std::string started = today();
    const std::string before = loadAverage();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Figure> figures = part.run(run, contenders, settings);
    // A duration in units of 60 seconds, so count() is in minutes; 90 seconds prints as "1.5".
    const std::chrono::duration<double, std::ratio<60>> took =
        std::chrono::steady_clock::now() - start;
    char minutes[32];
    std::snprintf(minutes, sizeof minutes, "%.1f", took.count());
    // The body opens with the line naming command, date, duration and load, then the method text
    // and the table; heading is what withSections matches against the old document.
    return {part.heading, "Made by `" + settings.command + "` on " + started + " in " + minutes +
                              " minutes; load average " + before + " before, " + loadAverage() +
                              " after. " + part.method(settings) + "\n\n" +
                              bench::figureTable(figures)};
}

// Used in the document only when it has no header of its own, since withSections keeps a non-blank
// old header.
std::string header(const Settings& settings, const std::string& started) {
    return "# Benchmarks\n\nMade by `" + settings.command + "` on " + started + ": " +
           std::to_string(settings.runs) + " runs (the loopback write-back " +
           std::to_string(settings.writeBackRuns) + "), " + listed(settings.sizes) +
           " bills, write-backs of " + listed(settings.ticks) + " ticked, a slow link of " +
           std::to_string(settings.linkDelay) +
           " ms each way. Each section names the command that made it: a run with `--only` "
           "replaces only its own sections. See the README, \"Benchmarks\".\n\nMachine: " +
           firstLine("/proc/cpuinfo", "model name") + ", " +
           std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores.\n";
}

void writeDocument(const Settings& settings, const std::string& started,
                   const std::vector<bench::Section>& sections) {
    std::string old;
    // Without --only every part runs and the old file is not read, so the whole document, header
    // included, is made anew. With --only, a missing or unreadable file just starts from an empty
    // text.
    if (!settings.only.empty()) {
        try {
            old = bench::readFile(settings.out);
        } catch (const std::exception&) {
        }
    }
    bench::writeFile(settings.out, bench::withSections(old, header(settings, started), sections));
}

}  // namespace

// Everything is checked and set up before the first part runs: options, part names, the
// contenders' files, then every database needed. Any exception ends with its message and exit code
// 1. Because the document is written only after all chosen parts finish, a failed run leaves the
// old file as it was.
int main(int argc, char** argv) {
    try {
        const auto options = parseOptions(argc, argv);
        const Settings settings = settingsOf(options);
        requireKnownParts(settings);
        const std::string started = today();
        bench::Contenders contenders(options.at("--program"), options.at("--work"),
                                     options.at("--make-database"));
        prepareDatabases(contenders, settings);
        // Most scenarios get settings.runs turns; writeBackRuns goes only to the loopback
        // write-back.
        bench::BenchRun run(contenders, settings.runs, settings.writeBackRuns);
        std::vector<bench::Section> sections;
        for (const Part& part : kParts)
            if (chosen(part, settings))
                sections.push_back(runPart(part, run, contenders, settings));
        // Without --out the tables are only printed.
        if (!settings.out.empty()) writeDocument(settings, started, sections);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_run: %s\n", error.what());
        return 1;
    }
    return 0;
}
