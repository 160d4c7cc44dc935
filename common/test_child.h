// A program started by a test and left running, to be stopped or killed in
// the middle of its work.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace numidor {

// Starts program with args and our environment; SIGTERM and SIGINT get
// their default action in it whatever the test runner ignores. 0 when it
// could not be started.
inline pid_t startChild(const std::filesystem::path& program, const std::vector<std::string>& args = {}) {
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t byDefault;
  sigemptyset(&byDefault);
  sigaddset(&byDefault, SIGTERM);
  sigaddset(&byDefault, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &byDefault);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ) != 0) pid = 0;
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Waits for the child to end; its wait status.
inline int waitChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace numidor
