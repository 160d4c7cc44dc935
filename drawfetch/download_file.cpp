#include "drawfetch/download_file.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "common/atomic_file.h"
#include "common/calendar.h"
#include "common/draw_file.h"
#include "common/names.h"

namespace drawfetch {

namespace {

constexpr const char* userAgent = "Redez";
constexpr long readChunk = 1024;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && numidor::sameNameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The mode the new file gets: the old file's, or what a plain create gives.
mode_t modeForReplacement(const std::filesystem::path& localPath) {
  struct stat old {};
  if (::stat(localPath.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

struct Transfer {
  CURL* curl = nullptr;
  const std::string* url = nullptr;
  const std::filesystem::path* localPath = nullptr;
  Console* console = nullptr;
  std::int64_t maxBytes = 0;

  std::string announced;  // Content-Length text of the latest answer
  bool opened = false;
  long status = 0;
  std::int32_t length = 0;
  std::int64_t total = 0;
  bool rejected = false;   // not an answer we store: stop reading
  bool tooLarge = false;
  bool writeFailed = false;
  int fd = -1;
  std::filesystem::path tempPath;
  // Stall watch: when the last body byte arrived.
  std::chrono::seconds stallLimit{0};
  curl_off_t bytesSeen = 0;
  std::chrono::steady_clock::time_point lastArrival = std::chrono::steady_clock::now();

  void discardTemp() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    tempPath.clear();
  }

  // The answer's head is in: decide whether its body is stored.
  void open() {
    opened = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    length = parseAnnouncedLength(announced);
    if (status != 200) {
      rejected = true;
      return;
    }
    if (length > 0) showFrame(*console, *url, localPath->string());
    std::string pattern =
        (localPath->parent_path() / ("." + localPath->filename().string() + "-XXXXXX")).string();
    fd = ::mkstemp(pattern.data());
    if (fd < 0) {
      writeFailed = true;  // still read to the end, as the display expects
      return;
    }
    tempPath = pattern;
  }
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // Each answer of a redirect chain starts with its status line.
  if (startsWithNoCase(line, "http/")) transfer.announced.clear();
  constexpr std::string_view name = "content-length:";
  if (startsWithNoCase(line, name)) transfer.announced = std::string(line.substr(name.size()));
  return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (!transfer.opened) transfer.open();
  if (transfer.rejected) return 0;  // ends the transfer with a write error
  transfer.total += static_cast<std::int64_t>(bytes);
  if (transfer.total > transfer.maxBytes) {
    transfer.tooLarge = true;
    return 0;
  }
  if (transfer.fd >= 0 && !writeAll(transfer.fd, data, bytes)) {
    transfer.writeFailed = true;
    transfer.discardTemp();
  }
  showProgress(*transfer.console, static_cast<std::int32_t>(transfer.total), transfer.length);
  return bytes;
}

// curl's own low-speed check averages over several seconds; a stall is
// measured here from the last byte that arrived.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  const auto now = std::chrono::steady_clock::now();
  if (downloaded != transfer.bytesSeen) {
    transfer.bytesSeen = downloaded;
    transfer.lastArrival = now;
    return 0;
  }
  if (now - transfer.lastArrival < transfer.stallLimit) return 0;
  return 1;  // ends the transfer
}

// Moves the finished temporary file over the local file when it holds a
// complete draw file; removes it otherwise.
bool replaceLocalFile(Transfer& transfer) {
  const std::filesystem::path& localPath = *transfer.localPath;
  bool good = ::fchmod(transfer.fd, modeForReplacement(localPath)) == 0 && ::fsync(transfer.fd) == 0;
  good = (::close(transfer.fd) == 0) && good;
  transfer.fd = -1;
  good = good && isCompleteDrawFile(transfer.tempPath, localPath.filename().string());
  good = good && ::rename(transfer.tempPath.c_str(), localPath.c_str()) == 0;
  if (!good) {
    transfer.discardTemp();
    return false;
  }
  transfer.tempPath.clear();
  syncFolder(localPath.parent_path());
  return true;
}

// "dd/mm/yyyy" in the Loto files, "dd/mm/yy" in the Euromillion file.
bool isDate(const std::string& date, std::size_t yearDigits) {
  if (date.size() != 6 + yearDigits || date[2] != '/' || date[5] != '/') return false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    if (i != 2 && i != 5 && std::isdigit(static_cast<unsigned char>(date[i])) == 0) return false;
  }
  return true;
}

// What a lenient reader would take from any text (an error page read as
// items gives zeros and odd words) is told apart from a draw file here; the
// reader itself refuses numbers outside the game's ranges.
bool isPlausibleDraw(const numidor::DrawRecord& draw, numidor::DrawFileKind kind) {
  const bool euro = kind == numidor::DrawFileKind::euro;
  return numidor::isFrenchWeekday(draw.day) && isDate(draw.date, euro ? 2 : 4);
}

std::optional<numidor::DrawFileKind> kindOfFile(std::string_view fileName) {
  if (fileName == numidor::lotoFileName) return numidor::DrawFileKind::loto;
  if (fileName == numidor::superlotoFileName) return numidor::DrawFileKind::superloto;
  if (fileName == numidor::euroFileName) return numidor::DrawFileKind::euro;
  return std::nullopt;
}

}  // namespace

bool isCompleteDrawFile(const std::filesystem::path& file, std::string_view fileName) {
  const std::optional<numidor::DrawFileKind> kind = kindOfFile(fileName);
  if (!kind) return false;
  std::optional<std::string> bytes = numidor::readWholeFile(file);
  if (!bytes) return false;
  numidor::DrawHistory history;
  int count = 0;
  const numidor::Status status =
      numidor::readDrawRecords(std::move(*bytes), *kind, history, 1, count, std::string(fileName));
  if (!status.ok() || count < 1) return false;
  history.drawCount = count;
  if (*kind == numidor::DrawFileKind::superloto && !numidor::checkSecondDrawRule(history).ok()) return false;
  for (int i = 1; i <= count; ++i) {
    if (!isPlausibleDraw(history.draw(i), *kind)) return false;
  }
  return true;
}

std::int32_t parseAnnouncedLength(std::string_view headerValue) {
  std::string_view text = trimmedBlanks(headerValue);
  // from_chars would also take "inf" and "nan": a value starts with a digit.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  if (at < text.size() && text[at] == '.') ++at;
  if (at >= text.size() || std::isdigit(static_cast<unsigned char>(text[at])) == 0) return 0;
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return 0;
  const double rounded = std::nearbyint(value);
  if (!(rounded > 0) || rounded > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(rounded);
}

DownloadOutcome DownloadFile(const std::string& url, const std::filesystem::path& localPath,
                             const FetchLimits& limits, Console& console) {
  showConnecting(console);
  Transfer transfer;
  transfer.curl = curl_easy_init();
  if (transfer.curl == nullptr) return {noHttpHandle, false};
  showConnected(console);
  transfer.url = &url;
  transfer.localPath = &localPath;
  transfer.console = &console;
  transfer.maxBytes = limits.maxBytes;
  transfer.stallLimit = std::chrono::seconds(limits.stallSeconds);

  CURL* curl = transfer.curl;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // direct, whatever the environment says
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, readChunk);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  transfer.lastArrival = std::chrono::steady_clock::now();
  const CURLcode code = curl_easy_perform(curl);
  if (!transfer.opened) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status == 0) {  // no answer at all
      curl_easy_cleanup(curl);
      return {urlNotOpened, false};
    }
    transfer.open();  // an answer with an empty body, or cut before its body
  }

  const bool complete = code == CURLE_OK && !transfer.rejected && !transfer.tooLarge && !transfer.writeFailed &&
                        transfer.fd >= 0 && (transfer.length <= 0 || transfer.total == transfer.length);
  bool replaced = false;
  if (complete) {
    replaced = replaceLocalFile(transfer);
  } else {
    transfer.discardTemp();
  }
  curl_easy_cleanup(curl);
  return {transfer.length, replaced};
}

}  // namespace drawfetch
