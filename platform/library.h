// Loading a shared library at run time and looking up its entry points.
//
// numidor binds promptkit by name at start-up. Only an absolute path is
// loaded, so the system's search path never decides which file is used. A
// loaded library stays loaded for the life of the process: the addresses
// taken from it are kept in tables and never given back.
#pragma once

#include <string>

namespace numidor {

struct LoadedLibrary {
  void* handle = nullptr;  // null when loading failed
  std::string error;       // the loader's explanation on failure
};

LoadedLibrary loadLibrary(const std::string& absolutePath);

// Null when the library has no such entry (or handle is null).
void* findEntry(void* handle, const char* name);

}  // namespace numidor
