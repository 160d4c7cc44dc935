/*
 * Serves canned HTTP answers from one background thread, which reads a request head, looks its
 * path up and sends the answer before it accepts the next connection. The caller's thread shares
 * the answers and the recorded requests with it, both under the mutex. Stopping goes through a
 * pipe: the destructor writes one byte that is never read, so the pipe stays readable and every
 * later poll on it returns at once.
 */
#include "drawfetch/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace drawfetch::loopback {

namespace {

constexpr int requestWaitMs = 5000;

sockaddr_in loopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

int boundPort(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

// send may take part of the bytes, so it is repeated from where it stopped. MSG_NOSIGNAL makes a
// client that has hung up give an error here rather than a SIGPIPE, which would by default end the
// test process.
bool sendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

CannedAnswer okAnswer(const std::string& body, bool withLength) {
  CannedAnswer answer;
  answer.head = "HTTP/1.1 200 OK\r\nContent-Type: text/csv";
  if (withLength) answer.head += "\r\nContent-Length: " + std::to_string(body.size());
  answer.body = body;
  return answer;
}

CannedAnswer htmlAnswer(const std::string& statusLine) {
  CannedAnswer answer;
  answer.body = "<html><head><title>" + statusLine + "</title></head><body><h1>" + statusLine +
                "</h1></body></html>\n";
  answer.head = "HTTP/1.1 " + statusLine + "\r\nContent-Type: text/html\r\nContent-Length: " +
                std::to_string(answer.body.size());
  return answer;
}

LoopbackServer::LoopbackServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopbackAddress(0);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    throw std::runtime_error("loopback server: cannot listen");
  }
  // The bind asked for port 0, which lets the system choose, so the number has to be read back.
  // The thread starts last because it uses the listener and the pipe.
  port_ = boundPort(listener_);
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  const char stop = 's';
  [[maybe_unused]] const ssize_t n = ::write(stopPipe_[1], &stop, 1);
  // The descriptors are closed after the join, since the thread polls them until it returns.
  thread_.join();
  ::close(listener_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
}

std::string LoopbackServer::baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackServer::setAnswer(const std::string& path, CannedAnswer answer) {
  const std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

std::vector<std::string> LoopbackServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    answerOne(client);
    ::close(client);
  }
}

void LoopbackServer::answerOne(int client) {
  std::string request;
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd fds[2] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, requestWaitMs) <= 0 || fds[1].revents != 0) return;
    char buffer[1024];
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t pathStart = request.find(' ') + 1;
  // In "GET /a.csv HTTP/1.1" the first blank is at 3, so pathStart is 4 and the path is the 6
  // characters up to the next blank.
  const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
  CannedAnswer answer = htmlAnswer("404 Not Found");
  {
    const std::lock_guard lock(mutex_);
    // Recorded before anything is sent, so a client that has its answer can count on finding its
    // request in requests().
    requests_.push_back(request.substr(0, request.find("\r\n\r\n")));
    if (const auto found = answers_.find(path); found != answers_.end()) answer = found->second;
  }
  // A Content-Length in the head still counts the full body, so a smaller bodyBytesSent looks to
  // the client like a broken transfer.
  const std::string body = answer.body.substr(0, answer.bodyBytesSent);
  if (!answer.head.empty()) {
    const std::string head = answer.head + "\r\nConnection: close\r\n\r\n";
    if (answer.paceMs <= 0) {
      if (!sendAll(client, head + body)) return;
    } else {
      if (!sendAll(client, head)) return;
      for (std::size_t at = 0; at < body.size(); at += answer.paceBytes) {
        pollfd stop = {stopPipe_[0], POLLIN, 0};
        // The poll doubles as the pause: a timeout gives 0 and the next piece goes out. A body of
        // 10 bytes with paceBytes 4 leaves as 4, 4 and 2.
        if (::poll(&stop, 1, answer.paceMs) != 0) return;
        if (!sendAll(client, body.substr(at, answer.paceBytes))) return;
      }
    }
  }
  if (!answer.stall) return;
  // Silent until the client gives up or the server stops.
  for (;;) {
    pollfd fds[2] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    char buffer[256];
    if (::recv(client, buffer, sizeof buffer, 0) <= 0) return;
  }
}

// Binds without listening to learn a free port, then releases it; 0 means that none could be had.
int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopbackAddress(0);
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    port = boundPort(fd);
  }
  ::close(fd);
  return port;
}

}  // namespace drawfetch::loopback
