// A temporary program folder for numidor's whole-program tests: a copy of
// the program, promptkit (the scripted stand-in or the real one) and the
// delivered data, with helpers to write the scripts and read what is left.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/test_folder.h"

namespace numidor::e2e {

namespace fs = std::filesystem;

// Key codes of the raster layer's script.
inline constexpr int altKey = 100308;
inline constexpr int rightKey = 19712;
inline constexpr int downKey = 20480;
inline constexpr int enterKey = 13;

// Input-script lines that choose a menu item with the keyboard: Alt, Right
// to the menu, Down opens it, Down to the item, Enter.
inline std::vector<std::string> chooseMenu(int code) {
  std::vector<std::string> lines = {"key " + std::to_string(altKey), "keyup " + std::to_string(altKey)};
  for (int m = 1; m < code / 100; ++m) lines.push_back("key " + std::to_string(rightKey));
  for (int i = 0; i <= code % 100; ++i) lines.push_back("key " + std::to_string(downKey));
  lines.push_back("key " + std::to_string(enterKey));
  return lines;
}

class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& name, const char* promptkitSo = nullptr) : folder_(name) {
    const fs::path dist = NUMIDOR_DIST_DIR;
    for (const auto& entry : fs::directory_iterator(dist)) {
      const std::string file = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if (file == "numidor" || ext == ".csv" || ext == ".png" || ext == ".ini" || file == "RegProno.txt") {
        fs::copy_file(entry.path(), dir() / file);
      }
    }
    fs::create_directories(dir() / "Listes");
    const fs::path so = promptkitSo ? fs::path(promptkitSo)
                                    : fs::path(NUMIDOR_DIST_DIR).parent_path() / "promptkit-scripted" / "promptkit.so";
    if (fs::exists(so)) fs::copy_file(so, dir() / "promptkit.so");
  }

  const fs::path& dir() const { return folder_.path; }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir() / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const { return readWholeFile(dir() / name).value_or("<missing>"); }
  static std::string delivered(const std::string& name) {
    return readWholeFile(fs::path(NUMIDOR_SOURCE_DIR) / "data" / name).value_or("<missing>");
  }

  // promptkit's answers ("MsgBox 6", "InputBox 12") and the raster input.
  void answers(const std::vector<std::string>& lines) const { write("promptkit-script.txt", joined(lines)); }
  void input(const std::vector<std::string>& lines) const { write("input.txt", joined(lines)); }

  // Runs numidor headless with instant pauses; its exit code.
  int run() const {
    const std::string command = "cd '" + dir().string() +
                                "' && NUMIDOR_HEADLESS=1 NUMIDOR_INSTANT_WAITS=1 NUMIDOR_INPUT_SCRIPT=input.txt "
                                "NUMIDOR_FRAME_DIR=. ./numidor >stdout.txt 2>stderr.txt";
    if (!fs::exists(dir() / "input.txt")) input({});
    if (!fs::exists(dir() / "promptkit-script.txt")) answers({});
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The calls promptkit recorded, one a line, without their numbers.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    std::ifstream in(dir() / "promptkit-log.txt");
    for (std::string line; std::getline(in, line);) {
      const std::size_t blank = line.find(' ');
      out.push_back(blank == std::string::npos ? line : line.substr(blank + 1));
    }
    return out;
  }

 private:
  static std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
  TestFolder folder_;
};

}  // namespace numidor::e2e
