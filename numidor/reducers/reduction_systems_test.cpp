/*
 * Checks the reduction systems at three levels. Texts built in memory test the reader, the file
 * names, the clamps and the page. The delivered files are then loaded and each guarantee is proved
 * by going through all the draws it covers. Last, the fixture runs the whole section headless:
 * scripted clicks and typing drive the dialog and the grid, while a fake promptkit supplies the
 * answers and records the boxes shown. Expected pages there come from reductionPage, whose exact
 * text is fixed by its own test.
 */
#include "numidor/reducers/reduction_systems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/test_folder.h"
#include "numidor/core/fake_prompt_kit.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"

namespace numidor::reducers {
namespace {

namespace fs = std::filesystem;

const fs::path dataDir = fs::path(NUMIDOR_SOURCE_DIR) / "data";

// A file whose every section holds one combination, 1 2 3 4 5; `replace`
// gives the text of one section instead.
std::string fileText(int replacedSize = 0, const std::string& replacement = "") {
  std::string text;
  for (int size = smallestSelection; size <= largestSelection; ++size) {
    // The default 0 matches no size from 6 to 30, so a call without arguments gives all 25
    // sections.
    if (size == replacedSize) {
      text += replacement;
      continue;
    }
    // Positions 1 to 5 fit even the smallest selection of 6. The total of 99 is not true for the
    // sizes, but the reader does not check it.
    text += "5\r\n" + std::to_string(size) + "\r\n99\r\n1\r\n2 si 2\r\n1 2 3 4 5\r\n";
  }
  return text;
}

TEST(ReductionFile, ItemsMayBeSeparatedByCommasBlanksOrLineEnds) {
  ReductionFile file;
  // The line end falls inside the second combination, between 5 and 7, and the guarantee stops at
  // a comma with its outer blanks removed.
  const std::string section8 = " 5 , 8 ,56, 2\r\ngarantie 3 si 4 , 1,2,3,4,8 6 5\r\n7 1 2\r\n";
  ASSERT_TRUE(readReductionFile(fileText(8, section8), file, "ga_5_3_4").ok());
  const ReductionSystem& s = file.systems[8];
  EXPECT_EQ(s.played, 8);
  EXPECT_EQ(s.total, 56);
  EXPECT_EQ(s.reduced, 2);
  EXPECT_EQ(s.guarantee, "garantie 3 si 4");
  EXPECT_EQ(s.combos, (std::vector<std::array<int, 5>>{{1, 2, 3, 4, 8}, {6, 5, 7, 1, 2}}));
  // A section after the replaced one is checked too: had section 8 taken one item too many or too
  // few, all later fields would be shifted.
  EXPECT_EQ(file.systems[30].played, 30);
}

TEST(ReductionFile, DamagedFilesAreRefused) {
  // In the first case two combinations are announced and the second has only two of its five
  // positions. In the second case the last section is 33 bytes long, so cutting 30 leaves just its
  // first line, and the end is met in the header. The counts 10001 and -1 lie just outside what
  // the reader accepts, as do the positions 0 and 7 for 6 numbers played.
  struct Case {
    const char* what;
    std::string bytes;
    ErrorKind kind;
  } cases[] = {
      {"ends in a section", fileText(30, "5\r\n30\r\n99\r\n2\r\n2 si 2\r\n1 2 3 4 5\r\n1 2\r\n"),
       ErrorKind::pastEnd},
      {"ends before the last section", fileText().substr(0, fileText().size() - 30), ErrorKind::pastEnd},
      {"more combinations than the tables hold", fileText(7, "5\r\n7\r\n21\r\n10001\r\nx\r\n"),
       ErrorKind::capacity},
      {"negative count", fileText(7, "5\r\n7\r\n21\r\n-1\r\nx\r\n"), ErrorKind::capacity},
      {"position 0", fileText(6, "5\r\n6\r\n6\r\n1\r\nx\r\n0 1 2 3 4\r\n"), ErrorKind::badData},
      {"position past the selection", fileText(6, "5\r\n6\r\n6\r\n1\r\nx\r\n1 2 3 4 7\r\n"), ErrorKind::badData},
      {"fractional position", fileText(6, "5\r\n6\r\n6\r\n1\r\nx\r\n1 2 3 4 4.5\r\n"), ErrorKind::badData},
      {"more numbers played than a grid holds", fileText(9, "5\r\n51\r\n6\r\n0\r\nx\r\n"), ErrorKind::badData},
  };
  for (const Case& c : cases) {
    ReductionFile file;
    const Status s = readReductionFile(c.bytes, file, "ga_5_2_2");
    EXPECT_EQ(s.kind, c.kind) << c.what;
    // The message must name the file as well as carry the right kind.
    EXPECT_NE(s.message.find("ga_5_2_2"), std::string::npos) << c.what;
  }
  TestFolder empty("reduction_missing");
  ReductionFile file;
  EXPECT_EQ(loadReductionFile(empty.path, 3, 5, file).kind, ErrorKind::fileNotFound);
}

TEST(ReductionFile, FileOfEachGuarantee) {
  // The last three pairs fall back to the default name: two hold a fraction, and in the last m is
  // below g.
  struct Case {
    float hits, drawn;
    const char* name;
  } cases[] = {{2, 2, "ga_5_2_2"}, {2, 5, "ga_5_2_5"}, {3, 4, "ga_5_3_4"}, {4, 4, "ga_5_4_4"},
               {4, 5, "ga_5_4_5"}, {2.5f, 3, "ga_5_2_2"}, {3, 4.5f, "ga_5_2_2"}, {4, 3, "ga_5_2_2"}};
  for (const Case& c : cases) EXPECT_EQ(reductionFileName(c.hits, c.drawn), c.name) << c.hits << " " << c.drawn;
}

TEST(ReductionDialogClamps, CorrectionsInTheirOrder) {
  struct Case {
    ReductionBoxes typed, expected;
  } cases[] = {
      {{"6", "2", "2"}, {"6", "2", "2"}},
      {{"5", "2", "3"}, {"6", "2", "3"}},
      {{"31", "3", "5"}, {"30", "3", "5"}},
      {{"", "", ""}, {"6", "2", "2"}},
      {{"12", "4", "2"}, {"12", "4", "4"}},    // m raised to g
      {{"12", "3", "7"}, {"12", "3", "5"}},    // m held at 5
      {{"12", "9", "1"}, {"12", "4", "4"}},    // g held at 4, then m raised
      {{"12", "2.5", "2"}, {"12", "2.5", "2.5"}},  // m takes g's text as typed
  };
  for (const Case& c : cases) {
    const ReductionBoxes got = clampReductionBoxes(c.typed);
    // The three texts are joined so that one comparison covers the row and a failure shows all the
    // boxes.
    EXPECT_EQ(got.size + "|" + got.hits + "|" + got.drawn,
              c.expected.size + "|" + c.expected.hits + "|" + c.expected.drawn)
        << c.typed.size << "|" << c.typed.hits << "|" << c.typed.drawn;
  }
}

TEST(ReductionPage, PositionsAndTheNumbersOfASelection) {
  ReductionSystem s;
  s.comboSize = 5;
  s.played = 8;
  s.total = 56;
  s.reduced = 2;
  s.guarantee = "3 si 4";
  s.combos = {{1, 2, 3, 4, 8}, {5, 6, 7, 8, 1}};
  const std::string head =
      "<html><body bgcolor = '#dde2b0' text = '#040400' "
      " link = '#3399ff' vlink = '#3399ff' alink = '#3399ff'"
      "<font size='+2' color='##040400'><b>Numidor</B></FONT><br><p>SYSTEMES REDUCTEURS<br>"
      "Résultats d'une réduction de mises pour 8 numéros joués<br>"
      "Nombre de combinaisons totales 56<br>"
      "Nombre de combinaisons réduites 2<br>"
      "Garantie de 3 si 4 en combinaisons de  5 numéros<br> <br> <br>  LISTES DES COMBINAISONS <br> ";
  EXPECT_EQ(reductionPage(s), head + " 1 .  2 .  3 .  4 .  8 .<br> 5 .  6 .  7 .  8 .  1 .<br><br><br>");
  // Positions 5 6 7 8 1 of the second combination pick 25 33 41 49 3, so the order within a
  // combination is kept and not sorted.
  const std::vector<int> selection = {3, 7, 12, 18, 25, 33, 41, 49};
  EXPECT_EQ(reductionPage(s, &selection),
            head + " 3 .  7 .  12 .  18 .  49 .<br> 25 .  33 .  41 .  49 .  3 .<br><br><br>");
}

// Every m numbers of 1..N share at least g numbers with one combination:
// checked over all m-sets through the g-sets the combinations hold.
bool guaranteeHolds(const ReductionSystem& s, int n, int g, int m, std::string& failure) {
  // Gives each set of k bits its own index from 0 up, by adding C(c, k) for its k-th lowest bit c.
  // For two bits, {0,1} gives 0, {0,2} gives 1 and {1,2} gives 0+1+1 = 2. Sets of one size never
  // share an index, so a flat table can hold them.
  const auto rank = [](std::uint32_t set) {
    std::int64_t r = 0, k = 1;
    for (; set != 0; set &= set - 1, ++k) {
      const int c = __builtin_ctz(set);
      std::int64_t b = 1;  // C(c, k)
      // The division is exact at each step, as b is C(c, i) before it. For C(5, 2), b goes 1, 5,
      // then 5*4/2 = 10.
      for (int i = 0; i < k; ++i) b = c < k ? 0 : b * (c - i) / (i + 1);
      r += b;
    }
    return r;
  };
  // Calls f with each k-member subset of `from`. It tries every pick over the members, at most 32
  // for five of them, and skips those of another size.
  const auto subsets = [](std::uint32_t from, int k, auto&& f) {
    std::vector<int> members;
    for (std::uint32_t x = from; x != 0; x &= x - 1) members.push_back(__builtin_ctz(x));
    const int count = static_cast<int>(members.size());
    for (std::uint32_t pick = 0; pick < (1u << count); ++pick) {
      if (__builtin_popcount(pick) != k) continue;
      std::uint32_t set = 0;
      for (int i = 0; i < count; ++i) {
        if (pick >> i & 1) set |= 1u << members[static_cast<std::size_t>(i)];
      }
      f(set);
    }
  };
  std::vector<bool> held(1u << 20);  // C(30, 4) < 2^20
  for (const auto& combo : s.combos) {
    std::uint32_t set = 0;
    for (int p : combo) set |= 1u << (p - 1);
    // A repeated position sets the same bit twice and leaves fewer than five, which would weaken
    // the combination without changing its length.
    if (__builtin_popcount(set) != 5) {
      failure = "a combination repeats a position";
      return false;
    }
    // Marks every g-set this combination holds, ten of them when g is 2.
    subsets(set, g, [&](std::uint32_t sub) { held[static_cast<std::size_t>(rank(sub))] = true; });
  }
  bool ok = true;
  // m-sets of 1..n, in lexicographic order of their bit patterns.
  for (std::uint32_t set = (1u << m) - 1; set < (1u << n) && ok;) {
    bool covered = false;
    // An m-set shares g numbers with a combination exactly when one of its own g-subsets was
    // marked, so the combinations need not be walked again for each draw.
    subsets(set, g, [&](std::uint32_t sub) { covered = covered || held[static_cast<std::size_t>(rank(sub))]; });
    if (!covered) {
      failure = "uncovered set " + std::to_string(set);
      ok = false;
    }
    // Steps to the next larger value with the same number of bits. From 0110, low is 2 and ripple
    // 8; 14 shifted right by two is 3, divided by 2 is 1, and with 8 this gives 1001. The loop
    // ends once a bit passes n.
    const std::uint32_t low = set & -set, ripple = set + low;
    set = (((ripple ^ set) >> 2) / low) | ripple;
  }
  return ok;
}

TEST(DeliveredSystems, EveryGuaranteeHoldsForEverySelection) {
  for (int g = 2; g <= 4; ++g) {
    // Starting m at g gives nine pairs, so 225 systems are checked over the 25 sizes.
    for (int m = g; m <= 5; ++m) {
      ReductionFile file;
      const Status st = loadReductionFile(dataDir, static_cast<float>(g), static_cast<float>(m), file);
      ASSERT_TRUE(st.ok()) << st.message;
      for (int n = smallestSelection; n <= largestSelection; ++n) {
        const ReductionSystem& s = file.systems[static_cast<std::size_t>(n)];
        const std::string where = reductionFileName(g, m) + " N=" + std::to_string(n);
        EXPECT_EQ(s.comboSize, 5) << where;
        EXPECT_EQ(s.played, n) << where;
        // The gamma function gives n! as tgamma(n + 1), so this is n! / (5! (n-5)!), the count of
        // 5-number combinations. For n = 6 it is 720 / 120 = 6. Rounding removes the
        // floating-point error before the exact comparison.
        EXPECT_EQ(s.total, std::round(std::tgamma(n + 1) / (120 * std::tgamma(n - 4)))) << where;
        EXPECT_EQ(s.reduced, static_cast<float>(s.combos.size())) << where;
        EXPECT_GE(s.combos.size(), 1u) << where;
        EXPECT_EQ(s.guarantee, std::to_string(g) + " si " + std::to_string(m)) << where;
        std::string failure;
        EXPECT_TRUE(guaranteeHolds(s, n, g, m, failure)) << where << ": " << failure;
      }
    }
  }
}

TEST(DeliveredSystems, TenNumbersTwoIfThreeIsTheHelpPageExample) {
  ReductionFile file;
  ASSERT_TRUE(loadReductionFile(dataDir, 2, 3, file).ok());
  // Two halves of five are enough: of any three numbers, two fall in the same half.
  EXPECT_EQ(file.systems[10].combos, (std::vector<std::array<int, 5>>{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}));
}

TEST(DeliveredSystems, CheckCatchesAMissingCombination) {
  ReductionFile file;
  ASSERT_TRUE(loadReductionFile(dataDir, 3, 3, file).ok());
  ReductionSystem s = file.systems[9];
  // Tests the checker itself: without its last combination the system leaves some set of three
  // uncovered, and the check has to say so.
  s.combos.pop_back();
  std::string failure;
  EXPECT_FALSE(guaranteeHolds(s, 9, 3, 3, failure));
}

// The section driven as a person would: the dialog and the grid by a
// headless input script, promptkit's boxes by the fake.
class ReductionSection : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(1200, 620);
    kit::aKReset();
    n_ = std::make_unique<Numidor>();
    n_->instantWaits = true;
    n_->promptKit = kit_.table();
    n_->game = gameParams(Game::loto);
    n_->folder = dataDir;
    // Where the dialog's objects lie (the section builds the same one).
    const ReductionDialog d = makeReductionDialog();
    sizeBox_ = kit::aKObjectRect(kit::kNumberBox, d.sizeBox);
    hitsBox_ = kit::aKObjectRect(kit::kNumberBox, d.hitsBox);
    drawnBox_ = kit::aKObjectRect(kit::kNumberBox, d.drawnBox);
    validate_ = kit::aKObjectRect(kit::kButton, d.validate);
    cancel_ = kit::aKObjectRect(kit::kButton, d.cancel);
    kit::aKReset();
  }
  void TearDown() override {
    gfx::stop();
    kit::aKReset();
    gfx::destroyContext(nullptr);
    // An answer left over means that a box the test expected was never opened.
    EXPECT_TRUE(kit_.answers.empty()) << kit_.answers.size() << " answers left";
  }

