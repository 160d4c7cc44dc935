/*
 * Two switches turn a kind into the number and the text of the same error, so a kind given its own
 * case in one needs it in the other.
 */
#include "common/status.h"

namespace numidor {

int runtimeErrorNumber(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::none: return 0;
    case ErrorKind::fileNotFound: return 53;
    case ErrorKind::pastEnd: return 62;
    case ErrorKind::capacity: return 9;
    default: return 52;
  }
}

const char* runtimeErrorText(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::none: return "";
    case ErrorKind::fileNotFound: return "File not found";
    case ErrorKind::pastEnd: return "Input past end of file";
    case ErrorKind::capacity: return "Subscript out of range";
    default: return "Bad file name or number";
  }
}

}  // namespace numidor
