// The message box, the input box and the text box as GTK windows, each run
// in its own loop on the caller's thread.
#include "promptkit/dialogs.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "promptkit/dialog_rules.h"
#include "promptkit/window_frame.h"

namespace numidor::dialogs {

namespace {

// A standard box: no frame layout, sized by its content, at least as wide
// as its title needs, centred once its size is known.
GtkWidget* newStandardBox(const std::string& title) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), title.c_str());
  // A window that cannot be resized follows the size its content asks for, the size centreBySize
  // measures.
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  return window;
}

// Call it after the content has been shown: hidden widgets ask for no space, and the box would be
// centred by too small a size.
void centreBySize(GtkWidget* window) {
  makeDialog(window);
  GtkRequisition size{};
  gtk_widget_get_preferred_size(window, nullptr, &size);
  centre(window, size.width, size.height);
}

// The main key, the keypad's and the ISO one send different key values.
bool isEnter(guint key) { return key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter; }

// Called for icons other than 0 and 64, so the default stands for 48, the warning.
const char* iconName(int icon) {
  switch (icon) {
    case 16: return "dialog-error";
    case 32: return "dialog-question";
    default: return "dialog-warning";
  }
}

// The information sign as desktop dialogs show it, a white "i" on a blue
// disc: the icon theme's "information" is a light bulb.
gboolean drawInformation(GtkWidget*, cairo_t* cr, gpointer) {
  // A radius of 21 around the middle of the 48 x 48 area leaves 3 pixels on each side for the
  // outline.
  cairo_arc(cr, 24, 24, 21, 0, 2 * G_PI);
  cairo_set_source_rgb(cr, 0.18, 0.45, 0.82);
  // Keeps the circle as the current path, so the stroke below can outline it.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgb(cr, 0.10, 0.29, 0.60);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_arc(cr, 24, 14, 3.4, 0, 2 * G_PI);
  cairo_fill(cr);
  // The stem of the "i" runs from x 21 to 27, centred on 24 under the dot.
  cairo_rectangle(cr, 21, 20, 6, 17);
  cairo_fill(cr);
  return TRUE;
}

GtkWidget* messageIcon(int icon) {
  if (icon != 64) return gtk_image_new_from_icon_name(iconName(icon), GTK_ICON_SIZE_DIALOG);
  GtkWidget* sign = gtk_drawing_area_new();
  gtk_widget_set_size_request(sign, 48, 48);
  g_signal_connect(sign, "draw", G_CALLBACK(drawInformation), nullptr);
  return sign;
}

// The state shared by messageBox and its signal handlers, which get its address. buttons[i] is the
// widget of layout.buttons[i], so an index found in one is used in the other. Setting done is what
// ends the box.
struct MessageRun {
  MessageLayout layout;
  std::vector<GtkWidget*> buttons;
  int answer = 0;
  bool done = false;

  void press(size_t index) {
    answer = layout.buttons[index].answer;
    done = true;
  }
  // Without an escape answer nothing changes and the box stays open, so a Yes/No question has to
  // be answered with a button.
  void escape() {
    if (layout.escapeAnswer != 0) {
      answer = layout.escapeAnswer;
      done = true;
    }
  }
};

void onMessageButton(GtkButton* button, gpointer data) {
  auto* run = static_cast<MessageRun*>(data);
  // The clicked widget's position in the list is the index of its answer.
  const auto at = std::find(run->buttons.begin(), run->buttons.end(), GTK_WIDGET(button));
  if (at != run->buttons.end()) run->press(static_cast<size_t>(at - run->buttons.begin()));
}

// Return presses the button with the focus, Escape means Cancel where there
// is one, and a button's underlined letter presses it without Alt, as in
// the message boxes numidor's users know.
gboolean onMessageKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
  auto* run = static_cast<MessageRun*>(data);
  if (event->keyval == GDK_KEY_Escape) {
    run->escape();
    return TRUE;
  }
  if (isEnter(event->keyval)) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    const auto at = std::find(run->buttons.begin(), run->buttons.end(), focus);
    // When the focus is on no button, Return falls back to the style's default button.
    run->press(at != run->buttons.end() ? static_cast<size_t>(at - run->buttons.begin())
                                        : static_cast<size_t>(run->layout.defaultButton));
    return TRUE;
  }
  // With Ctrl or Alt held the key is left to GTK, whose own mnemonics answer to Alt and the
  // letter.
  if ((event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) return FALSE;
  // A key without a character, such as an arrow, gives 0 and ends the loop before its first step,
  // so GTK still moves the focus with it.
  const guint32 typed = g_unichar_tolower(gdk_keyval_to_unicode(event->keyval));
  for (size_t i = 0; i < run->layout.buttons.size() && typed != 0; ++i) {
    const char* mark = std::strchr(run->layout.buttons[i].label, '_');
    // "_Yes" answers to y and Y, as both sides are lowered. "OK" and "Cancel" have no mark and are
    // passed over.
    if (mark != nullptr && g_unichar_tolower(static_cast<unsigned char>(mark[1])) == typed) {
      run->press(i);
      return TRUE;
    }
  }
  return FALSE;
}

