#pragma once
// The window's behaviour over a fresh bill database on the real server: the configuration files
// point the connection at it, and the test's own connection sets up rows and reads them back.
// The application notes the error boxes it is asked to show; the window notes its closing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "app/Application.h"
#include "confirm/FrmInstorageSendCheck.h"
#include "support/Configuration.h"
#include "support/TestDatabase.h"

class BillDatabaseFixture : public testing::Test {
protected:
    BillDatabaseFixture();

    // Points the connection configuration at database (the test database by default); extra
    // lines go into the connection entry.
    void writeConfiguration(const std::string& database, const std::string& extraLines = "");

    void addMaster(const std::string& id, const std::optional<std::string>& user);
    void addTemp(const std::string& id, const std::optional<std::string>& check,
                 const std::string& state);

    // A window built as at start; its creation lists the bills pending for the empty user id.
    std::unique_ptr<TFormSalSendCheck> makeForm(FormEnvironment environment = {});
    // Runs one of the window's handlers as a front end does.
    static void run(TFormSalSendCheck& form, void (TFormSalSendCheck::*handler)());
    // Presses "確認後離開" and plays the window's thread until the run it starts has ended.
    void confirm(TFormSalSendCheck& form);

    static std::vector<std::string> listedIds(const TFormSalSendCheck& form);
    // The distinct ids of the sal_temp rows that carry the mark, ascending.
    std::vector<std::string> confirmedIds();

    testsupport::TestDatabase db;
    testsupport::TempDir config;
    testsupport::UserSettingsFiles settings{config.file("dbxconnections.ini"),
                                            config.file("dbxdrivers.ini")};
    std::vector<std::string> errorBoxes;
    Application application{[this](const std::string&, const std::string& text) {
        errorBoxes.push_back(text);
        view.log.push_back("error box");
    }};
    RecordingView view;
};
