// One download of drawfetch: the body of an HTTP answer is streamed into a
// temporary file beside the local file and renamed over it only when the
// answer was a clean 200 of the announced length, the body reads as a
// complete draw file of its game holding no fewer draws than the local file,
// and the local file is still what it was when they were compared. Anything
// else leaves the old file as it was and no temporary file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "drawfetch/fetch_display.h"
#include "drawfetch/fetch_settings.h"

namespace drawfetch {

// What DownloadFile returned to its caller from the start.
inline constexpr std::int32_t noHttpHandle = -1;
inline constexpr std::int32_t urlNotOpened = -2;

struct DownloadOutcome {
  // The announced length (0 when none or not a number), or noHttpHandle, or
  // urlNotOpened when no answer came (no such host, refused, timed out).
  std::int32_t result = 0;
  // The local file now holds the downloaded body.
  bool replaced = false;
  // Why a complete body did not replace the local file, for a line of its
  // own (empty otherwise).
  std::string note;
};

// Downloads url into localPath, whose file name tells the game the body
// must be a draw file of.
DownloadOutcome DownloadFile(const std::string& url, const std::filesystem::path& localPath,
                             const FetchLimits& limits, Console& console);

// The announced length from the text of a Content-Length header: blanks
// stripped at both ends, its leading decimal value to the nearest integer
// (halves to even); 0 when it does not start with a number or does not fit.
std::int32_t parseAnnouncedLength(std::string_view headerValue);

// The draws of the file (numidor::drawsInFile) when it is a whole draw file
// (numidor::checkWholeDrawFile) of the game its name belongs to (one of
// drawFileNames); nothing otherwise, and for any other name.
// endOnlyAtClose: nothing but the closed connection told where the body
// ended, so its last number must be closed by a blank, a comma or a line end
// (a cut inside it would read as a smaller number).
std::optional<int> completeDrawFileDraws(const std::filesystem::path& file, std::string_view fileName,
                                         bool endOnlyAtClose = false);

}  // namespace drawfetch
