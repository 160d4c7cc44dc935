// Binding promptkit by name and calling it with converted texts.
#include "numidor/core/prompt_kit.h"

#include "common/encoding.h"
#include "platform/library.h"

namespace numidor {

namespace {

// Loads the box library, fills a table of function pointers by name, and wraps four of those
// entries in calls that speak UTF-8. A wrapper converts its texts to Windows-1252, makes the call
// and, where a text comes back, returns it as a UTF-8 string of its own. If an entry is null, its
// wrapper returns 0 or an empty text without calling.
template <typename Fn>
bool lookUp(void* handle, const char* name, Fn& into) {
  into = reinterpret_cast<Fn>(findEntry(handle, name));
  return into != nullptr;
}

// The returned temporary lives until the end of the calling statement, which keeps its c_str()
// valid during the library call.
std::string out(std::string_view text) { return utf8ToCp1252(text); }

}  // namespace

PromptKitBinding bindPromptKit(const std::filesystem::path& libraryPath) {
  PromptKitBinding b;
  const LoadedLibrary lib = loadLibrary(libraryPath.string());
  if (lib.handle == nullptr) {
    b.criticalError = "Cannot find dynamic library file";
    return b;
  }
  PromptKit& k = b.kit;
  void* h = lib.handle;
  // Looked up in the binding order; the first missing name stops the start.
  const bool all = lookUp(h, "TextBox", k.textBox) && lookUp(h, "MsgBox", k.msgBox) &&
                   lookUp(h, "ColorBox", k.colorBox) && lookUp(h, "InputBox", k.inputBox) &&
                   lookUp(h, "FileOpenBox", k.fileOpenBox) &&
                   lookUp(h, "FileSaveBox", k.fileSaveBox) &&
                   lookUp(h, "FolderBox", k.folderBox) && lookUp(h, "HtmlBox", k.htmlBox) &&
                   lookUp(h, "BrowserBox", k.browserBox);
  if (!all) {
    // Entries found before the missing name are cleared too, so a failed binding hands back an
    // all-null table.
    b.kit = {};
    b.criticalError = "Sub/Function does not exist in dynamic library";
  }
  return b;
}

int callMsgBox(const PromptKit& kit, std::string_view title, std::string_view text, int style) {
  if (kit.msgBox == nullptr) return 0;
  return kit.msgBox(out(title).c_str(), out(text).c_str(), style);
}

std::string callInputBox(const PromptKit& kit, std::string_view title, std::string_view prompt) {
  if (kit.inputBox == nullptr) return {};
  const char* answer = kit.inputBox(out(title).c_str(), out(prompt).c_str(), "");
  // A null pointer becomes the empty text, so callers cannot tell it from an empty answer.
  return answer == nullptr ? std::string() : cp1252ToUtf8(answer);
}

int callHtmlBox(const PromptKit& kit, int width, int height, std::string_view title,
                std::string_view html) {
  if (kit.htmlBox == nullptr) return 0;
  return kit.htmlBox(width, height, out(title).c_str(), out(html).c_str());
}

std::string callTextBox(const PromptKit& kit, int width, int height, std::string_view title,
                        std::string_view text) {
  if (kit.textBox == nullptr) return {};
  const char* result = kit.textBox(width, height, out(title).c_str(), out(text).c_str());
  return result == nullptr ? std::string() : cp1252ToUtf8(result);
}

}  // namespace numidor
