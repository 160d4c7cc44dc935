#include "promptkit/window_frame.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/display_mode.h"
#include "promptkit/dialogs.h"

namespace numidor::dialogs {

namespace {

// GTK serves one thread: the one that opened the display.
std::thread::id gtkThread;
bool gtkOpen = false;

// GTK's and the web engine's own texts (the choosers' buttons, the page's
// context menu) in French, for the dialogs only: the caller's thread keeps
// its own locale outside the calls, so its numbers and messages do not change.
locale_t frenchTexts = nullptr;

// The frame's buttons are as small as the sizes they are given, in a small
// font; the button that Return presses carries a dark frame, as in the
// desktop dialogs numidor's users know.
const char* const dialogStyle = R"(
.numidor-frame button { min-height: 0; min-width: 0; padding: 0 2px; font-size: 8pt; }
button.default { border-color: #1c1c1c; box-shadow: inset 0 0 0 1px #1c1c1c; }
)";

gboolean onMapped(GtkWidget*, GdkEvent*, gpointer data) {
  *static_cast<bool*>(data) = true;
  return FALSE;
}

gboolean onCloseRequest(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<FrameWindow*>(data)->closed = true;
  return TRUE;  // the dialog destroys the window itself
}

bool sessionBusReachable() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus != nullptr && *bus != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && g_file_test((std::string(runtime) + "/bus").c_str(), G_FILE_TEST_EXISTS);
}

// One 32-bit property of a window, as a list; empty when it has none.
std::vector<unsigned long> cardinals(Display* display, ::Window window, Atom property, Atom type) {
  std::vector<unsigned long> values;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      const auto* items = reinterpret_cast<unsigned long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

// The caller's own window on screen (numidor's graphics window): a viewable
// top-level window of this process and host that GTK did not make, the
// active one when there are several; 0 when there is none.
::Window callerWindow(GdkDisplay* gdkDisplay) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  const ::Window root = DefaultRootWindow(display);
  auto atom = [&](const char* name) { return gdk_x11_get_xatom_by_name_for_display(gdkDisplay, name); };
  // With a window manager its list of client windows; without one the
  // windows are the root's children.
  std::vector<unsigned long> candidates = cardinals(display, root, atom("_NET_CLIENT_LIST"), XA_WINDOW);
  if (candidates.empty()) {
    ::Window rootBack = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &rootBack, &parent, &children, &count) != 0 && children != nullptr) {
      candidates.assign(children, children + count);
      XFree(children);
    }
  }
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::vector<unsigned long> active = cardinals(display, root, atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
  ::Window found = 0;
  for (const unsigned long candidate : candidates) {
    const ::Window w = candidate;
    if (gdk_x11_window_lookup_for_display(gdkDisplay, w) != nullptr) continue;
    const std::vector<unsigned long> pid = cardinals(display, w, atom("_NET_WM_PID"), XA_CARDINAL);
    if (pid.size() != 1 || pid[0] != static_cast<unsigned long>(getpid())) continue;
    XTextProperty machine{};
    bool sameHost = false;
    if (XGetWMClientMachine(display, w, &machine) != 0 && machine.value != nullptr) {
      sameHost = std::string(reinterpret_cast<char*>(machine.value), machine.nitems) == host;
      XFree(machine.value);
    }
    XWindowAttributes attributes{};
    if (!sameHost || XGetWindowAttributes(display, w, &attributes) == 0 || attributes.map_state != IsViewable) {
      continue;
    }
    if (found == 0 || (!active.empty() && active[0] == w)) found = w;
  }
  return found;
}

