// Tests' shell helpers: what a command printed, and a shown window found by
// its title as xdotool finds it.
#pragma once

#include <cstdio>
#include <string>

namespace numidor {

inline std::string shellOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// Waits (up to 20 s) until a window with this title is shown; its id, 0 when none comes.
inline unsigned long windowNamed(const std::string& title) {
  const std::string id = shellOutput("timeout 20 xdotool search --sync --onlyvisible --name '" + title + "' | head -1");
  return id.empty() ? 0 : std::stoul(id);
}

}  // namespace numidor
