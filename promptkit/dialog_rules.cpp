/*
 * Computes what the dialogs need from plain numbers and strings, without a toolkit call and
 * without state, so the functions can be called in any order. Text passes through editorText on
 * its way into a widget and through crlfText on its way back. The chooser functions split their
 * argument into parts a chooser can be given, and they drop unusable parts instead of reporting an
 * error.
 */
#include "promptkit/dialog_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace numidor {

namespace {

// A path as the path of a file: address: bytes outside the unreserved set
// and '/' are written %XX.
std::string percentEncodedPath(const std::string& path) {
  std::string out;
  // Read as unsigned, because isalnum is undefined for negative values. Each byte of a UTF-8
  // character is encoded by itself: "é" becomes %C3%A9.
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the closing NUL.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

// Each side is judged by itself: 2000 x 600 on a 1920 x 1080 screen becomes 1900 x 600.
BoxSize fitToScreen(BoxSize asked, BoxSize screen) {
  if (asked.width > screen.width) asked.width = screen.width - 20;
  if (asked.height > screen.height) asked.height = screen.height - 20;
  return asked;
}

// The style packs three fields: bits 0-3 choose the buttons, bits 4-7 the icon and bits 8-11 the
// default button. 3 + 32 + 512 gives Yes, No and Cancel, icon 32 and button index 2, Cancel.
MessageLayout messageLayout(int style) {
  // These numbers are the answers messageBox returns, so callers depend on them.
  enum { ok = 1, cancel = 2, abort = 3, retry = 4, ignore = 5, yes = 6, no = 7, tryAgain = 10,
         goOn = 11 };
  MessageLayout layout;
  switch (style & 0xF) {
    case 1: layout.buttons = {{"OK", ok}, {"Cancel", cancel}}; break;
    case 2: layout.buttons = {{"_Abort", abort}, {"_Retry", retry}, {"_Ignore", ignore}}; break;
    case 3: layout.buttons = {{"_Yes", yes}, {"_No", no}, {"Cancel", cancel}}; break;
    case 4: layout.buttons = {{"_Yes", yes}, {"_No", no}}; break;
    case 5: layout.buttons = {{"_Retry", retry}, {"Cancel", cancel}}; break;
    case 6:
      layout.buttons = {{"Cancel", cancel}, {"_Try Again", tryAgain}, {"_Continue", goOn}};
      break;
    // Style 0 and the values without a case get a lone OK. The list is therefore never empty,
    // which messageBox needs when it picks its first focus.
    default: layout.buttons = {{"OK", ok}}; break;
  }
  // Escape and the close box mean Cancel when there is one; a lone OK takes them too.
  for (const MessageButton& button : layout.buttons) {
    // Yes/No and Abort/Retry/Ignore have no Cancel, so their escape answer stays 0.
    if (button.answer == cancel) layout.escapeAnswer = cancel;
  }
  if (layout.buttons.size() == 1) layout.escapeAnswer = layout.buttons[0].answer;
  const int wanted = (style >> 8) & 0xF;
  // An index past the last button falls back to the first: 1 + 768 asks for index 3 of two buttons
  // and gets 0.
  layout.defaultButton = wanted < static_cast<int>(layout.buttons.size()) ? wanted : 0;
  const int icon = style & 0xF0;
  // The mask leaves multiples of 16, so 16, 32, 48 and 64 pass and 80 or more means no icon.
  layout.icon = icon >= 16 && icon <= 64 ? icon : 0;
  return layout;
}

std::string editorText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // The LF of a pair is skipped, or one CR LF would give two line breaks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string crlfText(std::string_view text) {
  std::string out;
  // Room for one line break in 16 characters; text with more of them just makes the string grow.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Expects breaks as editorText leaves them, a single LF each; other characters, a CR too, are
    // copied unchanged.
    if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

ChooserStart chooserStart(const std::string& defaultFile) {
  ChooserStart start;
  start.name = defaultFile;
  const size_t slash = defaultFile.rfind('/');
  // A '/' at position 0 does not split, so "/list.txt" stays whole as the name and the check below
  // then clears it.
  if (slash != std::string::npos && slash > 0) {
    start.folder = defaultFile.substr(0, slash);
    start.name = defaultFile.substr(slash + 1);
  }
  // Cut before the check, so only the bytes that are kept can disqualify the name.
  if (start.name.size() > 259) start.name.resize(259);
  for (unsigned char c : start.name) {
    // The test for values under 32 must come first: strchr would also find a NUL, as the end of
    // its own string.
    if (c < 32 || std::strchr("\"*/:<>?\\|", c) != nullptr) {
      start.name.clear();
      break;
    }
  }
  return start;
}

std::vector<ChooserFilter> chooserFilters(const std::string& pattern) {
  std::vector<std::string> items;
  size_t begin = 0;
  // Only an empty pattern skips the loop; otherwise it ends at the break after the last '|'.
  while (!pattern.empty()) {
    const size_t bar = pattern.find('|', begin);
    items.push_back(pattern.substr(begin, bar == std::string::npos ? bar : bar - begin));
    if (bar == std::string::npos) break;
    begin = bar + 1;
  }
  std::vector<ChooserFilter> filters;
  // Steps by pairs, so a description left over at the end is not reached: "Texte|*.txt|Seul" gives
  // one filter.
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    ChooserFilter filter{items[i], {}};
    const std::string& patterns = items[i + 1];
    for (size_t from = 0;;) {
      const size_t semicolon = patterns.find(';', from);
      const size_t length = semicolon == std::string::npos ? std::string::npos : semicolon - from;
      // "*.*" takes every file, as the callers mean it, not only names with a dot.
      const std::string part = patterns.substr(from, length);
      // Only the exact text "*.*" is replaced; "a*.*.bak" stays as it is.
      filter.patterns.push_back(part == "*.*" ? "*" : part);
      if (semicolon == std::string::npos) break;
      from = semicolon + 1;
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

std::string folderStart(const std::string& initialPath) {
  std::string start = initialPath.substr(0, std::min<size_t>(initialPath.size(), 259));
  // The size test keeps "/" itself, the root folder.
  if (start.size() > 1 && start.back() == '/') start.pop_back();
  return start;
}

std::string browserAddress(const std::string& url) {
  if (url.empty()) return "about:blank";
  // A scheme: a letter, then letters, digits, '+', '-' or '.', then ':'.
  const size_t colon = url.find(':');
  if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]))) {
    bool scheme = true;
    for (size_t i = 1; i < colon; ++i) {
      const unsigned char c = static_cast<unsigned char>(url[i]);
      // A '/' before the colon fails here, so "example.org/a:b" is not taken for a scheme either.
      if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') scheme = false;
    }
    if (scheme) return url;
  }
  // Only paths are encoded; with the path's own '/' the address begins with three slashes.
  if (url.front() == '/') return "file://" + percentEncodedPath(url);
  return "http://" + url;
}

}  // namespace numidor
