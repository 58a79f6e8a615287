#include "support/BreakableLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "support/Loopback.h"

namespace testsupport {
namespace {

// How often a pump looks whether it is held or done with.
constexpr int kLookMs = 5;

// Closed with unread bytes, a socket resets its connection.
void resetAndClose(int socket) {
    const linger now{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    close(socket);
}

}  // namespace

struct BreakableLink::State {
    int targetPort;
    int listener = -1;
    int port = 0;
    std::atomic<bool> closing = false;
    // Held: the pumps read nothing more. Dropped: they end without touching their sockets.
    std::atomic<bool> held = false;
    std::atomic<bool> dropped = false;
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
            pumps.emplace_back([this, client, server] { pump(client, server); });
        }
    }

    // Copies what each side sends to the other until either ends; while held, leaves it unread.
    void pump(int client, int server) const {
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        char buffer[65536];
        while (!dropped) {
            const int ready = held ? 0 : poll(ends, 2, kLookMs);
            if (ready < 0) return;
            if (ready == 0 || held) {
                if (held) std::this_thread::sleep_for(std::chrono::milliseconds(kLookMs));
                continue;
            }
            for (int i = 0; i < 2; ++i) {
                if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                if (!forward(ends[i].fd, ends[1 - i].fd, buffer, sizeof buffer)) return;
            }
        }
    }

    // One read's worth; false once either side has ended.
    static bool forward(int from, int to, char* buffer, std::size_t size) {
        const ssize_t got = read(from, buffer, size);
        if (got <= 0) return false;
        for (ssize_t sent = 0; sent < got;) {
            // A side closed meanwhile fails the send rather than raising SIGPIPE.
            const ssize_t wrote = send(to, buffer + sent, std::size_t(got - sent), MSG_NOSIGNAL);
            if (wrote <= 0) return false;
            sent += wrote;
        }
        return true;
    }

    // Both sides of each connection end: the pumps read the ends and stop.
    void shutDownOpen() {
        std::lock_guard lock(mutex);
        for (auto [client, server] : open) {
            shutdown(client, SHUT_RDWR);
            shutdown(server, SHUT_RDWR);
        }
    }

    // What a held link's sides sent is still unread: closing them resets both connections, as
    // the end of a process that held them does.
    void resetHeld() {
        std::lock_guard lock(mutex);
        dropped = true;
        for (std::thread& pump : pumps) pump.join();
        pumps.clear();
        for (auto [client, server] : open) {
            resetAndClose(client);
            resetAndClose(server);
        }
        open.clear();
        held = false;
        dropped = false;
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
    state_->dropped = true;
    for (std::thread& pump : state_->pumps) pump.join();
    for (auto [client, server] : state_->open) {
        close(client);
        close(server);
    }
}

int BreakableLink::port() const { return state_->port; }

void BreakableLink::hold() { state_->held = true; }

void BreakableLink::breakAll() {
    if (state_->held) return state_->resetHeld();
    state_->shutDownOpen();
}

}  // namespace testsupport
