/*
 * Checks name lookup against real files in a TestFolder, then the comparison on its own. The
 * lookup tests create their entries first and then ask for them in other spellings, in the exact
 * one, or for names that do not exist.
 */
#include "common/names.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/test_folder.h"

namespace numidor {
namespace {

void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

TEST(Names, FindsExistingEntriesWhateverTheirCase) {
  TestFolder dir("names");
  touch(dir.path / "intervalle");
  std::filesystem::create_directory(dir.path / "Listes");
  touch(dir.path / "Listes" / "Ecart_gain_tripletsEuro_2_3.txt");

  EXPECT_EQ(resolveName(dir.path, "Intervalle"), dir.path / "intervalle");
  EXPECT_EQ(resolveName(dir.path, "listes/Ecart_gain_TripletsEuro_2_3.txt"),
            dir.path / "Listes" / "Ecart_gain_tripletsEuro_2_3.txt");
  // Nothing matches: the name is kept as given, ready for a new file.
  EXPECT_EQ(resolveName(dir.path, "Listes/Me_cbEuro6_3"), dir.path / "Listes" / "Me_cbEuro6_3");
  EXPECT_EQ(resolveName(dir.path, "Nouveau"), dir.path / "Nouveau");
}

TEST(Names, ExactMatchWinsAndChoiceIsStable) {
  TestFolder dir("names_dup");
  // The three names are separate files only where the file system distinguishes letter case.
  touch(dir.path / "cb_pre");
  touch(dir.path / "CB_PRE");
  touch(dir.path / "Cb_Pre");
  EXPECT_EQ(resolveName(dir.path, "cb_pre"), dir.path / "cb_pre");
  // No exact match here; CB_PRE comes first because capitals sort before small letters in byte
  // order.
  EXPECT_EQ(resolveName(dir.path, "cB_pRe"), dir.path / "CB_PRE");
}

TEST(Names, CaseComparisonIsAsciiOnly) {
  EXPECT_TRUE(sameNameIgnoringCase("Intervalle", "iNTERVALLE"));
  EXPECT_FALSE(sameNameIgnoringCase("intervalle", "intervalles"));
  EXPECT_FALSE(sameNameIgnoringCase("é", "É"));
}

}  // namespace
}  // namespace numidor
