/*
 * Serves canned HTTP answers from a loopback server and checks what DownloadFile, and then the
 * whole drawfetch program, leave in a temporary folder of draw files. The base fixture fills the
 * folder with files made from seed 1, and tests serve bodies made from other seeds, so comparing
 * bytes tells a replaced file from a kept one. Listing the folder afterwards shows whether a
 * temporary file was left. The program fixture adds a copy of the executable and steers it through
 * a setting file and an environment variable, so setServer has to come before a run.
 */
#include "drawfetch/download_file.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "common/atomic_file.h"
#include "common/draw_file.h"
#include "common/synthetic_draws.h"
#include "common/test_child.h"
#include "drawfetch/loopback_server.h"
#include "platform/process.h"

namespace drawfetch {
namespace {

using loopback::CannedAnswer;
using loopback::LoopbackServer;
using loopback::htmlAnswer;
using loopback::okAnswer;

// A name that is neither of the first two counts as Euromillion, so pass only names from
// drawFileNames.
numidor::DrawFileKind kindOf(std::string_view name) {
  if (name == numidor::lotoFileName) return numidor::DrawFileKind::loto;
  if (name == numidor::superlotoFileName) return numidor::DrawFileKind::superloto;
  return numidor::DrawFileKind::euro;
}

// The same name and seed give the same history, so tests build an expected body again instead of
// keeping it. 1800 records take the Loto+Superloto file past index 1766, where second draws begin;
// 150 are enough for the other two.
numidor::DrawHistory historyOf(std::string_view name, std::uint32_t seed) {
  const numidor::DrawFileKind kind = kindOf(name);
  return numidor::syntheticHistory(kind, kind == numidor::DrawFileKind::superloto ? 1800 : 150, seed);
}

// A draw file in numidor's save layout; several reads of 1024 bytes long.
std::string drawFileBytes(std::string_view name, std::uint32_t seed) {
  // The range ends at drawCount and not at the count asked for, because a Loto+Superloto history
  // may hold one record more to complete its last pair.
  const numidor::DrawHistory history = historyOf(name, seed);
  return numidor::formatDrawFile(history, kindOf(name), 1, history.drawCount);
}

// The same whose last number is 10, so that a body cut after its first digit
// still reads as a draw file: " 10 " ends the Loto and Euromillion layout,
// " 10 \r\n" the Loto+Superloto one (there the fifth number of a second draw).
std::string endingInTen(std::string_view name, std::uint32_t seed) {
  // Works on its own copy of the history. 10 is in range for each slot it can land in: a star goes
  // to 12, a chance number to 10 and a main number to 49.
  numidor::DrawHistory history = historyOf(name, seed);
  numidor::DrawRecord& last = history.draw(history.drawCount);
  const bool euro = kindOf(name) == numidor::DrawFileKind::euro;
  // The slot written last in the file: the second star (7), the chance number (6), or the fifth
  // main number (5) when the record is a second draw, known by its chance number 0.
  const std::size_t slot = euro ? 7 : (last.balls[6] == 0 ? 5 : 6);
  // Its group (main numbers or stars) keeps distinct values.
  for (std::size_t j = slot == 5 ? 1 : 6; j < slot; ++j) {
    // A 10 already in the group takes the value about to be overwritten. Stars 10 and 4 become 4
    // and 10; without the swap they would be 10 and 10. For a Loto chance number the loop has no
    // turn, as that number stands alone.
    if (last.balls[j] == 10) last.balls[j] = last.balls[slot];
  }
  last.balls[slot] = 10;
  return numidor::formatDrawFile(history, kindOf(name), 1, history.drawCount);
}

// The body cut after the first digit of its last number ("... 10 \r\n" -> "... 1").
std::string cutInsideLastNumber(const std::string& body) { return body.substr(0, body.rfind("10 ") + 1); }

// Put behind a complete draw file, this page can only be noticed by a reader that looks past the
// last announced draw.
const std::string proxyPage = "<html><body>Proxy error 502</body></html>";

// 200 with the body in chunks of 1000 bytes, then the end mark.
CannedAnswer chunkedAnswer(const std::string& body) {
  CannedAnswer answer;
  answer.head = "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nTransfer-Encoding: chunked";
  for (std::size_t at = 0; at < body.size(); at += 1000) {
    const std::string piece = body.substr(at, 1000);
    char size[16];
    // Chunk sizes are hexadecimal: a full piece of 1000 bytes is announced as 3e8.
    std::snprintf(size, sizeof size, "%zx", piece.size());
    // The parentheses build a std::string first; size is a char array and cannot be added to a
    // literal directly.
    answer.body += size + ("\r\n" + piece + "\r\n");
  }
  // The chunk of size 0 is what marks the body as complete. A client that loses the connection
  // before it knows the body was cut, even without a Content-Length.
  answer.body += "0\r\n\r\n";
  return answer;
}

// 200 without a length, the body sent `bytes` at a time every `ms` milliseconds.
CannedAnswer pacedAnswer(const std::string& body, std::size_t bytes, int ms) {
  // With no length announced, the pace alone separates a slow answer from a stalled one, and the
  // client learns of the end when the connection closes.
  CannedAnswer answer = okAnswer(body, false);
  answer.paceBytes = bytes;
  answer.paceMs = ms;
  return answer;
}

// The server finds its answers by this path, so it has to stay the one drawFileUrl puts after the
// base address.
std::string remotePath(std::string_view name) { return "/telechargement/" + std::string(name); }

// Gives each test a folder of its own with three valid old files, and download() with short
// limits, so that cases which have to time out do so in about a second.
class DrawfetchDownloadTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, ahead of the first curl_easy_init. The program
  // fixture inherits it.
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }

  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters in place, so it needs a writable
    // string, and folder_ may be set only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "drawfetch-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The old files: what a failed download must leave as it was.
    for (const std::string_view name : drawFileNames) {
      // Seed 1 is kept for the old files. They hold as many draws as the bodies drawFileBytes
      // makes from other seeds, so those are not refused for being shorter.
      ASSERT_TRUE(numidor::writeFileAtomic(folder_ / name, drawFileBytes(name, 1)).ok());
    }
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The fallback text equals no draw file, so a file that vanished shows up as a failed comparison
  // instead of an exception.
  std::string read(std::string_view name) const {
    return numidor::readWholeFile(folder_ / name).value_or("(missing)");
  }
  // directory_iterator also returns names that start with a dot, so a hidden temporary file left
  // behind breaks the comparison with drawNames() or programNames().
  std::set<std::string> folderNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  static std::set<std::string> drawNames() { return {drawFileNames.begin(), drawFileNames.end()}; }

