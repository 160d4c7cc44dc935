// The scripted stand-in for promptkit.so, used by whole-program tests.
//
// It exports the same nine entries but shows nothing: it answers from a
// script file beside the library (in the program folder), records every call
// in a log file there and saves every HTML page it is given.
//
// Script, "promptkit-script.txt": one answer per line, used in order. A line
// is the entry's name, one blank and the answer; lines that are empty or
// start with '#' are skipped. Answers are UTF-8 (they are handed back in
// Windows-1252) and may use the escapes \r \n \t and \\.
//
//   MsgBox 6              button code returned by MsgBox
//   InputBox 12           text returned by InputBox ("InputBox" alone: the empty text)
//   TextBox a\r\nb        text returned by TextBox ("TextBox" alone: its text, unchanged)
//   ColorBox 255          colour returned by ColorBox
//   FileOpenBox /tmp/f    path returned by FileOpenBox (also FileSaveBox, FolderBox)
//
// HtmlBox and BrowserBox take no line: they return 1. When a call finds no
// line left, or a line for another entry, the process ends with a message on
// stderr and exit code scriptedExitCode, so a test never waits on a dialog.
//
// Log, "promptkit-log.txt": one line per call, in UTF-8, with its arguments
// quoted (\r, \n, \" and \\ escaped) and its answer, for example
//   4 MsgBox "Question:" "Souhaitez-vous ..." 4 -> 6
//   5 HtmlBox 800 600 "Titre" promptkit-page-0001.html -> 1
// Pages: "promptkit-page-NNNN.html", numbered from 0001, the page's bytes as
// given (Windows-1252). The log and the pages of an earlier run are removed at
// the first call of a run.
#pragma once

namespace numidor::scripted {

inline constexpr const char* scriptFileName = "promptkit-script.txt";
inline constexpr const char* logFileName = "promptkit-log.txt";
inline constexpr const char* pageFilePrefix = "promptkit-page-";
inline constexpr int scriptedExitCode = 86;

}  // namespace numidor::scripted