  static std::string click(const kit::Rect& r) {
    return "click " + std::to_string((r.x1 + r.x2) / 2) + " " + std::to_string((r.y1 + r.y2) / 2);
  }
  std::vector<std::string> tick(int played, const std::vector<int>& cells, int button) {
    PickerRecords r;
    // Uses the section's own grid records and the picker's layout code, so the clicks follow the
    // cells when the layout changes. The 49 has to match the highest number of the game chosen in
    // SetUp.
    selectionGrid(r, 49, static_cast<float>(played));
    const gfx::FontId font = pickerFont(r.fonts, r.pickerBox.promptSize);
    const PickerLayout l = layoutPicker(r.pickerBox, r.pickerGrid, gfx::textWidth(font, "W"), gfx::fontHeight(font));
    std::vector<std::string> out;
    for (int c : cells) {
      out.push_back("click " + std::to_string(std::lround((l.cellLeft[c] + l.cellRight[c]) / 2)) + " " +
                    std::to_string(std::lround((l.cellTop[c] + l.cellBottom[c]) / 2)));
    }
    // The button click comes last, as it ends the pick. The tests pass 2 to validate and 1 for
    // "SORTIR".
    out.push_back("click " + std::to_string(std::lround((l.buttonLeft[button] + l.buttonRight[button]) / 2)) +
                  " " + std::to_string(std::lround((l.buttonTop + l.buttonBottom) / 2)));
    return out;
  }
  void run(const std::vector<std::string>& script, std::initializer_list<const char*> answers) {
    kit_.answers.assign(answers.begin(), answers.end());
    gfx::StartOptions options;
    options.forceHeadless = true;
    // Closing the screen must not end the test process.
    options.exitOnClose = false;
    // The whole script is handed over before the section runs, so it must hold the input of the
    // dialog and of each grid that follows.
    options.scriptLines = script;
    ASSERT_TRUE(gfx::start(options));
    reductionSystems(*n_);
  }
  std::vector<testing::FakeCall> pages() const {
    std::vector<testing::FakeCall> out;
    for (const auto& c : kit_.calls) {
      if (c.entry == "HtmlBox") out.push_back(c);
    }
    return out;
  }

