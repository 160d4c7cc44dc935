// The one harness of numidor's whole-program tests: a temporary program
// folder (the program, promptkit, the delivered data, Listes/), the lines of
// the raster layer's input script, a headless run with instant waits, and
// what promptkit recorded (its log and the HtmlBox pages).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/encoding.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "numidor/combotests/pick_grids.h"
#include "numidor/core/main_screen.h"
#include "numidor/core/start_up.h"
#include "numidor/menu_table.h"
#include "numidor/widgets/grid_picker.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"
#include "promptkit/scripted/scripted.h"

namespace numidor::e2e {

namespace fs = std::filesystem;

// ---- Input-script lines, each ending with a newline ---------------------

inline std::string keyLine(const char* word, int code) { return std::string(word) + " " + std::to_string(code) + "\n"; }

// Item `item` of menu `menu` with the keyboard: Alt, Right to the menu, Down
// opens it and goes to the item, Enter.
inline std::string chooseMenu(int menu, int item) {
  std::string s = keyLine("key", gfx::kKeyLeftAlt) + keyLine("keyup", gfx::kKeyLeftAlt);
  for (int m = 1; m < menu; ++m) s += keyLine("key", gfx::kKeyRight);
  for (int i = 0; i <= item; ++i) s += keyLine("key", gfx::kKeyDown);
  return s + keyLine("key", gfx::kKeyEnter);
}

// The same by menu code: 703 is item 3 of menu 7.
inline std::string chooseMenu(int code) { return chooseMenu(code / 100, code % 100); }

// "Sortie de Numidor": Up from the closed first list wraps to its last item.
inline std::string quitKeys() {
  return keyLine("key", gfx::kKeyLeftAlt) + keyLine("keyup", gfx::kKeyLeftAlt) + keyLine("key", gfx::kKeyDown) +
         keyLine("key", gfx::kKeyUp) + keyLine("key", gfx::kKeyEnter);
}

inline std::string clickAt(float x, float y) {
  return "click " + std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y)) + "\n";
}

// A click in the middle of a dialog object.
inline std::string clickOn(const kit::Rect& r) {
  return "click " + std::to_string((r.x1 + r.x2) / 2) + " " + std::to_string((r.y1 + r.y2) / 2) + "\n";
}

// Opens a drop-down list and clicks on its item `index` (from 0).
inline std::string chooseItem(const kit::Rect& list, int index) {
  const int rowHeight = 18;  // the kit's list rows
  return clickOn(list) + clickAt(static_cast<float>(list.x1 + 5),
                                 static_cast<float>(list.y2 + 2 + index * rowHeight + rowHeight / 2));
}

// Focuses a box and types at the end of its text (a selected text is
// replaced). The box takes the value typed once its typing is over (the
// next click elsewhere), and the dialog's clamps see only that value.
inline std::string typeInto(const kit::Rect& r, const std::string& text) { return clickOn(r) + "type " + text + "\n"; }

// Focuses a box and takes its last character away.
inline std::string eraseBox(const kit::Rect& r) { return clickOn(r) + keyLine("tap", gfx::kKeyBackspace); }

// Clicks on these cells of the grid picker the records describe, then on
// "VALIDER", with a "frame NAME" line just before it when `frame` is given.
// The fonts need a gfx context.
inline std::string tickCells(PickerRecords& r, const std::vector<int>& cells, const std::string& frame = {}) {
  const gfx::FontId font = pickerFont(r.fonts, r.pickerBox.promptSize);
  const PickerLayout l = layoutPicker(r.pickerBox, r.pickerGrid, gfx::textWidth(font, "W"), gfx::fontHeight(font));
  std::string out;
  for (const int c : cells) {
    const auto i = static_cast<std::size_t>(c);
    out += clickAt((l.cellLeft[i] + l.cellRight[i]) / 2, (l.cellTop[i] + l.cellBottom[i]) / 2);
  }
  if (!frame.empty()) out += "frame " + frame + "\n";
  return out + clickAt((l.buttonLeft[2] + l.buttonRight[2]) / 2, (l.buttonTop + l.buttonBottom) / 2);
}

// Where a person clicks on the picker: the layout the picker computes for the
// same records and fonts (a context of its own holds the fonts).
class PickerClicks {
 public:
  PickerClicks() : ctx_(gfx::createContext()) {}
  ~PickerClicks() { gfx::destroyContext(ctx_); }
  PickerClicks(const PickerClicks&) = delete;
  PickerClicks& operator=(const PickerClicks&) = delete;

