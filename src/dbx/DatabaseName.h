#pragma once
// What a connection's Database value names, read the way the Firebird client reads it.

#include <string_view>

namespace dbx {

// The server's host as database gives it ("host:path", "host/port:path", "inet://host/path",
// "\\host\path", "[::1]:path"), port included; empty for a database file on this machine
// ("C:\path", "/path", "xnet://path").
constexpr std::string_view serverHost(std::string_view database) {
    constexpr std::string_view kInet = "inet://";
    if (database.starts_with(kInet)) {
        const std::string_view rest = database.substr(kInet.size());
        return rest.substr(0, rest.find('/'));
    }
    if (database.starts_with("\\\\")) {
        const std::string_view rest = database.substr(2);
        return rest.substr(0, rest.find('\\'));
    }
    if (database.find("://") != std::string_view::npos) return {};
    const std::size_t from = database.starts_with('[') ? database.find(']') : 0;
    const std::size_t colon = database.find(':', from == std::string_view::npos ? 0 : from);
    // One letter before the colon is a drive.
    if (colon == std::string_view::npos || colon < 2) return {};
    return database.substr(0, colon);
}

}  // namespace dbx
