// numidor in a real window on the X server the tests run under (Xvfb), with
// the real promptkit, driven with xdotool as a person would: the welcome and
// opening pages are closed with their Close button, the main screen shows
// the menu bar and the picture, a click opens the first drop-down, and
// "Sortie de Numidor" ends the program. Screenshots go to the test output.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/numidor/numidor_program.h"
#include "tests/e2e/numidor/numidor_window.h"

namespace numidor::e2e {
namespace {

const unsigned long blue = 0x3264c8;

// Waits until the picture in the middle of the main screen has turned and
// stopped (the same pixels over a second): the menu takes no clicks while it
// turns, and a checked or loaded build turns it slower than usual.
void pictureAtRest(Screen& screen, Window main) {
  const auto sample = [&] {
    std::vector<unsigned long> pixels;
    for (int y = 220; y < 340; y += 10) {
      for (int x = 490; x < 610; x += 10) pixels.push_back(screen.pixel(main, x, y));
    }
    return pixels;
  };
  std::vector<unsigned long> last = sample();
  // The turn may not have begun yet: give it a moment to show.
  waitFor([&] { return sample() != last; }, 5s);
  last = sample();
  int still = 0;
  EXPECT_TRUE(waitFor(
      [&] {
        std::this_thread::sleep_for(250ms);
        std::vector<unsigned long> now = sample();
        still = now == last ? still + 1 : 0;
        last = std::move(now);
        return still >= 4;
      },
      30s))
      << "the picture keeps turning";
}

// Closes the two start pages with their Close buttons (a screenshot of each
// when `shots`) and waits for the main screen: 1200 x 620, blue, with the
// picture's turn over.
Window toTheMenu(Screen& screen, bool shots) {
  struct Page {
    const char* title;
    int width, height;
    const char* shot;
  };
  for (const Page& page : {Page{"Autour de Numidor...", 800, 600, "numidor_gui_welcome.png"},
                           Page{"Ouverture...", 400, 400, "numidor_gui_opening.png"}}) {
    Window w = 0;
    EXPECT_TRUE(waitFor([&] { return (w = screen.find(page.title)) != 0; })) << page.title;
    if (w == 0) return 0;
    // The page is drawn once its background has the page colour.
    waitFor([&] { return screen.pixel(w, page.width / 2, page.height / 2) == 0xdde2b0; }, 5s);
    if (shots) screenshot(page.shot);
    clickIn(w, page.width / 2, page.height - 27);
    EXPECT_TRUE(waitFor([&] { return screen.find(page.title) == 0; })) << page.title;
  }
  Window main = 0;
  int width = 0, height = 0;
  EXPECT_TRUE(waitFor([&] {
    main = screen.find("Numidor_R052  By  Tolbarn");
    if (main) screen.size(main, width, height);
    return main != 0 && width == 1200 && height == 620;
  })) << width << "x" << height;
  if (main == 0) return 0;
  EXPECT_TRUE(waitFor([&] { return screen.pixel(main, 1150, 600) == blue; }));
  pictureAtRest(screen, main);
  return main;
}

TEST(NumidorWindow, ThroughTheStartPagesToTheMenuAndOut) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  Screen screen;
  ASSERT_TRUE(screen.open());

  ProgramFolder p("gui", Promptkit::real);
  ASSERT_TRUE(fs::exists(p.dir() / "promptkit.so"));
  p.write("base.ini", "loto\r\n");

  RunningNumidor numidor(p.dir());
  ASSERT_TRUE(numidor.started());

  const Window main = toTheMenu(screen, true);
  ASSERT_NE(main, 0u);
  screenshot("numidor_gui_main.png");
  EXPECT_NE(screen.pixel(main, 60, 10), blue);  // the bar
  int pictured = 0;
  for (int y = 220; y < 340; y += 10) {
    for (int x = 490; x < 610; x += 10) pictured += screen.pixel(main, x, y) != blue;
  }
  EXPECT_GT(pictured, 40);

  // A click on "B. de données" opens its drop-down below the bar.
  EXPECT_EQ(screen.pixel(main, 100, 200), blue);
  pointAndClick(main, 70, 12);
  EXPECT_TRUE(waitFor([&] { return screen.pixel(main, 100, 200) != blue; }, 5s));
  std::this_thread::sleep_for(300ms);
  screenshot("numidor_gui_menu.png");

