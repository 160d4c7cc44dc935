// Every calculator run on damaged and extreme "Varpass" values (reversed and
// empty intervals, values past 32 bits, text, decimals, levels and pools out
// of range, a short or empty file) over damaged draw files (missing, empty,
// no record, cut short). Whatever the input, a run either refuses "Varpass"
// (exit 1, nothing written) or writes the files it documents, well formed;
// where the search is small its list is the plain reference's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "calculators/bestcombo/bestcombo.h"
#include "calculators/common/calc_test_support.h"
#include "calculators/common/ranking.h"
#include "calculators/common/reference_search.h"
#include "calculators/common/run_frame.h"
#include "calculators/common/search.h"
#include "calculators/latecombo/latecombo.h"
#include "calculators/pairgap/gap_gain.h"
#include "calculators/pairgap/pairgap.h"
#include "calculators/presencecalc/presencecalc.h"
#include "common/atomic_file.h"
#include "common/exchange.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

// The draw files a run finds.
enum class Draws { synthetic, missing, emptyFiles, noRecord, cutShort };

// The name goes into each failure label next to the case's own name, because the same case is run
// once for each kind of draw files.
const char* drawsName(Draws d) {
  switch (d) {
    case Draws::synthetic: return "synthetic draws";
    case Draws::missing: return "no draw file";
    case Draws::emptyFiles: return "empty draw files";
    case Draws::noRecord: return "draw files of no record";
    case Draws::cutShort: return "draw files cut short";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler that
  // checks enumerations can point at a kind added without a name.
  return "";
}

// Puts the folder in one of the five states. The four files are removed first, so nothing of the
// previous kind survives; "missing" then needs no further work. The assertions return from this
// helper only, not from the test that calls it.
void putDraws(const fs::path& dir, Draws d) {
  for (const char* name : {lotoFileName, superlotoFileName, euroFileName, euro2004FileName}) fs::remove(dir / name);
  if (d == Draws::synthetic) {
    ASSERT_TRUE(writeSyntheticDrawFiles(dir, 31, 300, 1800, 150).ok());
    return;
  }
  if (d == Draws::missing) return;
  // The cut-short text announces 100, then stops inside its first record, without even a line
  // ending after the last number.
  const std::string bytes = d == Draws::emptyFiles ? ""
                            : d == Draws::noRecord ? " 0 \r\n"
                                                   : " 100 \r\nLUNDI\r\n01/01/2001\r\n 1  2  3  4  5  6  7 ";
  // All four files get the same bytes, so a run meets the damage whichever game its flags select.
  for (const char* name : {lotoFileName, superlotoFileName, euroFileName, euro2004FileName}) {
    ASSERT_TRUE(writeFileAtomic(dir / name, bytes).ok());
  }
}

// Serves both as the expected status in the tables below and as the branch in the tests that
// demands an untouched folder.
constexpr int refused = 1;

// "Varpass" as numidor's eleven lines, each given as its text; the expected
// exit status of each of the three calculators that read this layout.
struct ComboCase {
  const char* what;
  // Position 1 is the level, position 3 the pool, position 4 the combination size and position 6
  // the reuse flag. A chained case rewrites positions 4 and 6 by index, so the order must not
  // change.
  std::vector<std::string> lines;
  // The status has to hold for every kind of draw files, since the test crosses each case with all
  // of them: damaged draws must not turn an accepted "Varpass" into a refusal.
  int best, late, presence;
  // Needs a size that std::stoi can read and that stays valid once lowered by one, such as 7,
  // whose first run uses 6.
  bool chained = false;  // a run of k - 1 numbers (no reuse) on the same values goes first
};

// Ends every value with CR LF. An empty vector gives an empty string, which is how the "empty
// Varpass" cases get their empty file.
std::string linesText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The bounds of a 32-bit signed integer, kept as text because the cases are written to the file as
// text.
const std::string intMin = "-2147483648";
const std::string intMax = "2147483647";

// Loto flags unless said otherwise: 300 synthetic draws.
// Loto flags unless said otherwise (300 synthetic draws); pools small enough
// for the reference to redo most searches.
const std::vector<ComboCase> comboCases = {
    {"reversed interval", {"250", "3", "200", "9", "6", "4", "0", "0", "0", "0", "1"}, 0, 0, 0},
    {"one draw", {"250", "3", "250", "9", "5", "4", "0", "0", "0", "0", "1"}, 0, 0, 0},
    {"interval past the draws", {"400", "3", "500", "9", "5", "4", "0", "0", "0", "0", "1"}, 0, 0, 0},
    {"interval ending at 0", {"1", "4", "0", "10", "7", "4", "0", "0", "0", "0", "1"}, 0, 0, 0},
    {"negative interval", {"-5", "2", "-1", "11", "8", "4", "0", "0", "0", "1", "0"}, 0, 0, 0},
    {"every value the lowest", {intMin, intMin, intMin, intMin, "5", intMin, intMin, intMin, intMin, intMin, intMin},
     0, refused, 0},
    {"every value the highest", {intMax, intMax, intMax, intMax, "5", intMax, intMax, intMax, intMax, intMax, intMax},
     0, refused, 0},
    {"level 0", {"200", "0", "300", "11", "8", "4", "0", "0", "1", "0", "0"}, 0, refused, 0},
    {"level 6", {"200", "6", "300", "9", "6", "4", "0", "0", "0", "0", "1"}, 0, refused, 0},
    {"level -1", {"200", "-1", "300", "10", "7", "4", "0", "1", "1", "0", "0"}, 0, refused, 0},
    {"no pool", {"200", "3", "300", "0", "6", "4", "0", "0", "0", "0", "1"}, 0, 0, 0},
    {"pool below the size", {"200", "3", "300", "4", "7", "4", "0", "0", "0", "0", "1"}, 0, 0, 0},
    {"values past 32 bits", {"1e30", "3", "1E30", "-1e30", "6", "1D99", "0", "0", "0", "0", "1"}, 0, 0, 0},
    {"decimals", {"250.5", "3.5", "300.4", "9.5", "6.5", "4.5", "0.5", "0", "0", "0", "1"}, 0, 0, 0},
    {"text for a level", {"200", "deux", "300", "9", "6", "4", "0", "0", "0", "0", "1"}, 0, refused, 0},
    {"size 4", {"200", "3", "300", "12", "4", "4", "0", "0", "0", "0", "1"}, refused, refused, refused},
    {"size 13", {"200", "3", "300", "20", "13", "4", "0", "0", "0", "0", "1"}, refused, refused, refused},
    {"size the lowest", {"200", "3", "300", "12", intMin, "4", "0", "0", "0", "0", "1"}, refused, refused, refused},
    {"five values only", {"250", "3", "300", "9", "6"}, refused, refused, 0},
    {"empty Varpass", {}, refused, refused, refused},
    {"no stored list to extend", {"200", "3", "300", "12", "8", "9", "1", "0", "0", "0", "1"}, 0, 0, 0},
    {"extension over a reversed interval", {"250", "3", "200", "9", "7", "9", "1", "0", "0", "0", "1"}, 0, 0, 0,
     true},
    {"extension over no draw", {"1", "2", "0", "10", "8", "9", "1", "0", "1", "0", "0"}, 0, 0, 0, true},
};

// One folder serves all runs of a test. The order is putDraws once per kind, then for each run
// clearResults, putVarpass, the run and the checks.
class OddVarpass : public ::testing::Test {
 protected:
  OddVarpass() : folder_("odd_varpass") {}
  const fs::path& dir() const { return folder_.path; }

  void putVarpass(const std::string& bytes) { ASSERT_TRUE(writeFileAtomic(dir() / varpassName, bytes).ok()); }
  // Leaves the draw files and "Varpass" alone. The list folder is emptied by deleting it, then
  // created again: nothingWritten calls fs::is_empty on it, which throws for a path that does not
  // exist.
  void clearResults() {
    for (const char* name : {intervalleName, listepassName, presenceFileName}) fs::remove(dir() / name);
    fs::remove_all(dir() / listFolderName);
    fs::create_directories(dir() / listFolderName);
  }
  // True only straight after clearResults or after a run that left no result. It says nothing of
  // "Varpass" or the draw files, which are there before the run.
  bool nothingWritten() const {
    return !fs::exists(dir() / intervalleName) && !fs::exists(dir() / listepassName) &&
           !fs::exists(dir() / presenceFileName) && fs::is_empty(dir() / listFolderName);
  }

  TestFolder folder_;
};

// Whether an entry is k numbers of the game, ascending and distinct, or k zeros (a row never filled).
bool wellFormedEntry(const std::vector<int32_t>& numbers, std::size_t k, int numberMax) {
  // Must come first, as the loop below indexes k elements.
  if (numbers.size() != k) return false;
  if (std::all_of(numbers.begin(), numbers.end(), [](int32_t n) { return n == 0; })) return true;
  for (std::size_t i = 0; i < k; ++i) {
    // The strict comparison with the previous number rejects both disorder and repeats: 3 3 5
    // fails at i = 1.
    if (numbers[i] < 1 || numbers[i] > numberMax || (i > 0 && numbers[i] <= numbers[i - 1])) return false;
  }
  return true;
}

// The files of a bestcombo or latecombo run that exited 0.
void checkComboFiles(const fs::path& dir, bool late, const std::string& label) {
  // Checks the files against a second preparation of the same folder, so "Varpass" and the draw
  // files must still be those the run read. The label is attached to every failure inside,
  // including those of the early returns.
  SCOPED_TRACE(label);
  ComboRun run;
  ASSERT_TRUE(prepareComboRun(dir, run).ok());
  const int k = run.params.comboSize;
  const int m = run.params.presenceRank;
  const int numberMax = run.history.numberMax;
  const GameFlags& flags = run.params.flags;
  // The reuse flag counts only from size 7 up; at 5 or 6 numbers the run is checked as a direct
  // search even with the flag set.
  const bool extension = run.params.reuseFlag == 1 && k >= 7;
  const std::string name = late ? lateListName(flags, k, m) : bestListName(flags, k, m);
  const std::string status = testsupport::fileText(dir, intervalleName);
  // An extension with no list of k - 1 numbers for the same flags and level still exits 0. It
  // reports 1 in the status file and writes no viewer parameters, so there is no list to check.
  if (extension && !fs::exists(dir / (late ? lateListName(flags, k - 1, m) : bestListName(flags, k - 1, m)))) {
    EXPECT_EQ(status, " 1\r\n");
    EXPECT_FALSE(fs::exists(dir / listepassName));
    return;
  }
  EXPECT_EQ(status, " 0\r\n");
  ViewerParams viewer;
  ASSERT_TRUE(readViewerParams(dir, viewer).ok());
  EXPECT_EQ(viewer, (ViewerParams{name, k, flags}));
  ComboListFile list;
  ASSERT_TRUE(readComboList(dir, name, k, list, 40000).ok()) << name;
  // Compared with the prepared interval, not with the raw "Varpass" values, which may be reversed
  // or lie outside the draws.
  EXPECT_EQ(list.rangeStart, run.rangeStart);
  EXPECT_EQ(list.rangeEnd, run.rangeEnd);
  const int drawsIn = static_cast<int>(run.interval.size());
  // The tables of the two programs, written out.
  const KeepRule rule = late ? KeepRule{k == 6 && !extension ? 20000 : 5000, Better::lower, k <= 6 ? 1000 : 10000, true}
                             : KeepRule{k == 6 ? 16000 : 5000, Better::higher, 0, k != 6};
  // A direct search writes its full capacity even when it finds fewer combinations, the remaining
  // rows being zeros. An extension's length is left unchecked.
  if (!extension) {
    EXPECT_EQ(static_cast<int>(list.entries.size()), rule.capacity);
  }
  for (const ComboListEntry& e : list.entries) {
    ASSERT_TRUE(wellFormedEntry(e.numbers, static_cast<std::size_t>(k), numberMax)) << testing::PrintToString(e.numbers);
    // Where lower is better, an unfilled row carries a high score that may exceed the number of
    // draws. bestcombo's fill score is 0, already inside the normal range, so it needs no
    // exception.
    const bool sentinel = late && e.score == rule.fillScore;
    ASSERT_TRUE(sentinel || (e.score >= 0 && e.score <= drawsIn)) << e.score << " of " << drawsIn << " draws";
  }
  // A small direct search is redone the slow way.
  if (extension) return;
  const NumberRanking ranking = rankNumbers(run.interval, numberMax);
  // The pool is taken from the late order for latecombo and from the ranked order for bestcombo;
  // the reference must start from the same numbers or the lists cannot agree.
  const std::vector<int32_t> pool = NumberRanking::pool(late ? ranking.lateOrder() : ranking.ranked, run.poolSize);
  const double combinations = combinationCount(static_cast<int>(pool.size()), k);
  // Bounds the cost of the slow search. 6 of 9 numbers make 84 combinations, and 84 * 20000 =
  // 1,680,000 passes the second limit; 6 of 12 make 924, and 18,480,000 does not. Counting an
  // empty interval as one draw keeps the first product from dropping to 0.
  if (combinations * std::max(drawsIn, 1) > 2e6 || combinations * rule.capacity > 4e6) return;
  const std::vector<PlainRow> ref = referenceSearch(run.interval, pool, k, m, rule);
  // The written list carries the prepared interval, so the expected text is built from a copy of
  // the parameters with that interval put in.
  CalcParams clipped = run.params;
  clipped.rangeStart = run.rangeStart;
  clipped.rangeEnd = run.rangeEnd;
  // The run time differs from one run to the next and is taken out before the texts are compared.
  EXPECT_EQ(testsupport::withoutRunTime(testsupport::fileText(dir, name)),
            testsupport::expectedList(clipped, ref, ref.size()));
}

void checkPresenceFiles(const fs::path& dir, const std::string& label) {
  SCOPED_TRACE(label);
  CalcParams params;
  readCalcParams(dir, CalcParamsLayout::combo, params);
  const CalcDrawHistory history = loadCalcDraws(params.flags, CalcLoaderVariant::standard, dir);
  PresenceResult found;
  ASSERT_TRUE(readPresenceResult(dir, params.comboSize, found).ok());
  // All zeros also pass, which covers runs that have no draw or too small a pool.
  EXPECT_TRUE(wellFormedEntry(found.combo, static_cast<std::size_t>(params.comboSize), history.numberMax))
      << testing::PrintToString(found.combo);
  EXPECT_GE(found.presence, 0);
  // The bound is the whole history, not the interval, so it is looser than the one for the
  // combination lists. The maximum keeps it at 0 should the count be negative.
  EXPECT_LE(found.presence, std::max(history.drawCount, 0));
}

// Crosses draw files, cases and programs. A wrong exit status ends the whole test, since the file
// checks that follow depend on it.
TEST_F(OddVarpass, CombinationCalculatorsRefuseOrWriteWellFormedFiles) {
  for (Draws draws : {Draws::synthetic, Draws::missing, Draws::emptyFiles, Draws::noRecord, Draws::cutShort}) {
    putDraws(dir(), draws);
    for (const ComboCase& c : comboCases) {
      const std::string label = std::string(c.what) + ", " + drawsName(draws);
      struct Program {
        const char* name;
        int expected;
        int (*run)(const fs::path&, int);
      };
      for (const Program& p : {Program{"bestcombo", c.best, runBestcombo}, Program{"latecombo", c.late, runLatecombo},
                               Program{"presencecalc", c.presence, runPresencecalc}}) {
        // Without this, a leftover list could change the next result: "pool below the size" uses 7
        // numbers at level 3, just what "no stored list to extend" must not find for its 8
        // numbers.
        clearResults();
        const bool presence = p.run == runPresencecalc;
        // The first run is a direct search one size down, for instance 6 numbers before an
        // extension to 7. The results are deliberately not cleared after it, because its list is
        // what the second run extends.
        if (c.chained && !presence) {
          std::vector<std::string> first = c.lines;
          first[4] = std::to_string(std::stoi(c.lines[4]) - 1);
          first[6] = "0";
          putVarpass(linesText(first));
          ASSERT_EQ(p.run(dir(), 2), 0) << p.name << ": " << label << " (first run)";
        }
        putVarpass(linesText(c.lines));
        const int status = p.run(dir(), 2);
        ASSERT_EQ(status, p.expected) << p.name << ": " << label;
        // The status already equals the expected one here, so this branch is taken only by cases
        // meant to be refused.
        if (status == refused) {
          EXPECT_TRUE(nothingWritten()) << p.name << ": " << label;
        } else if (presence) {
          checkPresenceFiles(dir(), std::string(p.name) + ": " + label);
        } else {
          checkComboFiles(dir(), p.run == runLatecombo, std::string(p.name) + ": " + label);
        }
      }
    }
  }
}

// pairgap's six values: rangeStart, the choice, the flags.
TEST_F(OddVarpass, PairgapRefusesOrWritesItsList) {
  // In this layout position 0 is the reference draw and position 1 the choice. Any reference draw
  // is accepted, however extreme; a choice outside 1 to 6, or none, is refused.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int expected;
  };
  const std::vector<Case> cases = {
      {"reference draw 0", {"0", "1", "0", "0", "0", "1"}, 0},
      {"reference draw the lowest", {intMin, "4", "0", "0", "1", "0"}, 0},
      {"reference draw the highest", {intMax, "3", "0", "1", "0", "0"}, 0},
      {"reference draw past 32 bits", {"-1e30", "6", intMax, intMin, "0", "0"}, 0},
      {"choice 0", {"100", "0", "0", "0", "0", "1"}, refused},
      {"choice 7", {"100", "7", "0", "0", "0", "1"}, refused},
      {"choice the lowest", {"100", intMin, "0", "0", "0", "1"}, refused},
      {"choice the highest", {"100", intMax, "0", "0", "0", "1"}, refused},
      {"choice as text", {"100", "un", "0", "0", "0", "1"}, refused},
      {"two values only", {"100", "2"}, 0},
      {"empty Varpass", {}, refused},
  };
  for (Draws draws : {Draws::synthetic, Draws::missing, Draws::emptyFiles, Draws::noRecord, Draws::cutShort}) {
    putDraws(dir(), draws);
    for (const Case& c : cases) {
      const std::string label = std::string(c.what) + ", " + drawsName(draws);
      clearResults();
      putVarpass(linesText(c.lines));
      const int status = runPairgap(dir());
      ASSERT_EQ(status, c.expected) << label;
      if (status == refused) {
        EXPECT_TRUE(nothingWritten()) << label;
        continue;
      }
      CalcParams params;
      readCalcParams(dir(), CalcParamsLayout::pairgap, params);
      // Dereferencing relies on the refused cases having left the loop above, as pairgapChoice
      // returns nothing outside 1 to 6.
      const PairgapChoice choice = *pairgapChoice(params.pairgapChoice);
      // Loaded with the pairgap variant, unlike the presence check, which uses the standard one.
      const CalcDrawHistory history = loadCalcDraws(params.flags, CalcLoaderVariant::pairgap, dir());
      ComboListFile list;
      ASSERT_TRUE(readComboList(dir(), pairgapListName(choice, history.gameWord), choice.tupleSize, list, 40000).ok())
          << label;
      // The list's range start is the reference draw actually used. It must lie between 0 and the
      // number of draws even when "Varpass" asks for 2147483647.
      EXPECT_GE(list.rangeStart, 0) << label;
      EXPECT_LE(list.rangeStart, std::max(history.drawCount, 0)) << label;
      for (const ComboListEntry& e : list.entries) {
        ASSERT_TRUE(wellFormedEntry(e.numbers, static_cast<std::size_t>(choice.tupleSize), history.numberMax)) << label;
        ASSERT_GE(e.score, 0) << label;
        // A tuple that never won has the reference draw itself as its gap-gain, so no score can be
        // larger; with reference draw 0 every score must be 0.
        ASSERT_LE(e.score, list.rangeStart) << label;
      }
    }
  }
}

}  // namespace
}  // namespace numidor::calc
