// The colour, file and folder choosers: GTK's own dialogs, run in our loop
// so that they take the keyboard at once like the other boxes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "promptkit/dialog_rules.h"
#include "promptkit/dialogs.h"
#include "promptkit/window_frame.h"

namespace numidor::dialogs {

namespace {

struct ChooserRun {
  int response = GTK_RESPONSE_NONE;
  bool done = false;
};

void onResponse(GtkDialog*, int response, gpointer data) {
  auto* run = static_cast<ChooserRun*>(data);
  run->response = response;
  run->done = true;
}

// Shows a GTK dialog until it answers; true when the user confirmed.
bool runChooser(GtkWidget* dialog) {
  ChooserRun run;
  g_signal_connect(dialog, "response", G_CALLBACK(onResponse), &run);
  // Escape and the close box answer through "response"; the window stays ours to destroy.
  g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  makeDialog(dialog);
  showWithKeyboard(dialog);
  runUntil(run.done);
  return run.response == GTK_RESPONSE_ACCEPT || run.response == GTK_RESPONSE_OK;
}

// The custom colours (0x00BBGGRR), kept for the life of the process: the
// first is the colour a call starts on, the others the colours chosen in
// earlier calls, each staying in its place.
std::array<std::uint32_t, 16> customColours{};
size_t nextCustom = 1;

GdkRGBA toRgba(std::uint32_t colour) {
  return {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0,
          1.0};
}

std::uint32_t fromRgba(const GdkRGBA& rgba) {
  auto channel = [](double value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
  };
  return channel(rgba.red) | (channel(rgba.green) << 8) | (channel(rgba.blue) << 16);
}

// Eight greys from black to white, then eight hues in five shades each.
std::vector<GdkRGBA> basicColours() {
  std::vector<GdkRGBA> colours;
  for (int i = 0; i < 8; ++i) colours.push_back({i / 7.0, i / 7.0, i / 7.0, 1.0});
  const double saturation[] = {0.35, 0.6, 1.0, 1.0, 1.0};
  const double value[] = {1.0, 1.0, 1.0, 0.7, 0.45};
  for (int shade = 0; shade < 5; ++shade) {
    for (int hue = 0; hue < 8; ++hue) {
      GdkRGBA c{0, 0, 0, 1.0};
      gtk_hsv_to_rgb(hue / 8.0, saturation[shade], value[shade], &c.red, &c.green, &c.blue);
      colours.push_back(c);
    }
  }
  return colours;
}

// A button text in GTK's own words, translated as GTK's own buttons are.
const char* gtkText(const char* text) { return g_dgettext("gtk30", text); }

GtkWidget* findColourChooser(GtkWidget* widget) {
  if (GTK_IS_COLOR_CHOOSER_WIDGET(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
    found = findColourChooser(GTK_WIDGET(child->data));
  }
  g_list_free(children);
  return found;
}

// GTK keeps custom colours of its own in a row under its palettes: the box
// shows ours, the 16 of the process, under GTK's "custom" heading, and of
// GTK's row only its button for defining a new colour. Ours is the last
// palette given, the last grid.
void oneCustomTable(GtkWidget* dialog) {
  GtkWidget* chooser = findColourChooser(dialog);
  if (chooser == nullptr) return;
  GList* top = gtk_container_get_children(GTK_CONTAINER(chooser));
  GtkWidget* palette = top != nullptr && GTK_IS_BOX(top->data) ? GTK_WIDGET(top->data) : nullptr;
  g_list_free(top);
  if (palette == nullptr) return;
  GtkWidget* heading = nullptr;
  GtkWidget* gtkRow = nullptr;
  GtkWidget* ourCustom = nullptr;
  GList* rows = gtk_container_get_children(GTK_CONTAINER(palette));
  for (GList* row = rows; row != nullptr; row = row->next) {
    GtkWidget* widget = GTK_WIDGET(row->data);
    if (GTK_IS_LABEL(widget)) heading = widget;
    if (GTK_IS_GRID(widget)) ourCustom = widget;
    if (!GTK_IS_BOX(widget)) continue;
    GList* swatches = gtk_container_get_children(GTK_CONTAINER(widget));
    const bool isGtkRow = swatches != nullptr && g_strcmp0(gtk_widget_get_name(GTK_WIDGET(swatches->data)),
                                                           "add-color-button") == 0;
    for (GList* swatch = swatches; isGtkRow && swatch != nullptr; swatch = swatch->next) {
      if (swatch == swatches) continue;
      gtk_widget_hide(GTK_WIDGET(swatch->data));
      gtk_widget_set_no_show_all(GTK_WIDGET(swatch->data), TRUE);
    }
    if (isGtkRow) gtkRow = widget;
    g_list_free(swatches);
  }
  g_list_free(rows);
  if (heading == nullptr || gtkRow == nullptr || ourCustom == nullptr) return;
  // Packed from the bottom: GTK's row (its "+"), then ours, then the heading.
  gtk_box_set_child_packing(GTK_BOX(palette), ourCustom, FALSE, TRUE, 0, GTK_PACK_END);
  GList* order = gtk_container_get_children(GTK_CONTAINER(palette));
  const int rowAt = g_list_index(order, gtkRow);
  g_list_free(order);
  gtk_box_reorder_child(GTK_BOX(palette), ourCustom, rowAt + 1);
  gtk_box_reorder_child(GTK_BOX(palette), heading, rowAt + 2);
}

}  // namespace

int colorBox(int colour) {
  const std::uint32_t initial = colour == -1 ? 0u : static_cast<std::uint32_t>(colour) & 0xFFFFFF;
  customColours[0] = initial;
  GtkWidget* dialog = gtk_color_chooser_dialog_new(gtkText("Select a Color"), nullptr);
  GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
  gtk_color_chooser_set_use_alpha(chooser, FALSE);
  // The basic colours, then the custom ones; "+" defines a new colour.
  const std::vector<GdkRGBA> basic = basicColours();
  gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, 8, static_cast<int>(basic.size()),
                                const_cast<GdkRGBA*>(basic.data()));
  std::array<GdkRGBA, 16> custom{};
  for (size_t i = 0; i < custom.size(); ++i) custom[i] = toRgba(customColours[i]);
  gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, 8, static_cast<int>(custom.size()),
                                custom.data());
  const GdkRGBA start = toRgba(initial);
  gtk_color_chooser_set_rgba(chooser, &start);
  oneCustomTable(dialog);
  int result = -1;
  if (runChooser(dialog)) {
    GdkRGBA chosen{};
    gtk_color_chooser_get_rgba(chooser, &chosen);
    const std::uint32_t picked = fromRgba(chosen);
    result = static_cast<int>(picked);
    if (std::find(customColours.begin(), customColours.end(), picked) == customColours.end()) {
      customColours[nextCustom] = picked;
      nextCustom = nextCustom % (customColours.size() - 1) + 1;
    }
  }
  destroyWindow(dialog);
  return result;
}

