// numidor as a whole program, headless: a temporary program folder with the
// program, the scripted promptkit and the delivered data; the menu driven by
// the keyboard through the raster layer's input script; promptkit's answers
// from its script. Pauses are instant.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "common/draw_file.h"
#include "common/encoding.h"
#include "common/test_child.h"
#include "platform/gfx/gfx.h"
#include "tests/e2e/numidor/numidor_program.h"
#include "tests/e2e/numidor/save_loop.h"

namespace numidor::e2e {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(NumidorProgram, StartsShowsItsPagesAndEndsAtSortie) {
  struct Case {
    const char* word;
    const char* openingText;  // nullptr: no game, no opening page
  };
  const Case cases[] = {
      {"loto", "ne concernent que le loto."},
      {"superloto", "concernent le loto et les Superloto."},
      {"euro", "concernent Euromillion. <br>"},
      {"euro2004", "depuis 2004 . Euromillion a connu plusieurs modifications."},
      {"bingo", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ProgramFolder p("e2e_start");
    p.write("base.ini", std::string(c.word) + "\r\n");
    // The program ends at "Sortie de Numidor": the save chosen after it
    // would call promptkit, which has no answer left and would end the run
    // with its own exit code.
    p.input("frame main\n" + chooseMenu(112) + chooseMenu(107));
    EXPECT_EQ(p.run(), 0) << p.read("stderr.txt");

    std::vector<std::string> expected = {welcomeCall};
    if (c.openingText) expected.push_back(openingCall);
    EXPECT_EQ(p.calls(), expected);
    const std::string welcome = p.read("promptkit-page-0001.html");
    EXPECT_TRUE(contains(welcome, "permet de jouer au Loto ou \xE0 Euromillion.<br>"));  // Windows-1252
    if (c.openingText) {
      EXPECT_TRUE(contains(p.read("promptkit-page-0002.html"), utf8ToCp1252(c.openingText)));
    }

    // The main screen: 1200 x 620, blue, with the bar at the top and the
    // picture about (550, 280).
    gfx::createContext();
    const gfx::ImageId shot = gfx::loadPng((p.dir() / "main.png").string());
    ASSERT_NE(shot, 0);
    EXPECT_EQ(gfx::imageWidth(shot), 1200);
    EXPECT_EQ(gfx::imageHeight(shot), 620);
    const gfx::Color blue = gfx::rgb(50, 100, 200);
    EXPECT_EQ(gfx::getPixel(shot, 1199, 619), blue);
    EXPECT_NE(gfx::getPixel(shot, 5, 5), blue);
    int pictured = 0;
    for (int y = 200; y < 360; y += 4) {
      for (int x = 470; x < 630; x += 4) pictured += gfx::getPixel(shot, x, y) != blue;
    }
    EXPECT_GT(pictured, 100);
    gfx::destroyContext(nullptr);
  }
}

TEST(NumidorProgram, GameChoiceWritesBaseIniAndSectionsComeBackToTheMenu) {
  ProgramFolder p("e2e_game");
  p.write("base.ini", "loto\r\n");
  // "Euromillion2004" asks until Yes; a help page and a list each show their
  // page and come back to the menu; then the game is the next start's game.
  p.answers("MsgBox 7\nMsgBox 6\n");
  p.input(chooseMenu(103) + chooseMenu(101) + chooseMenu(706) + chooseMenu(102) + chooseMenu(112));
  EXPECT_EQ(p.run(), 0) << p.read("stderr.txt");
  EXPECT_EQ(p.read("base.ini"), "euro\r\n");
  const std::string box =
      R"(MsgBox "Vous avez choisi les tirages Euromillion depuis 2004 dans les Bdd" "Cliquez pour revenir au menu  " 4)";
  EXPECT_EQ(p.calls(), (std::vector<std::string>{
                           welcomeCall, openingCall, box + " -> 7", box + " -> 6",
                           R"(HtmlBox 800 600 "Aide Bases de données " promptkit-page-0003.html -> 1)",
                           R"(HtmlBox 1400 800 "Tableau des Sorties" promptkit-page-0004.html -> 1)"}));

  // The next start loads what base.ini names.
  fs::remove(p.dir() / "promptkit-log.txt");
  p.write("base.ini", "euro2004\r\n");
  p.answers("");
  p.input(chooseMenu(112));
  EXPECT_EQ(p.run(), 0);
  EXPECT_TRUE(contains(p.read("promptkit-page-0002.html"), "depuis 2004"));
}

TEST(NumidorProgram, SaveAfterLoadGivesTheDeliveredFileBack) {
  struct Case {
    const char* word;
    const char* file;
  };
  const Case cases[] = {{"loto", "tiragesloto.csv"},
                        {"superloto", "tirageslotosuperloto2.csv"},
                        {"euro", "tirageseuro.csv"},
                        {"euro2004", "tirageseuro.csv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ProgramFolder p("e2e_save");
    p.write("base.ini", std::string(c.word) + "\r\n");
    // The same draws in another layout, so only a real save restores the bytes.
    std::string other = p.read(c.file);
    for (std::size_t at = other.find("\r\n"); at != std::string::npos; at = other.find("\r\n", at)) {
      other.replace(at, 2, "\n");
    }
    p.write(c.file, other);
    p.answers("MsgBox 6\nMsgBox 6\n");
    p.input(chooseMenu(107) + chooseMenu(112));
    EXPECT_EQ(p.run(), 0) << p.read("stderr.txt");
    EXPECT_EQ(p.read(c.file), ProgramFolder::delivered(c.file));
    EXPECT_EQ(p.read("tirageseuro2004.csv"), ProgramFolder::delivered("tirageseuro2004.csv"));
    const std::vector<std::string> calls = p.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2], R"(MsgBox "Sauvegarde Bases de données" "Souhaitez vous Sauvegarder les bases de données ?   " 3 -> 6)");
    EXPECT_EQ(calls[3], R"(MsgBox "Sauvegarde réalisée avec succés" "Cliquez pour revenir au menu " 4 -> 6)");
  }
}

TEST(NumidorProgram, DeletingTheLastDrawThenSaving) {
  ProgramFolder p("e2e_delete");
  p.write("base.ini", "superloto\r\n");
  p.answers("MsgBox 6\nMsgBox 6\nMsgBox 6\nMsgBox 6\n");
  p.input(chooseMenu(111) + "type 12\ntap 13\nframe deleted\ntap 13\n" + chooseMenu(107) + chooseMenu(112));
  EXPECT_EQ(p.run(), 0) << p.read("stderr.txt");

  auto history = std::make_unique<DrawHistory>();
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::superloto, *history).ok());
  auto delivered = std::make_unique<DrawHistory>();
  ASSERT_TRUE(loadGameDraws(fs::path(NUMIDOR_SOURCE_DIR) / "data", Game::superloto, *delivered).ok());
  // The newest delivered record is a second draw: it goes with its first draw.
  ASSERT_EQ(delivered->draw(delivered->drawCount).balls[6], 0);
  EXPECT_EQ(history->drawCount, delivered->drawCount - 2);
  for (int i = 1; i <= history->drawCount; i += 97) EXPECT_EQ(history->draw(i), delivered->draw(i)) << i;
  EXPECT_EQ(history->draw(history->drawCount), delivered->draw(delivered->drawCount - 2));
  const std::vector<std::string> calls = p.calls();
  ASSERT_GE(calls.size(), 4u);
  // Both draws are named before they go.
  const DrawRecord& first = delivered->draw(delivered->drawCount - 1);
  EXPECT_TRUE(contains(calls[2], R"(MsgBox "Suppression dernier tirage" "Le dernier tirage N° )" +
                                     std::to_string(delivered->drawCount) + " (" + first.day + " " + first.date +
                                     ") est le second tirage du tirage N° " +
                                     std::to_string(delivered->drawCount - 1)))
      << calls[2];
  EXPECT_EQ(calls[3], R"(MsgBox "Dernier tirage supprimé" "Cliquez pour revenir au menu  " 4 -> 6)");
  EXPECT_TRUE(fs::exists(p.dir() / "deleted.png"));
}

