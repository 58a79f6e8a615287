#pragma once
// Two servers that do not answer, on ports of 127.0.0.1, as the client meets them at a site:
// - DroppingHost drops every connection request, as a host that is switched off or behind a
//   VPN that is down does: its listen queue is full, so the kernel ignores each new SYN and the
//   client's connect() waits for its own limit (minutes);
// - MuteServer takes every connection and never speaks, as a hung server does.
// Both are gone, and their ports with them, when the object is destroyed.

#include <string>

namespace testsupport {

class DroppingHost {
public:
    DroppingHost();
    ~DroppingHost();
    DroppingHost(const DroppingHost&) = delete;
    DroppingHost& operator=(const DroppingHost&) = delete;

    int port() const { return port_; }
    // A connection entry's Database value on this host.
    std::string database() const;

private:
    int port_ = 0;  // set by the listener's making
    int listener_;
    int queued_[2];
};

class MuteServer {
public:
    MuteServer();
    ~MuteServer();
    MuteServer(const MuteServer&) = delete;
    MuteServer& operator=(const MuteServer&) = delete;

    int port() const { return port_; }
    std::string database() const;

private:
    int port_ = 0;  // set by the listener's making
    int listener_;
};

}  // namespace testsupport
