// Pings a window as a window manager does before it calls the window "not responding": a
// _NET_WM_PING client message, which the program answers by sending it back to the root window
// once its event loop has handled it. Usage: net_wm_ping WINDOW_ID TIMEOUT_MS (WINDOW_ID decimal
// or 0x hex); exit code 0 when the answer came in time, 1 when not.

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

bool isAnswer(const XEvent& event, Atom protocols, Atom ping, Window window, long token) {
    const XClientMessageEvent& message = event.xclient;
    return event.type == ClientMessage && message.message_type == protocols &&
           message.format == 32 && static_cast<Atom>(message.data.l[0]) == ping &&
           message.data.l[1] == token && static_cast<Window>(message.data.l[2]) == window;
}

// Waits for the next event until the deadline; false when none came.
bool nextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
    while (!XPending(display)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    XNextEvent(display, &event);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW_ID TIMEOUT_MS\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open display\n");
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::atol(argv[2]));
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // The answer goes to the clients that watch the root window's structure (Qt's choice) or
    // its children's; the redirect that it is also meant for is the window manager's alone.
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);

    // A time stamp of our own, so that only the answer to this ping counts.
    const long token = static_cast<long>(Clock::now().time_since_epoch().count() & 0x7FFFFFFF);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = token;
    request.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &request);
    XFlush(display);

    XEvent event;
    bool answered = false;
    while (!answered && nextEvent(display, event, deadline))
        answered = isAnswer(event, protocols, ping, window, token);
    XCloseDisplay(display);
    if (!answered) std::fprintf(stderr, "no answer to _NET_WM_PING from 0x%lx\n", window);
    return answered ? 0 : 1;
}
