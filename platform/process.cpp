// Program start with posix_spawn (no shell, no argument parsing) and waitpid.
#include "platform/process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The environment block handed to posix_spawn, so the child gets our variables. POSIX leaves it to
// the program to declare this name.
extern char** environ;

namespace numidor {

namespace {

// Rejects whatever could leave the folder once joined to it: "a/b" and ".." fail, while "..x"
// passes as an ordinary name. A NUL is refused because c_str() would end the name there and
// another file would be started.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// Owns the spawn file actions so every return path releases them.
struct SpawnActions {
  // Not copyable, since two copies would destroy the same actions twice.
  posix_spawn_file_actions_t actions;
  SpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
};

}  // namespace

RunResult runProgram(const std::filesystem::path& programDir, const std::string& fileName,
                     WindowMode mode) {
  // Starts out as notStarted with status 0, which the early return after a failed preparation
  // relies on.
  RunResult result;
  if (!isPlainFileName(fileName)) {
    result.outcome = RunOutcome::badName;
    result.error = "not a plain program file name: \"" + fileName + "\"";
    return result;
  }
  // Taking an error code keeps a failing lookup from throwing; it is tested together with stat
  // below.
  std::error_code ec;
  // Absolute, because the child changes into the folder before it runs the file.
  const std::filesystem::path dir = std::filesystem::absolute(programDir, ec);
  const std::filesystem::path program = dir / fileName;
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file is accepted; a folder of that name
  // counts as missing.
  if (ec || stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.outcome = RunOutcome::missing;
    result.error = "program not found: " + program.string();
    return result;
  }

  SpawnActions spawn;
  // The actions run in the child in the order they are added. These calls return an error number
  // themselves and do not set errno, hence strerror(rc).
  int rc = posix_spawn_file_actions_addchdir_np(&spawn.actions, dir.c_str());
  if (rc == 0 && mode == WindowMode::hidden) {
    rc = posix_spawn_file_actions_addopen(&spawn.actions, STDOUT_FILENO, "/dev/null", O_WRONLY,
                                          0);
    // Standard error becomes a copy of standard output, so it must come after the open that
    // pointed that at /dev/null.
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(&spawn.actions, STDOUT_FILENO,
                                                       STDERR_FILENO);
  }
  if (rc != 0) {
    result.error = std::string("cannot prepare the start: ") + std::strerror(rc);
    return result;
  }

  // argv needs writable characters, so the name is copied; the closing nullptr ends the list.
  std::string arg0 = fileName;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  rc = posix_spawn(&pid, program.c_str(), &spawn.actions, nullptr, argv, environ);
  if (rc != 0) {
    // ENOENT is still possible after the check above, for example when the file was removed in
    // between.
    result.outcome = rc == ENOENT ? RunOutcome::missing : RunOutcome::notStarted;
    result.error = "cannot start " + program.string() + ": " + std::strerror(rc);
    return result;
  }

  int status = 0;
  pid_t waited;
  // A signal handled in our process can interrupt the wait with EINTR; the child is still running
  // then, so the wait is repeated.
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) {
    result.error = std::string("lost the started program: ") + std::strerror(errno);
    return result;
  }
  // Without WUNTRACED, waitpid reports only a child that has ended, so one not killed by a signal
  // has exited.
  if (WIFSIGNALED(status)) {
    result.outcome = RunOutcome::killed;
    result.exitStatus = WTERMSIG(status);
  } else {
    result.outcome = RunOutcome::exited;
    result.exitStatus = WEXITSTATUS(status);
  }
  return result;
}

}  // namespace numidor
