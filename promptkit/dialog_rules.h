// The display-independent rules of promptkit's dialogs: window sizes, the
// buttons of each message-box style, line ends in edited text, where the
// choosers start and what the browser box opens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace numidor {

struct BoxSize {
  int width = 0;
  int height = 0;
};

// A side larger than the screen becomes the screen's side minus 20; a side
// up to the screen's stays as asked.
BoxSize fitToScreen(BoxSize asked, BoxSize screen);

struct MessageButton {
  const char* label;  // '_' marks the key that presses it
  int answer;
};

struct MessageLayout {
  std::vector<MessageButton> buttons;
  int escapeAnswer = 0;   // answer of Escape and the close box; 0: they do nothing
  int defaultButton = 0;  // index into buttons
  int icon = 0;           // 0 none, 16 stop, 32 question, 48 warning, 64 information
};

// The buttons, icon and default button that a message-box style asks for.
MessageLayout messageLayout(int style);

// Text for a label or a text view: CR LF, lone CR and lone LF all become one line break.
std::string editorText(std::string_view text);

// Edited text back in the callers' form: every line break as CR LF.
std::string crlfText(std::string_view text);

// Where a file chooser starts: the default file split at its last '/' that is
// not its first character; a name that no file could have is dropped.
struct ChooserStart {
  std::string folder;  // empty: the chooser's own choice
  std::string name;
};
ChooserStart chooserStart(const std::string& defaultFile);

// One filter of a file chooser: its description and its name patterns.
struct ChooserFilter {
  std::string name;
  std::vector<std::string> patterns;
};

// "Texte|*.txt|Tous|*.*": pairs of a description and its patterns, several
// patterns of one filter separated by ';'. A description without patterns
// is dropped.
std::vector<ChooserFilter> chooserFilters(const std::string& pattern);

// The folder a folder chooser starts on: at most 259 characters, without a trailing '/'.
std::string folderStart(const std::string& initialPath);

// What a browser box opens for the address it is given: an address with a
// scheme as it is, a path as a file: address, anything else as a web address.
std::string browserAddress(const std::string& url);

}  // namespace numidor
