/*
 * Reads the fake client's script into rules, picks the rule for each statement and appends event
 * records to a log. Both files are named by environment variables that are read at each call.
 * loadScript splits each line at tabs, addRule turns it into a rule or a row, and ruleFor searches
 * the rules in file order.
 */
#include "Script.h"

#include <windows.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

namespace fakeclient {
namespace {

// If the variable is unset or empty, or its value needs 1024 bytes or more, the result is an empty
// string: the API then returns 0 or the size it needs.
std::string environment(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) result.push_back(field);
    return result;
}

Rule rule(Action action, std::string text, std::string message = "", std::string file = "") {
    Rule made;
    made.action = action;
    made.text = std::move(text);
    made.message = std::move(message);
    made.releaseFile = std::move(file);
    return made;
}

void addRule(Script& script, const std::vector<std::string>& f) {
    const std::string& keyword = f[0];
    auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    if (keyword == "attach" && field(1) == "refuse") script.attachRefusal = field(2);
    if (keyword == "query") script.rules.push_back(rule(Action::Query, field(1)));
    // A row belongs to whichever rule came last, of any kind. Rows before the first rule are
    // dropped.
    if (keyword == "row" && !script.rules.empty())
        script.rules.back().rows.emplace_back(f.begin() + 1, f.end());
    if (keyword == "refuse") script.rules.push_back(rule(Action::Refuse, field(1), field(2)));
    if (keyword == "lose") script.rules.push_back(rule(Action::Lose, field(1)));
    if (keyword == "wait") script.rules.push_back(rule(Action::Wait, field(1), "", field(2)));
}

bool startsWithSelect(std::string_view sql) {
    const std::size_t start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || sql.size() - start < 6) return false;
    for (std::size_t i = 0; i < 6; ++i) {
        // Leading blanks are skipped and six letters are compared without regard to case, so "
        // Select 1" counts. So does any word that begins with those letters.
        if (std::tolower(static_cast<unsigned char>(sql[start + i])) != "select"[i]) return false;
    }
    return true;
}

}  // namespace

Rule Script::ruleFor(std::string_view sql) const {
    for (const Rule& rule : rules) {
        // A rule with empty text matches every statement, because find of an empty string returns
        // 0.
        if (sql.find(rule.text) != std::string_view::npos) return rule;
    }
    return rule(startsWithSelect(sql) ? Action::Query : Action::Succeed, "");
}

Script loadScript() {
    Script script;
    std::ifstream in(environment("FAKE_FBCLIENT_SCRIPT"), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // The file is read in binary mode, so a CRLF line keeps its '\r' until it is removed here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        addRule(script, fields(line));
    }
    return script;
}

void logEvent(std::string_view event, std::string_view bytes) {
    const std::string path = environment("FAKE_FBCLIENT_LOG");
    if (path.empty()) return;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    // The file is opened afresh in append mode each time, so records pile up across calls, as in
    // "statement 8\nSELECT 1\n".
    out << event << ' ' << bytes.size() << '\n' << bytes << '\n';
}

}  // namespace fakeclient
