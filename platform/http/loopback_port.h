#pragma once
// Why a server cannot listen on a loopback port, for the stand-ins' refusal to start.
#include <string>

namespace pelmar::http {

// In words a person acts on ("port 18080 is in use by another program ...", "port 80 needs
// administrator rights ..."), found by trying to bind 127.0.0.1:port once more.
std::string WhyLoopbackPortRefused(int port);

}  // namespace pelmar::http
