// A small HTTP server for tests, on 127.0.0.1 with a port the system picks.
// Each path gets a canned answer; the answer can be cut short, trickle or
// stall, to stand for the failures of a real server. One connection at a time.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace drawfetch::loopback {

struct CannedAnswer {
  std::string head;        // status line and headers, without the blank line; empty: no answer at all
  std::string body;
  std::size_t bodyBytesSent = std::string::npos;  // fewer: the connection closes early
  bool stall = false;      // after what was sent, keep the connection open and silent
  // Paced: after the head the body goes out paceBytes at a time, one piece
  // every paceMs milliseconds.
  std::size_t paceBytes = 0;
  int paceMs = 0;
};

// 200 with the body; with or without a Content-Length header (without one
// the end of the body is the end of the connection).
CannedAnswer okAnswer(const std::string& body, bool withLength);
// Any status with an HTML page as its body.
CannedAnswer htmlAnswer(const std::string& statusLine);

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string baseAddress() const;  // "http://127.0.0.1:<port>"
  void setAnswer(const std::string& path, CannedAnswer answer);
  // Request heads received so far, oldest first.
  std::vector<std::string> requests() const;

 private:
  void serve();
  void answerOne(int client);

  int listener_ = -1;
  int port_ = 0;
  int stopPipe_[2] = {-1, -1};
  mutable std::mutex mutex_;
  std::map<std::string, CannedAnswer> answers_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A loopback port nobody listens on (a connection to it is refused).
int closedPort();

}  // namespace drawfetch::loopback
