/*
 * Runs the atomic writer against real files in a folder made for each test, then looks at the disk
 * rather than trusting the returned status alone. Most cases go through writeFileAtomic, which
 * puts the bytes in a temporary file beside the target, lets an optional check read that file, and
 * then renames it over the target. The cleanup test also drives the separate steps in their
 * required order: create, write, sync, commit. Counting folder entries is how the tests notice a
 * temporary file left behind. The last test covers the program folder and has to put the working
 * directory back.
 */
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/program_dir.h"
#include "common/test_folder.h"

namespace numidor {
namespace {

namespace fs = std::filesystem;

// Entries of a folder (and of its sub-folders).
int entriesIn(const fs::path& folder) {
  // The iterator does not follow links to folders by default, so a link counts as one entry, and
  // so does a sub-folder itself.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(folder)) ++entries;
  return entries;
}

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
  // The length 7 is given because the text holds a zero byte: 4 letters, the zero, then the line
  // end. Built from the literal alone, the string would stop at "euro".
  ASSERT_TRUE(writeFileAtomic(p, std::string("euro\0\r\n", 7)).ok());
  EXPECT_EQ(readWholeFile(p), std::string("euro\0\r\n", 7));
  EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // One entry is the target itself; a temporary file left by either save would make it 2.
  EXPECT_EQ(entriesIn(dir.path), 1);
}

TEST(AtomicFile, FailuresAreReported) {
  TestFolder dir("atomic_fail");
  EXPECT_EQ(writeFileAtomic(dir.path / "nofolder" / "x", "1").kind, ErrorKind::writeFailed);
  // A path that is not there and a folder both give no value, which differs from the empty text of
  // an empty file.
  EXPECT_FALSE(readWholeFile(dir.path / "missing").has_value());
  EXPECT_FALSE(readWholeFile(dir.path).has_value());
}

TEST(AtomicFile, TheCheckSeesTheWrittenFileAndItsRefusalKeepsTheOldOne) {
  TestFolder dir("atomic_check");
  const fs::path p = dir.path / "tiragesloto.csv";
  ASSERT_TRUE(writeFileAtomic(p, "old").ok());
  // The refusal has to come first: it expects "old" still on disk, and the accepted pass then
  // replaces it.
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    std::string seen;
    fs::path checkedPath;
    const Status s = writeFileAtomic(p, "new bytes", [&](const fs::path& temporary) {
      checkedPath = temporary;
      // The fallback text turns an unreadable temporary file into a failed comparison below
      // instead of an exception inside the check.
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
    // The temporary name is gone either way: renamed to the target when accepted, removed when
    // refused.
    EXPECT_FALSE(fs::exists(checkedPath));
    EXPECT_EQ(entriesIn(dir.path), 1);
  }
}

TEST(AtomicFile, StartUpCleanupRemovesOnlyStaleTemporaryFilesOfOurOwnFiles) {
  TestFolder dir("atomic_stale");
  fs::create_directory(dir.path / "Listes");
  // One file laid out before the cleanup, and whether the cleanup has to take it away.
  struct Entry {
    std::string name;  // under the program folder
    bool removed;
  };
  const Entry files[] = {
      {tempFileName("tiragesloto.csv", "Ab3xY9"), true},
      {tempFileName("base.ini", "000000"), true},
      {tempFileName("Varpass", "zzzzzz"), true},
      {tempFileName("INTERVALLE", "a1B2c3"), true},  // a name the resolver found in another case
      {"Listes/" + tempFileName("Me_cbloto6_3", "Ab3xY9"), true},
      {"Listes/" + tempFileName("Ecart_gain_Tripletsloto_2_3.txt", "q9Q9q9"), true},
      // A player's hidden files, whatever they look like.
      {".tiragesloto.csv.backup", false},
      {".base.ini.sauve1", false},
      {".notes.txt.2024ab", false},
      {".Listes.old123", false},
      {".tiragesloto.csv-backup", false},
      {".notes-2024ab", false},
      {"Listes/.Me_cbloto6_3.backup", false},
      // Our naming, but not a file of ours, or not in its folder.
      {tempFileName("notes.txt", "Ab3xY9"), false},
      {tempFileName("tirageseuro2004.csv", "Ab3xY9"), false},
      {tempFileName("Me_cbloto6_3", "Ab3xY9"), false},
      {"Listes/" + tempFileName("tiragesloto.csv", "Ab3xY9"), false},
      {"Listes/" + tempFileName("Me_cb", "Ab3xY9"), false},
      // Almost our naming.
      {tempFileName("tiragesloto.csv", "Ab3xY"), false},
      {tempFileName("tiragesloto.csv", "Ab3_Y9"), false},
      {tempFileName("tiragesloto.csv", "Ab3xY9z"), false},
      {tempFileName("tiragesloto.csv", "Ab3xY9").substr(1), false},
      {"tiragesloto.csv", false},
  };
  // These names are written as ordinary targets, so nothing holds them open afterwards and they
  // stand for what an interrupted save leaves.
  for (const Entry& f : files) ASSERT_TRUE(writeFileAtomic(dir.path / f.name, "x").ok()) << f.name;
  // A folder and a link of our naming are not ours to remove, nor what the
  // link points to.
  fs::create_directory(dir.path / tempFileName("listepass", "Ab3xY9"));
  // The link's target is the last entry of the table, so the link is a working one and its target
  // is checked in the loop below.
  fs::create_symlink(dir.path / "tiragesloto.csv", dir.path / tempFileName("cb_pre", "Ab3xY9"));
  // A save still being written holds its file.
  TempFile running;
  ASSERT_TRUE(createTempFile(dir.path / "RegProno.txt", running).ok());
  EXPECT_EQ(tempFileTarget(running.path.filename().string()), "RegProno.txt");

  // Six is the number of entries marked true; the folder, the link and the file still held by the
  // running save must not be counted.
  EXPECT_EQ(removeStaleTempFiles(dir.path), 6);
  for (const Entry& f : files) EXPECT_EQ(fs::exists(dir.path / f.name), !f.removed) << f.name;
  EXPECT_TRUE(fs::is_directory(dir.path / tempFileName("listepass", "Ab3xY9")));
  EXPECT_TRUE(fs::is_symlink(dir.path / tempFileName("cb_pre", "Ab3xY9")));
  EXPECT_TRUE(fs::exists(running.path));
  // The running save has to finish normally after the cleanup: bytes first, then the sync, and the
  // rename last so that the final name never shows unsynced content.
  ASSERT_TRUE(writeTempFile(running, "5\r\n").ok() && syncTempFile(running).ok());
  ASSERT_TRUE(commitTempFile(running).ok());
  EXPECT_EQ(readWholeFile(dir.path / "RegProno.txt"), "5\r\n");
}

TEST(AtomicFile, ALinkIsWrittenThroughToItsTargetAndStays) {
  TestFolder dir("atomic_link");
  fs::create_directory(dir.path / "data");
  ASSERT_TRUE(writeFileAtomic(dir.path / "data" / "history.csv", "old").ok());
  // A relative link is resolved from the folder that holds the link, not from the working
  // directory, so the writer has to do the same.
  fs::create_symlink("data/history.csv", dir.path / "tiragesloto.csv");
  fs::create_symlink("data/new.csv", dir.path / "tirageseuro.csv");  // its target not there yet
  ASSERT_TRUE(writeFileAtomic(dir.path / "tiragesloto.csv", "new").ok());
  ASSERT_TRUE(writeFileAtomic(dir.path / "tirageseuro.csv", "made").ok());
  EXPECT_TRUE(fs::is_symlink(dir.path / "tiragesloto.csv"));
  EXPECT_TRUE(fs::is_symlink(dir.path / "tirageseuro.csv"));
  EXPECT_EQ(readWholeFile(dir.path / "data" / "history.csv"), "new");
  EXPECT_EQ(readWholeFile(dir.path / "data" / "new.csv"), "made");
  // Five entries: the data folder, its two files and the two links. A temporary file left beside a
  // link or beside its target would show here.
  EXPECT_EQ(entriesIn(dir.path), 5);
  // Links in a loop name no file: nothing is written.
  fs::create_symlink("RegProno.txt", dir.path / "base.ini");
  fs::create_symlink("base.ini", dir.path / "RegProno.txt");
  EXPECT_EQ(writeFileAtomic(dir.path / "base.ini", "loto").kind, ErrorKind::writeFailed);
  EXPECT_TRUE(fs::is_symlink(dir.path / "base.ini"));
  // The five from before plus the two looping links.
  EXPECT_EQ(entriesIn(dir.path), 7);
}

// A rename needs rights on the folder and not on the file it replaces, so a read-only file is kept
// only because the writer looks at the owner's write right itself.
TEST(AtomicFile, AFileItsOwnerMadeReadOnlyIsNotReplaced) {
  TestFolder dir("atomic_readonly");
  const fs::path p = dir.path / "tiragesloto.csv";
  ASSERT_TRUE(writeFileAtomic(p, "old").ok());
  // Read-only for its owner even where others may write (and whoever runs
  // the test, root included).
  for (const fs::perms rights :
       {fs::perms::owner_read, fs::perms::owner_read | fs::perms::group_write | fs::perms::others_write}) {
    fs::permissions(p, rights);
    const Status s = writeFileAtomic(p, "new");
    EXPECT_EQ(s.kind, ErrorKind::readOnly) << s.message;
    EXPECT_EQ(s.message, "Le fichier tiragesloto.csv est en lecture seule : il n'est pas remplacé.");
    EXPECT_EQ(readWholeFile(p), "old");
  }
  // Giving the owner the write right back is enough for the same path to be replaced again.
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(writeFileAtomic(p, "new").ok());
  EXPECT_EQ(readWholeFile(p), "new");
  EXPECT_EQ(entriesIn(dir.path), 1);
}

TEST(AtomicFile, AnExpectedContentIsReplacedOnlyWhileItIsThere) {
  TestFolder dir("atomic_expected");
  const fs::path p = dir.path / "tirageseuro.csv";
  // The state of the disk when the save comes, against the state the caller last read.
  struct Case {
    const char* what;
    std::optional<std::string> onDisk;  // nothing: no file
    ReadContent expected;
    bool replaced;
  };
  const Case cases[] = {
      {"unchanged", "read", {true, "read"}, true},
      {"rewritten", "written since", {true, "read"}, false},
      {"made since", "written since", {false, ""}, false},
      {"removed since", std::nullopt, {true, "read"}, false},
      {"still absent", std::nullopt, {false, ""}, true},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    // Each case starts without a file, so the content left by the case before cannot decide this
    // one. The error_code form does not throw.
    fs::remove(p, ec);
    if (c.onDisk) {
      ASSERT_TRUE(writeFileAtomic(p, *c.onDisk).ok());
    }
    const Status s = writeFileAtomic(p, "new", {}, &c.expected);
    EXPECT_EQ(s.kind, c.replaced ? ErrorKind::none : ErrorKind::changed) << c.what;
    // After a refusal the disk must be just as the case laid it out, which for "removed since"
    // means still no file.
    const ReadContent now = c.replaced ? ReadContent{true, "new"} : ReadContent{c.onDisk.has_value(), c.onDisk.value_or("")};
    EXPECT_EQ(readContent(p), now) << c.what;
  }
}

TEST(ProgramDir, IsTheFolderOfTheRunningProgram) {
  const fs::path before = fs::current_path();
  ASSERT_TRUE(enterProgramDir());
  EXPECT_TRUE(fs::exists(fs::current_path() / "common_test"));
  EXPECT_EQ(fs::current_path(), programDir());
  // The working directory belongs to the whole process, so it is put back for the tests that run
  // after this one.
  fs::current_path(before);
}

}  // namespace
}  // namespace numidor
