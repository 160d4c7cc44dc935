// The nine dialog-box entry points of promptkit.so, as numidor binds them.
//
// numidor loads promptkit.so from its program folder at start-up and looks the
// nine names up; promptkit/scripted builds a stand-in with the same names for
// tests. Texts in and out are NUL-terminated Windows-1252. A text result is
// never null: cancel and failure give the empty text. It lives in the
// library's own buffer until the next call into the library, whichever entry,
// so the caller copies it at once. Each dialog runs on the calling thread and
// returns when it is closed; with no display every entry returns its failure
// value at once.
#pragma once

#include <cstdint>

extern "C" {

// Answers: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No; 0 when no box could be shown.
// style: low four bits the buttons (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel,
// 4 Yes/No, 5 Retry/Cancel), then the icon (16 stop, 32 question, 48 warning, 64 information)
// and the default button (0, 256, 512: first, second, third).
typedef std::int32_t (*MsgBoxFn)(const char* title, const char* message, std::int32_t style);
// The typed answer; the empty text for Escape, the close box or failure.
typedef const char* (*InputBoxFn)(const char* title, const char* prompt, const char* answer);
// The edited text with CR LF line ends; the empty text when no window could be opened.
typedef const char* (*TextBoxFn)(std::int32_t width, std::int32_t height, const char* title,
                                 const char* text);
// 1 shown and closed, 3 the page view failed, 0 no window.
typedef std::int32_t (*HtmlBoxFn)(std::int32_t width, std::int32_t height, const char* title,
                                  const char* html);
typedef std::int32_t (*BrowserBoxFn)(std::int32_t width, std::int32_t height, const char* title,
                                     const char* url);
// colour and result are 0x00BBGGRR; -1 as colour starts on black; -1 back for cancel or failure.
typedef std::int32_t (*ColorBoxFn)(std::int32_t colour);
// pattern: "description|pattern|description|pattern..." (several patterns joined by ';').
typedef const char* (*FileOpenBoxFn)(const char* title, const char* defaultFile,
                                     const char* pattern);
typedef const char* (*FileSaveBoxFn)(const char* title, const char* defaultFile,
                                     const char* pattern);
// The chosen folder ending in '/'; the empty text for cancel.
typedef const char* (*FolderBoxFn)(const char* title, const char* initialPath);

std::int32_t MsgBox(const char* title, const char* message, std::int32_t style);
const char* InputBox(const char* title, const char* prompt, const char* answer);
const char* TextBox(std::int32_t width, std::int32_t height, const char* title, const char* text);
std::int32_t HtmlBox(std::int32_t width, std::int32_t height, const char* title, const char* html);
std::int32_t BrowserBox(std::int32_t width, std::int32_t height, const char* title,
                        const char* url);
std::int32_t ColorBox(std::int32_t colour);
const char* FileOpenBox(const char* title, const char* defaultFile, const char* pattern);
const char* FileSaveBox(const char* title, const char* defaultFile, const char* pattern);
const char* FolderBox(const char* title, const char* initialPath);

}  // extern "C"

namespace numidor {

// The names numidor looks up, in its binding order.
inline constexpr const char* promptKitEntryNames[] = {
    "TextBox", "MsgBox", "ColorBox", "InputBox", "FileOpenBox",
    "FileSaveBox", "FolderBox", "HtmlBox", "BrowserBox",
};

}  // namespace numidor
