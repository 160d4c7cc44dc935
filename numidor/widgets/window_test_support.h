// For the widgets' window tests (under Xvfb): a command's output, and a
// window of ours found by its title as xdotool finds it.
#pragma once

#include <cstdio>
#include <string>

namespace numidor::testing {

inline std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

// Waits until a window with this title is shown; its id, 0 when none comes.
inline unsigned long windowNamed(const std::string& title) {
  const std::string id = run("timeout 20 xdotool search --sync --onlyvisible --name '" + title + "' | head -1");
  return id.empty() ? 0 : std::stoul(id);
}

}  // namespace numidor::testing
