#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/program_dir.h"
#include "common/test_folder.h"

namespace numidor {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesWholeAndKeepsTheRightsOfTheOldFile) {
  TestFolder dir("atomic_file");
  const fs::path p = dir.path / "base.ini";
  ASSERT_TRUE(writeFileAtomic(p, "loto\r\n").ok());
  EXPECT_EQ(readWholeFile(p), "loto\r\n");
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(writeFileAtomic(p, std::string("euro\0\r\n", 7)).ok());
  EXPECT_EQ(readWholeFile(p), std::string("euro\0\r\n", 7));
  EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, FailuresAreReported) {
  TestFolder dir("atomic_fail");
  EXPECT_EQ(writeFileAtomic(dir.path / "nofolder" / "x", "1").kind, ErrorKind::writeFailed);
  EXPECT_FALSE(readWholeFile(dir.path / "missing").has_value());
  EXPECT_FALSE(readWholeFile(dir.path).has_value());
}

TEST(ProgramDir, IsTheFolderOfTheRunningProgram) {
  const fs::path before = fs::current_path();
  ASSERT_TRUE(enterProgramDir());
  EXPECT_TRUE(fs::exists(fs::current_path() / "common_test"));
  EXPECT_EQ(fs::current_path(), programDir());
  fs::current_path(before);
}

}  // namespace
}  // namespace numidor
