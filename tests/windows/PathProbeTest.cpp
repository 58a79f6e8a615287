// The program's Windows paths, seen from a program copied into folders with Big5 names whose
// trail bytes are backslashes: 許 (B3 5C), 功 (A5 5C), 蓋 (BB 5C). The probe lists the bills of
// the server's database through the bridge client library laid out beside it.

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "RealServerFixture.h"
#include "support/RowName.h"

namespace {

struct ProbeCase {
    const char* name;
    std::string folder;   // under the test's folder
    std::string program;  // the probe's file name there
    std::string title;
};

void PrintTo(const ProbeCase& row, std::ostream* out) { *out << row.name; }

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

class ProbeFixture : public RealServerFixture {
public:
    ProbeFixture() {
        database_.execute("INSERT INTO sal_master (masterbillid, chg_user) VALUES ('S1', '')");
        database_.execute(
            "INSERT INTO sal_master (masterbillid, chg_user) VALUES ('\xBB\x5C"
            "2', '')");
    }

    // The probe and everything it opens, in one folder, as the program ships.
    std::string layOut(const std::string& folderName, const std::string& program) {
        const std::string folder = dir_.folder(folderName);
        testsupport::copyFile(wintest::pathProbeExe(), folder + "\\" + program);
        testsupport::copyFile(wintest::dbxfbDll(), folder + "\\dbxfb.dll");
        const std::string client = wintest::bridgeClientName();
        testsupport::copyFile(wintest::bridgeClientDll(), folder + "\\" + client);
        testsupport::writeFile(folder + "\\Halvern.ini",
                               "[privite]\r\nuserid=\xB3\x5C\xA5\x5C\r\n");
        testsupport::writeFile(folder + "\\dbxdrivers.ini",
                               "[Interbase]\r\nLibraryName=dbxfb.dll\r\nVendorLib=" + client +
                                   "\r\nGetDriverFunc=getSQLDriverINTERBASE\r\n");
        testsupport::writeFile(folder + "\\dbxconnections.ini",
                               connectionEntry(database_.database(), wintest::sysdbaPassword()));
        return folder;
    }

    std::vector<std::string> probe(const std::string& program,
                                   const std::string& workingDirectory = {}) {
        const std::string report = dir_.file("report.txt");
        EXPECT_EQ(wintest::runProgram("\"" + program + "\" \"" + report + "\"", workingDirectory),
                  0u);
        return lines(testsupport::readFile(report));
    }
};

// PATH with a folder in front, for as long as it lives.
class FolderOnPath {
public:
    explicit FolderOnPath(const std::string& folder) {
        char old[32768] = "";
        if (GetEnvironmentVariableA("PATH", old, sizeof old)) saved_ = old;
        SetEnvironmentVariableA("PATH", (folder + ";" + saved_).c_str());
    }
    ~FolderOnPath() { SetEnvironmentVariableA("PATH", saved_.c_str()); }

private:
    std::string saved_;
};

// The client library, named without a folder, comes from beside the program or from a folder on
// PATH, never from the current directory alone: a program started elsewhere must not load a
// library that lies there.
TEST_F(ProbeFixture, NeverTakesTheClientLibraryFromTheCurrentDirectory) {
    key_.removeValues();
    const std::string folder = layOut("program", "probe.exe");
    const std::string current = dir_.folder("current");
    const std::string client = wintest::bridgeClientName();
    ASSERT_TRUE(MoveFileA((folder + "\\" + client).c_str(), (current + "\\" + client).c_str()));

    auto report = probe(folder + "\\probe.exe", current);
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[5], "error: Unable to Load " + client);

    const FolderOnPath onPath(current);
    report = probe(folder + "\\probe.exe", current);
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[5],
              "S1;\xBB\x5C"
              "2;");
}

class WindowsProbe : public ProbeFixture, public testing::WithParamInterface<ProbeCase> {
public:
    std::string layOut() { return ProbeFixture::layOut(GetParam().folder, GetParam().program); }
    std::vector<std::string> probe(const std::string& folder) {
        return ProbeFixture::probe(folder + "\\" + GetParam().program);
    }
};

TEST_P(WindowsProbe, FindsEverythingBesideItself) {
    key_.removeValues();
    const std::string folder = layOut();
    const auto report = probe(folder);
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[0], folder + "\\" + GetParam().program);
    EXPECT_EQ(report[1], folder + "\\");
    EXPECT_EQ(report[2], "\xB3\x5C\xA5\x5C");
    EXPECT_EQ(report[3], folder + "\\dbxconnections.ini");
    EXPECT_EQ(report[4], folder + "\\dbxdrivers.ini");
    EXPECT_EQ(report[6], GetParam().title);
    EXPECT_EQ(report[5],
              "S1;\xBB\x5C"
              "2;");
}

TEST_P(WindowsProbe, TakesTheConfigurationFilesTheRegistryNames) {
    const std::string folder = layOut();
    const auto report = probe(folder);
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[3], connectionFile());
    EXPECT_EQ(report[4], driverFile());
    // The driver entry of the fixture names the built dbxfb.dll over the bridge client.
    EXPECT_EQ(report[5],
              "S1;\xBB\x5C"
              "2;");
}

// A path longer than 255 characters is read whole: cut short it would name another folder.
// (256: Halvern.ini beside it must still fit the 260 characters of the profile service.)
TEST_F(ProbeFixture, ReadsAPathLongerThan255Characters) {
    key_.removeValues();
    const std::string program = "probe.exe";
    const std::size_t fixed = dir_.path().size() + 2 + program.size();
    const std::string folder = layOut(std::string(256 - fixed, 'x'), program);
    const auto report = probe(folder + "\\" + program);
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[0].size(), 256u);
    EXPECT_EQ(report[1], folder + "\\");
    EXPECT_EQ(report[2], "\xB3\x5C\xA5\x5C");
    EXPECT_EQ(report[5],
              "S1;\xBB\x5C"
              "2;");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WindowsProbe,
    testing::Values(ProbeCase{"Ascii", "bills", "SalSendCheck.EXE", "Salsendcheck"},
                    ProbeCase{"TwoFullStops", "bills", "check.old.exe", "Check"},
                    ProbeCase{"Big5Folder", "\xB3\x5C", "probe.exe", "Probe"},
                    ProbeCase{"Big5FolderAndName", "\xB3\x5C\xA5\x5C\xBB\x5C",
                              "\xB3\x5C"
                              "AB.exe",
                              "\xB3\x5C"
                              "ab"},
                    ProbeCase{"OtherBig5Names", "\xA5\x5C", "\xBB\x5C\xB3\x5C.exe",
                              "\xBB\x5C\xB3\x5C"}),
    testsupport::RowName());

}  // namespace
