// Reports, one line each, what the platform layer and the opening find from where this
// program lies: its path, its directory, the user id, the two configuration files, the first
// column of the bills "SELECT ..." lists through the connection (or the error's message), and the
// application title. Written to the file named by the first argument; the paths as the file
// system has them, the rest as ANSI bytes. Starts as the program does, with the current
// directory out of the library search. The Windows and the Linux tests copy it into folders.

#include <fstream>
#include <string>

#include "app/Application.h"
#include "app/UserId.h"
#include "db/ConfigurationPaths.h"
#include "db/SqlConnection.h"
#include "platform/Platform.h"

namespace {

std::string queryResult() {
    try {
        db::SqlConnection connection("SQLConnection1", "Quenby");
        connection.setConnectionFile(db::connectionFilePath());
        std::string result;
        for (const auto& row : connection.query("SELECT masterbillid FROM sal_master ORDER BY 1")) {
            result += (row.empty() || !row[0]) ? "<null>" : *row[0];
            result += ';';
        }
        return result;
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    platform::keepCurrentDirectoryOutOfLibrarySearch();
    const Application application([](const std::string&, const std::string&) {});
    std::ofstream out(argv[1], std::ios::binary);
    out << platform::executablePath() << '\n'
        << platform::executableDirectory() << '\n'
        << readUserId() << '\n'
        << db::connectionFilePath() << '\n'
        << db::driverFilePath() << '\n'
        << queryResult() << '\n'
        << application.title() << '\n';
    return out ? 0 : 1;
}