// Returning TRUE stops GTK from destroying the window; messageBox does that itself after its loop.
gboolean onMessageClose(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<MessageRun*>(data)->escape();
  return TRUE;
}

// The mark of the default button goes with the focus: Return presses the
// button that has it.
void onMessageFocus(GtkWindow*, GtkWidget* focus, gpointer data) {
  auto* run = static_cast<MessageRun*>(data);
  // When the focus goes to nothing or to another widget, the mark stays where it was.
  if (std::find(run->buttons.begin(), run->buttons.end(), focus) == run->buttons.end()) return;
  for (GtkWidget* button : run->buttons) markDefault(button, button == focus);
}

// A label that wraps at `widest` pixels and is otherwise as wide as its text.
GtkWidget* wrappingLabel(const std::string& text, int widest) {
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  // Measured without a wrap width, so the result is the width of the longest line as written. The
  // layout belongs to us and is released once read.
  PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  // The width asked for is the width it takes: a wrapping label would
  // otherwise ask for its whole text on one line.
  gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
  // With a limit of 600, a text 900 pixels wide gets 600 and wraps, and one of 200 keeps 200. The
  // height of -1 is left to GTK.
  gtk_widget_set_size_request(label, std::min(width, widest), -1);
  return label;
}

}  // namespace

// Builds the whole box from the layout of the style, waits in runUntil, and returns the answer the
// handlers left in run.
int messageBox(const std::string& title, const std::string& message, int style) {
  MessageRun run;
  run.layout = messageLayout(style);
  const BoxSize screen = screenSize();
  GtkWidget* window = newStandardBox(title);
  const int margin = 16;

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 20);
  gtk_container_set_border_width(GTK_CONTAINER(column), margin);
  GtkWidget* body = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 14);
  if (run.layout.icon != 0) {
    GtkWidget* icon = messageIcon(run.layout.icon);
    gtk_widget_set_valign(icon, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(body), icon, FALSE, FALSE, 0);
  }
  // Two thirds of the screen less both margins: 1280 - 32 = 1248 on a screen 1920 wide.
  GtkWidget* label = wrappingLabel(editorText(message), screen.width * 2 / 3 - 2 * margin);
  gtk_label_set_selectable(GTK_LABEL(label), FALSE);
  gtk_box_pack_start(GTK_BOX(body), label, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(column), body, TRUE, TRUE, 0);

  GtkWidget* row = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_button_box_set_layout(GTK_BUTTON_BOX(row), GTK_BUTTONBOX_CENTER);
  gtk_box_set_spacing(GTK_BOX(row), 8);
  for (const MessageButton& button : run.layout.buttons) {
    GtkWidget* widget = gtk_button_new_with_mnemonic(button.label);
    gtk_widget_set_size_request(widget, 88, 26);
    g_signal_connect(widget, "clicked", G_CALLBACK(onMessageButton), &run);
    gtk_container_add(GTK_CONTAINER(row), widget);
    // Appended in the order of the layout, which keeps both lists in step for the handlers.
    run.buttons.push_back(widget);
  }
  gtk_box_pack_start(GTK_BOX(column), row, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), column);
  // The column is at least 180 pixels wide, or what the title needs, even for a very short
  // message.
  gtk_widget_set_size_request(column, std::max(180, titleWidth(window, title)), -1);

  // A handler on the window runs before GTK passes the key to the focused widget, so Return and
  // the plain letters are seen here first.
  g_signal_connect(window, "key-press-event", G_CALLBACK(onMessageKey), &run);
  g_signal_connect(window, "delete-event", G_CALLBACK(onMessageClose), &run);
  g_signal_connect(window, "set-focus", G_CALLBACK(onMessageFocus), &run);
  // Always a valid index: messageLayout gives at least one button and keeps the default within the
  // list.
  GtkWidget* initial = run.buttons[static_cast<size_t>(run.layout.defaultButton)];
  markDefault(initial, true);
  gtk_widget_grab_focus(initial);
  gtk_widget_show_all(column);
  centreBySize(window);
  showWithKeyboard(window);
  runUntil(run.done);
  // The handlers hold the address of run, so the window goes while run still exists.
  destroyWindow(window);
  return run.answer;
}

namespace {

// The answer is filled only by accept, so Escape and the close box leave it empty. A caller cannot
// tell that from an empty field confirmed with OK.
struct InputRun {
  GtkWidget* field = nullptr;
  std::string answer;
  bool done = false;