  DownloadOutcome download(const LoopbackServer& server, std::string_view name, Console& console) const {
    // The stall window of 1 s is well under the total of 10 s, so a stalled transfer is ended by
    // onProgress and not by curl's overall timeout. The time check in the bad answers test relies
    // on that gap.
    FetchLimits limits;
    limits.connectSeconds = 2;
    limits.stallSeconds = 1;
    limits.totalSeconds = 10;
    return DownloadFile(drawFileUrl(server.baseAddress(), name), folder_ / name, limits, console);
  }
  DownloadOutcome download(const LoopbackServer& server, std::string_view name) const {
    Console silent;
    return download(server, name, silent);
  }

  std::filesystem::path folder_;
};

TEST_F(DrawfetchDownloadTest, GoodBodyIsStoredByteForByteWithOrWithoutLength) {
  LoopbackServer server;
  for (const bool withLength : {true, false}) {
    for (const std::string_view name : drawFileNames) {
      // Each round has its own seed. With a single one, the second round would find its body
      // already in place and prove nothing, which the next assertion guards against.
      const std::string body = drawFileBytes(name, withLength ? 2 : 3);
      ASSERT_NE(body, read(name));
      // A rename puts a different file under this name, so the mode is set here and compared after
      // the download: the new file has to carry 0644 as well.
      ASSERT_EQ(::chmod((folder_ / name).c_str(), 0644), 0);
      server.setAnswer(remotePath(name), okAnswer(body, withLength));

      const DownloadOutcome outcome = download(server, name);
      EXPECT_TRUE(outcome.replaced) << name << (withLength ? " with length" : " without length");
      EXPECT_EQ(outcome.result, withLength ? static_cast<std::int32_t>(body.size()) : 0) << name;
      // Comparing inside EXPECT_TRUE reports a mismatch without printing two whole draw files,
      // which EXPECT_EQ would do.
      EXPECT_TRUE(read(name) == body) << name << (withLength ? " with length" : " without length");
      struct stat info {};
      ASSERT_EQ(::stat((folder_ / name).c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0644u) << name;
    }
  }
  EXPECT_EQ(folderNames(), drawNames());
  const std::vector<std::string> requests = server.requests();
  // Two rounds of three files. This is an ASSERT because the lines below index the list.
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "GET /telechargement/tiragesloto.csv HTTP/1.1");
  EXPECT_NE(requests[0].find("\r\nUser-Agent: Redez\r\n"), std::string::npos) << requests[0];
}

TEST_F(DrawfetchDownloadTest, RedirectWithinHttpIsFollowed) {
  LoopbackServer server;
  const std::string name(numidor::euroFileName);
  const std::string body = drawFileBytes(name, 4);
  CannedAnswer moved;
  // The redirect announces a length of 0 and has no body, so onBody runs for the second answer
  // only.
  moved.head = "HTTP/1.1 301 Moved Permanently\r\nLocation: /archives/" + name + "\r\nContent-Length: 0";
  server.setAnswer(remotePath(name), moved);
  server.setAnswer("/archives/" + name, okAnswer(body, true));

  const DownloadOutcome outcome = download(server, name);
  EXPECT_TRUE(outcome.replaced);
  // The result is the length of the final answer and not the 0 of the redirect, since onHeader
  // starts afresh at each status line.
  EXPECT_EQ(outcome.result, static_cast<std::int32_t>(body.size()));
  EXPECT_TRUE(read(name) == body);
}

TEST_F(DrawfetchDownloadTest, CompleteBodiesAreStoredWhateverTheirFramingAndPace) {
  struct Case {
    const char* what;
    std::string_view name;
    std::string body;
    CannedAnswer answer;
  };
  // These are the whole versions of bodies that the next test cuts after the 1 of their final 10.
  // Here they must pass, so the check for a cut number cannot simply refuse every body without a
  // length.
  const std::string loto = endingInTen(numidor::lotoFileName, 20);
  const std::string superloto = endingInTen(numidor::superlotoFileName, 20);
  const std::string euro = endingInTen(numidor::euroFileName, 20);
  // Only blanks and line ends follow the last draw, which still counts as a complete file; the
  // next test puts a page in the same place and expects a refusal.
  const std::string lotoBlankLines = loto + "\r\n\r\n  \r\n";
  const std::string superlotoBlankLines = superloto + "\r\n";
  const std::string lotoInPieces = drawFileBytes(numidor::lotoFileName, 21);
  const Case cases[] = {
      {"Loto, no length, ends in its blank", numidor::lotoFileName, loto, okAnswer(loto, false)},
      {"Loto+Superloto, no length, ends in its line end", numidor::superlotoFileName, superloto,
       okAnswer(superloto, false)},
      {"Euromillion, chunked", numidor::euroFileName, euro, chunkedAnswer(euro)},
      {"Loto, blank lines after, with length", numidor::lotoFileName, lotoBlankLines, okAnswer(lotoBlankLines, true)},
      {"Loto+Superloto, a blank line after, no length", numidor::superlotoFileName, superlotoBlankLines,
       okAnswer(superlotoBlankLines, false)},
      // Over a second with gaps but 5 KB a second: slow, not stalled.
      {"Loto, 1 KB every 200 ms", numidor::lotoFileName, lotoInPieces, pacedAnswer(lotoInPieces, 1024, 200)},
  };
  // Files carry over from one case to the next, but each body differs from the one its file held
  // before, so equal bytes prove that this very case replaced it. The draw counts are equal, and
  // replaceLocalFile refuses only a smaller count.
  for (const Case& c : cases) {
    LoopbackServer server;
    server.setAnswer(remotePath(c.name), c.answer);
    EXPECT_TRUE(download(server, c.name).replaced) << c.what;
    EXPECT_TRUE(read(c.name) == c.body) << c.what;
    EXPECT_EQ(folderNames(), drawNames()) << c.what;
  }
}

