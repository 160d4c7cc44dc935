// dlopen/dlsym behind the two calls numidor needs; libraries are never closed.
#include "platform/library.h"

#include <dlfcn.h>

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
