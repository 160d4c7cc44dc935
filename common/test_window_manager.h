// Tests' window manager: openbox on the test's X server, as a player's
// desktop has one, so that windows get frames, title bars and the window
// manager's rules for their type. Stopped when the test is done with it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace numidor {

class WindowManager {
 public:
  WindowManager() {
    pid_ = fork();
    if (pid_ == 0) {
      // It ends with the test process, however that ends: a window manager
      // left behind would keep the test's X server and its output open.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      char* argv[] = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr};
      execvp("openbox", argv);
      _exit(127);
    }
    if (pid_ < 0) pid_ = 0;
    // It takes over the screen in well under a second.
    if (pid_ > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  ~WindowManager() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool started() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = 0;
};

}  // namespace numidor