// A dialog that has no window to go with cannot be minimised: it would be
// left with no taskbar entry and the caller waiting behind it.
gboolean onWindowState(GtkWidget* window, GdkEventWindowState* event, gpointer) {
  const bool minimised = (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0 &&
                         (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  if (minimised && g_object_get_data(G_OBJECT(window), "numidor-owner") == nullptr) {
    gtk_window_deiconify(GTK_WINDOW(window));
  }
  return FALSE;
}

// The window manager's frame around this (realized, unmapped) window:
// left, right, top, bottom; zeros without a window manager that tells.
std::array<long, 4> frameExtents(GtkWidget* window) {
  std::array<long, 4> extents{};
  GdkDisplay* gdkDisplay = gtk_widget_get_display(window);
  GdkScreen* screen = gtk_widget_get_screen(window);
  if (!gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"))) {
    return extents;
  }
  gtk_widget_realize(window);
  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  const ::Window xid = GDK_WINDOW_XID(gtk_widget_get_window(window));
  const Atom property = gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "_NET_FRAME_EXTENTS");
  std::vector<unsigned long> values = cardinals(display, xid, property, XA_CARDINAL);
  if (values.size() != 4) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = xid;
    request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    // The window manager answers at once; a slow one is not waited for long.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while ((values = cardinals(display, xid, property, XA_CARDINAL)).size() != 4 &&
           std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (values.size() == 4) {
    for (size_t i = 0; i < 4; ++i) extents[i] = static_cast<long>(values[i]);
  }
  return extents;
}

}  // namespace

bool displayReady() {
  if (displayMode() != DisplayMode::window) return false;
  if (gtkOpen) return gtkThread == std::this_thread::get_id();
  // The caller's number formats must not follow the user's locale.
  gtk_disable_setlocale();
  if (!sessionBusReachable()) {
    // Settings GTK stores (the choosers' last size and colours) are kept in
    // memory, and nothing tries to start a session bus of its own at the
    // first dialog (accessibility, the web engine).
    g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
    g_setenv("NO_AT_BRIDGE", "1", FALSE);
    g_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", FALSE);
  }
  // The pages are drawn in software: neither the engine nor GDK need set up
  // GPU buffers (and load the GL drivers) before the first page.
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  g_setenv("GDK_GL", "disable", FALSE);
  g_setenv("LANGUAGE", "fr", TRUE);
  if (frenchTexts == nullptr) {
    if (locale_t base = duplocale(LC_GLOBAL_LOCALE)) {
      frenchTexts = newlocale(LC_MESSAGES_MASK, "C.UTF-8", base);
      if (frenchTexts == nullptr) freelocale(base);
    }
  }
  if (!gtk_init_check(nullptr, nullptr)) return false;
  GtkSettings* settings = gtk_settings_get_default();
  // A default answer is given with the caret after it, not selected; scroll
  // bars stay on screen, so a long page shows that it goes on.
  g_object_set(settings, "gtk-entry-select-on-focus", FALSE, "gtk-overlay-scrolling", FALSE, "gtk-xft-hintstyle", "hintnone", nullptr);
  GtkCssProvider* style = gtk_css_provider_new();
  gtk_css_provider_load_from_data(style, dialogStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(style);
  gtkOpen = true;
  gtkThread = std::this_thread::get_id();
  return true;
}

FrenchTexts::FrenchTexts() : previous_(frenchTexts != nullptr ? uselocale(frenchTexts) : nullptr) {}

FrenchTexts::~FrenchTexts() {
  if (previous_ != nullptr) uselocale(previous_);
}

BoxSize screenSize() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return {1024, 768};
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  return {area.width, area.height};
}

int titleWidth(GtkWidget* window, const std::string& title) {
  PangoLayout* layout = gtk_widget_create_pango_layout(window, title.c_str());
  PangoFontDescription* font = pango_font_description_copy(
      pango_context_get_font_description(pango_layout_get_context(layout)));
  pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_font_description_set_size(font, std::max(pango_font_description_get_size(font),
                                                 11 * PANGO_SCALE));
  pango_layout_set_font_description(layout, font);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  pango_font_description_free(font);
  g_object_unref(layout);
  const int captionRoom = 140;  // icon, close box and the caption's margins
  return std::min(width + captionRoom, screenSize().width);
}

