// Pixel probes of the images the build paints: bar strips, title looks,
// drop-down frames, item looks and separators; and a picture of numidor's bar
// with a drop-down open, kept for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "numidor/widgets/menu_bar.h"
#include "numidor/widgets/menu_test_support.h"

namespace numidor {
namespace {

using menu_test::MenuFixture;
using menu_test::numidorMenus;

const gfx::Color kGrey = gfx::rgb(212, 208, 200);
const gfx::Color kWhite = gfx::rgb(255, 255, 255);
const gfx::Color kDark = gfx::rgb(106, 104, 100);
const gfx::Color kDarkest = gfx::rgb(53, 52, 50);

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

// Bounding box of the pixels inside (x1, y1)-(x2, y2) that differ from `back`.
Box inkBox(gfx::ImageId image, gfx::Color back, int x1, int y1, int x2, int y2) {
  Box b;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (gfx::getPixel(image, x, y) == back) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

int countColour(gfx::ImageId image, gfx::Color colour, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += gfx::getPixel(image, x, y) == colour ? 1 : 0;
  }
  return n;
}

class MenuPaintTest : public MenuFixture {};

TEST_F(MenuPaintTest, NumidorTitlesAndPanels) {
  build(numidorMenus(), numidorSettings);
  const MenuItem& t = bar.menuItems.at(2, 0);
  const int r = t.width - 1;
  const int b = 23;
  // Flat bar: the normal title is the bar's cell, without a frame.
  EXPECT_EQ(gfx::getPixel(t.normalImage, 0, 1), kGrey);
  EXPECT_TRUE(menu_test::shows(bar.menuState.barImage, t.x, 0, t.normalImage));
  // Hover: raised frame on rows 1 to 22; rows 0 and 23 keep the bar colour.
  struct Probe {
    gfx::ImageId image;
    int x, y;
    gfx::Color colour;
  };
  const Probe probes[] = {
      {t.hoverImage, 0, 1, kWhite},     {t.hoverImage, 0, b - 2, kWhite}, {t.hoverImage, r - 1, 1, kWhite},
      {t.hoverImage, 0, b - 1, kDark},  {t.hoverImage, r, b - 1, kDark},  {t.hoverImage, r, 1, kDark},
      {t.hoverImage, 5, 0, kGrey},      {t.hoverImage, 5, b, kGrey},      {t.openImage, 0, 1, kDark},
      {t.openImage, r - 1, 1, kDark},   {t.openImage, r, b - 1, kWhite},  {t.openImage, 0, b - 1, kWhite},
  };
  for (const Probe& p : probes) EXPECT_EQ(gfx::getPixel(p.image, p.x, p.y), p.colour) << p.x << "," << p.y;
  // The open caption moves 1 pixel right and down; captions start at column 30, row 2.
  const Box normal = inkBox(t.normalImage, kGrey, 2, 2, r - 2, b - 2);
  const Box open = inkBox(t.openImage, kGrey, 2, 2, r - 2, b - 2);
  ASSERT_FALSE(normal.empty());
  EXPECT_GE(normal.left, 30);
  EXPECT_LE(normal.left, 32);
  EXPECT_GE(normal.top, 2);
  EXPECT_EQ(open.left, normal.left + 1);
  EXPECT_EQ(open.top, normal.top + 1);
  EXPECT_EQ(open.right, normal.right + 1);

  // Panel in relief: light inner top-left, dark inner and darkest outer bottom-right.
  const gfx::ImageId panel = t.dropImage;
  const int w = gfx::imageWidth(panel) - 1;
  const int h = gfx::imageHeight(panel) - 1;
  const Probe frame[] = {
      {panel, 0, 0, kGrey},          {panel, 1, 1, kWhite},     {panel, 1, h - 2, kWhite}, {panel, w - 2, 1, kWhite},
      {panel, w, 0, kDarkest},       {panel, 0, h, kDarkest},   {panel, w, h, kDarkest},   {panel, w - 1, 1, kDark},
      {panel, w - 1, h - 1, kDark},  {panel, 1, h - 1, kDark},  {panel, 0, 5, kGrey},
  };
  for (const Probe& p : frame) EXPECT_EQ(gfx::getPixel(p.image, p.x, p.y), p.colour) << p.x << "," << p.y;
  // Every item sits in the panel in its normal look.
  for (int k = 1; k <= 20; ++k) {
    const MenuItem& it = bar.menuItems.at(2, k);
    EXPECT_TRUE(menu_test::shows(panel, it.x, it.y, it.normalImage)) << k;
  }
}

TEST_F(MenuPaintTest, NumidorItemsAreButtons) {
  build(numidorMenus(), numidorSettings);
  const MenuItem& it = bar.menuItems.at(3, 2);
  const int r = it.width - 1;
  const int b = 23;
  // Normal raised, the three others sunken, all on the grey.
  EXPECT_EQ(gfx::getPixel(it.normalImage, 0, 0), kWhite);
  EXPECT_EQ(gfx::getPixel(it.normalImage, r, b), kDark);
  EXPECT_EQ(gfx::getPixel(it.normalImage, r, 0), kDark);
  for (gfx::ImageId image : {it.hoverImage, it.disabledImage, it.disabledHoverImage}) {
    EXPECT_EQ(gfx::getPixel(image, 0, 0), kDark);
    EXPECT_EQ(gfx::getPixel(image, r, b), kWhite);
    EXPECT_EQ(gfx::getPixel(image, 5, 5), kGrey);
  }
  // The highlighted label moves by |itemBevel| = 1.
  const Box normal = inkBox(it.normalImage, kGrey, 1, 1, r - 1, b - 1);
  const Box hover = inkBox(it.hoverImage, kGrey, 1, 1, r - 1, b - 1);
  ASSERT_FALSE(normal.empty());
  EXPECT_GE(normal.left, 30);
  EXPECT_LE(normal.left, 32);
  EXPECT_EQ(hover.left, normal.left + 1);
  EXPECT_EQ(hover.top, normal.top + 1);
  // Only the disabled look has the light engraved copy behind its text.
  EXPECT_GT(countColour(it.disabledImage, kWhite, 2, 2, r - 2, b - 2), 0);
  EXPECT_EQ(countColour(it.disabledHoverImage, kWhite, 2, 2, r - 2, b - 2), 0);
  EXPECT_EQ(countColour(it.disabledImage, gfx::rgb(0, 0, 0), 1, 1, r - 1, b - 1), 0);
  // "Loi binomiale-Bernoulli" carries the separator mark, but buttons draw no separator.
  const MenuItem& marked = bar.menuItems.at(3, 13);
  ASSERT_EQ(marked.separator, -1);
  EXPECT_EQ(gfx::getPixel(marked.hoverImage, 5, 0), kDark);
}

TEST_F(MenuPaintTest, FlatItemsSeparatorsAndKeyTexts) {
  build({"M", "One", "Two-x", "X#CTRL", "X", "X#Ctrl+Q", "*", "!"}, [](MenuBar& b) {
    std::int16_t size = 16;
    menuSetFont(b, "segoeui.ttf", size);
  });
  const MenuItem& one = bar.menuItems.at(1, 1);
  const MenuItem& two = bar.menuItems.at(1, 2);
  const int r = one.width - 1;
  const int b = 23;
  ASSERT_EQ(two.separator, -1);
  // Separator: a light line on the item's top row, a dark one on the last row above, in all four looks.
  const gfx::ImageId MenuItem::*looks[] = {&MenuItem::normalImage, &MenuItem::hoverImage, &MenuItem::disabledImage,
                                          &MenuItem::disabledHoverImage};
  for (auto look : looks) {
    EXPECT_EQ(countColour(two.*look, kWhite, 1, 0, r - 1, 0), r - 1);
    EXPECT_EQ(countColour(one.*look, kDark, 1, b, r - 1, b), r - 1);
    EXPECT_EQ(gfx::getPixel(two.*look, 0, 0), kGrey);
  }
  const gfx::ImageId panel = bar.menuItems.at(1, 0).dropImage;
  EXPECT_EQ(gfx::getPixel(panel, 10, one.y + b), kDark);
  EXPECT_EQ(gfx::getPixel(panel, 10, two.y), kWhite);
  // Flat highlight: a navy band inside a 1-pixel border of the drop-down colour.
  EXPECT_EQ(gfx::getPixel(one.hoverImage, 0, 0), kGrey);
  EXPECT_EQ(gfx::getPixel(one.hoverImage, 1, 1), gfx::rgb(10, 36, 106));
  EXPECT_EQ(gfx::getPixel(one.hoverImage, r - 1, b - 1), gfx::rgb(10, 36, 106));
  // A key text is drawn only when it names a key, at the right end of the item.
  const MenuItem& modifiersOnly = bar.menuItems.at(1, 3);
  const MenuItem& plain = bar.menuItems.at(1, 4);
  const MenuItem& withKey = bar.menuItems.at(1, 5);
  EXPECT_EQ(menu_test::pixelsOf(modifiersOnly.normalImage), menu_test::pixelsOf(plain.normalImage));
  const int keyWidth = gfx::textWidth(bar.menuState.font, "Ctrl+Q");
  const int afterLabel = 10 + gfx::textWidth(bar.menuState.font, "X") + 1;
  const Box key = inkBox(withKey.normalImage, kGrey, afterLabel, 1, r - 1, b - 1);
  ASSERT_FALSE(key.empty());
  EXPECT_NEAR(key.right, r - 10, 2);
  EXPECT_NEAR(key.left, r - keyWidth - 10, 2);
}

TEST_F(MenuPaintTest, HotLetterUnderlines) {
  build({"&File", "E&xit", "*", "!"}, numidorSettings);
  const MenuItem& t = bar.menuItems.at(1, 0);
  const MenuState& s = bar.menuState;
  const int u = s.textTop + s.textOffsetY + gfx::fontHeight(s.font) + s.underlineOffset;  // 19
  const gfx::Color black = gfx::rgb(0, 0, 0);
  ASSERT_EQ(u, 19);
  for (int x = 30; x <= 30 + t.underlineWidth; ++x) {
    EXPECT_EQ(gfx::getPixel(t.normalImage, x, u), black) << x;
    EXPECT_EQ(gfx::getPixel(t.openImage, x + 1, u + 1), black) << x;
  }
  const MenuItem& it = bar.menuItems.at(1, 1);
  const int x0 = 30 + it.underlineX;
  EXPECT_EQ(countColour(it.normalImage, black, x0, u, x0 + it.underlineWidth, u), it.underlineWidth + 1);
  EXPECT_EQ(countColour(it.hoverImage, black, x0 + 1, u + 1, x0 + it.underlineWidth + 1, u + 1),
            it.underlineWidth + 1);
  // The disabled underline is grey over its light engraved copy.
  EXPECT_EQ(countColour(it.disabledImage, gfx::rgb(128, 128, 128), x0 + 1, u + 1, x0 + it.underlineWidth + 1, u + 1),
            it.underlineWidth + 1);
  EXPECT_EQ(gfx::getPixel(it.disabledImage, x0 + it.underlineWidth + 2, u + 2), kWhite);
}

TEST_F(MenuPaintTest, BarReliefShadesEachStripFromItsOwnColour) {
  build({"A", "x", "*", "B", "*", "!"}, [](MenuBar& b) {
    menuSetStyle(b, -1, 0, 4, 0);
    menuSetBarColors(b, gfx::rgb(0, 0, 0), gfx::rgb(0, 0, 0), gfx::rgb(0, 0, 0), gfx::rgb(100, 100, 100),
                     gfx::rgb(40, 80, 120), gfx::rgb(200, 20, 60));
  });
  const MenuItem& t = bar.menuItems.at(1, 0);
  const int b = bar.menuState.barHeight - 1;
  // Normal bar: raised edge in shades of the bar colour.
  EXPECT_EQ(gfx::getPixel(t.normalImage, 0, 0), gfx::rgb(200, 200, 200));
  EXPECT_EQ(gfx::getPixel(t.normalImage, 3, b), gfx::rgb(50, 50, 50));
  // Hover strip: band from row 2, its edge from the hover colour; row 1 keeps the bar colour.
  EXPECT_EQ(gfx::getPixel(t.hoverImage, 3, 0), gfx::rgb(80, 160, 240));
  EXPECT_EQ(gfx::getPixel(t.hoverImage, 3, b), gfx::rgb(20, 40, 60));
  // Titles with relief: hover frame on row 1 in the light shade, the band inside.
  EXPECT_EQ(gfx::getPixel(t.hoverImage, 3, 1), gfx::rgb(80, 160, 240));
  EXPECT_EQ(gfx::getPixel(t.hoverImage, 3, 3), gfx::rgb(40, 80, 120));
  EXPECT_EQ(gfx::getPixel(t.openImage, 3, 1), gfx::rgb(100, 10, 30));
  // Flat drop-down frame: two dark rectangles.
  const gfx::ImageId panel = t.dropImage;
  EXPECT_EQ(gfx::getPixel(panel, 0, 0), kDark);
  EXPECT_EQ(gfx::getPixel(panel, 1, 1), kDark);
  EXPECT_EQ(gfx::getPixel(panel, 2, 2), kGrey);
}

// numidor's bar with "Pronos." open and its second item highlighted, as a
// person sees it; kept in the test output.
TEST_F(MenuPaintTest, PictureOfNumidorBarWithDropDownOpen) {
  showNumidorBar();
  EXPECT_EQ(moveTo(titleX(3), titleY()), 0);
  EXPECT_EQ(clickAt(titleX(3), titleY()), 0);
  EXPECT_EQ(moveTo(titleX(3), itemY(3, 2)), 0);
  ASSERT_EQ(bar.menuState.dropOpen, -1);
  ASSERT_EQ(bar.menuState.currentItem, 2);
  const std::filesystem::path dir = NUMIDOR_TEST_OUTPUT;
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "menu_bar_open.png";
  ASSERT_TRUE(gfx::savePng(screen, file.string()));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
}  // namespace numidor
