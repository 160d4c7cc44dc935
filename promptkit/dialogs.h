// promptkit's dialogs on FLTK. Texts here are UTF-8; the exported entries
// convert from and to Windows-1252 around them.
#pragma once

#include <string>

namespace numidor::dialogs {

// Opens the display on first use. False when there is none (NUMIDOR_HEADLESS=1,
// no DISPLAY, or the X server cannot be reached): the entries then fail at once.
bool displayReady();

int messageBox(const std::string& title, const std::string& message, int style);
std::string inputBox(const std::string& title, const std::string& prompt,
                     const std::string& answer);
std::string textBox(int width, int height, const std::string& title, const std::string& text);
int htmlBox(int width, int height, const std::string& title, const std::string& viewerHtml);
int browserBox(int width, int height, const std::string& title, const std::string& url);
int colorBox(int colour);
std::string fileBox(bool save, const std::string& title, const std::string& defaultFile,
                    const std::string& pattern);
std::string folderBox(const std::string& title, const std::string& initialPath);

}  // namespace numidor::dialogs
