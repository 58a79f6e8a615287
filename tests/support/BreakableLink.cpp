#include "support/BreakableLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "support/Loopback.h"

namespace testsupport {
namespace {

// Copies what each side sends to the other until either ends.
void pump(int client, int server) {
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[65536];
    for (;;) {
        if (poll(ends, 2, -1) < 0) return;
        for (int i = 0; i < 2; ++i) {
            if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
            if (got <= 0) return;
            for (ssize_t sent = 0; sent < got;) {
                const ssize_t wrote = write(ends[1 - i].fd, buffer + sent, size_t(got - sent));
                if (wrote <= 0) return;
                sent += wrote;
            }
        }
    }
}

}  // namespace

struct BreakableLink::State {
    int targetPort;
    int listener = -1;
    int port = 0;
    std::atomic<bool> closing = false;
    std::mutex mutex;
    std::vector<std::pair<int, int>> open;  // guarded by mutex
    std::vector<std::thread> pumps;         // guarded by mutex
    std::thread acceptor;

    void accept() {
        for (;;) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0 || closing) {
                if (client >= 0) close(client);
                return;
            }
            const int server = socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in target = loopbackAddress(targetPort);
            if (connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
                close(client);
                close(server);
                continue;
            }
            std::lock_guard lock(mutex);
            open.emplace_back(client, server);
            pumps.emplace_back([client, server] { pump(client, server); });
        }
    }

    void shutDownOpen() {
        std::lock_guard lock(mutex);
        for (auto [client, server] : open) {
            shutdown(client, SHUT_RDWR);
            shutdown(server, SHUT_RDWR);
        }
    }
};

BreakableLink::BreakableLink(int targetPort) : state_(std::make_unique<State>()) {
    state_->targetPort = targetPort;
    state_->listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    if (bind(state_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(state_->listener, 16) != 0 ||
        getsockname(state_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    state_->port = ntohs(address.sin_port);
    state_->acceptor = std::thread([state = state_.get()] { state->accept(); });
}

BreakableLink::~BreakableLink() {
    state_->closing = true;
    shutdown(state_->listener, SHUT_RDWR);
    state_->acceptor.join();
    close(state_->listener);
    state_->shutDownOpen();
    for (std::thread& pump : state_->pumps) pump.join();
    for (auto [client, server] : state_->open) {
        close(client);
        close(server);
    }
}

int BreakableLink::port() const { return state_->port; }

void BreakableLink::breakAll() { state_->shutDownOpen(); }

}  // namespace testsupport
