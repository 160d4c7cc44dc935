// drawfetch: brings the three updatable draw files of the program folder up
// to date from the download server. numidor starts it with its output
// discarded and learns from the exit code whether every file was replaced
// (0) or not (1); a file that fails keeps its old content. A complete
// download kept out (fewer draws than the file, a read-only file) gets a line
// of its own on standard error.
#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "common/atomic_file.h"
#include "common/program_dir.h"
#include "drawfetch/download_file.h"
#include "drawfetch/fetch_display.h"
#include "drawfetch/fetch_settings.h"

int main() {
  using namespace drawfetch;
  const std::filesystem::path folder = numidor::programDir();
  if (folder.empty()) {
    std::fputs("drawfetch: the program folder cannot be found\n", stderr);
    return 1;
  }
  // A download killed in its write leaves its temporary file: SIGTERM and
  // SIGINT remove it, and what a SIGKILL left goes now.
  numidor::removeTempFileOnSignals();
  numidor::removeStaleTempFiles(folder);
  const std::optional<std::string> server = readServerAddress(folder);
  if (!server) {
    std::fprintf(stderr, "drawfetch: the first line of %s is not a server address\n",
                 std::string(serverSettingFile).c_str());
    return 1;
  }
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return 1;

  const FetchLimits limits = limitsFromEnvironment();
  Console console;
  if (::isatty(STDOUT_FILENO) == 1) console.out = stdout;

  bool allReplaced = true;
  std::vector<std::string> notes;
  for (const std::string_view name : drawFileNames) {
    const DownloadOutcome outcome = DownloadFile(drawFileUrl(*server, name), folder / name, limits, console);
    allReplaced = allReplaced && outcome.replaced;
    if (!outcome.note.empty()) notes.push_back(outcome.note);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Below the progress display, which is drawn at fixed places.
  if (!notes.empty()) consoleMoveTo(console, 16, 1);
  consoleRestore(console);
  for (const std::string& note : notes) std::fprintf(stderr, "drawfetch : %s\n", note.c_str());
  curl_global_cleanup();
  return allReplaced ? 0 : 1;
}
