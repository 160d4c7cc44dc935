// What drawfetch downloads and from where: the three updatable draw files,
// the download server (a built-in default, or the one line of "drawfetch.ini"
// in the program folder) and the time limits of a download.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/game.h"

namespace drawfetch {

// Downloaded in this order.
inline constexpr std::array<std::string_view, 3> drawFileNames = {
    numidor::lotoFileName, numidor::superlotoFileName, numidor::euroFileName};

inline constexpr std::string_view defaultServer = "http://www.numidor.fr";
inline constexpr std::string_view serverSettingFile = "drawfetch.ini";
// Seconds; sets the connection and stall limits, and twice that for a whole
// file (tests shorten them).
inline constexpr const char* timeLimitVariable = "NUMIDOR_FETCH_SECONDS";

struct FetchLimits {
  long connectSeconds = 20;     // to reach the server
  long stallSeconds = 30;       // a window in which at least 1 KB must arrive
  // For the whole of one file: a server trickling just enough to pass the
  // stall window must not hold numidor, which waits, for long.
  long totalSeconds = 60;
  std::int64_t maxBytes = 16 * 1024 * 1024;  // a draw file is a few hundred kilobytes
};

// Blanks, tabs and line ends stripped at both ends.
std::string_view trimmedBlanks(std::string_view text);

// "host", "host:port" or "http://host[:port]", with an optional trailing
// "/", gives "http://host[:port]"; anything else (another scheme, a path, a
// user name, blanks inside) gives nothing.
std::optional<std::string> parseServerAddress(std::string_view line);

// The server from "drawfetch.ini" in programDir, or the default when the file
// is missing or its first line is empty. Nothing when the line is not an
// address: a mistyped setting must not silently send us elsewhere.
std::optional<std::string> readServerAddress(const std::filesystem::path& programDir);

// server + "/telechargement/" + file name.
std::string drawFileUrl(std::string_view server, std::string_view fileName);

// The default limits, with the connection and stall limits set to the value
// of timeLimitVariable when it holds a whole number of seconds, 1 to 3600,
// and the limit for a whole file to twice that.
FetchLimits limitsFromEnvironment();

}  // namespace drawfetch
