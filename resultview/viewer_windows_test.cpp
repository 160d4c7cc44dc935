/*
 * Drives the two result windows on a live X display through a small table of two entries and three
 * draws. The fixture opens them with openWindows, and each test picks lines by setting the list's
 * value and firing its callback, since no mouse is involved. Fl::check runs after each such step
 * so that FLTK handles pending events before the widgets are read. The last test reads the titles
 * back from the X server instead of from FLTK.
 */
#include "resultview/viewer_windows.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Last: Xlib's macros clash with the headers above.
#include <FL/x.H>
#include <X11/Xatom.h>

#include "platform/window_title_test_support.h"

namespace {

class ResultviewWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // FLTK ends the whole program when it cannot open a display, so an unset or empty DISPLAY
    // skips the test before any window is made.
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "needs a display (run under Xvfb)";
    data_.entrySize = 3;
    data_.entries = {{{1, 2, 3}, 9}, {{4, 5, 6}, -2}};
    data_.draws = {{1, 2, 10, 11, 12}, {4, 5, 6, 13, 14}, {7, 8, 9, 10, 11}};
    windows_.data = &data_;
    openWindows(windows_);
    Fl::check();
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when both window pointers are still null.
    if (windows_.detailWindow) windows_.detailWindow->hide();
    if (windows_.resultWindow) windows_.resultWindow->hide();
    Fl::check();
  }

  void select(int line) {
    windows_.listBrowser->value(line);
    windows_.listBrowser->do_callback();
    Fl::check();
  }
  std::vector<std::string> detailLines() const {
    std::vector<std::string> lines;
    // Browser lines count from 1, so size() is itself a valid index.
    for (int i = 1; i <= windows_.detailBrowser->size(); ++i)
      lines.emplace_back(windows_.detailBrowser->text(i));
    return lines;
  }

  // Declared before windows_, which points to it, so it is destroyed after it.
  ViewerData data_;
  ViewerWindows windows_;
};

TEST_F(ResultviewWindows, ResultWindowShowsTheListAndTheDetailWaits) {
  Fl_Window& result = *windows_.resultWindow;
  EXPECT_TRUE(result.shown());
  EXPECT_STREQ(result.label(), "Résultats");
  EXPECT_EQ(result.w(), 1100);
  EXPECT_EQ(result.h(), 400);
  EXPECT_EQ(result.resizable(), nullptr);

  Fl_Hold_Browser& list = *windows_.listBrowser;
  EXPECT_EQ(list.parent(), &result);
  EXPECT_STREQ(list.label(), "Choisissez une combinaison");
  EXPECT_EQ(list.x(), 10);
  EXPECT_EQ(list.y(), 10);
  EXPECT_EQ(list.w(), 1080);
  EXPECT_EQ(list.h(), 360);
  ASSERT_EQ(list.size(), 3);
  EXPECT_STREQ(list.text(1), "N1\tN2\tN3\tPerf.\t");
  EXPECT_STREQ(list.text(3), "4\t5\t6\t-2");
  EXPECT_EQ(list.value(), 0);
  const int* widths = list.column_widths();
  for (int c = 0; c < 16; ++c) EXPECT_EQ(widths[c], 60) << "column " << c;
  EXPECT_EQ(widths[16], 0);

  Fl_Window& detail = *windows_.detailWindow;
  EXPECT_FALSE(detail.shown());
  EXPECT_EQ(detail.parent(), nullptr);
  EXPECT_STREQ(detail.label(), "Détail des sorties de la  sélection sur l'ensemble des tirages");
  EXPECT_EQ(detail.w(), 1100);
  EXPECT_EQ(detail.h(), 150);
  EXPECT_EQ(windows_.detailBrowser->size(), 0);
  EXPECT_EQ(windows_.detailBrowser->w(), 1080);
  EXPECT_EQ(windows_.detailBrowser->h(), 130);
  // Compares addresses: both browsers must use the one static table, not equal copies.
  EXPECT_EQ(windows_.detailBrowser->column_widths(), widths);
}

TEST_F(ResultviewWindows, SelectionReplacesTheDetailAndShowsItAgain) {
  select(3);  // entry 4 5 6: draw 2 meets all three
  EXPECT_TRUE(windows_.detailWindow->shown());
  // Draw 2 of 3 shares three numbers, so S 2 stays 0 and S 3 is 1. Both gaps are 3 - 2 = 1, as a
  // triple also ends the gap for pairs.
  EXPECT_EQ(detailLines(), (std::vector<std::string>{"S 2\tS 3\tEC2\tEC3", "0\t1\t1\t1"}));

  // No line selected: the detail keeps its lines.
  select(0);
  EXPECT_EQ(detailLines(), (std::vector<std::string>{"S 2\tS 3\tEC2\tEC3", "0\t1\t1\t1"}));

  // Closed by the user, the detail comes back at the next selection with new lines.
  windows_.detailWindow->hide();
  Fl::check();
  select(2);
  EXPECT_TRUE(windows_.detailWindow->shown());
  // Entry 1 2 3 shares two numbers with draw 1 only: EC2 is 3 - 1 = 2, and EC3, never met, is all
  // 3 draws.
  EXPECT_EQ(detailLines(), (std::vector<std::string>{"S 2\tS 3\tEC2\tEC3", "1\t0\t2\t3"}));

  select(1);  // the header row: an entry of zeros
  EXPECT_EQ(detailLines(), (std::vector<std::string>{"S 2\tS 3\tEC2\tEC3", "0\t0\t3\t3"}));
}

std::pair<std::string, std::string> textProperty(Fl_Window& window, const char* name) {
  return numidor::windowTextProperty(fl_display, fl_xid(&window), name);
}

// Window managers that read the old title properties take them as Latin-1:
// UTF-8 there shows as "RÃ©sultats".
TEST_F(ResultviewWindows, TitlesInLatin1AndInUtf8) {
  using Text = std::pair<std::string, std::string>;
  // The detail window has no X window to query until a selection shows it.
  select(2);
  Fl_Window& result = *windows_.resultWindow;
  Fl_Window& detail = *windows_.detailWindow;
  // A \x escape takes in every hex digit after it; it ends here because "s" is not one.
  EXPECT_EQ(textProperty(result, "WM_NAME"), (Text{"STRING", "R\xE9sultats"}));
  EXPECT_EQ(textProperty(result, "WM_ICON_NAME"), (Text{"STRING", "R\xE9sultats"}));
  EXPECT_EQ(textProperty(result, "_NET_WM_NAME"), (Text{"UTF8_STRING", "Résultats"}));
  EXPECT_EQ(textProperty(detail, "WM_NAME"),
            (Text{"STRING", "D\xE9tail des sorties de la  s\xE9lection sur l'ensemble des tirages"}));
  EXPECT_EQ(textProperty(detail, "_NET_WM_NAME"),
            (Text{"UTF8_STRING", "Détail des sorties de la  sélection sur l'ensemble des tirages"}));
}

}  // namespace