  // "Sortie de Numidor", the last of its twelve items, ends the program.
  pointAndClick(main, 100, 302);
  const bool stopped = waitFor([&] { return numidor.ended(); }, 10s);
  if (!stopped) screenshot("numidor_gui_not_ended.png");
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(WIFEXITED(numidor.status()) && WEXITSTATUS(numidor.status()) == 0);
}

// At rest numidor uses next to no processor time: at its menu, with a settings
// dialog open and with a report open, each measured over four seconds; and
// again at the menu and in the dialog once a report has been closed, opened
// with the keyboard and with the mouse (the web engine must not keep ticking
// in numidor's process after its box is gone).
TEST(NumidorWindow, AtRestItUsesNextToNoProcessorTime) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
#if defined(__SANITIZE_ADDRESS__)
  // Checked memory makes every bit of work several times dearer: a share of
  // a core says nothing about the program there.
  GTEST_SKIP() << "processor time is not measured in a sanitized build";
#endif
  Screen screen;
  ASSERT_TRUE(screen.open());
  ProgramFolder p("gui_rest", Promptkit::real);
  p.write("base.ini", "loto\r\n");
  RunningNumidor numidor(p.dir());
  ASSERT_TRUE(numidor.started());
  const Window main = toTheMenu(screen, false);
  ASSERT_NE(main, 0u);

  const auto atRest = [&](const std::string& where) {
    const double share = coreShare(numidor.pid(), 4s);
    std::printf("%s: %.2f %% of a core\n", where.c_str(), 100 * share);
    EXPECT_LT(share, 0.02) << where;
  };
  // "Réglages" of the forecasts: a dialog on numidor's own screen (x, y: in
  // the dialog, right of the pictures the main screen shows); "Annuler" puts
  // the menu screen back.
  const auto inSettings = [&](const std::string& when, const std::string& shot) {
    const int x = 750, y = 300;
    EXPECT_EQ(screen.pixel(main, x, y), blue);
    moveTo(main, 600, 500);  // the keys go to the window under the pointer
    keys({"Alt_L", "Right", "Right", "Down", "Down", "Return"});
    EXPECT_TRUE(waitFor([&] { return screen.pixel(main, x, y) != blue; }));
    std::this_thread::sleep_for(1s);
    screenshot(shot);
    atRest("with a settings dialog open" + when);
    clickIn(main, 466, 407);
    EXPECT_TRUE(waitFor([&] { return screen.pixel(main, x, y) == blue; }));
    pictureAtRest(screen, main);
  };

  atRest("at the menu");
  inSettings("", "numidor_rest_settings.png");

  // "Aide..." of the first menu opens its page in a window of its own; its
  // Close button ends it.
  struct Opening {
    const char* how;
    std::function<void()> open;
  };
  const Opening openings[] = {
      {"keyboard", [&] {
         moveTo(main, 600, 500);
         keys({"Alt_L", "Down", "Down", "Return"});
       }},
      {"mouse", [&] {
         pointAndClick(main, 70, 12);
         EXPECT_TRUE(waitFor([&] { return screen.pixel(main, 100, 200) != blue; }, 5s));
         pointAndClick(main, 100, 36);
       }},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.how);
    opening.open();
    Window help = 0;
    ASSERT_TRUE(waitFor([&] { return (help = screen.find("Aide Bases de données ")) != 0; }));
    std::this_thread::sleep_for(2s);  // the page is laid out
    screenshot(std::string("numidor_rest_report_") + opening.how + ".png");
    atRest(std::string("with a report open (") + opening.how + ")");
    clickIn(help, 400, 600 - 27);
    ASSERT_TRUE(waitFor([&] { return screen.find("Aide Bases de données ") == 0; }));
    pictureAtRest(screen, main);
    const std::string after = std::string(" after a report opened with the ") + opening.how;
    atRest("at the menu" + after);
    inSettings(after, std::string("numidor_rest_settings_after_") + opening.how + ".png");
  }

  EXPECT_FALSE(numidor.ended());
}

}  // namespace
}  // namespace numidor::e2e
