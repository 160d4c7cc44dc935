// The page box and the browser box: a WebKitGTK web view in a window of the
// library's frame, with the buttons in the strip below it.
//
// The web engine runs in processes of its own that take about a second to
// start, and every new view starts one more. One web context and one page
// view are made at the first page box and kept for the life of the process,
// so only the first page pays that: every later page box puts the same view
// into its new window.
#include <webkit2/webkit2.h>

#include <dirent.h>
#include <sys/syscall.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "promptkit/dialog_rules.h"
#include "promptkit/dialogs.h"
#include "promptkit/window_frame.h"

namespace numidor::dialogs {

namespace {

WebKitWebContext* webContext() {
  // Ephemeral: the boxes keep no cache, cookies or history on disk.
  static WebKitWebContext* context = webkit_web_context_new_ephemeral();
  return context;
}

WebKitWebView* newWebView() {
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(webContext()));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  // The pages are plain reports: drawn in software they need no GPU, and
  // behave the same on any X server.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The pages were laid out for a browser's default fonts (Times New Roman,
  // Arial, Courier New at 16 px): these have the same widths, so lines
  // break and tables end where their authors saw them.
  webkit_settings_set_default_font_family(settings, "Liberation Serif");
  webkit_settings_set_serif_font_family(settings, "Liberation Serif");
  webkit_settings_set_sans_serif_font_family(settings, "Liberation Sans");
  webkit_settings_set_monospace_font_family(settings, "Liberation Mono");
  webkit_settings_set_default_font_size(settings, 16);
  webkit_settings_set_default_monospace_font_size(settings, 13);
  return view;
}

// A report offers to copy its text, nothing that would load another page
// into the box (Back, Forward, Reload).
gboolean reportMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  webkit_context_menu_remove_all(menu);
  webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_COPY));
  webkit_context_menu_append(menu,
                             webkit_context_menu_item_new_from_stock_action(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL));
  return FALSE;
}

// The page box's view, kept between calls (held by a reference of ours
// while no window holds it).
WebKitWebView* pageView() {
  static WebKitWebView* view = [] {
    WebKitWebView* made = newWebView();
    g_signal_connect(made, "context-menu", G_CALLBACK(reportMenu), nullptr);
    g_object_ref_sink(made);
    return made;
  }();
  return view;
}

// A page given to the view: the load starts at once (the engine works while
// the window is being built), drawn() runs until the view has drawn it.
class PageLoad {
 public:
  PageLoad(WebKitWebView* view, std::string_view pageCp1252) : view_(view) {
    changed_ = g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
    gone_ = g_signal_connect(view, "web-process-terminated", G_CALLBACK(onEngineGone), this);
    if (pageCp1252.empty()) {
      webkit_web_view_load_html(view, "", nullptr);
    } else {
      GBytes* bytes = g_bytes_new(pageCp1252.data(), pageCp1252.size());
      webkit_web_view_load_bytes(view, bytes, "text/html", "windows-1252", nullptr);
      g_bytes_unref(bytes);
    }
  }
  ~PageLoad() {
    g_signal_handler_disconnect(view_, changed_);
    g_signal_handler_disconnect(view_, gone_);
  }
  PageLoad(const PageLoad&) = delete;
  PageLoad& operator=(const PageLoad&) = delete;

  // Two animation frames after the load, the engine has sent a picture of
  // the new page.
  void drawn() {
    runUntil(finished_);
    if (drawn_) return;
    webkit_web_view_call_async_javascript_function(
        view_, "return new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));",
        -1, nullptr, nullptr, nullptr, nullptr, onFrames, this);
    runUntil(drawn_);
  }

 private:
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_FINISHED) static_cast<PageLoad*>(data)->finished_ = true;
  }
  static void onEngineGone(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    auto* load = static_cast<PageLoad*>(data);
    load->finished_ = load->drawn_ = true;
  }
  static void onFrames(GObject* source, GAsyncResult* result, gpointer data) {
    if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result,
                                                                                 nullptr)) {
      g_object_unref(value);
    }
    static_cast<PageLoad*>(data)->drawn_ = true;
  }

  WebKitWebView* view_;
  gulong changed_ = 0;
  gulong gone_ = 0;
  bool finished_ = false;
  bool drawn_ = false;
};

// The side buttons of a mouse step through the view's history, which for the
// kept view holds the reports of earlier calls: they are not for this box.
gboolean noHistoryButtons(GtkWidget*, GdkEventButton* event, gpointer) {
  return event->button == 8 || event->button == 9;
}

void setFlag(GtkButton*, gpointer data) { *static_cast<bool*>(data) = true; }

// The engine ticks a frame clock at the screen's rate in a thread of its
// own in this process while the page's process asks for frames, and sends it
// each tick through its message threads. Once the page is hidden that
// process asks no more, but its answer is a message this thread takes only
// while it turns the main loop, which the caller does not do between boxes:
// left unanswered, the clock ticks on after the box has closed. Ticks that
// send nothing mean the answer is in; the clock then stops by itself. The
// page's process may skip two ticks while it still draws (a busy or slow
// machine), so four quiet ticks are asked for.
struct EngineThreads {
  bool clockTicking = false;
  long ticks = 0;
  long messages = 0;
};

