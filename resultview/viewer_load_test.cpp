#include "resultview/viewer_load.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ResultviewLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "resultview-load-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ / "Listes");
  }
  void TearDown() override { fs::remove_all(folder_); }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  void writeListepass(const std::string& listName, int k, const std::string& flags) {
    write("listepass", listName + "\r\n " + std::to_string(k) + "\r\n" + flags);
  }
  // One small draw file per game, each with first numbers of its own, so the draws loaded tell
  // which file the flags chose.
  void writeDrawFiles(const std::string& in = "") {
    write(in + "tiragesloto.csv", " 2\r\nLUNDI\r\n01/02/2021\r\n 1 2 3 4 5 6\r\n"
                             "MERCREDI\r\n03/02/2021\r\n 7 8 9 10 11 2\r\n");
    write(in + "tirageslotosuperloto2.csv", " 1\r\nSAMEDI\r\n06/02/2021\r\n 21 22 23 24 25 9\r\n");
    write(in + "tirageseuro.csv", " 1\r\nVENDREDI\r\n05/02/21\r\n 31 32 33 34 35 1 2\r\n");
    // The older Euromillion file holds its 378 draws, the first one 41 to 45.
    std::string older = " 378\r\n";
    for (int i = 1; i <= 378; ++i)
      older += "VENDREDI\r\n13/02/04\r\n" + std::string(i == 1 ? " 41 42 43 44 45" : " 1 2 3 4 5") + " 3 4\r\n";
    write(in + "tirageseuro2004.csv", older);
  }

  fs::path folder_;
};

TEST_F(ResultviewLoad, ListAndDrawsOfTheGameTheFlagsName) {
  writeDrawFiles();
  write("Listes/Me_cbloto5_2", " 1\r\n 2\r\n 2\r\n 3 11 24 36 48 7\r\n 1 2 3 4 5 0\r\n 12.5\r\n");
  writeListepass("Listes/Me_cbloto5_2", 5, " 0\r\n 0\r\n 0\r\n 1\r\n");

  const ViewerLoad load = loadViewer(folder_);
  EXPECT_TRUE(load.status.ok()) << load.status.message;
  EXPECT_EQ(load.data.entrySize, 5);
  ASSERT_EQ(load.data.entries.size(), 2u);
  EXPECT_EQ(load.data.entries[0], (ListEntry{{3, 11, 24, 36, 48}, 7}));
  EXPECT_EQ(load.data.entries[1], (ListEntry{{1, 2, 3, 4, 5}, 0}));
  // The chance number stays out of the compared numbers.
  EXPECT_EQ(load.data.draws,
            (std::vector<std::array<int, 5>>{{1, 2, 3, 4, 5}, {7, 8, 9, 10, 11}}));
}

TEST_F(ResultviewLoad, EntriesWiderThanSixteenNumbersAreReadWhole) {
  writeDrawFiles();
  write("Listes/wide", " 1\r\n 2\r\n 1\r\n 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 33\r\n 0\r\n");
  writeListepass("Listes/wide", 17, " 0\r\n 0\r\n 0\r\n 1\r\n");
  const ViewerLoad load = loadViewer(folder_);
  EXPECT_TRUE(load.status.ok()) << load.status.message;
  ASSERT_EQ(load.data.entries.size(), 1u);
  EXPECT_EQ(load.data.entries[0].score, 33);
  EXPECT_EQ(load.data.entries[0].numbers.size(), 17u);
}