  // Declared before n_ and so destroyed after it, because the state holds a table taken from this
  // fake.
  testing::FakePromptKit kit_;
  std::unique_ptr<Numidor> n_;
  kit::Rect sizeBox_, hitsBox_, drawnBox_, validate_, cancel_;
};

TEST_F(ReductionSection, SelectionOfTwelveWithGuaranteeFourRaisedFromTwo) {
  // N typed a digit a pass (1, then 2), g 4 and m left at 2: m is raised to
  // 4, the file "ga_5_4_4". Nine numbers ticked bring the grid back; then
  // the twelve of the selection.
  std::vector<std::string> script = {click(sizeBox_), "type 1", "type 2", click(hitsBox_), "type 4",
                                     click(validate_)};
  // Deliberately out of order: the second page must come from the ascending list, not from the
  // order of the ticks.
  const std::vector<int> selection = {3, 7, 12, 18, 25, 33, 41, 49, 1, 2, 4, 5};
  const auto nine = tick(12, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2);
  const auto twelve = tick(12, selection, 2);
  script.insert(script.end(), nine.begin(), nine.end());
  script.insert(script.end(), twelve.begin(), twelve.end());
  // The one answer accepts the question after the first page; the grid coming back asks nothing
  // through promptkit.
  run(script, {"1"});

  ReductionFile file;
  ASSERT_TRUE(loadReductionFile(dataDir, 4, 4, file).ok());
  std::vector<int> ascending = selection;
  std::sort(ascending.begin(), ascending.end());
  const std::vector<testing::FakeCall> shown = pages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "Affichage Systèmes réducteurs ");
  EXPECT_EQ(shown[0].text, reductionPage(file.systems[12]));
  EXPECT_EQ(shown[0].style, 800);
  EXPECT_EQ(shown[1].title, "Affichage Sytèmes réducteurs ");
  EXPECT_EQ(shown[1].text, reductionPage(file.systems[12], &ascending));
  EXPECT_EQ(kit_.titlesOf("MsgBox"), std::vector<std::string>{"Hello"});
  // The second pick has replaced the count of nine from the first.
  EXPECT_EQ(n_->picker.pickCount, 12);
}

