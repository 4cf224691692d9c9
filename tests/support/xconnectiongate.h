// CXConnectionGate: a display that stands in front of a real X server and
// decides, connection by connection, whether to let a client through, so that
// a display test can make an X server that refuses connections for a while
// (as a loaded one does) without waiting on time.
//
// It listens as ":N" on Linux's abstract socket namespace only (Xlib tries
// that first), so it leaves no file behind; N is a number no server uses. A
// refused connection gets what an X server answers a client it will not
// take: after the client's set-up request, a set-up reply "Failed" with a
// reason, so the client's XOpenDisplay fails at once; or, when the gate is
// made to drop them, the connection is closed without a word, as by a server
// that gave up on it (the client may then write into a closed socket). A
// forwarded one is
// copied byte for byte both ways to the server's socket. The plan says, for the connections in the
// order they come (0 first), which are forwarded.
//
// Usage:
//   vemo_test::CXConnectionGate gate(xvfb.Display(), [](int i) { return i >= 2; });
//   ASSERT_TRUE(gate.IsListening());
//   setenv("DISPLAY", gate.Display().c_str(), 1);   // in the program's environment
#pragma once

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vemo_test {

class CXConnectionGate {
 public:
  // `serverDisplay` is ":M" of a local server; `forward` answers for each
  // connection number whether it is let through; the others are answered as
  // refused, or closed without a reply when `drop`.
  CXConnectionGate(const std::string& serverDisplay, std::function<bool(int)> forward,
                   bool drop = false)
      : m_server("/tmp/.X11-unix/X" + serverDisplay.substr(serverDisplay.find(':') + 1)),
        m_forward(std::move(forward)),
        m_drop(drop) {
    for (int number = 600; number < 700 && m_listener < 0; ++number) {
      struct stat ignored;
      const std::string n = std::to_string(number);
      if (stat(("/tmp/.X11-unix/X" + n).c_str(), &ignored) == 0 ||
          stat(("/tmp/.X" + n + "-lock").c_str(), &ignored) == 0)
        continue;
      const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (listener < 0) return;
      sockaddr_un address{};
      socklen_t length = 0;
      Abstract("/tmp/.X11-unix/X" + n, &address, &length);
      if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
          listen(listener, 16) == 0) {
        m_listener = listener;
        m_display = ":" + n;
      } else {
        close(listener);
      }
    }
    if (m_listener >= 0) m_acceptor = std::thread([this] { Accept(); });
  }

  ~CXConnectionGate() {
    m_stopping = true;
    if (m_listener >= 0) shutdown(m_listener, SHUT_RDWR);
    if (m_acceptor.joinable()) m_acceptor.join();
    if (m_listener >= 0) close(m_listener);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (int fd : m_open) shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& copier : m_copiers) copier.join();
    for (int fd : m_open) close(fd);
  }
  CXConnectionGate(const CXConnectionGate&) = delete;
  CXConnectionGate& operator=(const CXConnectionGate&) = delete;

  bool IsListening() const { return m_listener >= 0; }
  const std::string& Display() const { return m_display; }
  int Forwarded() const { return m_forwarded; }
  int Refused() const { return m_refused; }

 private:
  static void Abstract(const std::string& name, sockaddr_un* address, socklen_t* length) {
    address->sun_family = AF_UNIX;
    address->sun_path[0] = '\0';
    std::memcpy(address->sun_path + 1, name.data(), name.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  }

  int ConnectToServer() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, m_server.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
  }

  void Accept() {
    for (int number = 0; !m_stopping; ++number) {
      const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (errno == EINTR) continue;
        return;
      }
      const int server = m_forward(number) ? ConnectToServer() : -1;
      if (server < 0) {
        if (!m_drop) Refuse(client);
        close(client);
        ++m_refused;
        continue;
      }
      ++m_forwarded;
      std::lock_guard<std::mutex> lock(m_mutex);
      m_open.push_back(client);
      m_open.push_back(server);
      m_copiers.emplace_back([client, server] { Copy(client, server); });
      m_copiers.emplace_back([client, server] { Copy(server, client); });
    }
  }

  // Reads the client's set-up request and answers it as refused: status 0,
  // the reason's length, protocol 11.0, the reason's length in 4-byte units,
  // the reason padded; in the byte order the request's first byte names.
  static void Refuse(int client) {
    char request[4096];
    pollfd wait{client, POLLIN, 0};
    if (poll(&wait, 1, 5000) <= 0) return;
    const ssize_t got = read(client, request, sizeof request);
    if (got < 12) return;
    const bool msbFirst = request[0] == 'B';
    const std::string reason = "the gate of a test refuses this connection";
    const size_t padded = (reason.size() + 3) / 4 * 4;
    std::string reply(8 + padded, '\0');
    reply[1] = static_cast<char>(reason.size());
    const auto put16 = [&reply, msbFirst](size_t at, unsigned value) {
      reply[at + (msbFirst ? 0 : 1)] = static_cast<char>(value >> 8);
      reply[at + (msbFirst ? 1 : 0)] = static_cast<char>(value & 0xff);
    };
    put16(2, 11);
    put16(4, 0);
    put16(6, static_cast<unsigned>(padded / 4));
    reply.replace(8, reason.size(), reason);
    send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  // Copies until either side ends, then ends the other side too.
  static void Copy(int from, int to) {
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(from, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      ssize_t done = 0;
      while (done < got) {
        const ssize_t put = send(to, buffer + done, static_cast<size_t>(got - done), MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += put;
      }
      if (done < got) break;
    }
    shutdown(from, SHUT_RDWR);
    shutdown(to, SHUT_RDWR);
  }

  std::string m_server;
  std::function<bool(int)> m_forward;
  bool m_drop = false;
  std::string m_display;
  int m_listener = -1;
  std::atomic<bool> m_stopping{false};
  std::atomic<int> m_forwarded{0};
  std::atomic<int> m_refused{0};
  std::thread m_acceptor;
  std::mutex m_mutex;
  std::vector<int> m_open;
  std::vector<std::thread> m_copiers;
};

}  // namespace vemo_test
