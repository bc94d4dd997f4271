#pragma once
// What the loopback servers of the tests (the wire cutter, the flood listener) share: a socket
// listening on a free loopback port, and sending every byte of a piece.
#include <cstddef>

namespace pelmar::test {

// A socket listening on 127.0.0.1 at a port the system chooses (written to port). Throws
// std::runtime_error ("<who> could not listen on a loopback port") when it cannot.
int ListenOnLoopback(int backlog, int& port, const char* who);

// Sends size bytes (never raising SIGPIPE); false when the connection ends first.
bool SendAll(int fd, const char* data, std::size_t size);

}  // namespace pelmar::test
