// bench_delay_proxy: a slow link between a client and the database server, for the slow-link
// benchmark.
//   bench_delay_proxy LISTEN_PORT TARGET_PORT DELAY_MS COUNT_FILE
// Forwards 127.0.0.1:LISTEN_PORT to 127.0.0.1:TARGET_PORT and holds every byte DELAY_MS in
// each direction. It counts the client's request bursts, its round trips: data from the client
// that opens a connection or follows data from the server. COUNT_FILE always holds
// "open N bursts B": the connections open now and the bursts so far. Prints "ready" once it
// listens; runs until killed.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The counts every connection adds to, mirrored into the count file.
class Counts {
public:
    explicit Counts(const std::string& path)
        : file_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {
        if (file_ < 0) throw std::runtime_error("cannot write " + path);
        write();
    }
    void opened() { change(1, 0); }
    void closed() { change(-1, 0); }
    void burst() { change(0, 1); }

private:
    void change(int open, long bursts) {
        std::lock_guard lock(mutex_);
        open_ += open;
        bursts_ += bursts;
        write();
    }
    void write() {
        char text[64];
        const int length =
            std::snprintf(text, sizeof text, "open %6d bursts %12ld\n", open_, bursts_);
        if (pwrite(file_, text, std::size_t(length), 0) != length) std::perror("count file");
    }

    std::mutex mutex_;
    int file_;
    int open_ = 0;
    long bursts_ = 0;
};

// Bytes on their way in one direction, each chunk due at its arrival plus the delay.
class DelayedPipe {
public:
    void put(std::string bytes, Clock::time_point due) {
        std::lock_guard lock(mutex_);
        chunks_.push_back({std::move(bytes), due});
        ready_.notify_one();
    }
    // False at the end of the stream (an empty chunk).
    bool take(std::string& bytes) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !chunks_.empty(); });
        Chunk chunk = std::move(chunks_.front());
        chunks_.pop_front();
        lock.unlock();
        std::this_thread::sleep_until(chunk.due);
        bytes = std::move(chunk.bytes);
        return !bytes.empty();
    }

private:
    struct Chunk {
        std::string bytes;
        Clock::time_point due;
    };
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Chunk> chunks_;
};

struct Link {
    int client;
    int server;
    std::chrono::milliseconds delay;
    Counts& counts;
    std::mutex mutex;
    bool serverSpokeLast = true;  // so that the client's first bytes count
};

void readInto(Link& link, int from, DelayedPipe& pipe, bool fromClient) {
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got <= 0) break;
        {
            std::lock_guard lock(link.mutex);
            if (fromClient && link.serverSpokeLast) link.counts.burst();
            link.serverSpokeLast = !fromClient;
        }
        pipe.put(std::string(buffer.data(), std::size_t(got)), Clock::now() + link.delay);
    }
    pipe.put({}, Clock::now() + link.delay);
}

void writeFrom(DelayedPipe& pipe, int to) {
    for (std::string bytes; pipe.take(bytes);) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t wrote = write(to, bytes.data() + sent, bytes.size() - sent);
            if (wrote <= 0) return void(shutdown(to, SHUT_WR));
            sent += std::size_t(wrote);
        }
    }
    shutdown(to, SHUT_WR);
}

void serve(int client, int server, std::chrono::milliseconds delay, Counts& counts) {
    counts.opened();
    Link link{client, server, delay, counts, {}, true};
    DelayedPipe up, down;
    std::thread upReader(readInto, std::ref(link), client, std::ref(up), true);
    std::thread upWriter(writeFrom, std::ref(up), server);
    std::thread downReader(readInto, std::ref(link), server, std::ref(down), false);
    writeFrom(down, client);
    for (std::thread* thread : {&upReader, &upWriter, &downReader}) thread->join();
    close(client);
    close(server);
    counts.closed();
}

int listenOn(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(socket, 16) != 0)
        throw std::runtime_error("cannot listen on port " + std::to_string(port));
    return socket;
}

int connectTo(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

void noDelay(int socket) {
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s LISTEN_PORT TARGET_PORT DELAY_MS COUNT_FILE\n", argv[0]);
        return 2;
    }
    try {
        const int target = std::stoi(argv[2]);
        const std::chrono::milliseconds delay(std::stoi(argv[3]));
        Counts counts(argv[4]);
        const int listener = listenOn(std::stoi(argv[1]));
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) {
            const int client = accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            const int server = connectTo(target);
            if (server < 0) {
                close(client);
                continue;
            }
            noDelay(client);
            noDelay(server);
            std::thread(serve, client, server, delay, std::ref(counts)).detach();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_delay_proxy: %s\n", error.what());
        return 1;
    }
}
