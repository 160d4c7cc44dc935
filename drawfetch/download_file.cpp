#include "drawfetch/download_file.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <optional>

#include "common/atomic_file.h"
#include "common/draw_file.h"
#include "common/names.h"

namespace drawfetch {

namespace {

constexpr const char* userAgent = "Redez";
constexpr long readChunk = 1024;
// A server that sends less than this in a stall window is given up.
constexpr curl_off_t minBytesPerWindow = 1024;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && numidor::sameNameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

struct Transfer {
  CURL* curl = nullptr;
  const std::string* url = nullptr;
  const std::filesystem::path* localPath = nullptr;
  Console* console = nullptr;
  std::int64_t maxBytes = 0;

  std::string announced;  // Content-Length text of the latest answer
  bool chunked = false;   // the latest answer is sent in chunks
  bool opened = false;
  long status = 0;
  std::int32_t length = 0;
  std::int64_t total = 0;
  bool rejected = false;   // not an answer we store: stop reading
  bool tooLarge = false;
  bool writeFailed = false;
  numidor::TempFile temp;
  // Stall watch: the bytes received so far (over every answer of a redirect
  // chain) and when that count changed, kept over the latest stall window
  // (the first entry at or before its start).
  std::chrono::seconds stallWindow{0};
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  curl_off_t lastDownloaded = 0;
  curl_off_t received = 0;
  std::deque<std::pair<std::chrono::steady_clock::time_point, curl_off_t>> arrivals;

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
    // On a failure the body is still read to its end, as the display expects.
    writeFailed = !numidor::createTempFile(*localPath, temp);
  }

  // Only a Content-Length or chunks tell where the body ends; without them
  // the end of the connection does, and a cut looks like the end.
  bool endOnlyAtClose() const { return length <= 0 && !chunked; }
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // Each answer of a redirect chain starts with its status line.
  if (startsWithNoCase(line, "http/")) {
    transfer.announced.clear();
    transfer.chunked = false;
  }
  constexpr std::string_view name = "content-length:";
  if (startsWithNoCase(line, name)) transfer.announced = std::string(line.substr(name.size()));
  constexpr std::string_view encoding = "transfer-encoding:";
  if (startsWithNoCase(line, encoding)) {
    const std::string_view value = trimmedBlanks(line.substr(encoding.size()));
    transfer.chunked = value.size() >= 7 && numidor::sameNameIgnoringCase(value.substr(value.size() - 7), "chunked");
  }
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
  if (transfer.temp.fd >= 0 && !numidor::writeTempFile(transfer.temp, std::string_view(data, bytes))) {
    transfer.writeFailed = true;
    numidor::discardTempFile(transfer.temp);
  }
  showProgress(*transfer.console, static_cast<std::int32_t>(transfer.total), transfer.length);
  return bytes;
}

// Ends the transfer when less than minBytesPerWindow arrived over the latest
// stall window (silence included), so a server trickling a byte now and then
// cannot hold the download. curl's own low-speed check averages over a few
// seconds only.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  auto& arrivals = transfer.arrivals;
  const auto now = std::chrono::steady_clock::now();
  // curl counts each answer of a redirect chain from 0.
  transfer.received += downloaded >= transfer.lastDownloaded ? downloaded - transfer.lastDownloaded : downloaded;
  transfer.lastDownloaded = downloaded;
  if (arrivals.empty()) arrivals.emplace_back(transfer.start, 0);
  if (transfer.received != arrivals.back().second) arrivals.emplace_back(now, transfer.received);
  const auto windowStart = now - transfer.stallWindow;
  if (arrivals.front().first > windowStart) return 0;  // not one window since the start
  while (arrivals.size() >= 2 && arrivals[1].first <= windowStart) arrivals.pop_front();
  return transfer.received - arrivals.front().second < minBytesPerWindow ? 1 : 0;
}

std::optional<numidor::DrawFileKind> kindOfFile(std::string_view fileName) {
  if (fileName == numidor::lotoFileName) return numidor::DrawFileKind::loto;
  if (fileName == numidor::superlotoFileName) return numidor::DrawFileKind::superloto;
  if (fileName == numidor::euroFileName) return numidor::DrawFileKind::euro;
  return std::nullopt;
}

