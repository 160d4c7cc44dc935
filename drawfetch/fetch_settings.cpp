/*
 * Turns a setting line and an environment variable into the address and limits of a download. A
 * server line is trimmed, stripped of its scheme and one trailing slash, checked character by
 * character, then rebuilt with a lower-case scheme, ready for a path to be appended. A missing or
 * blank setting gives the default server, but a malformed one gives nothing; a malformed time
 * limit does fall back to the defaults.
 */
#include "drawfetch/fetch_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "common/names.h"

namespace drawfetch {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && numidor::sameNameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Host names, IPv4 and bracketed IPv6 addresses, and a port.
bool isAuthorityChar(char c) {
  // A slash, an @, a question mark and a blank are absent here, which is what refuses paths, user
  // names and queries. The cast is needed because isalnum is undefined for negative char values.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' || c == ':' ||
         c == '[' || c == ']';
}

}  // namespace

std::string_view trimmedBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::string> parseServerAddress(std::string_view line) {
  std::string_view text = trimmedBlanks(line);
  constexpr std::string_view scheme = "http://";
  if (startsWithNoCase(text, scheme)) {
    text.remove_prefix(scheme.size());
  } else if (text.find("://") != std::string_view::npos) {
    return std::nullopt;
  }
  if (!text.empty() && text.back() == '/') text.remove_suffix(1);
  if (text.empty() || text.front() == ':' || !std::all_of(text.begin(), text.end(), isAuthorityChar)) {
    return std::nullopt;
  }
  return std::string(scheme) + std::string(text);
}

std::optional<std::string> readServerAddress(const std::filesystem::path& programDir) {
  std::ifstream in(programDir / serverSettingFile, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return std::string(defaultServer);
  // A file saved by a Windows editor may start with a byte order mark.
  if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  // Tested once the byte order mark is gone; a line holding just the mark would otherwise be
  // refused as an address.
  if (trimmedBlanks(line).empty()) return std::string(defaultServer);
  return parseServerAddress(line);
}

std::string drawFileUrl(std::string_view server, std::string_view fileName) {
  return std::string(server) + "/telechargement/" + std::string(fileName);
}

FetchLimits limitsFromEnvironment() {
  FetchLimits limits;
  const char* value = std::getenv(timeLimitVariable);
  if (value == nullptr || *value == '\0') return limits;
  char* end = nullptr;
  const long seconds = std::strtol(value, &end, 10);
  // Text after the digits, as in "2s", is caught by *end. A number too big for long comes back as
  // LONG_MAX and fails the range.
  if (*end != '\0' || seconds < 1 || seconds > 3600) return limits;
  limits.connectSeconds = seconds;
  limits.stallSeconds = seconds;
  limits.totalSeconds = 2 * seconds;
  return limits;
}

}  // namespace drawfetch
