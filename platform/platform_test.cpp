/*
 * Exercises runProgram, loadLibrary and findEntry against real files and processes. Each process
 * test gets its own temporary folder, writes small shell scripts into it, runs them by name and
 * checks the outcome, exit status, error text or output. The library tests need no folder: one
 * reloads a library this process already uses, the other tries paths that must fail.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/library.h"
#include "platform/process.h"

namespace fs = std::filesystem;
using numidor::RunOutcome;
using numidor::WindowMode;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProgramFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char pattern[] = "/tmp/numidor-process-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void addScript(const std::string& name, const std::string& body, bool executable = true) {
    std::ofstream(dir_ / name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(dir_ / name,
                    executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
  }

  // Runs the program with our stdout and stderr sent to a file, and returns what it printed.
  std::string runCapturing(const std::string& name, WindowMode mode, numidor::RunResult& result) {
    const fs::path capture = dir_ / "captured.txt";
    // Text still held in the stdio buffers could otherwise end up in the capture file once the
    // descriptors are redirected.
    fflush(stdout);
    fflush(stderr);
    const int savedOut = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    // O_TRUNC empties the file between two runs in one test, so an empty result speaks for the
    // latest run alone.
    const int fd = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    result = numidor::runProgram(dir_, name, mode);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);
    return readFile(capture);
  }

  fs::path dir_;
};

TEST_F(ProgramFolder, RunsInItsFolderAndReturnsTheExitCode) {
  addScript("calc", "pwd > where.txt\nexit 7");
  const auto result = numidor::runProgram(dir_, "calc", WindowMode::shown);
  EXPECT_EQ(result.outcome, RunOutcome::exited) << result.error;
  EXPECT_EQ(result.exitStatus, 7);
  EXPECT_EQ(readFile(dir_ / "where.txt"), fs::canonical(dir_).string() + "\n");
}

TEST_F(ProgramFolder, HiddenProgramsPrintNothing) {
  addScript("talk", "echo out\necho err >&2");
  numidor::RunResult result;
  // The shown run proves that the capture sees both streams; without it the empty text of the
  // hidden run would prove nothing.
  EXPECT_EQ(runCapturing("talk", WindowMode::shown, result), "out\nerr\n");
  EXPECT_EQ(result.outcome, RunOutcome::exited);
  EXPECT_EQ(runCapturing("talk", WindowMode::hidden, result), "");
  EXPECT_EQ(result.outcome, RunOutcome::exited);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(ProgramFolder, ReportsWhyAProgramDidNotRun) {
  addScript("notexec", "exit 0", false);
  // $$ is the shell's own process id, so the script dies by signal 9, and exitStatus then holds
  // the signal number.
  addScript("crash", "kill -9 $$");
  fs::create_directory(dir_ / "folder");
  const struct {
    const char* name;
    RunOutcome outcome;
  } cases[] = {
      {"absent", RunOutcome::missing},     {"folder", RunOutcome::missing},
      {"notexec", RunOutcome::notStarted}, {"crash", RunOutcome::killed},
      {"", RunOutcome::badName},           {"../crash", RunOutcome::badName},
      {"sub/crash", RunOutcome::badName},  {"..", RunOutcome::badName},
  };
  for (const auto& c : cases) {
    const auto result = numidor::runProgram(dir_, c.name, WindowMode::hidden);
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    if (c.outcome == RunOutcome::killed) {
      EXPECT_EQ(result.exitStatus, 9);
    } else {
      EXPECT_FALSE(result.error.empty()) << c.name;
    }
  }
}

TEST(Library, LoadsByAbsolutePathAndFindsEntries) {
  Dl_info info{};
  // Asking which file holds strlen gives a loadable library without fixing a path that differs
  // between systems.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&strlen), &info), 0);
  ASSERT_EQ(info.dli_fname[0], '/');
  const auto lib = numidor::loadLibrary(info.dli_fname);
  ASSERT_NE(lib.handle, nullptr) << lib.error;
  EXPECT_NE(numidor::findEntry(lib.handle, "strlen"), nullptr);
  EXPECT_EQ(numidor::findEntry(lib.handle, "noSuchEntryAnywhere"), nullptr);
  EXPECT_EQ(numidor::findEntry(nullptr, "strlen"), nullptr);
}

TEST(Library, RefusesRelativeAndMissingFiles) {
  // The loader's search would normally find libc.so.6, so a null handle shows that relative names
  // are refused before dlopen; the last path is absolute and fails in dlopen itself.
  for (const char* path : {"libc.so.6", "", "/no/such/promptkit.so"}) {
    const auto lib = numidor::loadLibrary(path);
    EXPECT_EQ(lib.handle, nullptr) << path;
    EXPECT_FALSE(lib.error.empty()) << path;
  }
}

}  // namespace
