// Whole-file reads and writes.
//
// A file is written whole or not at all: the bytes go to a temporary file in
// the folder of the file, flushed to disk and then renamed over it; the
// folder is flushed after the rename. A failure (disk full, no right to
// write) leaves the old file as it was, and so does a kill: SIGTERM and
// SIGINT remove the temporary file being written (once the program has
// called removeTempFileOnSignals), and what a SIGKILL leaves is removed at
// the next start by removeStaleTempFiles.
//
// A write never replaces a file its owner made read-only, nor a file that
// changed since it was read when the writer says what it read. A symbolic
// link is written through: its target gets the new bytes, the link stays.
//
// One naming rule serves the writer and the clean-up: the temporary file of
// "name" is "." + name + tempNameMarker + six letters or digits, and the
// clean-up removes only such names whose "name" is a file our programs write
// (ownFileName), so a player's own hidden files are never touched.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace numidor {

// Between the name of the file and the six letters or digits of its
// temporary file: ".base.ini.numidor-tmp.x1Y2z3".
inline constexpr std::string_view tempNameMarker = ".numidor-tmp.";

// The temporary file name of a write of the file `name` with this suffix of
// six letters or digits.
std::string tempFileName(std::string_view name, std::string_view suffix);

// The name of the file a temporary file name belongs to, or nothing when
// `name` is not a temporary name of the rule.
std::optional<std::string> tempFileTarget(std::string_view name);

// Whether our programs write a file of this name, letter case ignored: in the
// program folder the three updatable draw files, the settings files and the
// exchange files; under "Listes" the calculators' lists.
bool ownFileName(std::string_view name, bool inListFolder);

// All bytes of a file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// What a file held when it was read, for a write that must not replace
// anything newer: absent, or exactly these bytes.
struct ReadContent {
  bool exists = false;
  std::string bytes;

  bool operator==(const ReadContent&) const = default;
};

// What the file holds now (through a link); nothing when it is there but
// cannot be read.
std::optional<ReadContent> readContent(const std::filesystem::path& path);

// Checks the temporary file, fully written, before it takes the target's
// place; a failing Status keeps the old file.
using WrittenFileCheck = std::function<Status(const std::filesystem::path& temporaryFile)>;

// Replaces (or creates) the file with exactly these bytes. When `check` is
// given, it is called with the temporary file before the rename; a failure
// removes the temporary file, leaves the target alone and is returned. When
// `expected` is given, the target must still hold it at the rename (changed
// otherwise).
Status writeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                       const WrittenFileCheck& check = {}, const ReadContent* expected = nullptr);

// A temporary file beside its target, for a writer that streams its bytes.
// It stays locked while open, so a start-up cleanup elsewhere leaves it alone.
struct TempFile {
  std::filesystem::path target;  // a link's target, not the link
  std::filesystem::path path;    // empty when there is none
  int fd = -1;
  bool watched = false;  // SIGTERM and SIGINT remove it
};

// Creates the temporary file of target, known to the signal handlers before
// it exists.
Status createTempFile(const std::filesystem::path& target, TempFile& temp);
// Appends bytes.
Status writeTempFile(TempFile& temp, std::string_view bytes);
// Gives the file the rights of the target it replaces (or of a new file) and
// flushes it to disk; it stays open and can be read back by its path.
Status syncTempFile(TempFile& temp);
// Renames the synced file over its target and flushes the folder; on a
// failure the file is removed. Refused (readOnly) when the target's owner
// may not write it, and (changed) when `expected` is given and the target
// no longer holds it. Commits of the same folder take turns, so a check and
// its rename are never split by another of our writers.
Status commitTempFile(TempFile& temp, const ReadContent* expected = nullptr);
// Closes and removes the file; nothing when there is none.
void discardTempFile(TempFile& temp);

// From now on SIGTERM and SIGINT remove the temporary file being written,
// then end the program as they would have. A signal the program ignores
// stays ignored. Safe to call more than once.
void removeTempFileOnSignals();

// Removes from the program folder and its "Listes" the temporary files of
// our own files that no writer holds (left by a writer killed in its write);
// how many were removed.
int removeStaleTempFiles(const std::filesystem::path& programFolder);

}  // namespace numidor
