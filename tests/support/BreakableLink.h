#pragma once
// A link between the client and a server on 127.0.0.1 that the test can break: every connection
// made through it is forwarded byte for byte until breakAll() closes both sides of each, as a
// network that fails does. New connections work again afterwards. hold() stops the forwarding
// first, as a link that has died without a word does: what either side sends waits, and the
// break then resets both sides.

#include <memory>
#include <string>

namespace testsupport {

class BreakableLink {
public:
    explicit BreakableLink(int targetPort);
    ~BreakableLink();
    BreakableLink(const BreakableLink&) = delete;
    BreakableLink& operator=(const BreakableLink&) = delete;

    int port() const;
    // Passes nothing more on, either way, until breakAll().
    void hold();
    // Closes both sides of every connection open now; held, resets them.
    void breakAll();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testsupport
