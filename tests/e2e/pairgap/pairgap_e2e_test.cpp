// pairgap as numidor runs it: the program and the delivered draw files copied
// into a fresh program folder, "Varpass" written for each choice, the program
// started without a display, each list compared (but for its run time) with
// what the plain loops give, and found under the name numidor puts in
// "listepass".
#include <gtest/gtest.h>

#include "calculators/common/run_frame.h"
#include "calculators/pairgap/gap_reference.h"
#include "common/atomic_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/names.h"
#include "common/test_folder.h"
#include "platform/process.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

std::string withoutRunTime(const std::string& bytes) {
  const std::size_t end = bytes.rfind("\r\n", bytes.size() >= 3 ? bytes.size() - 3 : 0);
  return end == std::string::npos ? bytes : bytes.substr(0, end + 2);
}

TEST(PairgapProgram, EveryChoiceOnTheDeliveredHistories) {
  TestFolder folder("pairgap_e2e");
  const fs::path dist = NUMIDOR_DIST_DIR;
  for (const char* name : {"pairgap", lotoFileName, superlotoFileName, euroFileName, euro2004FileName}) {
    fs::copy_file(dist / name, folder.path / name);
  }
  fs::create_directories(folder.path / "Listes");
  struct Case {
    Game game;
    const char* tag;  // numidor's game tag in the list name
  };
  for (const Case& g :
       {Case{Game::euro2004, "euro"}, Case{Game::loto, "loto"}, Case{Game::superloto, "loto_Superloto"}}) {
    const CalcDrawHistory h = loadCalcDraws(gameFlags(g.game), CalcLoaderVariant::pairgap, folder.path);
    const std::vector<MainNumbers> draws = intervalDraws(h, 1, h.drawCount);
    for (int choice = 1; choice <= 6; ++choice) {
      CalcParams p;
      p.rangeStart = h.drawCount;
      p.pairgapChoice = choice;
      p.flags = gameFlags(g.game);
      ASSERT_TRUE(writeCalcParams(folder.path, p, CalcParamsLayout::pairgap).ok());
      const RunResult r = runProgram(folder.path, "pairgap", WindowMode::shown);
      ASSERT_EQ(r.outcome, RunOutcome::exited) << r.error;
      ASSERT_EQ(r.exitStatus, 0);

      const int size = choice <= 2 ? 2 : 3;
      const int level = choice <= 4 ? 2 : 3;
      const std::string numidorsName = std::string("Listes/Ecart_gain_") + (size == 2 ? "Duos" : "Triplets") +
                                       g.tag + "_" + std::to_string(level) + "_" + std::to_string(size) +
                                       ".txt";
      const PairgapChoice c = *pairgapChoice(choice);
      ComboListFile expected;
      expected.rangeStart = h.drawCount;
      expected.rangeEnd = 1;
      for (const TupleGap& e : referencePairgap(draws, h.numberMax, c)) {
        expected.entries.push_back({tupleNumbers(e, size), e.gapGain});
      }
      const std::string bytes = readWholeFile(resolveName(folder.path, numidorsName)).value_or("<missing>");
      EXPECT_EQ(withoutRunTime(bytes), withoutRunTime(formatComboList(expected))) << numidorsName;
      ComboListFile got;
      ASSERT_TRUE(readComboList(folder.path, numidorsName, size, got).ok());
      EXPECT_GE(got.runSeconds, 0);
      EXPECT_LT(got.runSeconds, 5);
    }
  }
  // One file per name: the two choices of a pair of lines share theirs.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path / "Listes")) ++files;
  EXPECT_EQ(files, 9);
}

TEST(PairgapProgram, RefusedVarpassWritesNothing) {
  TestFolder folder("pairgap_e2e_refused");
  fs::copy_file(fs::path(NUMIDOR_DIST_DIR) / "pairgap", folder.path / "pairgap");
  fs::create_directories(folder.path / "Listes");
  RunResult r = runProgram(folder.path, "pairgap", WindowMode::shown);
  EXPECT_EQ(r.outcome, RunOutcome::exited);
  EXPECT_NE(r.exitStatus, 0);
  ASSERT_TRUE(writeFileAtomic(folder.path / "Varpass", " 10 \r\n 7 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n").ok());
  r = runProgram(folder.path, "pairgap", WindowMode::shown);
  EXPECT_NE(r.exitStatus, 0);
  EXPECT_TRUE(fs::is_empty(folder.path / "Listes"));
}

}  // namespace
}  // namespace numidor::calc
