// Text: the default 8x16 font, TrueType fonts with their fallbacks and the
// monospace style, the text cursor and typed lines.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_internal.h"

namespace {

constexpr gfx::Color kBack = 0xFF0000C0;
constexpr gfx::Color kInk = 0xFFFFFF00;

class GfxText : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    folder = std::filesystem::temp_directory_path() / ("gfx_text_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    gfx::setProgramFolder(folder.string());
    img = gfx::openScreen(200, 64);
    gfx::clear(kBack);
  }
  void TearDown() override {
    gfx::destroyContext(nullptr);
    std::filesystem::remove_all(folder);
  }
  int inkCount(int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += gfx::getPixel(img, x, y) != kBack;
    return n;
  }

  std::filesystem::path folder;
  gfx::ImageId img = 0;
};

TEST_F(GfxText, DefaultFontDrawsItsBitmapInBothModes) {
  gfx::setColors(kInk, 0xFF000000);
  gfx::setTextMode(gfx::TextMode::Transparent);
  gfx::drawText(10, 20, "A");
  for (int r = 0; r < 16; ++r)
    for (int b = 0; b < 8; ++b) {
      bool on = gfx::detail::kFont8x16['A'][r] & (0x80 >> b);
      ASSERT_EQ(gfx::getPixel(img, 10 + b, 20 + r), on ? kInk : kBack) << r << "," << b;
    }
  EXPECT_EQ(inkCount(0, 0, 199, 63), inkCount(10, 20, 17, 35));  // nothing outside the cell

  gfx::clear(kBack);
  gfx::setTextMode(gfx::TextMode::Opaque);
  gfx::drawText(0, 0, "AB");
  EXPECT_EQ(inkCount(0, 0, 15, 15), 256);  // the whole cells, glyph or background
  EXPECT_EQ(gfx::textWidth(gfx::kDefaultFont, "AB"), 16);
  EXPECT_EQ(gfx::fontHeight(gfx::kDefaultFont), 16);
}

TEST_F(GfxText, UnicodeTextMapsToCodePage437) {
  // "é" is 0x82 in code page 437; a lone byte that is not UTF-8 is taken as such.
  struct Case {
    std::string utf8;
    unsigned char cp437;
  } cases[] = {{"\xC3\xA9", 0x82}, {"\xE2\x94\x82", 0xB3}, {"\xC2\xB0", 0xF8}, {"\x82", 0x82}};
  for (const auto& c : cases) {
    gfx::ImageId a = gfx::createImage(8, 16);
    gfx::setDestination(a);
    gfx::drawText(0, 0, c.utf8);
    for (int r = 0; r < 16; ++r)
      for (int x = 0; x < 8; ++x) {
        bool on = gfx::detail::kFont8x16[c.cp437][r] & (0x80 >> x);
        ASSERT_EQ(gfx::getPixel(a, x, r) == 0xFFFFFFFF, on) << int(c.cp437);
      }
    EXPECT_EQ(gfx::textWidth(gfx::kDefaultFont, c.utf8), 8);
  }
}

TEST_F(GfxText, MonospaceTextIsItsLengthTimesTheAdvanceOfW) {
  gfx::FontId mono = gfx::loadFont("cour.ttf", 20, gfx::kFontMonospace);
  gfx::FontId sans = gfx::loadFont("segoeui.ttf", 16);
  ASSERT_NE(mono, 0);
  ASSERT_NE(sans, 0);
  EXPECT_EQ(gfx::fontHeight(mono), 20);  // the size it was loaded at
  EXPECT_EQ(gfx::fontHeight(sans), 16);
  int w = gfx::textWidth(mono, "W");
  ASSERT_GT(w, 0);
  for (std::string s : {"iii", "WWW", " 12", "DONE", "SORTIR", "VALIDER"})
    EXPECT_EQ(gfx::textWidth(mono, s), int(s.size()) * w) << s;
  // A proportional font gives narrow letters less room.
  EXPECT_LT(gfx::textWidth(sans, "iii"), gfx::textWidth(sans, "WWW"));
  EXPECT_EQ(gfx::textWidth(sans, ""), 0);
}

