#pragma once
// A link between the client and a server on 127.0.0.1 that the test can break: every connection
// made through it is forwarded byte for byte until breakAll() closes both sides of each, as a
// network that fails does. New connections work again afterwards.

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
    // Closes both sides of every connection open now.
    void breakAll();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testsupport
