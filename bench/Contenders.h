#pragma once
// The programs raced against each other, one run per call, each against the bill database of
// a given size, and the database work between runs.
//
// The program folder holds salsendcheck with its driver, bench_window, bench_fetch_loop and
// bench_xwait; the work folder, writable by the database server, gets the databases
// (bills-N.fdb, made by make_bill_database.sh), their connection files and the statement files.
// The start-up and the selection run on the databases with forced writes off.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class Background;

// A bill database: its waiting bills, and whether the server waits for the disk at each commit
// (forced writes, its default) or leaves the writing to the operating system.
struct BillDatabase {
    int bills = 0;
    bool forcedWrites = false;

    bool operator==(const BillDatabase&) const = default;
};

class Contenders {
public:
    Contenders(std::string programDir, std::string workDir, std::string makeDatabaseScript);
    ~Contenders();

    // Makes the database (0 bills: empty tables) and its configuration; fails unless the server
    // reports the forced writes asked for.
    void prepare(const BillDatabase& database);

    struct Times {
        double inProcess = 0;  // seconds, as the program measured itself
        double process = 0;    // seconds from fork to exit
    };
    struct Shown {
        double seconds = 0;  // from fork to the window's map
        double peakKilobytes = 0;
    };

    double formCreate(int bills);
    Times fetchLoop(int bills);
    double isql(int bills);
    Shown program(int bills);

    // Writes the UPDATE texts for the first `ticks` listed bills; returns the file.
    std::string writeUpdates(const BillDatabase& database, int ticks);
    struct Updates {
        double seconds = 0;
        std::optional<double> roundTrips;  // over the slow link
    };
    Updates writeBack(const BillDatabase& database, int ticks);
    // Lists the bills first on its attachment, as the window does.
    Updates updateLoop(const BillDatabase& database, const std::string& updatesFile);

    // From now on the contenders reach the server through bench_delay_proxy, which holds each
    // direction delayMs; the checks between runs still go straight to it.
    void useSlowLink(int delayMs);
    // The round trips over the slow link so far, once every connection through it has ended.
    long settledRoundTrips();
    // The number of waiting bills marked confirmed; resetMarks() unmarks them all.
    int markedBills(const BillDatabase& database);
    void resetMarks(const BillDatabase& database);

    std::map<std::string, std::string> selection(int bills);

private:
    std::string location(const BillDatabase& database) const;
    std::string contenderLocation(const BillDatabase& database) const;
    std::string connectionFile(const BillDatabase& database, bool slow) const;
    std::string file(const std::string& name) const { return workDir_ + "/" + name; }
    std::map<std::string, std::string> environment(const BillDatabase& database,
                                                   const char* platform) const;
    std::map<std::string, std::string> window(const std::vector<std::string>& arguments,
                                              const BillDatabase& database);

    std::string programDir_;
    std::string workDir_;
    std::string makeDatabaseScript_;
    std::unique_ptr<Background> slowLink_;
};

// The port the slow link listens on.
inline constexpr int kSlowLinkPort = 3391;

// The user the bill databases are made for.
inline constexpr char kBenchUser[] = "BENCH";

}  // namespace bench
