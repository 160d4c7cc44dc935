// promptkit's dialogs on GTK 3, the page and browser boxes on WebKitGTK.
// Texts here are UTF-8 (the exported entries convert from and to
// Windows-1252 around them), except the page of the page box, which goes to
// the web engine as the caller built it.
#pragma once

#include <locale.h>

#include <string>
#include <string_view>

namespace numidor::dialogs {

// Opens the display on first use, on the calling thread. False when there is
// none (NUMIDOR_HEADLESS=1, no DISPLAY, or the X server cannot be reached) or
// when called from another thread than the first: the entries then fail at once.
bool displayReady();

// Held for the time of an entry's call: GTK's and the web engine's own texts
// shown meanwhile are French; the calling thread's locale is back after it.
class FrenchTexts {
 public:
  FrenchTexts();
  ~FrenchTexts();
  FrenchTexts(const FrenchTexts&) = delete;
  FrenchTexts& operator=(const FrenchTexts&) = delete;

 private:
  locale_t previous_;
};

int messageBox(const std::string& title, const std::string& message, int style);
std::string inputBox(const std::string& title, const std::string& prompt,
                     const std::string& answer);
std::string textBox(int width, int height, const std::string& title, const std::string& text);
// pageCp1252: the HTML page in Windows-1252, handed to the engine with that charset.
int htmlBox(int width, int height, const std::string& title, std::string_view pageCp1252);
int browserBox(int width, int height, const std::string& title, const std::string& url);
int colorBox(int colour);
std::string fileBox(bool save, const std::string& title, const std::string& defaultFile,
                    const std::string& pattern);
std::string folderBox(const std::string& title, const std::string& initialPath);

}  // namespace numidor::dialogs
