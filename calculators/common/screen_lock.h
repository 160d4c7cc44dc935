// For window tests: the calculators' windows all open at (100, 100) and the
// tests click at screen positions, so two such tests running at once on one
// display could click each other's windows. Each holds this lock while its
// windows are up.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace numidor::calc {

class ScreenLock {
 public:
  ScreenLock() : fd_(::open("/tmp/numidor_calc_screen.lock", O_CREAT | O_RDWR, 0666)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~ScreenLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ScreenLock(const ScreenLock&) = delete;
  ScreenLock& operator=(const ScreenLock&) = delete;

 private:
  int fd_;
};

}  // namespace numidor::calc
