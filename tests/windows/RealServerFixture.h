#pragma once

#include <string>

#include "OpeningFixture.h"
#include "windows/support/ServerDatabase.h"

// The body of an SQL string holding text: each quote doubled.
inline std::string sqlStringBody(const std::string& text) {
    std::string body;
    for (char c : text) body += c == '\'' ? std::string("''") : std::string(1, c);
    return body;
}

// An opening over the real driver, the bridge client library and the real server: the
// connection entry names a fresh database with the empty bill tables.
class RealServerFixture : public OpeningFixture {
public:
    explicit RealServerFixture(const std::string& characterSet = "NONE")
        : OpeningFixture(wintest::bridgeClientDll()), database_(characterSet) {
        database_.createBillTables();
        useDatabase();
    }

    // The connection entry of the fixture's database; extraLines as connectionEntry takes them.
    void useDatabase(const std::string& extraLines = "") {
        writeConnectionEntry(
            connectionEntry(database_.database(), wintest::sysdbaPassword(), extraLines));
    }

    // A bill's marks as the server holds them, read over a session of the test's own: "Y" or
    // "-" for each of its rows, in the order of their states.
    std::string marks(const std::string& id) {
        std::string marks;
        for (const auto& row :
             database_.query("SELECT tran_check FROM sal_temp WHERE masterbillid = '" +
                             sqlStringBody(id) + "' ORDER BY state"))
            marks += row.at(0).value_or("-");
        return marks;
    }

    wintest::ServerDatabase database_;
};
