// The program's Windows paths, seen from a program copied into folders with Big5 names whose
// trail bytes are backslashes: 許 (B3 5C), 功 (A5 5C), 蓋 (BB 5C). The probe lists the bills of
// the server's database through the bridge client library laid out beside it.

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
        database_.execute("INSERT INTO sal_master VALUES ('S1', '')");
        database_.execute(
            "INSERT INTO sal_master VALUES ('\xBB\x5C"
            "2', '')");
    }

    // The probe and everything it opens, in one folder, as the program ships.
    std::string layOut(const std::string& folderName, const std::string& program) {
        const std::string folder = dir_.folder(folderName);
        wintest::copyFile(wintest::pathProbeExe(), folder + "\\" + program);
        wintest::copyFile(wintest::dbxfbDll(), folder + "\\dbxfb.dll");
        const std::string client = wintest::bridgeClientName();
        wintest::copyFile(wintest::bridgeClientDll(), folder + "\\" + client);
        wintest::writeFile(folder + "\\Halvern.ini", "[privite]\r\nuserid=\xB3\x5C\xA5\x5C\r\n");
        wintest::writeFile(folder + "\\dbxdrivers.ini",
                           "[Interbase]\r\nLibraryName=dbxfb.dll\r\nVendorLib=" + client +
                               "\r\nGetDriverFunc=getSQLDriverINTERBASE\r\n");
        wintest::writeFile(folder + "\\dbxconnections.ini",
                           connectionEntry(database_.database(), wintest::sysdbaPassword()));
        return folder;
    }

    std::vector<std::string> probe(const std::string& program) {
        const std::string report = dir_.file("report.txt");
        EXPECT_EQ(wintest::runProgram("\"" + program + "\" \"" + report + "\""), 0u);
        return lines(wintest::readFile(report));
    }
};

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