// The draws of the local file, read as numidor reads it (0 when it is not there
// or not a draw file).
int localDraws(const numidor::ReadContent& local, std::string_view fileName) {
  const std::optional<numidor::DrawFileKind> kind = kindOfFile(fileName);
  if (!local.exists || !kind) return 0;
  auto history = std::make_unique<numidor::DrawHistory>();
  return numidor::drawsInFile(numidor::readDrawFile(local.bytes, *kind, *history, 1, std::string(fileName)));
}

// Moves the finished temporary file over the local file when it holds a
// complete draw file with no fewer draws than the local file, and the local
// file did not change meanwhile; removes it otherwise.
bool replaceLocalFile(Transfer& transfer, std::string& note) {
  const std::filesystem::path& localPath = *transfer.localPath;
  const std::string name = localPath.filename().string();
  std::optional<int> draws;
  if (numidor::syncTempFile(transfer.temp)) {
    draws = completeDrawFileDraws(transfer.temp.path, name, transfer.endOnlyAtClose());
  }
  if (!draws) {
    numidor::discardTempFile(transfer.temp);
    return false;
  }
  const std::optional<numidor::ReadContent> local = numidor::readContent(localPath);
  const int kept = local ? localDraws(*local, name) : 0;
  if (*draws < kept) {
    numidor::discardTempFile(transfer.temp);
    note = "Le fichier " + name + " téléchargé ne contient que " + std::to_string(*draws) +
           " tirages ; l'ancien en contient " + std::to_string(kept) + " : il est conservé.";
    return false;
  }
  const numidor::Status committed = numidor::commitTempFile(transfer.temp, local ? &*local : nullptr);
  if (committed.kind == numidor::ErrorKind::readOnly || committed.kind == numidor::ErrorKind::changed) {
    note = committed.message;
  }
  return committed.ok();
}

}  // namespace

std::optional<int> completeDrawFileDraws(const std::filesystem::path& file, std::string_view fileName,
                                         bool endOnlyAtClose) {
  const std::optional<numidor::DrawFileKind> kind = kindOfFile(fileName);
  if (!kind) return std::nullopt;
  std::optional<std::string> bytes = numidor::readWholeFile(file);
  if (!bytes) return std::nullopt;
  auto history = std::make_unique<numidor::DrawHistory>();
  numidor::DrawFileRead read;
  numidor::DrawFileEnd end;
  if (!numidor::checkWholeDrawFile(std::move(*bytes), *kind, std::string(fileName), *history, read, &end)) {
    return std::nullopt;
  }
  if (endOnlyAtClose && !end.lastNumberClosed) return std::nullopt;
  return numidor::drawsInFile(read);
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
  if (transfer.curl == nullptr) return {noHttpHandle, false, {}};
  showConnected(console);
  transfer.url = &url;
  transfer.localPath = &localPath;
  transfer.console = &console;
  transfer.maxBytes = limits.maxBytes;
  transfer.stallWindow = std::chrono::seconds(limits.stallSeconds);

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

  transfer.start = std::chrono::steady_clock::now();
  const CURLcode code = curl_easy_perform(curl);
  if (!transfer.opened) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status == 0) {  // no answer at all
      curl_easy_cleanup(curl);
      return {urlNotOpened, false, {}};
    }
    transfer.open();  // an answer with an empty body, or cut before its body
  }

  const bool complete = code == CURLE_OK && !transfer.rejected && !transfer.tooLarge && !transfer.writeFailed &&
                        transfer.temp.fd >= 0 && (transfer.length <= 0 || transfer.total == transfer.length);
  bool replaced = false;
  std::string note;
  if (complete) {
    replaced = replaceLocalFile(transfer, note);
  } else {
    numidor::discardTempFile(transfer.temp);
  }
  curl_easy_cleanup(curl);
  return {transfer.length, replaced, std::move(note)};
}

}  // namespace drawfetch