TEST_F(DrawfetchDownloadTest, BadAnswersLeaveTheOldFileAndNoTemporaryFile) {
  const std::string name(numidor::lotoFileName);
  const std::string good = drawFileBytes(name, 5);
  struct Case {
    const char* what;
    CannedAnswer answer;
    std::int32_t result;
    // Cases that leave this out are served and checked as the Loto file.
    std::string_view file = numidor::lotoFileName;
  };
  CannedAnswer cutWithLength = okAnswer(good, true);
  // Half the body against the full announced length: curl itself reports the transfer as failed.
  cutWithLength.bodyBytesSent = good.size() / 2;
  CannedAnswer cutWithoutLength = okAnswer(good, false);
  // The same cut with no length looks like a normal end to curl, so the transfer succeeds and only
  // the reading of the temporary file can refuse it.
  cutWithoutLength.bodyBytesSent = good.size() / 2;
  CannedAnswer stalledInBody = okAnswer(good, true);
  stalledInBody.bodyBytesSent = 3000;
  stalledInBody.stall = true;
  // Nothing is sent at all, so the response code stays 0 and DownloadFile returns urlNotOpened
  // before a temporary file is created.
  CannedAnswer stalledBeforeAnswer;
  stalledBeforeAnswer.stall = true;
  CannedAnswer serverError = okAnswer(good, true);
  // 15 is the length of "HTTP/1.1 200 OK". The rest of the head and a valid body stay as they are,
  // so the status is the only ground for refusing this answer.
  serverError.head.replace(0, 15, "HTTP/1.1 500 Internal Server Error");
  CannedAnswer longerThanAnnounced = okAnswer(good, false);
  // Ten bytes more are promised than will come. The result is the announced figure and not the
  // number of bytes received.
  longerThanAnnounced.head += "\r\nContent-Length: " + std::to_string(good.size() + 10);
  // curl has no body to hand over, so onBody never runs and DownloadFile calls open() itself. The
  // empty temporary file then fails the draw file check.
  CannedAnswer emptyBody = okAnswer("", true);
  const std::string html200 = htmlAnswer("200 OK").body;
  const std::string otherGame = drawFileBytes(numidor::euroFileName, 5);
  // Cut right before a weekday, so every number present is whole; what gives it away is that fewer
  // draws follow than the first line of the file announces.
  const std::string truncatedDraws = good.substr(0, good.rfind("MERCREDI"));
  const auto size = [](const std::string& s) { return static_cast<std::int32_t>(s.size()); };
  const std::string lotoTen = endingInTen(name, 5);
  const std::string superlotoTen = endingInTen(numidor::superlotoFileName, 5);
  CannedAnswer chunkedCut = chunkedAnswer(lotoTen);
  // Sends up to and including the 1 of the final 10. The 0, the blank and the end mark are
  // missing, so the transfer breaks off inside a chunk.
  chunkedCut.bodyBytesSent = chunkedCut.body.rfind("10 ") + 1;
  // Status, length and draws are all in order here. What must refuse it is the text after the last
  // draw.
  const std::string pageAfter = good + proxyPage;
  const std::string pageAfterBlankLines = superlotoTen + "\r\n\r\n" + proxyPage;
  // A file whose last number has no blank after it, and the page right on it.
  const std::string pageOnLastNumber = good.substr(0, good.size() - 1) + "<html></html>";

  // The third column is the result even though the file is refused: open() parses the announced
  // length before it looks at the status, so a 404 with a length reports that length. Answers with
  // no length give 0.
  const Case cases[] = {
      {"404 with an HTML page", htmlAnswer("404 Not Found"), size(htmlAnswer("404 Not Found").body)},
      {"500 with a draw file", serverError, size(good)},
      {"200 with an HTML page", htmlAnswer("200 OK"), size(html200)},
      {"200 with an HTML page, no length", okAnswer(html200, false), 0},
      {"200 with an empty body", emptyBody, 0},
      {"200 with the file of another game", okAnswer(otherGame, true), size(otherGame)},
      {"200, file ends before its last draws", okAnswer(truncatedDraws, false), 0},
      {"body cut short, with length", cutWithLength, size(good)},
      {"body cut short, without length", cutWithoutLength, 0},
      {"body shorter than announced", longerThanAnnounced, size(good) + 10},
      {"stalled inside the body", stalledInBody, size(good)},
      {"stalled before answering", stalledBeforeAnswer, urlNotOpened},
      {"no length, cut inside its last number", okAnswer(cutInsideLastNumber(lotoTen), false), 0},
      {"no length, cut inside the last number of a second draw", okAnswer(cutInsideLastNumber(superlotoTen), false),
       0, numidor::superlotoFileName},
      {"chunked, cut inside its last number", chunkedCut, 0},
      {"an error page after the file, with the right length", okAnswer(pageAfter, true), size(pageAfter)},
      {"an error page after blank lines, no length", okAnswer(pageAfterBlankLines, false), 0,
       numidor::superlotoFileName},
      {"an error page on the last number", okAnswer(pageOnLastNumber, true), size(pageOnLastNumber)},
      // Never silent for a second, but far below 1 KB a second.
      {"one byte every 100 ms", pacedAnswer(good, 1, 100), 0},
  };
  for (const Case& c : cases) {
    const std::string old = read(c.file);
    // A new server for each case means that no answer set for an earlier one can be served by
    // mistake.
    LoopbackServer server;
    server.setAnswer(remotePath(c.file), c.answer);
    const auto start = std::chrono::steady_clock::now();
    const DownloadOutcome outcome = download(server, c.file);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(outcome.replaced) << c.what;
    // The result alone does not tell success from failure: a refused body may report its full
    // length, so replaced is checked separately above.
    EXPECT_EQ(outcome.result, c.result) << c.what;
    EXPECT_TRUE(read(c.file) == old) << c.what;
    EXPECT_EQ(folderNames(), drawNames()) << c.what;
    // Lies between the 1 s stall window and the 10 s total limit. At one byte every 100 ms only
    // some 10 bytes arrive in a window, far below the 1024 required; if the total limit had to end
    // that case, this line would fail.
    EXPECT_LT(seconds, 5.0) << c.what;
  }
}