long switches(const std::string& task) {
  std::ifstream status(task + "/status");
  std::string line;
  const std::string key = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size());
  }
  return 0;
}

EngineThreads engineThreads() {
  EngineThreads seen;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return seen;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = std::string("/proc/self/task/") + entry->d_name;
    std::string name;
    std::getline(std::ifstream(task + "/comm"), name);
    if (name == "VBlankMonitor") {
      // Parked on its condition when stopped, asleep between ticks or
      // running while it ticks.
      long call = -1;
      std::ifstream(task + "/syscall") >> call;
      seen.clockTicking = call != SYS_futex;
      seen.ticks = switches(task);
    } else if (name == "ReceiveQueue") {
      seen.messages += switches(task);
    }
  }
  closedir(tasks);
  return seen;
}

constexpr long kQuietTicks = 4;

void letEngineStopFrameClock() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  EngineThreads before = engineThreads();
  while (before.clockTicking && std::chrono::steady_clock::now() < limit) {
    EngineThreads after = before;
    while (after.clockTicking && after.ticks < before.ticks + kQuietTicks &&
           std::chrono::steady_clock::now() < limit) {
      while (gtk_events_pending()) gtk_main_iteration();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      after = engineThreads();
    }
    if (after.messages == before.messages) return;
    before = after;
  }
}

}  // namespace

int htmlBox(int width, int height, const std::string& title, std::string_view pageCp1252) {
  const BoxSize size = fitToScreen({width, height}, screenSize());
  WebKitWebView* view = pageView();
  // The page goes to the engine as numidor built it, its charset stated.
  PageLoad load(view, pageCp1252);
  FrameWindow frame;
  openFrame(frame, size.width, size.height, title);
  gtk_widget_set_size_request(GTK_WIDGET(view), size.width, std::max(size.height - 50, 1));
  gtk_fixed_put(frame.layout, GTK_WIDGET(view), 0, 0);
  const gulong sideButtons =
      g_signal_connect(view, "button-press-event", G_CALLBACK(noHistoryButtons), nullptr);
  GtkWidget* close = addFrameButton(frame, "Close", size.width / 2 - 50, size.height - 40, 100, 26, true);
  g_signal_connect(close, "clicked", G_CALLBACK(setFlag), &frame.closed);
  // The keyboard goes to the page, so the arrows and Page Down scroll it.
  gtk_widget_grab_focus(GTK_WIDGET(view));
  // The kept view still holds the last page it drew: it stays unseen until
  // this one is drawn.
  gtk_widget_set_opacity(GTK_WIDGET(view), 0.0);
  showWithKeyboard(frame.window);
  load.drawn();
  gtk_widget_set_opacity(GTK_WIDGET(view), 1.0);
  runUntil(frame.closed);
  g_signal_handler_disconnect(view, sideButtons);
  gtk_container_remove(GTK_CONTAINER(frame.layout), GTK_WIDGET(view));
  destroyWindow(frame.window);
  letEngineStopFrameClock();
  return 1;
}

namespace {

void goBack(GtkButton*, gpointer data) {
  auto* view = static_cast<WebKitWebView*>(data);
  if (webkit_web_view_can_go_back(view)) webkit_web_view_go_back(view);
}

void goForward(GtkButton*, gpointer data) {
  auto* view = static_cast<WebKitWebView*>(data);
  if (webkit_web_view_can_go_forward(view)) webkit_web_view_go_forward(view);
}

void stopLoad(GtkButton*, gpointer data) { webkit_web_view_stop_loading(static_cast<WebKitWebView*>(data)); }

}  // namespace

int browserBox(int width, int height, const std::string& title, const std::string& url) {
  const BoxSize size = fitToScreen({width, height}, screenSize());
  FrameWindow frame;
  openFrame(frame, size.width, size.height, title);
  // A view of its own, so Back and Forward know only this box's pages.
  WebKitWebView* view = newWebView();
  gtk_widget_set_size_request(GTK_WIDGET(view), size.width, std::max(size.height - 50, 1));
  gtk_fixed_put(frame.layout, GTK_WIDGET(view), 0, 0);
  const int top = size.height - 40;
  GtkWidget* back = addFrameButton(frame, "Back", 0, top, 50, 25);
  GtkWidget* forward = addFrameButton(frame, "Forward", 60, top, 75, 25);
  GtkWidget* stop = addFrameButton(frame, "Stop Load", 145, top, 75, 25);
  GtkWidget* close = addFrameButton(frame, "Close", 235, top, 50, 25, true);
  g_signal_connect(back, "clicked", G_CALLBACK(goBack), view);
  g_signal_connect(forward, "clicked", G_CALLBACK(goForward), view);
  g_signal_connect(stop, "clicked", G_CALLBACK(stopLoad), view);
  g_signal_connect(close, "clicked", G_CALLBACK(setFlag), &frame.closed);
  webkit_web_view_load_uri(view, browserAddress(url).c_str());
  gtk_widget_grab_focus(GTK_WIDGET(view));
  showWithKeyboard(frame.window, false);
  runUntil(frame.closed);
  destroyWindow(frame.window);
  return 1;
}

}  // namespace numidor::dialogs
