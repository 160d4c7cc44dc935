// The main screen on an off-screen raster: its size and colour, the picture
// of the game, and the images of the previous entry given back.
#include "numidor/core/main_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/test_folder.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/core/start_up.h"

namespace numidor {
namespace {

TEST(PictureName, FollowsIsEuro) {
  EXPECT_EQ(pictureName(gameParams(Game::euro), 1), "euro1.png");
  EXPECT_EQ(pictureName(gameParams(Game::euro2004), 5), "euro5.png");
  EXPECT_EQ(pictureName(gameParams(Game::loto), 3), "loto3.png");
  EXPECT_EQ(pictureName(gameParams(Game::superloto), 2), "loto2.png");
  EXPECT_EQ(pictureName(gameParams(Game::none), 4), "loto4.png");
}

class MainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    n->folder = std::filesystem::path(NUMIDOR_SOURCE_DIR) / "data";
    n->promptKit = fake.table();
    n->instantWaits = true;
    n->game = gameParams(Game::euro);
    gfx::openScreen(1040, 580);
    n->menu = {{"B. de données"}, {{quitCode, "Sortie de Numidor", nullptr}}};
    buildMenuBar(*n);
  }
  void TearDown() override { gfx::destroyContext(nullptr); }

  testing::FakePromptKit fake;
  std::unique_ptr<Numidor> n = std::make_unique<Numidor>();
};

// Handles are reused once freed, so the images alive are counted.
int liveImages() {
  int count = 0;
  for (gfx::ImageId id = 1; id <= 5000; ++id) count += gfx::imageExists(id) ? 1 : 0;
  return count;
}

TEST_F(MainScreen, EachEntryReplacesAndFreesTheImagesOfThePrevious) {
  mainScreen(*n);
  const gfx::ImageId screen = gfx::screen();
  EXPECT_EQ(gfx::imageWidth(screen), 1200);
  EXPECT_EQ(gfx::imageHeight(screen), 620);
  EXPECT_EQ(gfx::getPixel(screen, 1199, 619), screenBlue);
  EXPECT_NE(gfx::getPixel(screen, 550, 280), screenBlue);  // the picture, upright at its centre
  EXPECT_TRUE(gfx::autoRefresh());
  const int alive = liveImages();

  for (int entry = 0; entry < 4; ++entry) mainScreen(*n);
  EXPECT_EQ(liveImages(), alive);
  EXPECT_TRUE(gfx::imageExists(n->mainScreenCopy));
  EXPECT_TRUE(gfx::imageExists(n->pictureHandle));
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(MainScreen, AMissingPictureGivesOneBoxAndAScreenWithoutIt) {
  TestFolder empty("main_screen");
  n->folder = empty.path;
  fake.answers = {"6"};
  mainScreen(*n);
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].title, "Unhandled Error #53");
  EXPECT_NE(fake.calls[0].text.find("euro"), std::string::npos);
  EXPECT_EQ(gfx::getPixel(gfx::screen(), 550, 280), screenBlue);
  EXPECT_NE(gfx::getPixel(gfx::screen(), 5, 5), screenBlue);  // the bar is there
}

}  // namespace
}  // namespace numidor
