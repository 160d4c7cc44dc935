// A top-level window's title for every window manager: the old properties
// WM_NAME and WM_ICON_NAME in Latin-1 (compound text when the title has
// characters beyond Latin-1), the newer _NET_WM_NAME and _NET_WM_ICON_NAME
// in UTF-8. FLTK writes its UTF-8 titles into the old properties as they
// are, which a window manager reading them shows as "RÃ©sultats".
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace numidor {

// title: UTF-8.
void setWindowTitle(Display* display, ::Window window, const std::string& title);

}  // namespace numidor
