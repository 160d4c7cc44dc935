// promptkit as numidor uses it: the table of its nine entries, bound by name
// from the library in the program folder, and the calls numidor makes
// through it.
//
// Texts inside numidor are UTF-8; the library takes and returns
// Windows-1252, so every call converts at this boundary. A returned text
// lives in the library's buffer only until its next call: it is copied at
// once. Tests fill the table with in-process fakes instead of binding it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "promptkit/promptkit.h"

namespace numidor {

struct PromptKit {
  TextBoxFn textBox = nullptr;
  MsgBoxFn msgBox = nullptr;
  ColorBoxFn colorBox = nullptr;
  InputBoxFn inputBox = nullptr;
  FileOpenBoxFn fileOpenBox = nullptr;
  FileSaveBoxFn fileSaveBox = nullptr;
  FolderBoxFn folderBox = nullptr;
  HtmlBoxFn htmlBox = nullptr;
  BrowserBoxFn browserBox = nullptr;
};

// The file numidor loads from its program folder.
inline constexpr const char* promptKitFileName = "promptkit.so";

struct PromptKitBinding {
  PromptKit kit;
  // Empty when all nine entries were found; otherwise the text of the
  // "Critical Error" that ends the program.
  std::string criticalError;
};

// Loads the library at this absolute path and looks the nine names up in
// their binding order; the library is never unloaded.
PromptKitBinding bindPromptKit(const std::filesystem::path& libraryPath);

// Message box (styles: 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No, 16 icon).
int callMsgBox(const PromptKit& kit, std::string_view title, std::string_view text, int style);
// The typed text; the empty text for Cancel.
std::string callInputBox(const PromptKit& kit, std::string_view title, std::string_view prompt);
int callHtmlBox(const PromptKit& kit, int width, int height, std::string_view title,
                std::string_view html);
std::string callTextBox(const PromptKit& kit, int width, int height, std::string_view title,
                        std::string_view text);

}  // namespace numidor
