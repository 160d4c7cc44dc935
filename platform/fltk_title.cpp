/*
 * Shows an FLTK window, then sets its title.
 */
#include "platform/fltk_title.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "platform/window_title.h"

namespace numidor {

void showWithTitle(Fl_Window& window) {
  // Comes first: fl_xid has an X window only once shown.
  window.show();
  if (window.label() != nullptr) setWindowTitle(fl_display, fl_xid(&window), window.label());
}

}  // namespace numidor
