// What every promptkit dialog shares on GTK: opening the display once on the
// calling thread, the screen size, a window of the library's frame, showing
// it with the keyboard, and running it until the dialog is done.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "promptkit/dialog_rules.h"

namespace numidor::dialogs {

BoxSize screenSize();

// Width in pixels a window needs for its title to be shown whole by a
// window manager: the title in a bold caption font plus room for the
// caption's icon and buttons, at most the screen's width.
int titleWidth(GtkWidget* window, const std::string& title);

// A top-level window of the given client size, centred on the screen, with
// a fixed layout to place controls at exact positions. A close request sets
// `closed` and leaves the window to the dialog.
struct FrameWindow {
  GtkWidget* window = nullptr;
  GtkFixed* layout = nullptr;
  bool closed = false;
};
void openFrame(FrameWindow& frame, int width, int height, const std::string& title);

// Shows the window (kept above the caller's windows when `above`), waits
// until the X server has it on screen and gives it the keyboard: no window
// manager is needed for the dialog to take keys at once.
void showWithKeyboard(GtkWidget* window, bool above = true);

// Places a window of this outer size in the middle of the screen.
void centre(GtkWidget* window, int width, int height);

// Dispatches events until `done` is set.
void runUntil(const bool& done);

// Destroys the window and lets the X server see it go before returning.
void destroyWindow(GtkWidget* window);

}  // namespace numidor::dialogs
