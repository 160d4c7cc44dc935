// Put before the C library with LD_PRELOAD: stops the process (SIGSTOP) just
// before it renames a file under "Listes", so that a test can kill a
// calculator in the middle of writing its list.
#include <dlfcn.h>
#include <signal.h>

#include <cstring>

extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const Rename next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  if (std::strstr(from, "/Listes/") != nullptr) ::raise(SIGSTOP);
  return next(from, to);
}
