// The nine C entry points of promptkit.so: Windows-1252 in and out, one
// result buffer, failure values instead of exceptions or a lost display.
#include "promptkit/promptkit.h"

#include <string>

#include "common/encoding.h"
#include "promptkit/dialogs.h"

namespace {

// The text of the last call that returned one; valid until the next call.
std::string resultText;

// The Windows-1252 bytes are stored before the pointer is taken, since a pointer into a local
// string would dangle on return. If the conversion throws, resultText keeps its old text until the
// entry's catch block empties it through noResult.
const char* keepResult(std::string utf8) {
  resultText = numidor::utf8ToCp1252(utf8);
  return resultText.c_str();
}

// The buffer is emptied, so no earlier answer stays behind, and c_str() of an empty string still
// points at a NUL, not at nothing. Neither step throws, so the catch blocks can call it.
const char* noResult() {
  resultText.clear();
  return resultText.c_str();
}

// Null becomes the empty text here, ahead of the conversion, so the dialogs get a real string for
// an argument the caller left out.
std::string fromCaller(const char* text) {
  return text != nullptr ? numidor::cp1252ToUtf8(text) : std::string();
}

}  // namespace

namespace dialogs = numidor::dialogs;

extern "C" {

std::int32_t MsgBox(const char* title, const char* message, std::int32_t style) {
  try {
    if (!dialogs::displayReady()) return 0;
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the box opens.
    const dialogs::FrenchTexts french;
    return dialogs::messageBox(fromCaller(title), fromCaller(message), style);
  } catch (...) {
    // An exception must not leave an extern "C" entry for a caller that may not be able to unwind
    // it, so the other entries end in the same catch-all.
    return 0;
  }
}

const char* InputBox(const char* title, const char* prompt, const char* answer) {
  try {
    if (!dialogs::displayReady()) return noResult();
    const dialogs::FrenchTexts french;
    // The arguments are copied and converted before keepResult overwrites the buffer, so a caller
    // may pass the text of an earlier call back in.
    return keepResult(dialogs::inputBox(fromCaller(title), fromCaller(prompt), fromCaller(answer)));
  } catch (...) {
    return noResult();
  }
}

const char* TextBox(std::int32_t width, std::int32_t height, const char* title, const char* text) {
  try {
    if (!dialogs::displayReady()) return noResult();
    const dialogs::FrenchTexts french;
    return keepResult(dialogs::textBox(width, height, fromCaller(title), fromCaller(text)));
  } catch (...) {
    return noResult();
  }
}

std::int32_t HtmlBox(std::int32_t width, std::int32_t height, const char* title, const char* html) {
  try {
    if (!dialogs::displayReady()) return 0;
    const dialogs::FrenchTexts french;
    // Unlike the title, the page goes on in the caller's own bytes, so htmlBox must expect
    // Windows-1252 here and not UTF-8.
    return dialogs::htmlBox(width, height, fromCaller(title), html != nullptr ? html : "");
  } catch (...) {
    return 0;
  }
}

std::int32_t BrowserBox(std::int32_t width, std::int32_t height, const char* title,
                        const char* url) {
  try {
    if (!dialogs::displayReady()) return 0;
    const dialogs::FrenchTexts french;
    return dialogs::browserBox(width, height, fromCaller(title), fromCaller(url));
  } catch (...) {
    return 0;
  }
}

std::int32_t ColorBox(std::int32_t colour) {
  try {
    // Failure is -1 because 0 is a real colour, black.
    if (!dialogs::displayReady()) return -1;
    const dialogs::FrenchTexts french;
    return dialogs::colorBox(colour);
  } catch (...) {
    return -1;
  }
}

const char* FileOpenBox(const char* title, const char* defaultFile, const char* pattern) {
  try {
    if (!dialogs::displayReady()) return noResult();
    const dialogs::FrenchTexts french;
    // The two file entries differ in this flag alone: false here, true for FileSaveBox.
    return keepResult(dialogs::fileBox(false, fromCaller(title), fromCaller(defaultFile),
                                       fromCaller(pattern)));
  } catch (...) {
    return noResult();
  }
}

const char* FileSaveBox(const char* title, const char* defaultFile, const char* pattern) {
  try {
    if (!dialogs::displayReady()) return noResult();
    const dialogs::FrenchTexts french;
    return keepResult(dialogs::fileBox(true, fromCaller(title), fromCaller(defaultFile),
                                       fromCaller(pattern)));
  } catch (...) {
    return noResult();
  }
}

const char* FolderBox(const char* title, const char* initialPath) {
  try {
    if (!dialogs::displayReady()) return noResult();
    const dialogs::FrenchTexts french;
    return keepResult(dialogs::folderBox(fromCaller(title), fromCaller(initialPath)));
  } catch (...) {
    return noResult();
  }
}

}  // extern "C"
