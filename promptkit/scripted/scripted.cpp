// The nine entries answered from a script, with a log of every call.
#include "promptkit/scripted/scripted.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/encoding.h"
#include "promptkit/promptkit.h"

namespace fs = std::filesystem;

namespace {

using namespace numidor::scripted;

// hasAnswer tells "TextBox" from "TextBox" followed by one blank: the first has no answer and
// returns the caller's text, the second answers with the empty text. lineNumber counts skipped
// lines too, so messages match the file as an editor shows it.
struct ScriptLine {
  int lineNumber;
  std::string entry;
  std::string answer;  // UTF-8, escapes resolved
  bool hasAnswer;
};

// next is the index of the first unused script line. calls grows with every entry, pages only with
// HtmlBox, so the two numbers drift apart. result owns the text last handed to the caller.
struct State {
  bool loaded = false;
  fs::path folder;
  std::vector<ScriptLine> script;
  size_t next = 0;
  int calls = 0;
  int pages = 0;
  std::string result;
};

// This gives the shared instance without loading anything, so log, answerFor and stop messages
// rely on an entry having gone through loaded() first.
State& state() {
  static State instance;
  return instance;
}

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both characters of an escape are used up together, so two backslashes and an n give a
    // backslash and an n, not a line end. An unknown escape gives its second character, and a lone
    // backslash at the end stays.
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char c = text[++i];
      out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The folder this library was loaded from: the program folder, or a test's copy of it.
fs::path libraryFolder() {
  Dl_info info{};
  // The address of a function in this library tells dladdr which file it came from. With an empty
  // result, the file names used later become relative to the working directory.
  if (dladdr(reinterpret_cast<void*>(&MsgBox), &info) == 0 || info.dli_fname == nullptr) return {};
  // The path is made absolute now, so a later change of working directory does not move the log
  // and the pages.
  return fs::absolute(info.dli_fname).parent_path();
}

State& loaded() {
  State& s = state();
  if (s.loaded) return s;
  // Set first, so the clean-up and the script reading happen once, even when there is no script
  // file.
  s.loaded = true;
  s.folder = libraryFolder();
  // Each run of the program starts a new record.
  std::error_code ec;
  // The error code overload lets a missing log pass without an exception.
  fs::remove(s.folder / logFileName, ec);
  for (const auto& file : fs::directory_iterator(s.folder, ec)) {
    // A search limited to position 0 can match only at the start, which makes it a prefix test.
    if (file.path().filename().string().rfind(pageFilePrefix, 0) == 0) fs::remove(file.path(), ec);
  }
  // A missing script leaves the stream failed and the list empty, so the first call that needs an
  // answer reports that the script ran out.
  std::ifstream in(s.folder / scriptFileName, std::ios::binary);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t blank = line.find(' ');
    // Only the first blank separates, so "TextBox 1 2 3" answers "1 2 3". Without a blank, npos as
    // the length takes the whole line as the name.
    ScriptLine entry{number, line.substr(0, blank), {}, blank != std::string::npos};
    if (entry.hasAnswer) entry.answer = unescape(line.substr(blank + 1));
    s.script.push_back(std::move(entry));
  }
  return s;
}