TEST(NumidorProgram, DeletionStopsAtTheDeliveredEuromillionDraws) {
  ProgramFolder p("e2e_delete_euro");
  p.write("base.ini", "euro2004\r\n");
  // One recent draw only: it stays.
  const std::string recent = p.read("tirageseuro.csv");
  auto h = std::make_unique<DrawHistory>();
  int count = 0;
  ASSERT_TRUE(readDrawRecords(recent, DrawFileKind::euro, *h, 1, count, "tirageseuro.csv").ok());
  h->drawCount = count;
  p.write("tirageseuro.csv", formatDrawFile(*h, DrawFileKind::euro, 1, 1));
  p.answers("MsgBox 1\nMsgBox 6\nMsgBox 6\n");
  p.input(chooseMenu(111) + "tap 13\n" + chooseMenu(107) + chooseMenu(112));
  EXPECT_EQ(p.run(), 0) << p.read("stderr.txt");
  const std::vector<std::string> calls = p.calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_TRUE(contains(calls[2], R"(MsgBox "Suppression impossible")"));
  EXPECT_EQ(p.read("tirageseuro.csv"), formatDrawFile(*h, DrawFileKind::euro, 1, 1));
}

TEST(NumidorProgram, DownloadReportsWhatDrawfetchDid) {
  struct Case {
    const char* name;
    const char* program;  // nullptr: no drawfetch in the folder
    const char* title;
  };
  const Case cases[] = {
      {"missing", nullptr, "Téléchargement non réalisé"},
      {"failed", "#!/bin/sh\nexit 1\n", "Téléchargement non réalisé"},
      {"done", "#!/bin/sh\nexit 0\n", "Téléchargement réalisée avec succés  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p("e2e_download");
    p.write("base.ini", "loto\r\n");
    if (c.program) {
      p.write("drawfetch", c.program);
      fs::permissions(p.dir() / "drawfetch", fs::perms::owner_all);
    }
    p.answers("MsgBox 7\n");
    p.input(chooseMenu(106) + chooseMenu(112));
    EXPECT_EQ(p.run(), 0) << p.read("stderr.txt");
    const std::vector<std::string> calls = p.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(contains(calls[2], std::string("MsgBox \"") + c.title + "\"")) << calls[2];
  }
}

TEST(NumidorProgram, OneErrorBoxPerFailure) {
  ProgramFolder p("e2e_errors");
  p.write("base.ini", "loto\r\n");
  p.write("regloptim.ini", "60, 80\r\n50");
  for (int i = 1; i <= 5; ++i) fs::remove(p.dir() / ("loto" + std::to_string(i) + ".png"));
  p.answers("MsgBox 6\nMsgBox 6\n");
  p.input(chooseMenu(112));
  EXPECT_EQ(p.run(), 0) << p.read("stderr.txt");
  const std::vector<std::string> calls = p.calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_TRUE(contains(calls[1], R"(MsgBox "Unhandled Error #62" "Line:)")) << calls[1];
  EXPECT_TRUE(contains(calls[1], R"(\r\nInput past end of file\r\nContinue?" 4116 -> 6)")) << calls[1];
  EXPECT_EQ(calls[2], openingCall);
  EXPECT_TRUE(contains(calls[3], R"(MsgBox "Unhandled Error #53")")) << calls[3];
  EXPECT_TRUE(contains(calls[3], "loto")) << calls[3];

  // No at the error box ends the program.
  ProgramFolder q("e2e_errors_no");
  q.write("base.ini", "loto\r\n");
  q.write("regloptim.ini", "");
  q.answers("MsgBox 7\n");
  EXPECT_NE(q.run(), 0);
  EXPECT_EQ(q.calls().size(), 2u);
}

// The temporary files of saves of the Loto file left in the folder.
std::vector<std::string> lotoTempNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".tiragesloto.csv.", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST(NumidorProgram, ASaveKilledInItsWriteLeavesNoTemporaryFileOnceNumidorStartsAgain) {
  const std::string saved[] = {saveLoopBytes(0), saveLoopBytes(1)};
  for (const int signalNumber : {SIGKILL, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signalNumber));
    ProgramFolder p("e2e_killed_save");
    p.write("base.ini", "loto\r\n");
    const std::string delivered = p.read("tiragesloto.csv");
    const pid_t pid = startChild(NUMIDOR_SAVE_LOOP, {p.dir().string()});
    ASSERT_NE(pid, 0);
    // Stopped while a temporary file is there, the writer is inside a save:
    // the name exists only from the file's creation to its rename.
    bool inWrite = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!inWrite && std::chrono::steady_clock::now() < deadline) {
      if (lotoTempNames(p.dir()).empty()) continue;
      ::kill(pid, SIGSTOP);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
      ASSERT_TRUE(WIFSTOPPED(status)) << "the writer ended: " << status;
      inWrite = !lotoTempNames(p.dir()).empty();
      if (!inWrite) ::kill(pid, SIGCONT);
    }
    if (!inWrite) ::kill(pid, SIGKILL);
    ASSERT_TRUE(inWrite) << "never caught in a write";
    ::kill(pid, signalNumber);
    ::kill(pid, SIGCONT);
    const int status = waitChild(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "wait status " << status;
    // The file is whole: the old one or one of the saves.
    const std::string file = p.read("tiragesloto.csv");
    EXPECT_TRUE(file == delivered || file == saved[0] || file == saved[1]);
    // SIGTERM and SIGINT took the temporary file away; SIGKILL cannot.
    EXPECT_EQ(lotoTempNames(p.dir()).size(), signalNumber == SIGKILL ? 1u : 0u);

    p.input(chooseMenu(112));
    EXPECT_EQ(p.run(), 0) << p.read("stderr.txt");
    EXPECT_TRUE(lotoTempNames(p.dir()).empty());
    EXPECT_EQ(p.read("tiragesloto.csv"), file);
  }
}

TEST(NumidorProgram, WithoutPromptkitItEndsWithACriticalError) {
  // A library without the nine entries: the C library's maths.
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &info), 0);
  struct Case {
    const char* name;
    const char* library;
    const char* text;
  };
  const Case cases[] = {
      {"no library", nullptr, "Critical Error: Cannot find dynamic library file"},
      {"no entries", info.dli_fname, "Critical Error: Sub/Function does not exist in dynamic library"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p("e2e_critical", Promptkit::none);
    if (c.library) fs::copy_file(c.library, p.dir() / "promptkit.so");
    EXPECT_NE(p.run(), 0);
    EXPECT_TRUE(contains(p.read("stderr.txt"), c.text)) << p.read("stderr.txt");
    EXPECT_FALSE(fs::exists(p.dir() / "promptkit-log.txt"));
  }
}


TEST(NumidorProgram, EveryWindowProgramWithoutADisplaySaysSoAndFails) {
  // Over ssh or in a container: no DISPLAY and no headless request. A run
  // that does nothing must not look like a success.
  ProgramFolder p("e2e_no_display");
  p.addCalculators();
  for (const char* display : {"unset", "empty"}) {
    for (const char* program : {"numidor", "resultview", "bestcombo", "latecombo", "presencecalc", "pairgap"}) {
      SCOPED_TRACE(std::string(program) + ", DISPLAY " + display);
      const std::string env = std::string("env -u NUMIDOR_HEADLESS ") +
                              (std::strcmp(display, "unset") == 0 ? "-u DISPLAY" : "DISPLAY=");
      const std::string command = "cd '" + p.dir().string() + "' && " + env + " timeout 20 ./" + program +
                                  " </dev/null >stdout.txt 2>stderr.txt";
      const int status = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_NE(WEXITSTATUS(status), 0);
      EXPECT_NE(WEXITSTATUS(status), 124) << "still running after 20 s";
      const std::string said = p.read("stderr.txt");
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_EQ(said.rfind(std::string(program) + ": ", 0), 0u) << said;
      EXPECT_TRUE(contains(said, "DISPLAY") && contains(said, "NUMIDOR_HEADLESS=1")) << said;
      EXPECT_EQ(p.read("stdout.txt"), "");
    }
  }
  EXPECT_FALSE(fs::exists(p.dir() / "promptkit-log.txt"));
}

}  // namespace
}  // namespace numidor::e2e
