/*
 * Launches and measures each contender (bench_window, bench_fetch_loop, isql-fb, and salsendcheck
 * under bench_xwait) on bill databases in the work folder, and reads or resets their marks through
 * FbClient. The constructor writes the files that all runs share. prepare must run for each
 * database before it is used; it makes the database and both its direct and slow-link connection
 * files. After useSlowLink starts the proxy, contenderLocation and environment point every
 * contender through it, while setup and checks keep the direct location.
 */
#include "Contenders.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "BenchFiles.h"
#include "FbClient.h"
#include "Process.h"
#include "confirm/Statements.h"

namespace bench {
namespace {

// make_bill_database.sh numbers the bills "SB" and eight digits; the odd ones wait.
constexpr char kWaitingBill[] = "MOD(CAST(SUBSTRING(masterbillid FROM 3) AS INTEGER), 2) = 1";

// host:path as the slow link reaches it.
std::string slowLinkDatabase(const std::string& database) {
    // Replaces any port already on the host with the proxy's: "db/3051:/w/x.fdb" has '/' at 2
    // before ':' at 7, giving "db/" plus kSlowLinkPort plus ":/w/x.fdb". With no port, hostEnd is
    // the ':'.
    const std::size_t pathStart = database.find(':');
    const std::size_t hostEnd = std::min(pathStart, database.find('/'));
    return database.substr(0, hostEnd) + "/" + std::to_string(kSlowLinkPort) +
           database.substr(pathStart);
}

// The server the bills are on, as tools/bench.sh names it: what goes before the ':' of a
// Database value, and its port.
std::string serverSetting(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    return value && *value ? value : otherwise;
}

// "10000", or "10000-forced-writes": the part of its files' names that tells one database.
std::string nameOf(const BillDatabase& database) {
    return std::to_string(database.bills) + (database.forcedWrites ? "-forced-writes" : "");
}

std::string credential(const char* name) {
    const char* value = std::getenv(name);
    // Read while prepare writes each connection file, so a missing credential stops the run before
    // any timing.
    if (!value || !*value) throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

}  // namespace

Contenders::Contenders(std::string programDir, std::string workDir, std::string makeDatabaseScript)
    : programDir_(std::move(programDir)),
      workDir_(std::move(workDir)),
      makeDatabaseScript_(std::move(makeDatabaseScript)) {
    // Written in the program folder with CRLF line ends; the other files go in the work folder.
    writeFile(programDir_ + "/Halvern.ini",
              std::string("[privite]\r\nuserid=") + kBenchUser + "\r\n");
    writeFile(file("dbxdrivers.ini"), "[Interbase]\nLibraryName=" + programDir_ +
                                          "/libdbxfb.so\nVendorLib=libfbclient.so.2\n"
                                          "GetDriverFunc=getSQLDriverINTERBASE\n");
    const std::string pending = pendingBillsStatement(kBenchUser);
    writeFile(file("pending.sql"), pending);
    // The isql copy adds the terminator isql-fb needs; the bare one is read by bench_fetch_loop
    // and writeUpdates.
    writeFile(file("pending-isql.sql"), pending + ";\n");
}

Contenders::~Contenders() = default;

void Contenders::prepare(const BillDatabase& database) {
    // The script gets the location, bill count, user and forced-writes word. The server's
    // MON$FORCED_WRITES is then read back and must match; at(0) throws if no row comes back.
    runProcess({"bash", makeDatabaseScript_, location(database), std::to_string(database.bills),
                kBenchUser, database.forcedWrites ? "on" : "off"});
    const std::vector<std::string> forcedWrites =
        FbClient(location(database))
            .firstColumn("SELECT CAST(MON$FORCED_WRITES AS VARCHAR(1)) FROM MON$DATABASE");
    if (forcedWrites.at(0) != (database.forcedWrites ? "1" : "0"))
        throw std::runtime_error("forced writes not as asked on " + location(database));
    // Both connection files are written now, so environment can pick either depending on whether
    // useSlowLink has been called.
    for (const bool slow : {false, true}) {
        const std::string where = slow ? slowLinkDatabase(location(database)) : location(database);
        writeFile(connectionFile(database, slow),
                  "[Quenby]\nDriverName=Interbase\nDatabase=" + where +
                      "\nUser_Name=" + credential("ISC_USER") +
                      "\nPassword=" + credential("ISC_PASSWORD") + "\nSQLDialect=3\n");
    }
}

void Contenders::useSlowLink(int delayMs) {
    // In order: the proxy's listening port, the server port (BENCH_SERVER_PORT, else 3050), the
    // delay, and the count file that settledRoundTrips reads.
    slowLink_ = std::make_unique<Background>(std::vector<std::string>{
        programDir_ + "/bench_delay_proxy", std::to_string(kSlowLinkPort),
        serverSetting("BENCH_SERVER_PORT", "3050"), std::to_string(delayMs), file("link-counts")});
}

long Contenders::settledRoundTrips() {
    for (;;) {
        // With a path given, linkCounts throws rather than returning nullopt, so value() holds;
        // the loop waits in 1 ms steps, without limit, until no connection is open.
        const LinkCounts counts = linkCounts(file("link-counts")).value();
        if (counts.open == 0) return counts.bursts;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

double Contenders::formCreate(int bills) {
    return outputNumber(window({"formcreate", std::to_string(bills)}, {bills}), "seconds");
}

Contenders::Times Contenders::fetchLoop(int bills) {
    const Finished run = runProcess({programDir_ + "/bench_fetch_loop", "select",
                                     contenderLocation({bills}), file("pending.sql")});
    const auto values = outputValues(run.output);
    // A row count other than bills means the loop read the wrong data, so the run is refused.
    if (outputNumber(values, "rows") != bills) throw std::runtime_error("fetch loop: row count");
    // First the loop's own in-process time, then the process's exec-to-exit time.
    return {outputNumber(values, "seconds"), run.seconds};
}

double Contenders::isql(int bills) {
    return runProcess({"isql-fb", "-q", "-i", file("pending-isql.sql"), contenderLocation({bills})},
                      {}, true)
        .seconds;
}

Contenders::Shown Contenders::program(int bills) {
    // Run on the "xcb" platform rather than offscreen, since its figure is timed to the window
    // being mapped.
    const Finished run = runProcess({programDir_ + "/bench_xwait", programDir_ + "/salsendcheck"},
                                    environment({bills}, "xcb"));
    const auto values = outputValues(run.output);
    return {outputNumber(values, "seconds"), outputNumber(values, "vmhwm_kb")};
}

std::string Contenders::writeUpdates(const BillDatabase& database, int ticks) {
    // Ids come from the direct location even on the slow link; the first ticks of them, in the
    // order returned, become statements.
    std::vector<std::string> ids =
        FbClient(location(database)).firstColumn(readFile(file("pending.sql")));
    if (ids.size() < std::size_t(ticks)) throw std::runtime_error("too few waiting bills");
    std::vector<std::string> updates;
    for (int i = 0; i < ticks; ++i) updates.push_back(confirmationStatement(ids[i]) + "\r\n");
    // Named only by ticks, so a later call with the same ticks overwrites the file even for
    // another database; callers use it straight away.
    const std::string path = file("updates-" + std::to_string(ticks) + ".sql");
    writeStatements(path, updates);
    return path;
}

namespace {

Contenders::Updates updatesOf(const std::map<std::string, std::string>& values) {
    Contenders::Updates updates{outputNumber(values, "seconds"), std::nullopt};
    // round_trips is optional; only the slow-link write-back reads it.
    if (values.count("round_trips")) updates.roundTrips = outputNumber(values, "round_trips");
    return updates;
}

}  // namespace

Contenders::Updates Contenders::writeBack(const BillDatabase& database, int ticks) {
    return updatesOf(
        window({"writeback", std::to_string(database.bills), std::to_string(ticks)}, database));
}

Contenders::Updates Contenders::updateLoop(const BillDatabase& database,
                                           const std::string& updatesFile) {
    const Finished run = runProcess({programDir_ + "/bench_fetch_loop", "update",
                                     contenderLocation(database), updatesFile, file("pending.sql")},
                                    environment(database, "offscreen"));
    return updatesOf(outputValues(run.output));
}

int Contenders::markedBills(const BillDatabase& database) {
    // Counted as VARCHAR so firstColumn's strings convert with stoi; only waiting bills are
    // counted, the same ones resetMarks clears.
    const std::vector<std::string> count =
        FbClient(location(database))
            .firstColumn(
                std::string(
                    "SELECT CAST(COUNT(DISTINCT masterbillid) AS VARCHAR(20)) FROM sal_temp "
                    "WHERE tran_check = 'Y' AND ") +
                kWaitingBill);
    return std::stoi(count.at(0));
}

void Contenders::resetMarks(const BillDatabase& database) {
    FbClient(location(database))
        .executeCommitted(
            std::string("UPDATE sal_temp SET tran_check = NULL WHERE tran_check = 'Y' AND ") +
            kWaitingBill);
}

std::map<std::string, std::string> Contenders::selection(int bills) {
    return window({"selection", std::to_string(bills)}, {bills});
}

std::string Contenders::location(const BillDatabase& database) const {
    return serverSetting("BENCH_SERVER_HOST", "127.0.0.1") + ":" +
           file("bills-" + nameOf(database) + ".fdb");
}

std::string Contenders::contenderLocation(const BillDatabase& database) const {
    // Setup and checks use location; only the contenders themselves go through the proxy once it
    // runs.
    return slowLink_ ? slowLinkDatabase(location(database)) : location(database);
}

std::string Contenders::connectionFile(const BillDatabase& database, bool slow) const {
    return file(std::string("dbxconnections-") + (slow ? "slow-" : "") + nameOf(database) + ".ini");
}

std::map<std::string, std::string> Contenders::environment(const BillDatabase& database,
                                                           const char* platform) const {
    // The slow connection file and BENCH_PROXY_COUNTS are chosen only while the proxy runs.
    std::map<std::string, std::string> entries{
        {"DBX_CONNECTION_REGISTRY_FILE", connectionFile(database, slowLink_ != nullptr)},
        {"DBX_DRIVER_REGISTRY_FILE", file("dbxdrivers.ini")},
        {"QT_QPA_PLATFORM", platform}};
    if (slowLink_) entries["BENCH_PROXY_COUNTS"] = file("link-counts");
    return entries;
}

std::map<std::string, std::string> Contenders::window(const std::vector<std::string>& arguments,
                                                      const BillDatabase& database) {
    std::vector<std::string> argv{programDir_ + "/bench_window"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return outputValues(runProcess(argv, environment(database, "offscreen")).output);
}

}  // namespace bench
