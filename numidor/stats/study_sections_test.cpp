/*
 * Runs the statistics sections on synthetic histories and inspects what they hand to a fake prompt
 * kit, without opening a window. One test joins the pages of a game into a single text and
 * compares it with a stored file; the other tries each length limit from both sides. The
 * statistics table is added to the stored text by calling its functions directly, as its section
 * would wait for a dialog.
 */
#include "numidor/stats/study_sections.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/synthetic_draws.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/stats/stats_sections.h"
#include "numidor/stats/stats_table.h"

namespace numidor::stats {
namespace {

class MoreSections : public ::testing::Test {
 protected:
  void SetUp() override {
    n_ = std::make_unique<Numidor>();
    n_->instantWaits = true;
    n_->promptKit = kit_.table();
  }
  // Sets game and history together, as the pages need both to match. The last argument is fixed:
  // the stored pages hold only as long as the same arguments give the same draws.
  void load(Game game, DrawFileKind kind, int count) {
    n_->game = gameParams(game);
    n_->history = syntheticHistory(kind, count, 17);
  }

  // Declared before the state that uses its table, so it is destroyed last.
  testing::FakePromptKit kit_;
  std::unique_ptr<Numidor> n_;
};

// Every page of a small history, compared with the stored pages of its
// game. NUMIDOR_UPDATE_GOLDENS=1 writes them anew.
TEST_F(MoreSections, GoldenPagesOfEachGame) {
  struct Case {
    Game game;
    DrawFileKind kind;
    const char* file;
  } cases[] = {{Game::loto, DrawFileKind::loto, "more_stats_pages_loto.html"},
               {Game::euro, DrawFileKind::euro, "more_stats_pages_euro.html"}};
  for (const Case& c : cases) {
    // The kit is shared by both games; without this the second text would begin with the pages of
    // the first and the count would be 14 instead of 7.
    kit_.calls.clear();
    load(c.game, c.kind, 120);
    for (void (*section)(Numidor&) :
         {primeStudy, evenStudy, oddStudy, hotWarmCold, weightStats, lowStudy, highStudy}) {
      // The order of the list is the order of the pages in the stored file, so a reordering needs
      // new files.
      section(*n_);
    }
    std::string all;
    for (const testing::FakeCall& p : kit_.calls) {
      EXPECT_EQ(p.entry, "HtmlBox");
      EXPECT_EQ(p.style, 800);
      all += "<!-- " + p.title + " -->\n" + p.text + "\n";
    }
    all += "<!-- Tableau des Statistiques -->\n" +
           stats::statsTablePage(stats::sortStatsRows(stats::statsRows(n_->history, n_->game, 20, 110), "Ecarts",
                                                      "Décroissant")) +
           "\n";
    const std::string path = std::string(NUMIDOR_SOURCE_DIR) + "/numidor/stats/testdata/" + c.file;
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // it is read back below and an updating run compares it with itself. The variable only has to
    // exist; its value is not looked at.
    if (std::getenv("NUMIDOR_UPDATE_GOLDENS") != nullptr) std::ofstream(path, std::ios::binary) << all;
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    // A file that cannot be opened leaves this text empty, so a missing stored page fails the
    // comparison.
    golden << in.rdbuf();
    EXPECT_EQ(kit_.calls.size(), 7u);
    EXPECT_TRUE(all == golden.str()) << c.file << " differs";
  }
}

// Each limit is tried at one draw too few and at exactly enough, for example 29 and 30, so a check
// off by one fails on one side.
TEST_F(MoreSections, ShortHistoriesAreRefusedWithAMessage) {
  struct Case {
    void (*section)(Numidor&);
    const char* title;
    int needed;
  } cases[] = {
      {primeStudy, "Statistiques Nombres Premiers", 30}, {evenStudy, "Statistiques Nombres Pairs", 30},
      {oddStudy, "Statistiques Nombres Impairs", 30},    {lowStudy, "Statistiques Nombres Bas", 30},
      {highStudy, "Statistiques Nombres Hauts", 30},     {weightStats, "Statistiques Poids Combinaison", 31},
  };
  for (const Case& c : cases) {
    for (int count : {c.needed - 1, c.needed}) {
      load(Game::euro, DrawFileKind::euro, count);
      kit_.calls.clear();
      const bool refused = count < c.needed;
      // Only the message box needs an answer; the page box gets none.
      if (refused) kit_.answers = {"1"};
      c.section(*n_);
      // Exactly one call also proves that a refused section stops after its message instead of
      // going on to its page.
      ASSERT_EQ(kit_.calls.size(), 1u) << c.title;
      EXPECT_EQ(kit_.calls[0].title, c.title);
      EXPECT_EQ(kit_.calls[0].entry, refused ? "MsgBox" : "HtmlBox");
      if (refused) {
        EXPECT_EQ(kit_.calls[0].text, std::string(stats::tooShortText) + std::to_string(c.needed) + ".");
      }
    }
  }
  // Hot, warm and cold numbers need no window: even one draw has its page.
  load(Game::loto, DrawFileKind::loto, 1);
  kit_.calls.clear();
  hotWarmCold(*n_);
  ASSERT_EQ(kit_.calls.size(), 1u);
  EXPECT_EQ(kit_.calls[0].title, "Statistiques nombres C.T.F");
  // The reference draw follows the history's last draw, here draw 1.
  EXPECT_EQ(n_->refDraw, 1);
}

}  // namespace
}  // namespace numidor::stats
