// dlopen/dlsym behind the two calls numidor needs; libraries are never closed.
#include "platform/library.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace numidor {

LoadedLibrary loadLibrary(const std::string& absolutePath) {
  LoadedLibrary result;
  if (absolutePath.empty() || absolutePath.front() != '/') {
    result.error = "not an absolute library path: \"" + absolutePath + "\"";
    return result;
  }
  // RTLD_LOCAL keeps the library's own dependencies out of our symbol space.
  result.handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (result.handle == nullptr) {
    const char* why = dlerror();
    result.error = why != nullptr ? why : "cannot load " + absolutePath;
  }
  return result;
}

void* findEntry(void* handle, const char* name) {
  if (handle == nullptr || name == nullptr) return nullptr;
  return dlsym(handle, name);
}

}  // namespace numidor

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build: LeakSanitizer's scan of thread-local storage at exit
// crashes in a process that loaded the web page engine (the g++ 12 runtime;
// promptkit.so links it, so every process that loaded promptkit.so), so such
// a process is not checked for leaks; ASan and UBSan still check it.
// Only the list of loaded modules is looked at: nothing is loaded at exit.
extern "C" int __lsan_is_turned_off() {
  return dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        return std::strstr(info->dlpi_name, "libwebkit2gtk") != nullptr ? 1 : 0;
      },
      nullptr);
}
#endif
