// A client from before Firebird 3 (a site's 32-bit gds32.dll of 2.5 or earlier) against a newer
// server: it logs in only with Legacy_Auth and cannot encrypt the wire. The client library of
// today, told to do no more (AuthClient = Legacy_Auth, WireCrypt = Disabled in its own
// firebird.conf), stands in for it under the real opening (the path probe, a process of its
// own). The server as installed refuses it; configured as INSTALL.txt says, it lets it in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Configuration.h"
#include "support/PrivateServer.h"
#include "support/RowName.h"

namespace {

const std::string kLegacyServer =
    "AuthServer = Srp256, Legacy_Auth\nUserManager = Srp, Legacy_UserManager\n";
const std::string kEncryptionEnabled = "WireCrypt = Enabled\n";
const std::string kRefused =
    "error: dbExpress Error: [0x0015]: Connection failed\r\nSQL Server Error: ";

struct Server {
    const char* name;
    std::string configuration;  // added to the server's firebird.conf
    const char* userManager;    // the plugin the clerk's login is made with
    std::string report;         // what the opening lists or says
    std::string reportOnFirebird3 = report;
    friend void PrintTo(const Server& row, std::ostream* out) { *out << row.name; }
};

const Server kServers[] = {
    {"AsInstalled", "", "Srp",
     kRefused + "Incompatible wire encryption levels requested on client and server"},
    {"WithLegacyAuthAlone", kLegacyServer, "Legacy_UserManager",
     kRefused + "Incompatible wire encryption levels requested on client and server"},
    {"WithEncryptionEnabledAlone", kEncryptionEnabled, "Srp",
     kRefused + "Error occurred during login, please check server firebird.log for details"},
    {"AsInstallTxtSaysButTheLoginMadeForSrp", kLegacyServer + kEncryptionEnabled, "Srp",
     kRefused + "Your user name and password are not defined. Ask your database administrator "
                "to set up a Firebird login.",
     kRefused + "Error occurred during login, please check server firebird.log for details"},
    {"AsInstallTxtSays", kLegacyServer + kEncryptionEnabled, "Legacy_UserManager", "B1;"},
};

class OldClientTest : public testing::TestWithParam<Server> {
protected:
    // The clerk's login, made as the server's administrator would, and one bill to list.
    void SetUp() override {
        server.start();
        const std::string database = server.createDatabase();
        testsupport::Session admin(database, server.password());
        admin.execute("CREATE USER CLERK PASSWORD 'clerk123' USING PLUGIN " +
                      std::string(GetParam().userManager));
        admin.execute("GRANT SELECT ON sal_master TO CLERK");
        admin.execute("INSERT INTO sal_master (masterbillid, chg_user) VALUES ('B1', 'U')");
        testsupport::writeFile(dir.file("dbxdrivers.ini"), testsupport::driverEntryText());
        testsupport::writeFile(dir.file("dbxconnections.ini"),
                               "[Quenby]\nDriverName=Interbase\nDatabase=" + database +
                                   "\nUser_Name=CLERK\nPassword=clerk123\nSQLDialect=3\n");
        testsupport::copyFile(PATH_PROBE, dir.file("probe"));
        writeOldClientConfiguration();
    }

    // The client library reads its settings from the folder FIREBIRD names.
    void writeOldClientConfiguration() {
        const std::string client = dir.folder("client");
        testsupport::writeFile(client + "/firebird.conf",
                               "AuthClient = Legacy_Auth\nWireCrypt = Disabled\n");
        testsupport::copyFile(CLIENT_MESSAGES, client + "/firebird.msg");
    }

    // What the probe's opening listed, or its error.
    std::string openingReport() {
        testsupport::UserSettingsFiles settings{std::nullopt, std::nullopt};
        const std::string command = "env -u ISC_USER -u ISC_PASSWORD FIREBIRD='" +
                                    dir.file("client") + "' '" + dir.file("probe") + "' '" +
                                    dir.file("report.txt") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::vector<std::string> lines;
        std::istringstream in(testsupport::readFile(dir.file("report.txt")));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // The error's lines are the report's lines from the sixth to the title's.
        std::string result;
        for (std::size_t i = 5; i + 1 < lines.size(); ++i) result += (i > 5 ? "\n" : "") + lines[i];
        return result;
    }

    testsupport::TempDir dir;
    testsupport::PrivateServer server{GetParam().configuration};
};

TEST_P(OldClientTest, LogsInOnlyWhereTheServerTakesLegacyLoginsWithoutEncryption) {
    EXPECT_EQ(openingReport(),
              server.version() == "3.0" ? GetParam().reportOnFirebird3 : GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(Servers, OldClientTest, testing::ValuesIn(kServers),
                         testsupport::RowName());

}  // namespace