TEST_F(GfxText, FontsComeFromTheProgramFolderFirstAndFallBack) {
  std::string sys = gfx::findFontFile("segoeui.ttf");
  ASSERT_FALSE(sys.empty());  // a system stand-in when the folder has none
  EXPECT_NE(sys.find("LiberationSans"), std::string::npos) << sys;
  EXPECT_NE(gfx::findFontFile("C:\\Windows\\Fonts\\cour.ttf").find("LiberationMono"), std::string::npos);

  std::filesystem::copy_file(gfx::findFontFile("cour.ttf"), folder / "SegoeUI.TTF");
  EXPECT_EQ(gfx::findFontFile("segoeui.ttf"), (folder / "SegoeUI.TTF").string());

  // A file that is there but is no font falls back as a missing one does.
  std::ofstream(folder / "broken.ttf") << "no font in here";
  gfx::FontId broken = gfx::loadFont("broken.ttf", 18);
  gfx::FontId missing = gfx::loadFont("missing.ttf", 18);
  ASSERT_NE(broken, 0);
  ASSERT_NE(missing, 0);
  EXPECT_EQ(gfx::textWidth(broken, "Numidor"), gfx::textWidth(missing, "Numidor"));

  EXPECT_EQ(gfx::loadFont("cour.ttf", 0), 0);
  gfx::clearError();
  gfx::setFont(0);  // the failure value is no font
  EXPECT_EQ(gfx::lastError(), gfx::kErrInvalidHandle);
}

TEST_F(GfxText, TrueTypeTextHonoursTheTextMode) {
  gfx::FontId f = gfx::loadFont("cour.ttf", 18, gfx::kFontMonospace);
  gfx::setFont(f);
  EXPECT_EQ(gfx::font(), f);
  gfx::setColors(kInk, 0xFF000000);
  gfx::setTextMode(gfx::TextMode::Transparent);
  gfx::drawText(5, 5, "Ab");
  int w = gfx::textWidth("Ab");
  int glyphs = inkCount(5, 0, 5 + w, 63);
  EXPECT_GT(glyphs, 20);
  EXPECT_EQ(inkCount(0, 0, 199, 63), glyphs);  // drawn right of its position only
  EXPECT_EQ(gfx::getPixel(img, 5, 5), kBack);  // the corner of the "A" cell is empty
  gfx::setTextMode(gfx::TextMode::Opaque);
  gfx::drawText(5, 5, "Ab");
  EXPECT_EQ(gfx::getPixel(img, 5, 5), 0xFF000000u);
  gfx::freeFont(f);
  EXPECT_EQ(gfx::font(), gfx::kDefaultFont);  // a freed font leaves the image usable
}

TEST_F(GfxText, TheCursorMovesByCellsAndLines) {
  EXPECT_EQ(gfx::textRows(), 4);
  EXPECT_EQ(gfx::textCols(), 25);
  gfx::locate(2, 3);
  gfx::print("ab");
  EXPECT_EQ(gfx::cursorRow(), 2);
  EXPECT_EQ(gfx::cursorCol(), 5);
  EXPECT_GT(inkCount(16, 16, 31, 31), 0);
  EXPECT_EQ(inkCount(0, 0, 15, 63), 0);
  gfx::printLine("c");
  EXPECT_EQ(gfx::cursorRow(), 3);
  EXPECT_EQ(gfx::cursorCol(), 1);
  gfx::clearError();
  gfx::locate(0, 1);
  EXPECT_EQ(gfx::lastError(), gfx::kErrIllegalCall);
  gfx::locate(40, 1);  // below the screen: nothing drawn, nothing broken
  gfx::print("x");
  EXPECT_EQ(gfx::cursorRow(), 40);
}

TEST_F(GfxText, InputLineReadsTypedKeysUntilEnter) {
  gfx::StartOptions opt;
  opt.forceHeadless = true;
  opt.exitOnClose = false;
  opt.scriptLines = {"type 12x", "tap 8", "key 1000", "tap 13", "type after"};
  ASSERT_TRUE(gfx::start(opt));
  gfx::locate(1, 1);
  EXPECT_EQ(gfx::inputLine(), "12");  // Backspace took the x, unknown keys ignored
  EXPECT_EQ(gfx::cursorRow(), 2);
  EXPECT_EQ(gfx::cursorCol(), 1);
  // What stays on the screen is the prompt and the text.
  gfx::ImageId want = gfx::createImage(200, 64);
  gfx::setDestination(want);
  gfx::clear(kBack);
  gfx::drawText(0, 0, "? 12");
  gfx::setDestination(img);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(gfx::getPixel(img, x, y), gfx::getPixel(want, x, y)) << x;
  gfx::stop();
}

}  // namespace
