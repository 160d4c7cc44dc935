// Shows an FLTK window with its title in the old title properties in
// Latin-1 and in the new ones in UTF-8 (FLTK alone writes UTF-8 bytes into
// both, which window managers reading the old ones show as "RÃ©sultats").
#pragma once

class Fl_Window;

namespace numidor {

void showWithTitle(Fl_Window& window);

}  // namespace numidor
