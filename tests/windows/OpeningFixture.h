#pragma once

#include <gtest/gtest.h>

#include <string>

#include "db/SqlConnection.h"
#include "windows/support/WindowsTestSupport.h"

// A connection opened as the window opens it: the dbExpress key names a connection file and a
// driver file in a fresh folder, and the driver entry names the real dbxfb.dll over the fake
// client library.
class OpeningFixture : public testing::Test {
public:
    OpeningFixture() : client_(dir_) {
        key_.setString("Connection Registry File", connectionFile());
        key_.setString("Driver Registry File", driverFile());
        writeConnectionEntry(
            "[Quenby]\r\nDriverName=Interbase\r\nDatabase=host:/db/sales.fdb\r\n"
            "User_Name=SYSDBA\r\nPassword=masterke\r\n");
        writeDriverEntry(wintest::dbxfbDll(), wintest::fakeClientDll());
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
    wintest::FakeClient client_;
};
