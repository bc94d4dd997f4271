#include "platform/http/loopback_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pelmar::http {

std::string WhyLoopbackPortRefused(int port) {
  const std::string named = "port " + std::to_string(port);
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return "no network socket could be opened (" + std::string(std::strerror(errno)) + ")";
  int yes = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const int bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // Kept before close, which may change errno.
  const int error = errno;
  ::close(s);
  // A bind that works means the port is free now, so the earlier refusal was passing.
  if (bound == 0) return named + " could not be taken just now; try again";
  if (error == EADDRINUSE) return named + " is in use by another program (stop it, or choose another port with --port)";
  if (error == EACCES) return named + " needs administrator rights (ports below 1024); choose another port with --port";
  return named + " cannot be used: " + std::strerror(error);
}

}  // namespace pelmar::http
