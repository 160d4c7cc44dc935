// Outcome of a file operation of the shared library.
//
// The library never prints or shows anything: it hands back what went wrong
// as data, and each program decides how to tell the user (numidor shows its
// run-time error box, the calculators ignore it).
#pragma once

#include <string>

namespace numidor {

enum class ErrorKind {
  none,
  fileNotFound,   // a file to read does not exist or cannot be opened
  pastEnd,        // the file ended before the items it announces
  capacity,       // a checked table limit was reached
  badData,        // the content breaks a rule of its format
  writeFailed,    // a file could not be written (nothing was replaced)
  readOnly,       // the file to replace was made read-only by its owner (kept)
  changed,        // the file to replace changed since it was read (kept)
  noGame,         // no game is loaded, so there is nothing to act on
};

struct Status {
  ErrorKind kind = ErrorKind::none;
  std::string message;  // one clear sentence for the user, UTF-8

  bool ok() const { return kind == ErrorKind::none; }
  explicit operator bool() const { return ok(); }
};

inline Status okStatus() { return {}; }
inline Status errorStatus(ErrorKind kind, std::string message) {
  return Status{kind, std::move(message)};
}

// The number and text numidor's run-time error box shows for a kind
// ("File not found" 53, "Input past end of file" 62, "Subscript out of
// range" 9, "Bad file name or number" 52 for the others; 0 and "" for none).
int runtimeErrorNumber(ErrorKind kind);
const char* runtimeErrorText(ErrorKind kind);

}  // namespace numidor
