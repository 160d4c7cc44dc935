// Whole-file reads and writes.
//
// A file is written whole or not at all: the bytes go to a temporary file in
// the same folder, which is flushed and then renamed over the target, so a
// failure (disk full, no right to write) leaves the old file as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace numidor {

// All bytes of a file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Checks the temporary file, fully written, before it takes the target's
// place; a failing Status keeps the old file.
using WrittenFileCheck = std::function<Status(const std::filesystem::path& temporaryFile)>;

// Replaces (or creates) the file with exactly these bytes. When `check` is
// given, it is called with the temporary file before the rename; a failure
// removes the temporary file, leaves the target alone and is returned.
Status writeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                       const WrittenFileCheck& check = {});

}  // namespace numidor
