/*
 * Runs whole menu sections against scripted answers. Fake prompt functions take the answers in
 * order and record every box, so a test can compare the questions, messages and pages a section
 * produced. The fixture gives each test a fresh program state and graphics context, and its
 * teardown fails when part of a script was not used. In the scripts 6 answers Yes and 7 answers No
 * to a message box. The golden test compares all pages of both games with stored files, and the
 * others follow refusals, limits and the paths through the questions.
 */
#include "numidor/stats/stats_sections.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/encoding.h"
#include "common/synthetic_draws.h"
#include "numidor/stats/number_study.h"
#include "numidor/stats/stats_test_support.h"
#include "platform/gfx/gfx.h"

namespace numidor::stats {
namespace {

using stats::testing::contains;

// promptkit stand-in: answers in order, every call recorded (texts back in UTF-8).
struct Call {
  std::string entry, title, text;
  int answer = 0;
};
// The fakes are installed as plain functions and carry no state of their own, so the script and
// the record live at namespace level. SetUp empties both before each test.
std::deque<std::string> answers;
std::vector<Call> calls;
// Holds the text behind the pointer fakeInputBox returns; a local string would be gone by the time
// the caller reads it. It stays valid until the next input box.
std::string returned;

std::string nextAnswer(const std::string& entry) {
  // A script that is too short is reported as a test failure. The section then gets 2, the Cancel
  // value of a message box, or an empty input, instead of a read from an empty queue.
  if (answers.empty()) {
    ADD_FAILURE() << "no answer left for " << entry;
    return entry == "MsgBox" ? "2" : "";
  }
  std::string a = answers.front();
  answers.pop_front();
  return a;
}

std::int32_t fakeMsgBox(const char* title, const char* text, std::int32_t) {
  const int a = std::atoi(nextAnswer("MsgBox").c_str());
  calls.push_back({"MsgBox", cp1252ToUtf8(title), cp1252ToUtf8(text), a});
  return a;
}
const char* fakeInputBox(const char* title, const char* prompt, const char*) {
  returned = nextAnswer("InputBox");
  calls.push_back({"InputBox", cp1252ToUtf8(title), cp1252ToUtf8(prompt), 0});
  return returned.c_str();
}
std::int32_t fakeHtmlBox(std::int32_t w, std::int32_t h, const char* title, const char* html) {
  // The box size is joined to the title, so one comparison covers both, as in "Statistiques
  // Numéros 800x600". A page takes no answer from the script.
  calls.push_back({"HtmlBox", cp1252ToUtf8(title) + " " + std::to_string(w) + "x" + std::to_string(h),
                   cp1252ToUtf8(html), 1});
  return 1;
}

class Sections : public ::testing::Test {
 protected:
  void SetUp() override {
    answers.clear();
    calls.clear();
    n_ = std::make_unique<Numidor>();
    n_->instantWaits = true;
    n_->promptKit.msgBox = fakeMsgBox;
    n_->promptKit.inputBox = fakeInputBox;
    n_->promptKit.htmlBox = fakeHtmlBox;
    ctx_ = gfx::createContext();
  }
  void TearDown() override {
    gfx::destroyContext(ctx_);
    // Leftover answers mean the section asked fewer questions than the test expected.
    EXPECT_TRUE(answers.empty()) << answers.size() << " answers left";
  }

  void load(Game game, DrawFileKind kind, int count, std::uint32_t seed = 7) {
    n_->game = gameParams(game);
    // The fixed seed makes the synthetic history repeatable, which the stored pages depend on.
    n_->history = syntheticHistory(kind, count, seed);
  }
  void run(void (*section)(Numidor&), std::initializer_list<const char*> script) {
    // The script is replaced, but the recorded calls are not cleared: a test that runs several
    // sections has to clear them itself when it wants only the latest.
    answers.assign(script.begin(), script.end());
    section(*n_);
  }
  std::vector<Call> pages() const {
    std::vector<Call> out;
    for (const Call& c : calls) {
      if (c.entry == "HtmlBox") out.push_back(c);
    }
    return out;
  }

