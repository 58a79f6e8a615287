#include "support/UnansweringHosts.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "support/Loopback.h"

namespace testsupport {
namespace {

// A listener on a free port of 127.0.0.1; backlog is the kernel's queue of finished handshakes.
int listenOnFreePort(int backlog, int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Without waiting: the second request already finds the queue full.
int requestConnection(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_in address = loopbackAddress(port);
    if (fd < 0 || (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                   errno != EINPROGRESS))
        throw std::runtime_error("cannot fill the listen queue");
    return fd;
}

std::string databaseOn(int port) { return "127.0.0.1/" + std::to_string(port) + ":/bills.fdb"; }

}  // namespace

// With a backlog of 0 Linux queues one finished handshake, and one more in the making; two
// connections nobody accepts fill both.
DroppingHost::DroppingHost() : listener_(listenOnFreePort(0, port_)) {
    queued_[0] = requestConnection(port_);
    queued_[1] = requestConnection(port_);
}

DroppingHost::~DroppingHost() {
    close(queued_[0]);
    close(queued_[1]);
    close(listener_);
}

std::string DroppingHost::database() const { return databaseOn(port_); }

MuteServer::MuteServer() : listener_(listenOnFreePort(8, port_)) {}

MuteServer::~MuteServer() { close(listener_); }

std::string MuteServer::database() const { return databaseOn(port_); }

}  // namespace testsupport
