// Input queues, the headless script, waits and the close path.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"

namespace {

// Drives the input queues without a window: each test starts the layer with script steps or posted
// events, then checks what polling, waiting and closing report. SetUp makes a context with a 64 by
// 48 screen and TearDown destroys it, so queues, hooks and the closed state belong to one test.
// startWith switches exitOnClose off, which lets a test observe a close through windowClosed;
// bodies that need other options fill StartOptions themselves.
class GfxHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(64, 48);
  }
  void TearDown() override { gfx::destroyContext(nullptr); }

  void startWith(std::vector<std::string> lines) {
    gfx::StartOptions opt;
    opt.forceHeadless = true;
    opt.exitOnClose = false;
    opt.scriptLines = std::move(lines);
    ASSERT_TRUE(gfx::start(opt));
    ASSERT_TRUE(gfx::isHeadless());
  }
};

TEST_F(GfxHeadless, ScriptStepsArriveOnePerEmptyPoll) {
  startWith({"move 5 6", "press 1", "release 1", "click 30 40 2"});
  // A drain loop ends between two steps, as between two user actions.
  EXPECT_FALSE(gfx::nextMouseEvent());
  // The empty poll before this one released the step, and this one takes it, hence the alternation
  // of false and true.
  EXPECT_TRUE(gfx::nextMouseEvent());
  EXPECT_EQ(gfx::mouseX(), 5);
  EXPECT_EQ(gfx::mouseY(), 6);
  EXPECT_FALSE(gfx::mouseButton(1));
  EXPECT_FALSE(gfx::nextMouseEvent());
  EXPECT_TRUE(gfx::nextMouseEvent());
  EXPECT_TRUE(gfx::mouseButton(1));
  EXPECT_EQ(gfx::mouseX(), 5);  // a press keeps the position
  EXPECT_FALSE(gfx::nextMouseEvent());
  ASSERT_TRUE(gfx::nextMouseEvent());
  EXPECT_FALSE(gfx::mouseButton(1));
  // A click is a move, a press and a release of its button.
  std::vector<gfx::MouseEvent> seen;
  // Three events with an empty poll before each make exactly six polls.
  for (int i = 0; i < 6; ++i)
    if (gfx::nextMouseEvent()) seen.push_back(gfx::currentMouseEvent());
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].x, 30);
  // buttons is a bit mask: button 2 shows as the value 2, and as 0 once released.
  EXPECT_EQ(seen[1].buttons, 2u);
  EXPECT_EQ(seen[2].buttons, 0u);
  EXPECT_TRUE(gfx::mouseNow().x == 30 && gfx::mouseNow().y == 40);
}

TEST_F(GfxHeadless, KeysGoDownPositiveAndUpNegative) {
  startWith({"tap 65", "key 100307", "keyup 100307", "type é"});
  std::vector<int> codes;
  // Six key events need twelve polls; the rest find nothing and add no code.
  for (int i = 0; i < 20; ++i)
    if (int k = gfx::nextKey()) codes.push_back(k);
  EXPECT_EQ(codes, (std::vector<int>{65, -65, 100307, -100307, 0xE9, -0xE9}));
}

TEST_F(GfxHeadless, BadScriptsAreRefused) {
  // Each bad line follows a valid one, so start has to refuse the whole script rather than accept
  // its good beginning.
  for (std::string line : {"jump 1 2", "press 4", "move 1", "key -5", "type \x01"}) {
    gfx::StartOptions opt;
    opt.forceHeadless = true;
    opt.scriptLines = {"move 1 1", line};
    EXPECT_FALSE(gfx::start(opt)) << line;
    EXPECT_FALSE(gfx::isStarted());
  }
  gfx::StartOptions opt;
  opt.forceHeadless = true;
  opt.scriptFile = "/nonexistent/script.txt";
  EXPECT_FALSE(gfx::start(opt));
}

