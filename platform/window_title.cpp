/*
 * Writes one UTF-8 title into four window properties. The two newer ones take the bytes unchanged;
 * the two old ones go through setOldProperty, which asks latin1 for a one-byte form and turns to
 * Xlib's compound text when there is none. No state is kept between calls, and each call replaces
 * the earlier values.
 */
#include "platform/window_title.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <optional>

namespace numidor {

namespace {

// The title in Latin-1, or nothing when it has characters beyond it (or is not UTF-8).
std::optional<std::string> latin1(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      // Lead bytes C2 and C3 cover U+0080 to U+00FF. For "é", C3 A9, the lead gives 3 << 6 = C0
      // and the second byte 29, together E9. The ++i steps over the second byte, which would
      // otherwise be read as a character of its own.
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

void setOldProperty(Display* display, ::Window window, Atom property, const std::string& title) {
  if (const auto text = latin1(title)) {
    // The type STRING means Latin-1 to a reader, so only converted text may go here. Format 8
    // makes the length a count of bytes.
    XChangeProperty(display, window, property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text->data()), static_cast<int>(text->size()));
    return;
  }
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty compound{};
  // A negative result is an error and leaves the property as it was. A positive one counts
  // characters that could not be converted, and the text is still usable.
  if (Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &compound) >= Success) {
    XSetTextProperty(display, window, &compound, property);
    // Xlib allocated the value, so it is released with XFree.
    XFree(compound.value);
  }
}

}  // namespace

void setWindowTitle(Display* display, ::Window window, const std::string& title) {
  // False creates the atom if no client has done so yet.
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
    XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  }
  setOldProperty(display, window, XA_WM_NAME, title);
  setOldProperty(display, window, XA_WM_ICON_NAME, title);
  // Xlib buffers requests; flushing sends the title now instead of with some later call.
  XFlush(display);
}

}  // namespace numidor
