// For window tests: a text property of a shown window, as its type's name
// and its bytes.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <utility>

namespace numidor {

inline std::pair<std::string, std::string> windowTextProperty(Display* display, ::Window window,
                                                              const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::pair<std::string, std::string> out;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    char* typeName = XGetAtomName(display, type);
    out = {typeName, std::string(reinterpret_cast<char*>(data), count)};
    XFree(typeName);
    XFree(data);
  }
  return out;
}

}  // namespace numidor