  void accept() {
    // The entry owns the text it returns, so it is copied here while the field still exists.
    answer = gtk_entry_get_text(GTK_ENTRY(field));
    done = true;
  }
};

void onInputOk(GtkButton*, gpointer data) { static_cast<InputRun*>(data)->accept(); }

gboolean onInputKey(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* run = static_cast<InputRun*>(data);
  if (isEnter(event->keyval)) {
    run->accept();
    return TRUE;
  }
  if (event->keyval == GDK_KEY_Escape) {
    run->done = true;
    return TRUE;
  }
  // Other keys go on to the field, which needs them for typing.
  return FALSE;
}

// Closes like Escape, without an answer; TRUE leaves the destroying to inputBox.
gboolean onInputClose(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<InputRun*>(data)->done = true;
  return TRUE;
}

}  // namespace

std::string inputBox(const std::string& title, const std::string& prompt,
                     const std::string& answer) {
  InputRun run;
  GtkWidget* window = newStandardBox(title);
  // 300 pixels wide as a question box is, or as wide as the title needs.
  const int width = std::max(300, titleWidth(window, title));
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_widget_set_margin_start(column, 10);
  gtk_widget_set_margin_end(column, 10);
  gtk_widget_set_margin_top(column, 10);
  gtk_widget_set_margin_bottom(column, 12);
  // The prompt wraps instead of hiding the end of the question.
  std::string oneLine = editorText(prompt);
  // Line breaks become spaces, so only the width decides where the prompt wraps.
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
  GtkWidget* label = wrappingLabel(oneLine, width - 20);
  // Replaces the width wrappingLabel chose, so a short prompt fills the row too: 280 pixels in a
  // box of 300, the rest being the two side margins.
  gtk_widget_set_size_request(label, width - 20, -1);
  gtk_box_pack_start(GTK_BOX(column), label, FALSE, FALSE, 0);
  run.field = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(run.field), answer.c_str());
  gtk_widget_set_size_request(run.field, width - 25, 21);
  gtk_widget_set_halign(run.field, GTK_ALIGN_START);
  gtk_widget_set_margin_top(run.field, 4);
  gtk_box_pack_start(GTK_BOX(column), run.field, FALSE, FALSE, 0);
  GtkWidget* ok = gtk_button_new_with_label("OK");
  markDefault(ok, true);
  gtk_widget_set_size_request(ok, 80, 25);
  gtk_widget_set_halign(ok, GTK_ALIGN_CENTER);
  gtk_widget_set_margin_top(ok, 12);
  gtk_box_pack_start(GTK_BOX(column), ok, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), column);

  g_signal_connect(ok, "clicked", G_CALLBACK(onInputOk), &run);
  g_signal_connect(window, "key-press-event", G_CALLBACK(onInputKey), &run);
  g_signal_connect(window, "delete-event", G_CALLBACK(onInputClose), &run);
  gtk_widget_show_all(column);
  // The column is shown just before, so the measured size includes all its widgets.
  centreBySize(window);
  gtk_widget_grab_focus(run.field);
  // An entry selects its whole text when it takes the focus, so this has to follow the grab. With
  // nothing selected and the cursor at the end, typing adds to the suggested answer instead of
  // replacing it.
  gtk_editable_select_region(GTK_EDITABLE(run.field), -1, -1);
  gtk_editable_set_position(GTK_EDITABLE(run.field), -1);
  showWithKeyboard(window);
  runUntil(run.done);
  destroyWindow(window);
  return run.answer;
}

// Returns the text as it stands when the window is closed; there is no way to cancel. Line breaks
// come back as CR LF even if nothing was edited.
std::string textBox(int width, int height, const std::string& title, const std::string& text) {
  const BoxSize size = fitToScreen({width, height}, screenSize());
  FrameWindow frame;
  openFrame(frame, size.width, size.height, title);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller), FALSE);
  // 10 pixels stay free on each side, matching the position given to gtk_fixed_put. The lower
  // bound of 1 keeps a tiny box from asking for a zero or negative size.
  gtk_widget_set_size_request(scroller, std::max(size.width - 20, 1), std::max(size.height - 20, 1));
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_monospace(GTK_TEXT_VIEW(view), TRUE);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  gtk_text_buffer_set_text(buffer, editorText(text).c_str(), -1);
  GtkTextIter start;
  gtk_text_buffer_get_start_iter(buffer, &start);
  // Setting the text leaves the cursor at its end; a long text should open at its top.
  gtk_text_buffer_place_cursor(buffer, &start);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  gtk_fixed_put(frame.layout, scroller, 10, 10);
  gtk_widget_grab_focus(view);
  showWithKeyboard(frame.window);
  // Only a close request ends it: Return and Escape belong to the text.
  runUntil(frame.closed);
  GtkTextIter end;
  // Both ends are fetched anew, because any edit makes earlier iterators invalid.
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  // The returned copy is ours to free. It has to be taken before the window, and the text view in
  // it, is destroyed.
  char* edited = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string result = crlfText(edited != nullptr ? edited : "");
  g_free(edited);
  destroyWindow(frame.window);
  return result;
}

}  // namespace numidor::dialogs
