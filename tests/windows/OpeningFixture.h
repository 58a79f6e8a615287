#pragma once

#include <gtest/gtest.h>

#include <string>

#include "db/SqlConnection.h"
#include "windows/support/WindowsTestSupport.h"

// A connection opened as the window opens it: the dbExpress key names a connection file and a
// driver file in a fresh folder, and the driver entry names the real dbxfb.dll over the client
// library given.
class OpeningFixture : public testing::Test {
public:
    explicit OpeningFixture(const std::string& clientLibrary) {
        key_.setString("Connection Registry File", connectionFile());
        key_.setString("Driver Registry File", driverFile());
        writeConnectionEntry(connectionEntry("host:/db/sales.fdb", "masterke"));
        writeDriverEntry(wintest::dbxfbDll(), clientLibrary);
    }

    std::string connectionFile() const { return dir_.file("dbxconnections.ini"); }
    std::string driverFile() const { return dir_.file("dbxdrivers.ini"); }
    void writeConnectionEntry(const std::string& text) {
        testsupport::writeFile(connectionFile(), text);
    }
    void writeDriverEntry(const std::string& library, const std::string& vendorLib,
                          const std::string& entry = "getSQLDriverINTERBASE") {
        testsupport::writeFile(driverFile(), "[Interbase]\r\nLibraryName=" + library +
                                                 "\r\nVendorLib=" + vendorLib +
                                                 "\r\nGetDriverFunc=" + entry + "\r\n");
    }
    // The "Quenby" entry as SYSDBA; extraLines ("Key=Value\r\n" each) go in as they are.
    static std::string connectionEntry(const std::string& database, const std::string& password,
                                       const std::string& extraLines = "") {
        return "[Quenby]\r\nDriverName=Interbase\r\nDatabase=" + database +
               "\r\nUser_Name=SYSDBA\r\nPassword=" + password + "\r\n" + extraLines;
    }

    // The message the statement fails with, or "" when it runs.
    std::string failureOf(db::SqlConnection& connection, const std::string& sql) {
        try {
            connection.execute(sql);
            return "";
        } catch (const db::DatabaseError& error) {
            return error.what();
        }
    }

    testsupport::TempDir dir_;
    wintest::DbExpressKey key_;
};