void makeDialog(GtkWidget* window) {
  GtkWindow* gtkWindow = GTK_WINDOW(window);
  gtk_window_set_type_hint(gtkWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_skip_taskbar_hint(gtkWindow, TRUE);
  gtk_widget_realize(window);
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  const bool resizable = gtk_window_get_resizable(gtkWindow) != FALSE;
  gdk_window_set_functions(gdkWindow, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE |
                                                                 (resizable ? GDK_FUNC_RESIZE : 0)));
  GdkDisplay* display = gtk_widget_get_display(window);
  if (GDK_IS_X11_DISPLAY(display)) {
    gdk_x11_display_error_trap_push(display);
    if (const ::Window owner = callerWindow(display)) {
      XSetTransientForHint(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(gdkWindow), owner);
      g_object_set_data(G_OBJECT(window), "numidor-owner", GSIZE_TO_POINTER(1));
    }
    gdk_x11_display_error_trap_pop_ignored(display);
  }
  g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), nullptr);
}

void centre(GtkWidget* window, int width, int height) {
  const BoxSize screen = screenSize();
  const std::array<long, 4> frame = frameExtents(window);
  // The whole window, cut to the screen, in the middle of it.
  const int outerWidth = std::min(screen.width, width + static_cast<int>(frame[0] + frame[1]));
  const int outerHeight = std::min(screen.height, height + static_cast<int>(frame[2] + frame[3]));
  gtk_window_move(GTK_WINDOW(window), std::max(0, (screen.width - outerWidth) / 2),
                  std::max(0, (screen.height - outerHeight) / 2));
}

void openFrame(FrameWindow& frame, int width, int height, const std::string& title) {
  frame.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(frame.window);
  gtk_window_set_title(window, title.c_str());
  // Exactly the client size asked for: a window that is not resizable
  // would take the natural size of a web view, the height of its whole page.
  GdkGeometry fixedSize{};
  fixedSize.min_width = fixedSize.max_width = std::max(width, 1);
  fixedSize.min_height = fixedSize.max_height = std::max(height, 1);
  gtk_window_set_geometry_hints(window, nullptr, &fixedSize,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  gtk_window_set_default_size(window, fixedSize.min_width, fixedSize.min_height);
  frame.layout = GTK_FIXED(gtk_fixed_new());
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(frame.layout)), "numidor-frame");
  gtk_widget_set_size_request(GTK_WIDGET(frame.layout), std::max(width, 1), std::max(height, 1));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(frame.layout));
  g_signal_connect(frame.window, "delete-event", G_CALLBACK(onCloseRequest), &frame);
  makeDialog(frame.window);
  centre(frame.window, width, height);
}

void markDefault(GtkWidget* button, bool marked) {
  GtkStyleContext* style = gtk_widget_get_style_context(button);
  if (marked) {
    gtk_style_context_add_class(style, GTK_STYLE_CLASS_DEFAULT);
  } else {
    gtk_style_context_remove_class(style, GTK_STYLE_CLASS_DEFAULT);
  }
}

GtkWidget* addFrameButton(FrameWindow& frame, const char* label, int left, int top, int width,
                          int height, bool isDefault) {
  GtkWidget* button = gtk_button_new_with_label(label);
  gtk_widget_set_size_request(button, width, height);
  // Marked only: Return belongs to the control with the focus in these windows.
  if (isDefault) markDefault(button, true);
  gtk_fixed_put(frame.layout, button, left, top);
  return button;
}

void showWithKeyboard(GtkWidget* window, bool above) {
  gtk_window_set_keep_above(GTK_WINDOW(window), above);
  bool mapped = false;
  const gulong handler = g_signal_connect(window, "map-event", G_CALLBACK(onMapped), &mapped);
  gtk_widget_show_all(window);
  while (!mapped) gtk_main_iteration();
  g_signal_handler_disconnect(window, handler);
  gtk_window_present_with_time(GTK_WINDOW(window), GDK_CURRENT_TIME);
  gdk_display_flush(gdk_display_get_default());
}

void runUntil(const bool& done) {
  while (!done) gtk_main_iteration();
}

void destroyWindow(GtkWidget* window) {
  gtk_widget_destroy(window);
  GdkDisplay* display = gdk_display_get_default();
  gdk_display_sync(display);
  while (gtk_events_pending()) gtk_main_iteration();
}

}  // namespace numidor::dialogs