TEST_F(ReductionSection, SizeLeftBelowSixIsCorrectedWhenValidated) {
  // The box still reads 1 when the dialog is validated, yet the page is that of 6, so the clamp
  // also covers the last pass. The answer "2" declines the question and leaves one page.
  run({click(sizeBox_), "type 1", click(validate_)}, {"2"});
  ReductionFile file;
  ASSERT_TRUE(loadReductionFile(dataDir, 2, 2, file).ok());
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(pages()[0].text, reductionPage(file.systems[6]));
}

TEST_F(ReductionSection, WaysOutBeforeTheSecondPage) {
  // "Annuler": nothing shown.
  run({click(cancel_)}, {});
  EXPECT_TRUE(kit_.calls.empty());
  // run starts the screen again each time, so a test with several runs stops it in between;
  // TearDown stops the last one.
  gfx::stop();

  // Defaults (6, 2 si 2), then Cancel at the question: the stored system only.
  ReductionFile file;
  ASSERT_TRUE(loadReductionFile(dataDir, 2, 2, file).ok());
  run({click(validate_)}, {"2"});
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(pages()[0].text, reductionPage(file.systems[6]));
  gfx::stop();

  // OK, then "SORTIR" on the grid: back to the menu.
  kit_.calls.clear();
  std::vector<std::string> script = {click(validate_)};
  // Two cells are ticked before leaving, and the pick still counts as empty.
  const auto out = tick(6, {4, 5}, 1);
  script.insert(script.end(), out.begin(), out.end());
  run(script, {"1"});
  EXPECT_EQ(pages().size(), 1u);
  EXPECT_EQ(n_->picker.pickCount, 0);
}

TEST_F(ReductionSection, MissingFileShowsTheErrorBoxAndNoPage) {
  TestFolder empty("reduction_section");
  n_->folder = empty.path;
  // The one answer is taken by the error box. A single recorded call shows that neither a page nor
  // the question followed.
  run({click(validate_)}, {"6"});
  ASSERT_EQ(kit_.calls.size(), 1u);
  EXPECT_EQ(kit_.calls[0].title, "Unhandled Error #53");
  EXPECT_NE(kit_.calls[0].text.find("ga_5_2_2"), std::string::npos);
}

}  // namespace
}  // namespace numidor::reducers