std::string fileBox(bool save, const std::string& title, const std::string& defaultFile,
                    const std::string& pattern) {
  const ChooserStart start = chooserStart(defaultFile);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title.c_str(), nullptr, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
      gtkText("_Cancel"), GTK_RESPONSE_CANCEL, gtkText(save ? "_Save" : "_Open"), GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
  bool first = true;
  for (const ChooserFilter& item : chooserFilters(pattern)) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, item.name.c_str());
    for (const std::string& glob : item.patterns) gtk_file_filter_add_pattern(filter, glob.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
    if (first) gtk_file_chooser_set_filter(chooser, filter);
    first = false;
  }
  if (!start.folder.empty()) gtk_file_chooser_set_current_folder(chooser, start.folder.c_str());
  if (!start.name.empty()) {
    if (save) {
      gtk_file_chooser_set_current_name(chooser, start.name.c_str());
    } else {
      // The open chooser has no name field of its own: the file is selected.
      const std::string folder = start.folder.empty() ? "." : start.folder;
      char* path = g_build_filename(folder.c_str(), start.name.c_str(), nullptr);
      if (g_file_test(path, G_FILE_TEST_EXISTS)) gtk_file_chooser_set_filename(chooser, path);
      g_free(path);
    }
  }
  std::string result;
  if (runChooser(dialog)) {
    char* chosen = gtk_file_chooser_get_filename(chooser);
    if (chosen != nullptr) result = chosen;
    g_free(chosen);
  }
  destroyWindow(dialog);
  return result;
}

std::string folderBox(const std::string& title, const std::string& initialPath) {
  const std::string start = folderStart(initialPath);
  // The title is shown above the folders; the caption is the folder browser's own.
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      "Rechercher un dossier", nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, gtkText("_Cancel"),
      GTK_RESPONSE_CANCEL, gtkText("_Select"), GTK_RESPONSE_ACCEPT, nullptr);
  GtkWidget* heading = gtk_label_new(title.c_str());
  gtk_label_set_xalign(GTK_LABEL(heading), 0.0f);
  gtk_label_set_line_wrap(GTK_LABEL(heading), TRUE);
  gtk_widget_set_margin_start(heading, 6);
  gtk_widget_set_margin_end(heading, 6);
  gtk_widget_set_margin_bottom(heading, 6);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_box_pack_start(GTK_BOX(content), heading, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(content), heading, 0);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_create_folders(chooser, TRUE);
  if (!start.empty()) gtk_file_chooser_set_current_folder(chooser, start.c_str());
  std::string folder;
  if (runChooser(dialog)) {
    char* chosen = gtk_file_chooser_get_filename(chooser);
    if (chosen != nullptr) folder = chosen;
    g_free(chosen);
    if (!folder.empty() && folder.back() != '/') folder += '/';
  }
  destroyWindow(dialog);
  return folder;
}

}  // namespace numidor::dialogs
