#include "promptkit/window_frame.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/display_mode.h"
#include "promptkit/dialogs.h"

namespace numidor::dialogs {

namespace {

// GTK serves one thread: the one that opened the display.
std::thread::id gtkThread;
bool gtkOpen = false;

gboolean onMapped(GtkWidget*, GdkEvent*, gpointer data) {
  *static_cast<bool*>(data) = true;
  return FALSE;
}

gboolean onCloseRequest(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<FrameWindow*>(data)->closed = true;
  return TRUE;  // the dialog destroys the window itself
}

}  // namespace

bool displayReady() {
  if (displayMode() != DisplayMode::window) return false;
  if (gtkOpen) return gtkThread == std::this_thread::get_id();
  // The caller's number formats must not follow the user's locale.
  gtk_disable_setlocale();
  // With no session bus, settings GTK stores (the choosers' last size and
  // colours) are kept in memory instead of failing to reach the settings
  // daemon at every chooser.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const bool busSocket = runtime != nullptr && g_file_test((std::string(runtime) + "/bus").c_str(),
                                                           G_FILE_TEST_EXISTS);
  if ((bus == nullptr || *bus == '\0') && !busSocket) g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
  if (!gtk_init_check(nullptr, nullptr)) return false;
  // A default answer is given with the caret after it, not selected.
  g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
  gtkOpen = true;
  gtkThread = std::this_thread::get_id();
  return true;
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

void centre(GtkWidget* window, int width, int height) {
  const BoxSize screen = screenSize();
  gtk_window_move(GTK_WINDOW(window), std::max(0, (screen.width - width) / 2),
                  std::max(0, (screen.height - height) / 2));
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
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_skip_taskbar_hint(window, TRUE);
  frame.layout = GTK_FIXED(gtk_fixed_new());
  gtk_widget_set_size_request(GTK_WIDGET(frame.layout), std::max(width, 1), std::max(height, 1));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(frame.layout));
  g_signal_connect(frame.window, "delete-event", G_CALLBACK(onCloseRequest), &frame);
  centre(frame.window, width, height);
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