TEST_F(DrawfetchDownloadTest, RefusedConnectionCannotOpenTheUrl) {
  Console silent;
  const std::string name(numidor::superlotoFileName);
  const std::string old = read(name);
  const std::string url = drawFileUrl("http://127.0.0.1:" + std::to_string(loopback::closedPort()), name);
  // The default limits do no harm here, as a refused connection fails at once instead of waiting
  // for a timeout.
  const DownloadOutcome outcome = DownloadFile(url, folder_ / name, FetchLimits{}, silent);
  EXPECT_EQ(outcome.result, urlNotOpened);
  EXPECT_FALSE(outcome.replaced);
  EXPECT_TRUE(read(name) == old);
  EXPECT_EQ(folderNames(), drawNames());
}

TEST_F(DrawfetchDownloadTest, UnwritableFolderStoresNothing) {
  // A folder we cannot write in; root writes in read-only ones, so a missing one.
  LoopbackServer server;
  const std::string name(numidor::lotoFileName);
  const std::string body = drawFileBytes(name, 6);
  server.setAnswer(remotePath(name), okAnswer(body, true));
  // The parent folder does not exist, so createTempFile fails and open() sets writeFailed.
  const std::filesystem::path missing = folder_ / "absent";
  FetchLimits limits;
  limits.stallSeconds = 2;
  Console silent;
  const DownloadOutcome outcome =
      DownloadFile(drawFileUrl(server.baseAddress(), name), missing / name, limits, silent);
  EXPECT_FALSE(outcome.replaced);
  // The body is still received to its end after the failure, and the announced length is returned
  // as for a stored file.
  EXPECT_EQ(outcome.result, static_cast<std::int32_t>(body.size()));
  // Also shows that the missing folder was not created along the way.
  EXPECT_EQ(folderNames(), drawNames());
}

// What the console receives, with the escape sequences made readable.
std::string consoleText(const std::string& raw) {
  std::string text;
  // A raw escape character in a failure message would move the cursor of the terminal that shows
  // the test results.
  for (const char c : raw) text += c == '\x1b' ? std::string("<ESC>") : std::string(1, c);
  return text;
}

TEST_F(DrawfetchDownloadTest, ConsoleShowsTheBarOnlyWhenTheLengthIsKnown) {
  LoopbackServer server;
  const std::string name(numidor::lotoFileName);
  const std::string body = drawFileBytes(name, 7);
  const std::string url = drawFileUrl(server.baseAddress(), name);
  // Both texts come before any answer is read: showConnecting and showConnected run ahead of the
  // transfer, so they are the same with and without a length.
  const std::string connecting = "\x1b[8;26HConnexion Internet\x1b[8;1H" + std::string(79, ' ') + "\x1b[8;35H";

  for (const bool withLength : {false, true}) {
    server.setAnswer(remotePath(name), okAnswer(body, withLength));
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream sets buffer and size when it is flushed or closed, so they are read only after
    // fclose. The memory belongs to the caller, hence the copy into shown and then the free.
    std::FILE* stream = ::open_memstream(&buffer, &size);
    ASSERT_NE(stream, nullptr);
    Console console{stream};
    ASSERT_TRUE(download(server, name, console).replaced);
    std::fclose(stream);
    const std::string shown(buffer, size);
    std::free(buffer);

    ASSERT_EQ(shown.substr(0, connecting.size()), connecting) << consoleText(shown);
    std::string rest = shown.substr(connecting.size());
    if (!withLength) {
      // Only the cursor goes home, once per chunk.
      ASSERT_FALSE(rest.empty());
      // The sequence is 6 characters long, and so is the step. Any other output, or an incomplete
      // sequence at the end, makes one of the comparisons fail.
      for (std::size_t at = 0; at < rest.size(); at += 6) EXPECT_EQ(rest.substr(at, 6), "\x1b[1;1H");
      continue;
    }
    const std::string path = (folder_ / name).string();
    // A path wider than the screen would be centred at a column below 1, so it is held at 1. The
    // folder's length depends on the machine's temporary directory.
    const std::string frame = "\x1b[8;" + std::to_string(urlColumn(url.size())) + "H" + url + "\x1b[14;" +
                              std::to_string(std::max(1, centredColumn(path.size()))) + "H" + path +
                              "\x1b[94;40m\x1b[10;4H\u258C\x1b[10;76H\u2590\x1b[92;40m";
    EXPECT_EQ(rest.substr(0, frame.size()), frame) << consoleText(rest);
    const std::string all = std::to_string(body.size());
    // The text is the size twice with " bytes of " between, which is 10 characters: a size of 4
    // digits gives a width of 18. The block at column 75 is the last cell before the right edge
    // drawn at 76, so the bar is full.
    const std::string last = "\x1b[10;75H\u2588\x1b[12;" + std::to_string(centredColumn(2 * all.size() + 10)) +
                             "H" + all + " bytes of " + all;
    // With a shorter rest, the unsigned subtraction below would wrap round and substr would throw.
    ASSERT_GE(rest.size(), last.size());
    EXPECT_EQ(rest.substr(rest.size() - last.size()), last) << consoleText(rest);
  }
}

