#pragma once
// A window whose connection entry points at a database of the test's choosing, with every
// error box it shows noted and closed with its OK button; and the same over bills on the shared
// server whose rows another attachment holds.

#include <gtest/gtest.h>

#include <QPushButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qt/QtFormSalSendCheck.h"
#include "support/Configuration.h"
#include "support/ErrorBoxWatcher.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"

using Ids = std::vector<std::string>;
// The marks of a bill's sal_temp rows, one character each, '-' for none: "YY", "--".
using Marks = std::map<std::string, std::string>;

class WindowFixture : public testing::Test {
protected:
    WindowFixture();

    // The connection entry; extraLines go into it as they are.
    void writeConnectionEntry(const std::string& database, const std::string& password,
                              const std::string& extraLines = "");

    // Bills pending for the empty user id, which is the one read beside the test program: a
    // sal_master row and two unmarked sal_temp rows each.
    static void addBills(testsupport::Session& session, const Ids& ids);
    static Marks marks(testsupport::Session& session);
    // The marks of all bills when exactly the confirmed ones carry them.
    static Marks marksWhenConfirmed(const Ids& all, const Ids& confirmed);

    // The window as the program builds and shows it at start.
    static std::unique_ptr<QtFormSalSendCheck> startWindow(FormEnvironment environment = {});
    static Ids listedIds(const QtFormSalSendCheck& form);
    static std::vector<bool> ticks(const QtFormSalSendCheck& form);
    static void click(QPushButton* button);
    // Handles the window's events until its run has ended; whether it ended in time.
    static bool awaitRunEnd(const QtFormSalSendCheck& form);
    // Clicks "確認後離開" and handles the window's events until the run it starts has ended.
    static void confirm(QtFormSalSendCheck& form);

    // The texts of the error boxes shown so far, as UTF-8.
    std::vector<std::string> errorTexts() const;
    ErrorBoxWatcher& errorBoxes() { return errorBoxes_; }
    const ErrorBoxWatcher& errorBoxes() const { return errorBoxes_; }

private:
    testsupport::TempDir config_;
    testsupport::UserSettingsFiles settings_{config_.file("dbxconnections.ini"),
                                             config_.file("dbxdrivers.ini")};
    ErrorBoxWatcher errorBoxes_;
};

// The bill tables on the shared server with the bills kBills, and another attachment that
// holds a bill's rows in an uncommitted update.
class HeldBillFixture : public WindowFixture {
protected:
    HeldBillFixture();

    // The holder's transaction updates the bill's rows and keeps them until it ends.
    void hold(const std::string& id);
    // The shown window listing every bill, all ticked; waitOnLocks: the entry's "True" or
    // "False".
    QtFormSalSendCheck& startTickedWindow(const std::string& waitOnLocks,
                                          FormEnvironment environment = {});
    // The marks read over an attachment of their own.
    Marks marks();

    inline static const Ids kBills = {"A", "B", "C"};

    testsupport::TestDatabase db;
    std::unique_ptr<QtFormSalSendCheck> form;
    // Goes before the window: a run that waits for the held rows, its cancel taken away by the
    // test, can end only then.
    testsupport::Session holder{db.database(), testsupport::sysdbaPassword()};
};
