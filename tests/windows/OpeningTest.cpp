// The opening steps with Windows paths and Windows libraries: every bad input ends in one
// message, leaves the connection closed and sends nothing to the server, whose bill stays
// unmarked.

#include <functional>
#include <string>

#include "RealServerFixture.h"
#include "db/ConfigurationPaths.h"
#include "platform/Platform.h"
#include "support/RowName.h"

namespace {

struct BadInput {
    const char* name;
    std::function<void(OpeningFixture&)> arrange;
    std::function<std::string(OpeningFixture&)> message;
};

void PrintTo(const BadInput& row, std::ostream* out) { *out << row.name; }

class WindowsOpening : public RealServerFixture, public testing::WithParamInterface<BadInput> {
public:
    WindowsOpening() {
        database_.execute(
            "INSERT INTO sal_temp (masterbillid, tran_check, state) VALUES ('S1', NULL, 'UPDATE')");
    }
};

TEST_P(WindowsOpening, FailsWithOneMessageAndStaysClosed) {
    GetParam().arrange(*this);
    db::SqlConnection connection("SQLConnection1", "Quenby");
    connection.setConnectionFile(db::connectionFilePath());
    EXPECT_EQ(failureOf(connection, "UPDATE sal_temp set tran_check = 'Y'"),
              GetParam().message(*this));
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(marks("S1"), "-");
}

std::string notFound(const std::string& path) {
    return "Driver/Connection Registry File '" + path + "' not found";
}

std::string besideExecutable(const char* name) { return platform::executableDirectory() + name; }

const std::string kNoLibraryName = "SQLConnection1: DLL/Shared Library Name not Set";

INSTANTIATE_TEST_SUITE_P(
    RegistryValues, WindowsOpening,
    testing::Values(
        BadInput{"Missing", [](OpeningFixture& f) { f.key_.removeValues(); },
                 [](OpeningFixture&) { return notFound(besideExecutable("dbxconnections.ini")); }},
        BadInput{"Empty",
                 [](OpeningFixture& f) { f.key_.setString("Connection Registry File", ""); },
                 [](OpeningFixture&) { return notFound(besideExecutable("dbxconnections.ini")); }},
        BadInput{"NamesAMissingFile",
                 [](OpeningFixture& f) {
                     f.key_.setString("Connection Registry File", f.dir_.file("\xB3\x5C.ini"));
                 },
                 [](OpeningFixture& f) { return notFound(f.dir_.file("\xB3\x5C.ini")); }},
        BadInput{"NamesAFolder",
                 [](OpeningFixture& f) {
                     f.key_.setString("Connection Registry File", f.dir_.folder("conf"));
                 },
                 [](OpeningFixture& f) { return notFound(f.dir_.file("conf")); }},
        BadInput{"TooLongForAPath",
                 [](OpeningFixture& f) {
                     f.key_.setString("Connection Registry File",
                                      f.dir_.file(std::string(400, 'x')));
                 },
                 [](OpeningFixture& f) { return notFound(f.dir_.file(std::string(400, 'x'))); }},
        BadInput{"DriverFileNamesAFolder",
                 [](OpeningFixture& f) {
                     f.key_.setString("Driver Registry File", f.dir_.folder("drivers"));
                 },
                 [](OpeningFixture&) { return kNoLibraryName; }},
        BadInput{"DriverFileMissing",
                 [](OpeningFixture& f) {
                     f.key_.setString("Driver Registry File", f.dir_.file("none.ini"));
                 },
                 [](OpeningFixture&) { return kNoLibraryName; }}),
    testsupport::RowName());

INSTANTIATE_TEST_SUITE_P(
    Files, WindowsOpening,
    testing::Values(
        // Only Halvern.ini is read by the profile service; these files are read as code page
        // 950, so a UTF-16 file holds no entry that can be found.
        BadInput{"ConnectionFileInUtf16",
                 [](OpeningFixture& f) {
                     const std::string utf16("\xFF\xFE[\0Q\0u\0e\0n\0b\0y\0]\0", 18);
                     f.writeConnectionEntry(utf16);
                 },
                 [](OpeningFixture&) { return std::string("Missing DriverName property"); }},
        BadInput{
            "NoDatabase",
            [](OpeningFixture& f) { f.writeConnectionEntry("[Quenby]\r\nDriverName=Interbase"); },
            [](OpeningFixture&) { return std::string("Missing Database property"); }}),
    testsupport::RowName());

INSTANTIATE_TEST_SUITE_P(
    Libraries, WindowsOpening,
    testing::Values(
        // Not beside this test program: only a full path finds the driver here.
        BadInput{"DriverNotFound",
                 [](OpeningFixture& f) { f.writeDriverEntry("dbxfb.dll", "fbclient.dll"); },
                 [](OpeningFixture&) { return std::string("Unable to Load dbxfb.dll"); }},
        BadInput{"DriverIsNoDll",
                 [](OpeningFixture& f) {
                     testsupport::writeFile(f.dir_.file("dbxfb.dll"), "MZ but no more");
                     f.writeDriverEntry(f.dir_.file("dbxfb.dll"), "fbclient.dll");
                 },
                 [](OpeningFixture& f) { return "Unable to Load " + f.dir_.file("dbxfb.dll"); }},
        // Another program's library is never entered; ours is not beside this test program.
        BadInput{"DriverIsNotOursAndOursIsMissing",
                 [](OpeningFixture& f) {
                     f.writeDriverEntry("kernel32.dll", wintest::bridgeClientDll());
                 },
                 [](OpeningFixture&) {
                     return "Unable to Load " + besideExecutable("salsendcheck-fb.dll");
                 }},
        BadInput{"NoSuchEntry",
                 [](OpeningFixture& f) {
                     f.writeDriverEntry(wintest::dbxfbDll(), "fbclient.dll",
                                        "getSQLDriverFIREBIRD");
                 },
                 [](OpeningFixture&) {
                     return std::string("Unable to Find Procedure getSQLDriverFIREBIRD");
                 }},
        BadInput{"VendorLibIsNoDll",
                 [](OpeningFixture& f) {
                     testsupport::writeFile(f.dir_.file("fbclient.dll"), "not a library");
                     f.writeDriverEntry(wintest::dbxfbDll(), f.dir_.file("fbclient.dll"));
                 },
                 [](OpeningFixture& f) { return "Unable to Load " + f.dir_.file("fbclient.dll"); }},
        BadInput{"VendorLibMissing",
                 [](OpeningFixture& f) {
                     f.writeDriverEntry(wintest::dbxfbDll(), f.dir_.file("gds32.dll"));
                 },
                 [](OpeningFixture& f) { return "Unable to Load " + f.dir_.file("gds32.dll"); }},
        BadInput{"VendorLibIsAnotherDll",
                 [](OpeningFixture& f) { f.writeDriverEntry(wintest::dbxfbDll(), "kernel32.dll"); },
                 [](OpeningFixture&) { return std::string("Unable to Load kernel32.dll"); }},
        BadInput{"NothingListening",
                 [](OpeningFixture& f) {
                     f.writeConnectionEntry(f.connectionEntry("127.0.0.1/3059:/tmp/none.fdb",
                                                              wintest::sysdbaPassword()));
                 },
                 [](OpeningFixture&) {
                     return std::string(
                         "dbExpress Error: [0x0015]: Connection failed\r\n"
                         "SQL Server Error: Unable to complete network request to host "
                         "\"127.0.0.1\".\r\nFailed to establish a connection.");
                 }}),
    testsupport::RowName());

}  // namespace