  // Clicks on the cells, then "VALIDER"; a frame named `frame` is kept just
  // before "VALIDER" when it is not empty.
  std::string pick(int cellCount, const std::string& prompt, int promptSize, bool extra,
                   const std::vector<int>& cells, const std::string& frame = {}) {
    if (extra) {
      combotests::setExtraLayout(records_, cellCount, prompt);
    } else {
      combotests::setMainLayout(records_, cellCount, prompt, promptSize);
    }
    return tickCells(records_, cells, frame);
  }

 private:
  gfx::Context* ctx_;
  PickerRecords records_;
};

// What `make` returns when run on a fresh screen of numidor's size with a
// fresh dialog kit: the dialogs it makes lie where numidor puts the same
// dialogs, so their kit::Rects are where to click. The current context, if
// any, is current again afterwards.
template <class Make>
auto onMainScreen(Make make, int width = mainScreenWidth, int height = mainScreenHeight) {
  gfx::Context* before = gfx::currentContext();
  gfx::Context* ctx = gfx::createContext();
  gfx::openScreen(width, height);
  kit::aKReset();
  auto made = make();
  kit::aKReset();
  gfx::destroyContext(ctx);
  if (before) gfx::setCurrentContext(before);
  return made;
}

// Lines that choose a menu item with the mouse, as a person does: a click on
// the menu's title, then one on the item of its drop-down. Needs numidor_menu.
inline std::string clickMenu(int code) {
  return onMainScreen([code] {
    auto n = std::make_unique<Numidor>();
    n->menu = numidorMenu();
    buildMenuBar(*n);
    const MenuState& s = n->menuBar.menuState;
    const MenuItem& title = n->menuBar.menuItems.at(code / 100, 0);
    const MenuItem& item = n->menuBar.menuItems.at(code / 100, code % 100);
    const float x = title.x + title.width / 2.0f;
    return clickAt(x, s.barHeight / 2.0f) + clickAt(x, s.barHeight + s.dropGap + item.y + s.barHeight / 2.0f);
  });
}

// ---- promptkit's log -----------------------------------------------------

// The first calls of a start with a game: the welcome page, then the opening page.
inline const std::string welcomeCall = R"(HtmlBox 800 600 "Autour de Numidor..." promptkit-page-0001.html -> 1)";
inline const std::string openingCall = R"(HtmlBox 400 400 "Ouverture..." promptkit-page-0002.html -> 1)";

// ---- The program folder --------------------------------------------------

// One HtmlBox page promptkit was given.
struct Page {
  std::string title;
  std::string page;  // UTF-8
  int width = 0;     // the box's size; a width of 0 in an expected page: not compared
  int height = 0;
};

// A shown page in promptkit's log: HtmlBox <width> <height> "<title>"
// promptkit-page-<n>.html -> 1 (the title may hold quotes). Parsed by hand:
// <regex> adds seconds to the compile of every test that includes this.
struct HtmlCall {
  int width = 0, height = 0;
  std::string title, file;
};
inline std::optional<HtmlCall> htmlCall(const std::string& call) {
  const auto number = [&](std::size_t& at, int& value) {
    const std::size_t from = at;
    while (at < call.size() && call[at] >= '0' && call[at] <= '9') ++at;
    if (at == from || at - from > 9) return false;
    value = std::stoi(call.substr(from, at - from));
    return true;
  };
  const std::string head = "HtmlBox ", page = "\" promptkit-page-", tail = ".html -> 1";
  HtmlCall c;
  std::size_t at = head.size();
  if (call.compare(0, head.size(), head) != 0 || !number(at, c.width) || call.compare(at, 1, " ") != 0 ||
      !number(++at, c.height) || call.compare(at, 2, " \"") != 0)
    return std::nullopt;
  const std::size_t titleAt = at + 2, pageAt = call.rfind(page);
  if (pageAt == std::string::npos || pageAt < titleAt || call.size() < tail.size() ||
      call.compare(call.size() - tail.size(), tail.size(), tail) != 0)
    return std::nullopt;
  std::size_t digits = pageAt + page.size();
  int n = 0;
  if (!number(digits, n) || digits != call.size() - tail.size()) return std::nullopt;
  c.title = call.substr(titleAt, pageAt - titleAt);
  c.file = call.substr(pageAt + 2, call.size() - 5 - (pageAt + 2));
  return c;
}

enum class Promptkit {
  scripted,  // the stand-in answering from "promptkit-script.txt"
  real,      // the dialogs
  none,      // no promptkit.so: the test puts its own
};