// Line ends are escaped to keep each call on one line of the log; quotes and backslashes, so that
// the end of an argument stays clear.
std::string quoted(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string text(const char* callerText) {
  return quoted(callerText != nullptr ? numidor::cp1252ToUtf8(callerText) : std::string());
}

void log(const std::string& call, const std::string& answer) {
  State& s = state();
  // The file is opened and closed for each call, so the record is written out before stop ends the
  // process without running destructors.
  std::ofstream out(s.folder / logFileName, std::ios::binary | std::ios::app);
  out << s.calls << ' ' << call << " -> " << answer << '\n';
}

[[noreturn]] void stop(const std::string& why) {
  std::fprintf(stderr, "promptkit (scripted): %s\n", why.c_str());
  // _Exit flushes no streams, so all open C output streams are flushed here first.
  std::fflush(nullptr);
  std::_Exit(scriptedExitCode);
}

// The next script line, which must answer `entry`; ends the process otherwise.
const ScriptLine& answerFor(const std::string& entry, const std::string& call) {
  State& s = state();
  if (s.next >= s.script.size()) {
    log(call, "(script ran out)");
    stop("script " + (s.folder / scriptFileName).string() + " ran out at call " +
         std::to_string(s.calls) + ": " + call);
  }
  // The reference stays valid after the return because the script does not grow once it is loaded.
  const ScriptLine& line = s.script[s.next++];
  if (line.entry != entry) {
    log(call, "(script answers " + line.entry + ")");
    stop("call " + std::to_string(s.calls) + " is " + call + " but line " +
         std::to_string(line.lineNumber) + " of the script answers " + line.entry);
  }
  return line;
}

int numberAnswer(const ScriptLine& line, const std::string& call) {
  char* end = nullptr;
  const long value = std::strtol(line.answer.c_str(), &end, 10);
  // The whole answer must be a number: "-1" passes, while "oui", "12x" and an empty answer are
  // refused.
  if (!line.hasAnswer || end == line.answer.c_str() || *end != '\0') {
    log(call, "(not a number: " + line.answer + ")");
    stop("line " + std::to_string(line.lineNumber) + " of the script needs a number: " +
         line.entry + " " + line.answer);
  }
  return static_cast<int>(value);
}

const char* keep(const std::string& utf8) {
  State& s = state();
  s.result = numidor::utf8ToCp1252(utf8);
  return s.result.c_str();
}

int scriptedNumber(const char* entry, const std::string& call) {
  // Loading and counting come first, because answerFor needs the script and both the log and the
  // stop messages quote this call's number.
  ++loaded().calls;
  const int answer = numberAnswer(answerFor(entry, call), call);
  log(call, std::to_string(answer));
  return answer;
}

const char* scriptedText(const char* entry, const std::string& call, const char* unchanged) {
  ++loaded().calls;
  const ScriptLine& line = answerFor(entry, call);
  // unchanged is null for entries with no text to fall back on; a bare line then gives its empty
  // answer. The copy is made before keep overwrites the buffer, so unchanged may point to an
  // earlier result.
  const std::string answer = line.hasAnswer || unchanged == nullptr
                                 ? line.answer
                                 : numidor::cp1252ToUtf8(unchanged);
  log(call, quoted(answer));
  return keep(answer);
}

std::string savePage(const char* html) {
  State& s = loaded();
  char name[64];
  // The counter is raised before use, so the first page is promptkit-page-0001.html. Four digits
  // are a minimum: page 10000 gets five.
  std::snprintf(name, sizeof name, "%s%04d.html", pageFilePrefix, ++s.pages);
  std::ofstream(s.folder / name, std::ios::binary) << (html != nullptr ? html : "");
  return name;
}

}  // namespace

extern "C" {

std::int32_t MsgBox(const char* title, const char* message, std::int32_t style) {
  return scriptedNumber("MsgBox", "MsgBox " + text(title) + ' ' + text(message) + ' ' +
                                      std::to_string(style));
}

const char* InputBox(const char* title, const char* prompt, const char* answer) {
  return scriptedText("InputBox",
                      "InputBox " + text(title) + ' ' + text(prompt) + ' ' + text(answer),
                      nullptr);
}

const char* TextBox(std::int32_t width, std::int32_t height, const char* title, const char* text_) {
  return scriptedText("TextBox",
                      "TextBox " + std::to_string(width) + ' ' + std::to_string(height) + ' ' +
                          text(title) + ' ' + text(text_),
                      text_ != nullptr ? text_ : "");
}

std::int32_t HtmlBox(std::int32_t width, std::int32_t height, const char* title, const char* html) {
  // No script line is used here, so the call is counted directly instead of through
  // scriptedNumber.
  ++loaded().calls;
  // The page is saved before logging because the log line names its file.
  const std::string page = savePage(html);
  log("HtmlBox " + std::to_string(width) + ' ' + std::to_string(height) + ' ' + text(title) +
          ' ' + page,
      "1");
  return 1;
}

std::int32_t BrowserBox(std::int32_t width, std::int32_t height, const char* title,
                        const char* url) {
  ++loaded().calls;
  log("BrowserBox " + std::to_string(width) + ' ' + std::to_string(height) + ' ' + text(title) +
          ' ' + text(url),
      "1");
  return 1;
}

std::int32_t ColorBox(std::int32_t colour) {
  return scriptedNumber("ColorBox", "ColorBox " + std::to_string(colour));
}

const char* FileOpenBox(const char* title, const char* defaultFile, const char* pattern) {
  return scriptedText("FileOpenBox",
                      "FileOpenBox " + text(title) + ' ' + text(defaultFile) + ' ' + text(pattern),
                      nullptr);
}

const char* FileSaveBox(const char* title, const char* defaultFile, const char* pattern) {
  return scriptedText("FileSaveBox",
                      "FileSaveBox " + text(title) + ' ' + text(defaultFile) + ' ' + text(pattern),
                      nullptr);
}

const char* FolderBox(const char* title, const char* initialPath) {
  return scriptedText("FolderBox", "FolderBox " + text(title) + ' ' + text(initialPath), nullptr);
}

}  // extern "C"
