// The window's behaviour without a database: the connection's parameters, its creation when the
// configuration is missing, and the handlers that need no server.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "app/Application.h"
#include "confirm/FrmInstorageSendCheck.h"
#include "support/Configuration.h"

namespace {

// Beside the test binary there is no Halvern.ini and no dbxconnections.ini, and no per-user
// setting names another, so the user id is empty and the listing fails at the configuration,
// before any server is asked.
class FormTest : public testing::Test {
protected:
    FormTest() {
        form.create();
        view.awaitRunEnd(form);
    }

    // First: the form reads the settings when it is made.
    testsupport::UserSettingsFiles settings{std::nullopt, std::nullopt};
    std::vector<std::string> errorBoxes;
    Application application{[this](const std::string&, const std::string& text) {
        errorBoxes.push_back(text);
        view.log.push_back("error box");
    }};
    RecordingView view;
    TFormSalSendCheck form{view};
};

// The parameters the connection carries before any configuration is read, in their order.
TEST_F(FormTest, CarriesItsConnectionsParams) {
    std::vector<std::string> keys;
    for (const auto& entry : form.SQLConnection1.params.entries()) keys.push_back(entry.first);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"DriverName", "Database", "RoleName", "User_Name",
                                        "Password", "ServerCharSet", "SQLDialect", "BlobSize",
                                        "CommitRetain", "WaitOnLocks", "ErrorResourceFile",
                                        "LocaleCode", "Interbase TransIsolation", "Trim Char"}));
    EXPECT_EQ(form.SQLConnection1.params.value("User_Name"), "sysdba");
    EXPECT_EQ(form.SQLConnection1.params.value("Password").size(), 8u);
    EXPECT_EQ(form.SQLConnection1.params.value("Interbase TransIsolation"), "ReadCommited");
    EXPECT_EQ(form.SQLConnection1.connectionName, "Quenby");
}

TEST_F(FormTest, CreationFailureIsShownOnceAndLeavesAnEmptyList) {
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0].rfind("Driver/Connection Registry File '", 0), 0u) << errorBoxes[0];
    EXPECT_EQ(form.CheckListBox1.count(), 0);
    EXPECT_FALSE(form.SQLConnection1.connected());
    EXPECT_EQ(view.log, (std::vector<std::string>{"busy", "run", "run ends", "idle", "error box"}));
}

TEST_F(FormTest, SelectAllAndNoneTickEveryItem) {
    form.CheckListBox1.addItems({"S1", "S2", "S3"});
    form.CheckListBox1.setChecked(1, true);
    form.SpeedButton1Click();
    EXPECT_TRUE(form.CheckListBox1.checked(0) && form.CheckListBox1.checked(2));
    form.SpeedButton2Click();
    EXPECT_FALSE(form.CheckListBox1.checked(0) || form.CheckListBox1.checked(1));
}

TEST_F(FormTest, GivingUpClosesAndSendsNothing) {
    form.CheckListBox1.addItems({"S1"});
    form.SpeedButton1Click();
    form.SpeedButton4Click();
    EXPECT_EQ(view.count("close"), 1);
    EXPECT_TRUE(form.SQLQuery1.sql.empty());
    EXPECT_FALSE(form.SQLConnection1.connected());
}

TEST_F(FormTest, ConfirmingWithoutATickClosesWithoutARunOrAConnection) {
    form.CheckListBox1.addItems({"S1"});
    form.SpeedButton3Click();
    EXPECT_EQ(view.count("close"), 1);
    EXPECT_FALSE(form.runActive());
    EXPECT_FALSE(form.SQLConnection1.connected());
}

// The opening fails on the run's thread; the error box comes on the window's, after the run.
TEST_F(FormTest, ConfirmingThatFailsStaysOpenWithItsTicks) {
    form.CheckListBox1.addItems({"S1", "S2"});
    form.CheckListBox1.setChecked(1, true);
    Application::runHandler([this] { form.SpeedButton3Click(); });
    ASSERT_TRUE(view.awaitRunEnd(form));
    ASSERT_EQ(errorBoxes.size(), 2u);
    EXPECT_EQ(errorBoxes[1], errorBoxes[0]);
    EXPECT_EQ(view.count("close"), 0);
    EXPECT_EQ(view.log, (std::vector<std::string>{"busy", "run", "run ends", "idle", "error box",
                                                  "busy", "run", "run ends", "idle", "error box"}));
    EXPECT_TRUE(form.CheckListBox1.checked(1));
}

// The window's handlers of a run do nothing without one, as when a late call of the run comes.
TEST_F(FormTest, RunHandlersWithoutARunDoNothing) {
    std::vector<int> exits;
    FormEnvironment environment;
    environment.endProcess = [&exits](int code) { exits.push_back(code); };
    TFormSalSendCheck quiet(view, std::move(environment));
    view.log.clear();
    quiet.refreshRun();
    quiet.stopRun();
    quiet.endProgramNow();
    EXPECT_EQ(view.log, std::vector<std::string>{});
    EXPECT_EQ(exits, std::vector<int>{});
}

}  // namespace