TEST(DrawfetchAnnouncedLength, HeaderText) {
  struct Case {
    const char* text;
    std::int32_t length;
  };
  // "12abc" gives 12 because parsing stops at the first character that does not belong to the
  // number. "+7" works only since the sign is removed, as from_chars takes no plus. 2147483647 is
  // the largest std::int32_t, so one more falls back to 0 instead of wrapping.
  const Case cases[] = {
      {" 30512\r\n", 30512}, {"0", 0},          {"", 0},     {"   ", 0},        {"abc", 0},
      {"12abc", 12},         {"2.5", 2},        {"3.5", 4},  {"1e3", 1000},    {"+7", 7},
      {"-5", 0},             {"inf", 0},        {"nan", 0},  {"2147483647", 2147483647},
      {"2147483648", 0},     {"99999999999999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parseAnnouncedLength(c.text), c.length) << '"' << c.text << '"';
}

TEST(DrawfetchFileCheck, AcceptsOnlyCompleteDrawFilesOfTheNamedGame) {
  const std::filesystem::path folder = std::filesystem::path(NUMIDOR_TEST_OUTPUT) / "drawfetch-check";
  std::filesystem::create_directories(folder);
  // The bytes go into a file called "candidate" and the name is passed apart, so the name given,
  // and not the one on disk, decides which game's rules apply. endOnlyAtClose keeps its default,
  // false.
  const auto check = [&](const std::string& bytes, std::string_view name) {
    EXPECT_TRUE(numidor::writeFileAtomic(folder / "candidate", bytes).ok());
    return completeDrawFileDraws(folder / "candidate", name).has_value();
  };
  const std::string loto = drawFileBytes(numidor::lotoFileName, 8);
  const std::string superloto = drawFileBytes(numidor::superlotoFileName, 8);
  const std::string euro = drawFileBytes(numidor::euroFileName, 8);

  EXPECT_TRUE(check(loto, numidor::lotoFileName));
  EXPECT_TRUE(check(superloto, numidor::superlotoFileName));
  EXPECT_TRUE(check(euro, numidor::euroFileName));
  // Written by hand in another layout: one item a line, commas.
  EXPECT_TRUE(check("1\r\nVENDREDI,02/01/26,3,14,15,26,35,2,9\r\n", numidor::euroFileName));

  EXPECT_FALSE(check(euro, numidor::lotoFileName));
  EXPECT_FALSE(check(loto, numidor::euroFileName));
  EXPECT_FALSE(check(loto, "autre.csv"));
  // A file that announces no draws, and holds none, is not accepted as complete.
  EXPECT_FALSE(check("0 \r\n", numidor::lotoFileName));
  EXPECT_FALSE(check("<html><body>Maintenance</body></html>", numidor::lotoFileName));
  // Two draws are announced and one follows.
  EXPECT_FALSE(check("2\r\nLUNDI,05/01/2026,1,2,3,4,5,6\r\n", numidor::lotoFileName));
  // The fifth main number, 50, is one above the Loto range; in the next line it is the chance
  // number, 11, that is one too high. The same line with 5 and 6 is accepted just below, so those
  // values alone cause the refusals.
  EXPECT_FALSE(check("1\r\nLUNDI,05/01/2026,1,2,3,4,50,6\r\n", numidor::lotoFileName));
  EXPECT_FALSE(check("1\r\nLUNDI,05/01/2026,1,2,3,4,5,11\r\n", numidor::lotoFileName));
  EXPECT_TRUE(check("1\r\nLUNDI,05/01/2026,1,2,3,4,5,6\r\n", numidor::lotoFileName));
  // The weekday and the date are texts numidor reads and saves as they are.
  EXPECT_TRUE(check("1\r\nlundi,05/01/26,1,2,3,4,5,6\r\n", numidor::lotoFileName));
  EXPECT_TRUE(check("1\r\nVENDREDI 13,13/06/2025,1,2,3,4,5,6\r\n", numidor::lotoFileName));
  // Loto draws without their second draws served as the Loto+Superloto file.
  const numidor::DrawHistory noSeconds = numidor::syntheticHistory(numidor::DrawFileKind::loto, 1800, 9);
  // These 1800 records go past index 1766, from where a draw on a Loto day must be followed by its
  // second draw, and here none is.
  EXPECT_FALSE(check(numidor::formatDrawFile(noSeconds, numidor::DrawFileKind::loto, 1, noSeconds.drawCount),
                     numidor::superlotoFileName));
  std::filesystem::remove_all(folder);
}

// The program as numidor starts it: in a folder of its own, output discarded.
class DrawfetchProgramTest : public DrawfetchDownloadTest {
 protected:
  // The base SetUp has to run first, since it creates the folder that the program is copied into.
  void SetUp() override {
    DrawfetchDownloadTest::SetUp();
    // A copy and not a link: /proc/self/exe names the target of a link, and a program that works
    // in its own folder would then work in the build's folder.
    std::filesystem::copy_file(std::filesystem::path(NUMIDOR_DIST_DIR) / "drawfetch", folder_ / "drawfetch");
    ::setenv(timeLimitVariable, "1", 1);
  }
  // The variable is set in the test runner's own environment, from which started programs inherit
  // it, so it must not outlive the test.
  void TearDown() override {
    ::unsetenv(timeLimitVariable);
    DrawfetchDownloadTest::TearDown();
  }
  void setServer(const std::string& line) {
    ASSERT_TRUE(numidor::writeFileAtomic(folder_ / serverSettingFile, line + "\r\n").ok());
  }
  // EXPECT is used because gtest's ASSERT macros return without a value, which a function
  // returning int does not allow.
  int run() {
    const numidor::RunResult result = numidor::runProgram(folder_, "drawfetch", numidor::WindowMode::hidden);
    EXPECT_EQ(result.outcome, numidor::RunOutcome::exited) << result.error;
    return result.exitStatus;
  }
  // Includes the setting file, so comparing the folder with this set only makes sense after
  // setServer.
  std::set<std::string> programNames() const {
    std::set<std::string> names = drawNames();
    names.insert("drawfetch");
    names.insert(std::string(serverSettingFile));
    return names;
  }
};

TEST_F(DrawfetchProgramTest, ReplacesAllThreeFilesAndSaysSo) {
  LoopbackServer server;
  for (const std::string_view name : drawFileNames) {
    // The Euromillion file goes out without a length, so one run covers both ways of ending a
    // body.
    server.setAnswer(remotePath(name), okAnswer(drawFileBytes(name, 10), name != numidor::euroFileName));
  }
  setServer(server.baseAddress());
  EXPECT_EQ(run(), 0);
  for (const std::string_view name : drawFileNames) EXPECT_TRUE(read(name) == drawFileBytes(name, 10)) << name;
  EXPECT_EQ(folderNames(), programNames());
  // The count also shows that no file was asked for twice; the third request is the Euromillion
  // one.
  ASSERT_EQ(server.requests().size(), 3u);
  EXPECT_NE(server.requests()[2].find("GET /telechargement/tirageseuro.csv "), std::string::npos);
}

TEST_F(DrawfetchProgramTest, OneFailedFileKeepsItsOldContentAndTheExitCodeSaysSo) {
  LoopbackServer server;
  server.setAnswer(remotePath(numidor::lotoFileName), okAnswer(drawFileBytes(numidor::lotoFileName, 11), true));
  server.setAnswer(remotePath(numidor::superlotoFileName), htmlAnswer("404 Not Found"));
  // This file is expected to be replaced although the one before it fails: one failure must not
  // end the run.
  server.setAnswer(remotePath(numidor::euroFileName), okAnswer(drawFileBytes(numidor::euroFileName, 11), false));
  const std::string oldSuperloto = read(numidor::superlotoFileName);
  setServer(server.baseAddress());
  EXPECT_NE(run(), 0);
  EXPECT_TRUE(read(numidor::lotoFileName) == drawFileBytes(numidor::lotoFileName, 11));
  EXPECT_TRUE(read(numidor::superlotoFileName) == oldSuperloto);
  EXPECT_TRUE(read(numidor::euroFileName) == drawFileBytes(numidor::euroFileName, 11));
  EXPECT_EQ(folderNames(), programNames());
}

TEST_F(DrawfetchProgramTest, UnreachableOrStalledServerChangesNothing) {
  // The contents are taken once, because neither part of this test may change them.
  std::map<std::string, std::string> old;
  for (const std::string_view name : drawFileNames) old[std::string(name)] = read(name);
  const auto unchanged = [&] {
    for (const std::string_view name : drawFileNames) {
      if (read(name) != old[std::string(name)]) return false;
    }
    return folderNames() == programNames();
  };

  setServer("127.0.0.1:" + std::to_string(loopback::closedPort()));
  EXPECT_NE(run(), 0);
  EXPECT_TRUE(unchanged()) << "refused";

  LoopbackServer server;
  for (const std::string_view name : drawFileNames) {
    CannedAnswer stalled = okAnswer(drawFileBytes(name, 12), true);
    // Enough of the body arrives for a temporary file to be opened and written, then silence. Both
    // the old file and the absence of that temporary file are checked afterwards.
    stalled.bodyBytesSent = 2048;
    stalled.stall = true;
    server.setAnswer(remotePath(name), stalled);
  }
  setServer(server.baseAddress());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NE(run(), 0);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 12.0);
  EXPECT_TRUE(unchanged()) << "stalled";
  // One request for each file: after giving up a stalled answer, the program still goes on to the
  // next.
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(DrawfetchProgramTest, AHostileAnswerFailsItsFileOnlyAndTheExitCodeSaysSo) {
  struct Case {
    const char* what;
    std::string_view hit;
    CannedAnswer answer;
  };
  const Case cases[] = {
      {"Loto+Superloto cut inside its last number, no length", numidor::superlotoFileName,
       okAnswer(cutInsideLastNumber(endingInTen(numidor::superlotoFileName, 14)), false)},
      {"an error page after the Loto file, with the right length", numidor::lotoFileName,
       okAnswer(drawFileBytes(numidor::lotoFileName, 14) + proxyPage, true)},
      {"Euromillion one byte every 100 ms", numidor::euroFileName,
       pacedAnswer(drawFileBytes(numidor::euroFileName, 14), 1, 100)},
  };
  // Raised after each case, so the two good files get bodies they do not hold yet and comparing
  // them shows that this run stored them.
  std::uint32_t seed = 30;
  for (const Case& c : cases) {
    LoopbackServer server;
    for (const std::string_view name : drawFileNames) {
      server.setAnswer(remotePath(name), name == c.hit ? c.answer : okAnswer(drawFileBytes(name, seed), true));
    }
    // Read inside the loop, as the file hit in one case may have been replaced in an earlier one.
    const std::string old = read(c.hit);
    setServer(server.baseAddress());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(run(), 0) << c.what;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0) << c.what;
    for (const std::string_view name : drawFileNames) {
      EXPECT_TRUE(read(name) == (name == c.hit ? old : drawFileBytes(name, seed))) << c.what << ": " << name;
    }
    EXPECT_EQ(folderNames(), programNames()) << c.what;
    ++seed;
  }
}

// The name of drawfetch's temporary file for the Loto file, or "" when
// there is none.
std::string lotoTempName(const std::set<std::string>& names) {
  // The variable part of a temporary name is not known here, so tempFileTarget is asked which file
  // each name stands for; the first match is returned.
  for (const std::string& name : names) {
    if (numidor::tempFileTarget(name) == numidor::lotoFileName) return name;
  }
  return {};
}

TEST_F(DrawfetchProgramTest, KilledInItsWriteItLeavesNoTemporaryFileOnceStartedAgain) {
  // Long enough that it never gives up the stalled answer by itself.
  ::setenv(timeLimitVariable, "60", 1);
  const int signals[] = {SIGTERM, SIGINT, SIGKILL};
  for (const int signalNumber : signals) {
    SCOPED_TRACE(strsignal(signalNumber));
    LoopbackServer server;
    CannedAnswer stalled = okAnswer(drawFileBytes(numidor::lotoFileName, 40), true);
    // Holds the program in the middle of its write: 2048 bytes have come, the temporary file
    // exists, and nothing more arrives until the signal.
    stalled.bodyBytesSent = 2048;
    stalled.stall = true;
    server.setAnswer(remotePath(numidor::lotoFileName), stalled);
    setServer(server.baseAddress());
    const std::string old = read(numidor::lotoFileName);

    // startChild returns at once, where run() would wait for the end. It also restores the default
    // action of SIGTERM and SIGINT, which the test runner may be ignoring.
    const pid_t pid = numidor::startChild(folder_ / "drawfetch");
    ASSERT_NE(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (lotoTempName(folderNames()).empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop ends on a name found or on the deadline, so the folder is looked at once more to
    // tell which it was.
    const std::string temp = lotoTempName(folderNames());
    ASSERT_FALSE(temp.empty()) << "drawfetch never started writing";
    ::kill(pid, signalNumber);
    const int status = numidor::waitChild(pid);
    // The parent has to see a death by that very signal. A program that cleaned up and then called
    // exit would fail here, even with a clean folder.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "wait status " << status;
    EXPECT_TRUE(read(numidor::lotoFileName) == old);
    if (signalNumber == SIGKILL) {
      // Nothing can remove it then; the next start does.
      EXPECT_EQ(lotoTempName(folderNames()), temp);
      for (const std::string_view name : drawFileNames) {
        // The same server now gives whole answers at the paths that stalled, so the setting file
        // need not change.
        server.setAnswer(remotePath(name), okAnswer(drawFileBytes(name, 41), true));
      }
      ::setenv(timeLimitVariable, "1", 1);
      EXPECT_EQ(run(), 0);
      ::setenv(timeLimitVariable, "60", 1);
      for (const std::string_view name : drawFileNames) EXPECT_TRUE(read(name) == drawFileBytes(name, 41)) << name;
    }
    // After SIGTERM and SIGINT no further start has happened, so the dying program itself must
    // have removed its file. After SIGKILL the second start did.
    EXPECT_EQ(folderNames(), programNames());
  }
}

// Runs drawfetch with its standard error kept; its exit code.
int runKeepingErrors(const std::filesystem::path& folder, std::string& errors) {
  // Lies beside the folder and not in it, so that it never appears in folderNames().
  const std::filesystem::path kept = folder.string() + ".stderr";
  const std::string command = "cd '" + folder.string() + "' && ./drawfetch >/dev/null 2>'" + kept.string() + "'";
  const int status = std::system(command.c_str());
  errors = numidor::readWholeFile(kept).value_or("");
  std::filesystem::remove(kept);
  // std::system returns a wait status and not an exit code. The shell passes on the code of its
  // last command, drawfetch; -1 stands for a shell that did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DrawfetchProgramTest, AShorterHistoryNeverReplacesTheFileAndItsLineSaysSo) {
  // The old files hold 150 draws (Loto, Euromillion) and 1800 (Loto+Superloto).
  const numidor::DrawHistory ten = numidor::syntheticHistory(numidor::DrawFileKind::loto, 10, 50);
  // A complete and valid file of 10 draws, so only the comparison with the 150 draws already there
  // can refuse it.
  const std::string tenDraws = numidor::formatDrawFile(ten, numidor::DrawFileKind::loto, 1, 10);
  const numidor::DrawHistory longer = numidor::syntheticHistory(numidor::DrawFileKind::euro, 151, 50);
  // One draw more than the old file's 150, the smallest step forward.
  const std::string moreDraws = numidor::formatDrawFile(longer, numidor::DrawFileKind::euro, 1, 151);
  // As many draws as the old file but other numbers: an equal count is allowed to replace it.
  const std::string sameCount = drawFileBytes(numidor::superlotoFileName, 51);
  LoopbackServer server;
  server.setAnswer(remotePath(numidor::lotoFileName), okAnswer(tenDraws, true));
  server.setAnswer(remotePath(numidor::superlotoFileName), okAnswer(sameCount, true));
  server.setAnswer(remotePath(numidor::euroFileName), okAnswer(moreDraws, false));
  const std::string oldLoto = read(numidor::lotoFileName);
  setServer(server.baseAddress());
  std::string errors;
  EXPECT_EQ(runKeepingErrors(folder_, errors), 1);
  EXPECT_TRUE(read(numidor::lotoFileName) == oldLoto);
  EXPECT_TRUE(read(numidor::superlotoFileName) == sameCount);
  EXPECT_TRUE(read(numidor::euroFileName) == moreDraws);
  // Compares the whole of standard error, so the two files that were replaced must not have
  // written anything there.
  EXPECT_EQ(errors,
            "drawfetch : Le fichier tiragesloto.csv téléchargé ne contient que 10 tirages ; l'ancien en contient 150 : "
            "il est conservé.\n");
  EXPECT_EQ(folderNames(), programNames());
}

TEST_F(DrawfetchProgramTest, TakesTheFilesNumidorSaves) {
  using numidor::DrawFileKind;
  using numidor::DrawHistory;
  // Draw files numidor reads and saves: second draws kept as plain records
  // (chance number 0) below 1766 and after a Friday from 1766 on, weekdays in
  // small letters or with a word after them.
  DrawHistory superloto = historyOf(numidor::superlotoFileName, 60);
  superloto.draw(100).balls[6] = 0;
  // Starts from a copy of the last record, a second draw, and becomes an ordinary draw through its
  // chance number 5. Its copy with 0 then serves as the matching second draw.
  numidor::DrawRecord friday = superloto.draw(superloto.drawCount);
  friday.day = "VENDREDI 13";
  friday.balls[6] = 5;
  numidor::DrawRecord second = friday;
  second.balls[6] = 0;
  ASSERT_TRUE(numidor::appendDraw(superloto, friday).ok());
  ASSERT_TRUE(numidor::appendDraw(superloto, second).ok());
  second.day = "VENDREDI";
  friday.day = "VENDREDI";
  // The pair is added again with the plain weekday, so both spellings of a Friday are covered.
  // Order matters, as a second draw has to follow its own draw.
  ASSERT_TRUE(numidor::appendDraw(superloto, friday).ok());
  ASSERT_TRUE(numidor::appendDraw(superloto, second).ok());
  DrawHistory loto = historyOf(numidor::lotoFileName, 60);
  loto.draw(3).day = "samedi";
  loto.draw(4).day = "VENDREDI 13";
  DrawHistory euro = historyOf(numidor::euroFileName, 60);
  euro.draw(7).day = "vendredi";
  const struct {
    std::string_view name;
    numidor::Game game;
    // A reference, so the three histories above must stay alive and unchanged while files is in
    // use.
    const DrawHistory& history;
  } files[] = {{numidor::lotoFileName, numidor::Game::loto, loto},
               {numidor::superlotoFileName, numidor::Game::superloto, superloto},
               {numidor::euroFileName, numidor::Game::euro, euro}};

  // What numidor's save writes of them is what the server sends.
  const std::filesystem::path saved = folder_.string() + ".saved";
  // Saved beside the test folder, so that the old files there are not touched before the program
  // runs.
  std::filesystem::create_directories(saved);
  LoopbackServer server;
  std::map<std::string_view, std::string> bodies;
  for (const auto& f : files) {
    const numidor::Status s = numidor::saveGameDraws(saved, numidor::gameParams(f.game), f.history);
    ASSERT_TRUE(s.ok()) << f.name << ": " << s.message;
    bodies[f.name] = numidor::readWholeFile(saved / f.name).value_or("");
    server.setAnswer(remotePath(f.name), okAnswer(bodies[f.name], true));
  }
  std::filesystem::remove_all(saved);
  setServer(server.baseAddress());
  // The extra records only lengthen the Loto+Superloto history and the other two keep their 150,
  // so none is refused as shorter than the old file.
  EXPECT_EQ(run(), 0);
  for (const auto& f : files) EXPECT_TRUE(read(f.name) == bodies[f.name]) << f.name;
  EXPECT_EQ(folderNames(), programNames());
}

TEST_F(DrawfetchProgramTest, AFileNotWholeWithinItsTimeIsAbandoned) {
  // Stall window 2 s, whole file 4 s. The Loto file comes at 2.5 KB a
  // second, never stalled, in some 14 s.
  ::setenv(timeLimitVariable, "2", 1);
  const numidor::DrawHistory big = numidor::syntheticHistory(numidor::DrawFileKind::loto, 1000, 70);
  const std::string slow = numidor::formatDrawFile(big, numidor::DrawFileKind::loto, 1, big.drawCount);
  // Makes sure the case can work: 1024 bytes every 400 ms is about 2.5 KB a second, so 30000 bytes
  // need more than 11 s against a limit of 4 s.
  ASSERT_GT(slow.size(), 30000u);
  LoopbackServer server;
  // Some 5 KB arrive in each 2 s window, above the 1024 required, so the stall watch has no reason
  // to step in.
  server.setAnswer(remotePath(numidor::lotoFileName), pacedAnswer(slow, 1024, 400));
  for (const std::string_view name : {numidor::superlotoFileName, numidor::euroFileName}) {
    server.setAnswer(remotePath(name), okAnswer(drawFileBytes(name, 70), true));
  }
  const std::string old = read(numidor::lotoFileName);
  setServer(server.baseAddress());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run(), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The lower bound rules out a stop by the 2 s stall window, the upper one a wait for the whole
  // slow body. The two other files are answered at once and add little.
  EXPECT_GE(seconds, 3.5);
  EXPECT_LT(seconds, 8.0);
  EXPECT_TRUE(read(numidor::lotoFileName) == old);
  for (const std::string_view name : {numidor::superlotoFileName, numidor::euroFileName}) {
    EXPECT_TRUE(read(name) == drawFileBytes(name, 70)) << name;
  }
  EXPECT_EQ(folderNames(), programNames());
}

TEST_F(DrawfetchProgramTest, ItsStartRemovesOurLeftoversOnlyNeverAPlayersHiddenFiles) {
  const std::string players[] = {".tiragesloto.csv.backup", ".tiragesloto.csv-backup", ".notes-2024ab",
                                 ".notes.txt.2024ab", ".base.ini.sauve1"};
  // Each file holds its own name, so the check after the run can compare content without a table
  // of expected texts.
  for (const std::string& name : players) ASSERT_TRUE(numidor::writeFileAtomic(folder_ / name, name).ok());
  // Built with tempFileName, so that it follows the naming rule of the library. It belongs to the
  // Euromillion file, which is also downloaded in this run.
  const std::string ours = numidor::tempFileName(numidor::euroFileName, "k1LL3d");
  ASSERT_TRUE(numidor::writeFileAtomic(folder_ / ours, "left by a kill").ok());
  LoopbackServer server;
  for (const std::string_view name : drawFileNames) {
    server.setAnswer(remotePath(name), okAnswer(drawFileBytes(name, 80), true));
  }
  setServer(server.baseAddress());
  EXPECT_EQ(run(), 0);
  for (const std::string& name : players) EXPECT_EQ(read(name), name);
  std::set<std::string> expected = programNames();
  // ours is left out on purpose: the comparison fails if the leftover is still there, and also if
  // one of the players' files is gone.
  expected.insert(std::begin(players), std::end(players));
  EXPECT_EQ(folderNames(), expected);
}

TEST_F(DrawfetchProgramTest, MistypedServerSettingContactsNothing) {
  LoopbackServer server;
  // The port is one that really listens, so a program that ignored the wrong scheme and connected
  // by plain HTTP would appear in the request list.
  setServer("https://127.0.0.1:" + std::to_string(server.port()));
  EXPECT_NE(run(), 0);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace drawfetch
