#pragma once
// Addresses of 127.0.0.1 for the test servers and links that listen there.

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

namespace testsupport {

inline sockaddr_in loopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

}  // namespace testsupport