  std::unique_ptr<Numidor> n_;
  gfx::Context* ctx_ = nullptr;
};

// Every page of a small history, compared with the stored page of its game.
// NUMIDOR_UPDATE_GOLDENS=1 writes them anew.
TEST_F(Sections, GoldenPagesOfEachGame) {
  struct Case {
    Game game;
    DrawFileKind kind;
    const char* file;
  } cases[] = {{Game::loto, DrawFileKind::loto, "stats_pages_loto.html"},
               {Game::euro, DrawFileKind::euro, "stats_pages_euro.html"}};
  for (const Case& c : cases) {
    // Drops the first game's pages, so that the text and the count below belong to one game.
    calls.clear();
    load(c.game, c.kind, 110);
    run(septaineStats, {"6"});
    run(dizaineStats, {"6"});
    run(finaleStats, {"7", "45"});
    run(formStats, {"6"});
    run(outingStats, {"7", "20", "90"});
    run(gapStats, {"6"});
    // Yes and number 7, Yes and star or chance number 3, curve end 110, length 100, then No to
    // another curve.
    run(numberStudy, {"6", "7", "6", "3", "110", "100", "7"});
    run(consecutiveTriples, {});
    run(outingCycles, {});
    run(announceTable, {"7", "60"});
    run(sympathyTable, {"6"});
    std::string all;
    for (const Call& p : pages()) all += "<!-- " + p.title + " -->\n" + p.text + "\n";
    const std::string path = std::string(NUMIDOR_SOURCE_DIR) + "/numidor/stats/testdata/" + c.file;
    // When updating, the file is written before it is read back, so the comparison then runs
    // against the new text. Binary mode keeps line ends unchanged on both sides.
    if (std::getenv("NUMIDOR_UPDATE_GOLDENS") != nullptr) std::ofstream(path, std::ios::binary) << all;
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    // Eleven sections run, and numberStudy shows two pages, one for the number and one for the
    // star or chance number.
    EXPECT_EQ(pages().size(), 12u);
    // A plain truth check names the file on failure instead of printing both full texts.
    EXPECT_TRUE(all == golden.str()) << c.file << " differs";
  }
}

TEST_F(Sections, HistoryShorterThanTheWindowIsRefusedWithAMessage) {
  struct Case {
    void (*section)(Numidor&);
    const char* title;
  } cases[] = {
      {septaineStats, "Statistiques Septaines:"},
      {dizaineStats, "Statistiques Dizaines:"},
      {finaleStats, "Statistiques Finales:"},
      {formStats, "Statistiques sur la forme des numéros:"},
      {gapStats, "Statistiques sur les écarts des numéros: "},
      {announceTable, "Tableau des Annoncés:"},
      {sympathyTable, "Tableau des Sympathies:"},
  };
  load(Game::euro, DrawFileKind::euro, 29);
  for (const Case& c : cases) {
    calls.clear();
    // The single answer closes the message box. Exactly one recorded call shows that neither a
    // question nor a page followed the refusal.
    run(c.section, {"1"});
    ASSERT_EQ(calls.size(), 1u) << c.title;
    EXPECT_EQ(calls[0].title, c.title);
    EXPECT_EQ(calls[0].text, std::string(stats::tooShortText) + "30.");
  }
  // 30 draws are enough.
  load(Game::euro, DrawFileKind::euro, 30);
  calls.clear();
  run(septaineStats, {"6"});
  EXPECT_EQ(pages().size(), 1u);
}

TEST_F(Sections, CurveNeedsAHundredDraws) {
  load(Game::loto, DrawFileKind::loto, 99);
  // No to the number, No to the chance number, and the last answer closes the refusal, which is
  // therefore the third call.
  run(numberStudy, {"7", "7", "1"});
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].text, std::string(stats::tooShortText) + "100.");
}