class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& name, Promptkit promptkit = Promptkit::scripted) : folder_(name) {
    const fs::path data = fs::path(NUMIDOR_SOURCE_DIR) / "data";
    for (const auto& f : fs::directory_iterator(data)) {
      const std::string file = f.path().filename().string();
      if (file != "CMakeLists.txt" && file[0] != '.') fs::copy_file(f.path(), dir() / file);
    }
    fs::copy_file(dist() / "numidor", dir() / "numidor");
    fs::create_directories(dir() / "Listes");
    if (promptkit == Promptkit::scripted) {
      fs::copy_file(dist().parent_path() / "promptkit-scripted" / "promptkit.so", dir() / "promptkit.so");
    }
    if (promptkit == Promptkit::real) fs::copy_file(dist() / "promptkit.so", dir() / "promptkit.so");
  }

  const fs::path& dir() const { return folder_.path; }

  // The calculators and resultview beside numidor, for its launchers.
  void addCalculators() const {
    for (const char* program : {"bestcombo", "latecombo", "presencecalc", "pairgap", "resultview"}) {
      fs::copy_file(dist() / program, dir() / program);
    }
  }

  // Where "frame NAME" lines leave their pictures: the program folder unless set.
  void keepFramesIn(const fs::path& folder) {
    fs::create_directories(folder);
    frames_ = folder;
  }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir() / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const { return readWholeFile(dir() / name).value_or("<missing>"); }
  static std::string delivered(const std::string& name) {
    return readWholeFile(fs::path(NUMIDOR_SOURCE_DIR) / "data" / name).value_or("<missing>");
  }

  // base.ini naming the game to load at start.
  void setGame(Game game) const { write("base.ini", std::string(gameName(game)) + "\r\n"); }
  // promptkit's answers, one a line ("MsgBox 6\nInputBox 12\n").
  void answers(const std::string& script) const { write(scripted::scriptFileName, script); }
  // The raster layer's input script.
  void input(const std::string& script) const { write("input.txt", script); }

  // Runs numidor headless with instant waits in its folder (empty scripts
  // where none was written); its exit code, -1 when it did not exit.
  int run() const {
    if (!fs::exists(dir() / "input.txt")) input("");
    if (!fs::exists(dir() / scripted::scriptFileName)) answers("");
    const std::string command = "cd '" + dir().string() +
                                "' && NUMIDOR_HEADLESS=1 NUMIDOR_INSTANT_WAITS=1 NUMIDOR_INPUT_SCRIPT=input.txt "
                                "NUMIDOR_FRAME_DIR='" + frames_.string() + "' ./numidor >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Writes base.ini for the game, the answers and the input followed by
  // "Sortie de Numidor", then runs numidor.
  int run(Game game, const std::string& script, const std::string& answerScript = "") const {
    setGame(game);
    answers(answerScript);
    input(script + quitKeys());
    return run();
  }

  // promptkit's log as written, and its calls one a line without their numbers.
  std::string log() const { return readWholeFile(dir() / scripted::logFileName).value_or(""); }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    std::istringstream in(log());
    for (std::string line; std::getline(in, line);) {
      const std::size_t blank = line.find(' ');
      out.push_back(blank == std::string::npos ? line : line.substr(blank + 1));
    }
    return out;
  }

  // The HtmlBox pages in the order shown, by default without the welcome and
  // opening pages of the start.
  std::vector<Page> pages(bool withStartPages = false) const {
    std::vector<Page> out;
    for (const std::string& call : calls()) {
      std::optional<HtmlCall> html = htmlCall(call);
      if (!html) continue;
      if (!withStartPages && (html->title == "Autour de Numidor..." || html->title == "Ouverture...")) continue;
      out.push_back({html->title, cp1252ToUtf8(read(html->file)), html->width, html->height});
    }
    return out;
  }

  // The pages after the start pages are these, in this order.
  void expectPages(const std::vector<Page>& expected) const {
    const std::vector<Page> shown = pages();
    ASSERT_EQ(shown.size(), expected.size()) << log();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(shown[i].title, expected[i].title) << i;
      if (expected[i].width) {
        EXPECT_EQ(shown[i].width, expected[i].width) << expected[i].title;
        EXPECT_EQ(shown[i].height, expected[i].height) << expected[i].title;
      }
      EXPECT_TRUE(shown[i].page == expected[i].page) << expected[i].title << " differs";
    }
  }

 private:
  static fs::path dist() { return NUMIDOR_DIST_DIR; }

  TestFolder folder_;
  fs::path frames_ = ".";
};

}  // namespace numidor::e2e