TEST_F(ResultviewLoad, FlagsChooseTheDrawFiles) {
  writeDrawFiles();
  struct Case {
    std::string flags;
    std::size_t drawCount;
    int firstNumber;  // first main number of the oldest draw
    int lastNumber;   // and of the newest
  };
  // The merged history: the older file's 378 draws, then the recent file's from index 379.
  const std::vector<Case> cases = {
      {" 1\r\n 1\r\n 0\r\n 0\r\n", 379, 41, 31}, {" 0\r\n 0\r\n 0\r\n 0\r\n", 379, 41, 31},
      {" 1\r\n 0\r\n 0\r\n 1\r\n", 379, 41, 31}, {" 0\r\n 1\r\n 0\r\n 0\r\n", 1, 31, 31},
      {" 0\r\n 1\r\n 1\r\n 0\r\n", 1, 31, 31},   {" 0\r\n 0\r\n 1\r\n 0\r\n", 1, 21, 21},
      {" 0\r\n 0\r\n 0\r\n 1\r\n", 2, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("flags " + c.flags);
    writeListepass("Listes/none", 2, c.flags);
    const ViewerLoad load = loadViewer(folder_);
    ASSERT_EQ(load.data.draws.size(), c.drawCount);
    EXPECT_EQ(load.data.draws.front()[0], c.firstNumber);
    EXPECT_EQ(load.data.draws.back()[0], c.lastNumber);
  }
}

TEST_F(ResultviewLoad, MissingFilesGiveAnEmptyViewer) {
  // No "listepass": k 0, no list, the merged Euromillion history (here: no draw file either).
  ViewerLoad load = loadViewer(folder_);
  EXPECT_FALSE(load.status.ok());
  EXPECT_EQ(load.data.entrySize, 0);
  EXPECT_TRUE(load.data.entries.empty());
  EXPECT_TRUE(load.data.draws.empty());
  EXPECT_EQ(listRows(load.data), std::vector<std::string>{"N1\tN2\tPerf.\t"});

  // A "listepass" naming a list that does not exist.
  writeDrawFiles();
  writeListepass("Listes/Me_cbloto3_2", 3, " 0\r\n 0\r\n 0\r\n 1\r\n");
  load = loadViewer(folder_);
  EXPECT_FALSE(load.status.ok());
  EXPECT_EQ(load.data.entrySize, 3);
  EXPECT_TRUE(load.data.entries.empty());
  EXPECT_EQ(load.data.draws.size(), 2u);

  // A list with no entry: its fourth value is the closing run time.
  write("Listes/Me_cbloto3_2", " 1\r\n 2\r\n 0\r\n 0.25\r\n");
  load = loadViewer(folder_);
  EXPECT_TRUE(load.status.ok()) << load.status.message;
  EXPECT_TRUE(load.data.entries.empty());
}

TEST_F(ResultviewLoad, ListNameFoundWhateverItsLetterCase) {
  write("Listes/Me_cbEuro6_3", " 1\r\n 5\r\n 1\r\n 1 2 3 4 5 6 9\r\n 3\r\n");
  write("LISTEPASS", "LISTES/ME_CBEURO6_3\r\n 6\r\n 0\r\n 1\r\n 0\r\n 0\r\n");
  const ViewerLoad load = loadViewer(folder_);
  EXPECT_EQ(load.params.flags.isEuro, 1);
  ASSERT_EQ(load.data.entries.size(), 1u);
  EXPECT_EQ(load.data.entries[0], (ListEntry{{1, 2, 3, 4, 5, 6}, 9}));
}

TEST_F(ResultviewLoad, ListNameThatLeavesTheFolderIsNotRead) {
  // The program folder is "prog"; a list beside it must stay out of reach.
  write("secret", " 1\r\n 2\r\n 1\r\n 7 8 1\r\n 0\r\n");
  fs::create_directories(folder_ / "prog" / "Listes");
  writeDrawFiles("prog/");
  const std::vector<std::string> names = {"../secret", "Listes/../../secret",
                                          (folder_ / "secret").string()};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    write("prog/listepass", name + "\r\n 2\r\n 0\r\n 0\r\n 0\r\n 1\r\n");
    const ViewerLoad load = loadViewer(folder_ / "prog");
    EXPECT_EQ(load.status.kind, numidor::ErrorKind::badData);
    EXPECT_TRUE(load.data.entries.empty());
  }
  EXPECT_TRUE(isListNameInside("Listes/Me_cbloto5_2"));
  EXPECT_TRUE(isListNameInside("liste.txt"));
}

TEST_F(ResultviewLoad, ListLongerThanTheOldCapacityIsReadWhole) {
  // 32001 entries: one more than the original's table held.
  std::string list = " 1\r\n 9\r\n 32001\r\n";
  for (int r = 1; r <= 32001; ++r) list += " " + std::to_string(r % 50) + " 5 " + std::to_string(r) + "\r\n";
  list += " 1\r\n";
  write("Listes/big", list);
  writeListepass("Listes/big", 2, " 0\r\n 0\r\n 0\r\n 1\r\n");
  const ViewerLoad load = loadViewer(folder_);
  ASSERT_EQ(load.data.entries.size(), 32001u);
  EXPECT_EQ(load.data.entries.back(), (ListEntry{{32001 % 50, 5}, 32001}));
}

}  // namespace