TEST_F(Sections, CurveLongerThanItsEndDrawIsRefused) {
  load(Game::loto, DrawFileKind::loto, 300);
  // No number, the chance number 4, end 150; lengths: empty, 1001, 151
  // (longer than the end allows), 150; then a new curve of 100.
  run(numberStudy, {"7", "6", "4", "150", "", "1", "1001", "151", "1", "150", "6", "100", "7"});
  std::vector<std::string> seen;
  for (const Call& c : calls) seen.push_back(c.entry + " " + c.title + " | " + c.text);
  const std::vector<std::string> expected = {
      "MsgBox Stat sur numéro | Vous souhaitez étudier un numéro ",
      "MsgBox Etude N Chance  | souhaitez  vous étudier un Numéro Chance",
      "InputBox Numéro Chance étudié | quelle est le numéro à étudier ? ",
      "HtmlBox Autour de Velmora..... 800x600 | " + calls[3].text,
      "InputBox fin  | Tirage de Fin de l'intervalle souhaité  < ou égal a  300",
      "InputBox Analyse graphique  | Sur combien de tirages (100 à 999) ",
      "MsgBox Info: | Vous n'avez rien saisi",
      "InputBox Analyse graphique  | Sur combien de tirages (100 à 999) ",
      "InputBox Analyse graphique  | Sur combien de tirages (100 à 999) ",
      "MsgBox Info: | Le tirage de fin  150 ne permet pas une courbe sur 151 tirages",
      "InputBox Analyse graphique  | Sur combien de tirages (100 à 999) ",
      "MsgBox Nouvelle Courbe  | La courbe sur un autre Intervalle",
      "InputBox Analyse graphique  | Sur combien de tirages (100 à 999) ",
      "MsgBox Nouvelle Courbe  | La courbe sur un autre Intervalle",
  };
  EXPECT_EQ(seen, expected);
  // The chance number is shown as a main number on the curve's screen.
  EXPECT_EQ(gfx::imageWidth(gfx::screen()), stats::curveWidth);
  // The state reflects the second curve, 100 draws ending at 150, not the first one of 150 draws.
  EXPECT_EQ(n_->intervalStart, 50);
  EXPECT_EQ(n_->intervalEnd, 150);
}

TEST_F(Sections, NumberStudyPaths) {
  load(Game::euro, DrawFileKind::euro, 120);
  // An out-of-range number starts again at the first question; No at the
  // star question ends without a curve.
  run(numberStudy, {"6", "51", "6", "12", "7"});
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_TRUE(contains(pages()[0].text, "<p>ETUDE DU NUMERO  12 <br>"));
  EXPECT_EQ(calls.back().title, "Etude Etoile ");

  calls.clear();
  load(Game::loto, DrawFileKind::loto, 120);
  // Loto, no number and no chance number: the curve asks its number.
  run(numberStudy, {"7", "7", "0", "9", "120", "100", "2"});
  EXPECT_TRUE(pages().empty());
  EXPECT_EQ(calls[2].title, "Numéro étudié");
  EXPECT_EQ(calls.back().title, "Nouvelle Courbe ");
}

TEST_F(Sections, OutingIntervalQuestions) {
  load(Game::loto, DrawFileKind::loto, 60);
  // First draw: 60 and 0 refused; last draw: equal to the first refused.
  run(outingStats, {"7", "60", "0", "12", "12", "61", "13"});
  std::vector<std::string> prompts;
  for (const Call& c : calls) {
    if (c.entry == "InputBox") prompts.push_back(c.text);
  }
  EXPECT_EQ(prompts.front(), "tirage de début entre =>1  et   59");
  EXPECT_EQ(prompts.back(), "tirage de fin entre  13 et  60");
  EXPECT_EQ(prompts.size(), 6u);
  EXPECT_EQ(n_->intervalStart, 12);
  EXPECT_EQ(n_->intervalEnd, 13);
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(pages()[0].title, "Statistiques Numéros 800x600");

  calls.clear();
  // Yes must overwrite the interval 12..13 left by the previous run.
  run(outingStats, {"6"});
  EXPECT_EQ(n_->intervalStart, 1);
  EXPECT_EQ(n_->intervalEnd, 60);
}

}  // namespace
}  // namespace numidor::stats