TEST_F(GfxHeadless, ScriptFileCommentsAndFrames) {
  auto dir = std::filesystem::temp_directory_path() / ("gfx_script_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Covers CRLF line ends, a blank line, a comment line and a comment after a step.
  std::ofstream(dir / "steps.txt") << "# a comment\r\n\r\nframe first\r\nkey 13  # Enter\r\n";
  gfx::clear(0xFF00FF00);
  gfx::StartOptions opt;
  opt.forceHeadless = true;
  opt.exitOnClose = false;
  opt.scriptFile = (dir / "steps.txt").string();
  opt.frameDir = dir.string();
  ASSERT_TRUE(gfx::start(opt));
  // The frame step stands before the key, so the picture has been written by the time this wait
  // returns.
  EXPECT_TRUE(gfx::waitForInput(-1, gfx::kInputKey));
  EXPECT_EQ(gfx::nextKey(), 13);
  gfx::ImageId frame = gfx::loadPng((dir / "first.png").string());
  ASSERT_NE(frame, 0);
  // The last pixel of the 64 by 48 screen shows that the whole frame was saved.
  EXPECT_EQ(gfx::getPixel(frame, 63, 47), 0xFF00FF00u);
  std::filesystem::remove_all(dir);
}

TEST_F(GfxHeadless, WaitingPastTheScriptClosesAndRunsTheHook) {
  startWith({"key 27"});
  int hookRuns = 0;
  gfx::setCloseHook([&] { hookRuns++; });
  EXPECT_TRUE(gfx::waitForInput());
  EXPECT_EQ(gfx::nextKey(), 27);
  EXPECT_FALSE(gfx::waitForInput(0));  // a timed wait just ends
  EXPECT_FALSE(gfx::windowClosed());
  EXPECT_FALSE(gfx::waitForInput());   // an endless one would hang: it closes
  EXPECT_TRUE(gfx::windowClosed());
  EXPECT_EQ(hookRuns, 1);
  // Polling also handles a due close, so a hook not marked as done would run again here.
  gfx::nextKey();
  EXPECT_EQ(hookRuns, 1);  // once only
}

TEST_F(GfxHeadless, PollingPastTheScriptClosesAfterASecond) {
  startWith({"close"});
  EXPECT_EQ(gfx::nextKey(), 0);
  EXPECT_TRUE(gfx::windowClosed());  // an explicit close step

  // The closed state lives in the context, so the next case needs a new one.
  gfx::destroyContext(nullptr);
  gfx::createContext();
  gfx::openScreen(8, 8);
  startWith({});
  auto t0 = std::chrono::steady_clock::now();
  while (!gfx::windowClosed() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5)) gfx::nextMouseEvent();
  EXPECT_TRUE(gfx::windowClosed());
  // The bound sits a little under the full second to leave room for timing.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(900));

  // A program that only looks at the keys now and then is busy, not waiting.
  gfx::destroyContext(nullptr);
  gfx::createContext();
  gfx::openScreen(8, 8);
  startWith({});
  // The last poll comes 1.2 seconds after the first, yet the 300 ms gaps keep this from counting
  // as idle polling.
  for (int i = 0; i < 5; ++i) {
    gfx::nextKey();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_FALSE(gfx::windowClosed());
}

TEST_F(GfxHeadless, ClosingEndsTheProgramAfterTheHook) {
  // This style runs the test again in a new process instead of continuing in a plain fork, which
  // matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        gfx::StartOptions opt;
        opt.forceHeadless = true;
        opt.scriptLines = {"close"};
        gfx::start(opt);
        gfx::setCloseHook([] { fprintf(stderr, "files closed\n"); });
        for (;;) gfx::nextKey();
      },
      ::testing::ExitedWithCode(0), "files closed");
}

TEST_F(GfxHeadless, PostedEventsAndRefreshCount) {
  startWith({});
  gfx::postMouseEvent({3, 4, 1});
  gfx::postKey(gfx::kKeyF1);
  EXPECT_TRUE(gfx::waitForInput(0, gfx::kInputMouse));
  EXPECT_TRUE(gfx::nextMouseEvent());
  EXPECT_TRUE(gfx::mouseButton(1));
  EXPECT_EQ(gfx::nextKey(), 15104);
  gfx::postKey(1);
  gfx::flushKeys();
  EXPECT_FALSE(gfx::waitForInput(0, gfx::kInputKey));
  auto before = gfx::framesPresented();
  // With automatic frames off, the refresh below should account for the single added frame, and it
  // must be counted by the time refresh returns.
  gfx::setAutoRefresh(false);
  gfx::refresh();
  EXPECT_EQ(gfx::framesPresented(), before + 1);
  EXPECT_FALSE(gfx::autoRefresh());
}

}  // namespace
