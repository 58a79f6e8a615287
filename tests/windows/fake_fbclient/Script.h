#pragma once
// What the fake client library answers, read from the script file that FAKE_FBCLIENT_SCRIPT
// names, and the record of what it was asked, appended to the file FAKE_FBCLIENT_LOG names.
//
// Script: one rule a line, its fields separated by tabs, bytes as they are (Big5); '#' starts a
// comment line. A statement takes the first rule whose text it holds:
//   attach  refuse  MESSAGE      attaching fails with MESSAGE
//   query   TEXT                 a statement holding TEXT returns the rows of the row lines
//   row     VALUE [VALUE...]     below it, one VARCHAR column per value
//   refuse  TEXT    MESSAGE      a statement holding TEXT is refused with MESSAGE
//   lose    TEXT                 a statement holding TEXT finds the connection lost, and so
//                                does every call after it until the next attach
//   wait    TEXT    FILE         a statement holding TEXT waits, as on a row another holds,
//                                until FILE (a Windows path) exists; then it runs (this client
//                                has no fb_cancel_operation to end the wait early)
// A statement no rule matches succeeds; one that starts with SELECT returns no rows.
//
// Log: one record per event, "EVENT LENGTH\n" then LENGTH bytes and "\n". EVENT is attach (the
// database name), start (the transaction's parameter buffer), statement (a statement run, byte
// for byte), refused, lost, commit, rollback or detach (no bytes); wait (a statement starts
// waiting, byte for byte).

#include <string>
#include <string_view>
#include <vector>

namespace fakeclient {

enum class Action { Succeed, Query, Refuse, Lose, Wait };

struct Rule {
    Action action = Action::Succeed;
    std::string text;
    std::string message;
    std::vector<std::vector<std::string>> rows;
    std::string releaseFile;  // of a wait
};

struct Script {
    std::string attachRefusal;  // empty: attaching succeeds
    std::vector<Rule> rules;

    // The rule for sql: the first whose text it holds, else one made from its first word.
    Rule ruleFor(std::string_view sql) const;
};

// The script FAKE_FBCLIENT_SCRIPT names; an empty one when it is unset or unreadable.
Script loadScript();
void logEvent(std::string_view event, std::string_view bytes = {});

}  // namespace fakeclient
