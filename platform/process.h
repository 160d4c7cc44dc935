// Starting another program of the suite and waiting for it.
//
// numidor hands heavy work to its companion programs, which live in its own
// program folder. A program is started by its bare file name from that
// folder, without a shell and without arguments, and the caller waits until
// it has ended.
#pragma once

#include <filesystem>
#include <string>

namespace numidor {

enum class WindowMode {
  shown,   // the program's output goes where ours goes
  hidden,  // its standard output and error go to /dev/null
};

enum class RunOutcome {
  exited,       // ended on its own; exitStatus holds its exit code
  killed,       // ended by a signal; exitStatus holds the signal number
  missing,      // no such program file in the folder
  notStarted,   // the file is there but could not be started
  badName,      // the name is not a plain file name
};

struct RunResult {
  RunOutcome outcome = RunOutcome::notStarted;
  int exitStatus = 0;
  std::string error;  // a short explanation when the program did not run
};

// Starts programDir/fileName with programDir as its working folder, no
// arguments and our environment, and waits until it ends. fileName must be a
// plain name (no folder part), so a name taken from a file cannot reach
// another folder.
RunResult runProgram(const std::filesystem::path& programDir, const std::string& fileName,
                     WindowMode mode);

}  // namespace numidor
