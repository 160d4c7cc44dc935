// What every promptkit dialog shares on GTK: opening the display once on the
// calling thread, the screen size, a window of the library's frame, making a
// window a modal dialog of the caller's window, showing it with the
// keyboard, and running it until the dialog is done.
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

// Draws `button` as the default button, or no longer.
void markDefault(GtkWidget* button, bool marked);

// A push button of the frame at an exact place and size, in the frame's
// small font; `isDefault` marks it as the button Return would press.
GtkWidget* addFrameButton(FrameWindow& frame, const char* label, int left, int top, int width,
                          int height, bool isDefault = false);

// Makes a window a dialog of the caller's: a dialog window type, transient
// for the caller's own window when it has one on screen, no minimise or
// maximise where the window manager lets a window say so, and never left
// minimised with nothing to bring it back. Call before the window is shown.
void makeDialog(GtkWidget* window);

// Places a window of this client size so that the whole window, frame and
// title bar included, is in the middle of the screen.
void centre(GtkWidget* window, int width, int height);

// Shows the window (kept above the caller's windows when `above`), waits
// until the X server has it on screen and gives it the keyboard: no window
// manager is needed for the dialog to take keys at once.
void showWithKeyboard(GtkWidget* window, bool above = true);

// Dispatches events until `done` is set.
void runUntil(const bool& done);

// Destroys the window and lets the X server see it go before returning.
void destroyWindow(GtkWidget* window);

}  // namespace numidor::dialogs
