// The page box and the browser box: a WebKitGTK web view in a window of the
// library's frame, with the buttons in the strip below it.
//
// The web engine runs in processes of its own that take about a second to
// start, and every new view starts one more. One web context and one page
// view are made at the first page box and kept for the life of the process,
// so only the first page pays that: every later page box puts the same view
// into its new window.
#include <webkit2/webkit2.h>

#include <algorithm>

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
  // The pages are plain reports: drawn in software they need no GPU, and
  // behave the same on any X server.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return view;
}

// The page box's view, kept between calls (held by a reference of ours
// while no window holds it).
WebKitWebView* pageView() {
  static WebKitWebView* view = [] {
    WebKitWebView* made = newWebView();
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

GtkWidget* addButton(FrameWindow& frame, const char* label, int left, int top, int width,
                     int height) {
  GtkWidget* button = gtk_button_new_with_label(label);
  gtk_widget_set_size_request(button, width, height);
  gtk_fixed_put(frame.layout, button, left, top);
  return button;
}

void setFlag(GtkButton*, gpointer data) { *static_cast<bool*>(data) = true; }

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
  GtkWidget* close = addButton(frame, "Close", size.width / 2 - 50, size.height - 40, 100, 26);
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
  GtkWidget* back = addButton(frame, "Back", 0, top, 50, 25);
  GtkWidget* forward = addButton(frame, "Forward", 60, top, 75, 25);
  GtkWidget* stop = addButton(frame, "Stop Load", 145, top, 75, 25);
  GtkWidget* close = addButton(frame, "Close", 235, top, 50, 25);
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
