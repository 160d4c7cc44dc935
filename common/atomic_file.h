// Whole-file reads and writes.
//
// A file is written whole or not at all: the bytes go to a temporary file in
// the same folder, named "." + the file's name + a separator + six letters or
// digits, which is flushed to disk and then renamed over the target; the
// folder is flushed after the rename. A failure (disk full, no right to
// write) leaves the old file as it was, and so does a kill: SIGTERM and
// SIGINT remove the temporary file being written (once the program has
// called removeTempFileOnSignals), and what a SIGKILL leaves is removed at
// the next start by removeStaleTempFiles.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace numidor {

// The separator of the temporary files of writeFileAtomic: ".base.ini.x1Y2z3".
inline constexpr char saveTempSeparator = '.';

// All bytes of a file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Checks the temporary file, fully written, before it takes the target's
// place; a failing Status keeps the old file.
using WrittenFileCheck = std::function<Status(const std::filesystem::path& temporaryFile)>;

// Replaces (or creates) the file with exactly these bytes. When `check` is
// given, it is called with the temporary file before the rename; a failure
// removes the temporary file, leaves the target alone and is returned.
Status writeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                       const WrittenFileCheck& check = {});

// A temporary file beside its target, for a writer that streams its bytes.
// It stays locked while open, so a start-up cleanup elsewhere leaves it alone.
struct TempFile {
  std::filesystem::path target;
  std::filesystem::path path;  // empty when there is none
  int fd = -1;
  bool watched = false;  // SIGTERM and SIGINT remove it
};

// Creates the temporary file of target ("." + name + separator + six
// letters or digits), known to the signal handlers before it exists.
Status createTempFile(const std::filesystem::path& target, char separator, TempFile& temp);
// Appends bytes.
Status writeTempFile(TempFile& temp, std::string_view bytes);
// Gives the file the rights of the target it replaces (or of a new file) and
// flushes it to disk; it stays open and can be read back by its path.
Status syncTempFile(TempFile& temp);
// Renames the synced file over its target and flushes the folder; on a
// failure the file is removed.
Status commitTempFile(TempFile& temp);
// Closes and removes the file; nothing when there is none.
void discardTempFile(TempFile& temp);

// From now on SIGTERM and SIGINT remove the temporary file being written,
// then end the program as they would have. A signal the program ignores
// stays ignored. Safe to call more than once.
void removeTempFileOnSignals();

// Removes from folder the temporary files of that separator that no writer
// holds (left by a writer killed in its write); how many were removed.
int removeStaleTempFiles(const std::filesystem::path& folder, char separator);

}  // namespace numidor
