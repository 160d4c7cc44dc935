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
  // A new file gets what a plain create gives.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(p).permissions() & fs::perms::all), 0666 & ~mask);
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

TEST(AtomicFile, TheCheckSeesTheWrittenFileAndItsRefusalKeepsTheOldOne) {
  TestFolder dir("atomic_check");
  const fs::path p = dir.path / "tiragesloto.csv";
  ASSERT_TRUE(writeFileAtomic(p, "old").ok());
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    std::string seen;
    fs::path checkedPath;
    const Status s = writeFileAtomic(p, "new bytes", [&](const fs::path& temporary) {
      checkedPath = temporary;
      seen = readWholeFile(temporary).value_or("<unreadable>");
      return accept ? okStatus() : errorStatus(ErrorKind::badData, "relu autrement");
    });
    // The check reads the file on disk, beside the target, before it is renamed.
    EXPECT_EQ(seen, "new bytes");
    EXPECT_EQ(checkedPath.parent_path(), dir.path);
    EXPECT_NE(checkedPath, p);
    EXPECT_EQ(s.ok(), accept);
    if (!accept) {
      EXPECT_EQ(s.message, "relu autrement");
    }
    EXPECT_EQ(readWholeFile(p), accept ? "new bytes" : "old");
    EXPECT_FALSE(fs::exists(checkedPath));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 1);
  }
}

TEST(AtomicFile, StartUpCleanupRemovesOnlyStaleTemporaryFilesOfItsOwnNaming) {
  TestFolder dir("atomic_stale");
  struct Entry {
    const char* name;
    bool removed;
  };
  const Entry files[] = {
      {".tiragesloto.csv.Ab3xY9", true},  {".base.ini.000000", true},       {".Varpass.zzzzzz", true},
      {".tiragesloto.csv-Ab3xY9", false},  // drawfetch's
      {"tiragesloto.csv.Ab3xY9", false},  {".tiragesloto.csv.Ab3xY", false}, {".tiragesloto.csv.Ab3_Y9", false},
      {".tiragesloto.csv.Ab3xY9z", false}, {"tiragesloto.csv", false},
  };
  for (const Entry& f : files) ASSERT_TRUE(writeFileAtomic(dir.path / f.name, "x").ok()) << f.name;
  // A folder and a link of the same naming are not ours to remove, nor what
  // the link points to.
  fs::create_directory(dir.path / ".Listes.Ab3xY9");
  fs::create_symlink(dir.path / "tiragesloto.csv", dir.path / ".link.Ab3xY9");
  // A save still being written holds its file.
  TempFile running;
  ASSERT_TRUE(createTempFile(dir.path / "RegProno.txt", saveTempSeparator, running).ok());

  EXPECT_EQ(removeStaleTempFiles(dir.path, saveTempSeparator), 3);
  for (const Entry& f : files) EXPECT_EQ(fs::exists(dir.path / f.name), !f.removed) << f.name;
  EXPECT_TRUE(fs::is_directory(dir.path / ".Listes.Ab3xY9"));
  EXPECT_TRUE(fs::is_symlink(dir.path / ".link.Ab3xY9"));
  EXPECT_TRUE(fs::exists(running.path));
  ASSERT_TRUE(writeTempFile(running, "5\r\n").ok() && syncTempFile(running).ok());
  ASSERT_TRUE(commitTempFile(running).ok());
  EXPECT_EQ(readWholeFile(dir.path / "RegProno.txt"), "5\r\n");

  EXPECT_EQ(removeStaleTempFiles(dir.path, '-'), 1);
  EXPECT_FALSE(fs::exists(dir.path / ".tiragesloto.csv-Ab3xY9"));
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
