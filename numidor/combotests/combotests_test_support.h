// Test support for the tests of combinations: an in-process promptkit that
// answers every box (TextBox included) from one list and records each call,
// and a Numidor context on a given history with instant pauses.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "common/encoding.h"
#include "common/game.h"
#include "numidor/core/state.h"

namespace numidor::combotests::testing {

struct Call {
  std::string entry;  // "MsgBox", "InputBox", "HtmlBox", "TextBox"
  std::string title;
  std::string text;
  int style = 0;  // MsgBox style, HtmlBox width
};

inline std::deque<std::string>& answers() {
  static std::deque<std::string> a;
  return a;
}
inline std::vector<Call>& calls() {
  static std::vector<Call> c;
  return c;
}

inline std::string nextAnswer(const char* entry) {
  if (answers().empty()) {
    ADD_FAILURE() << entry << " called with no answer left";
    return std::string(entry) == "MsgBox" ? "2" : "";
  }
  std::string a = answers().front();
  answers().pop_front();
  return a;
}

inline std::int32_t fakeMsgBox(const char* title, const char* text, std::int32_t style) {
  calls().push_back({"MsgBox", cp1252ToUtf8(title), cp1252ToUtf8(text), style});
  return std::atoi(nextAnswer("MsgBox").c_str());
}
inline const char* fakeInputBox(const char* title, const char* prompt, const char*) {
  calls().push_back({"InputBox", cp1252ToUtf8(title), cp1252ToUtf8(prompt), 0});
  static std::string answer;
  answer = utf8ToCp1252(nextAnswer("InputBox"));
  return answer.c_str();
}
inline std::int32_t fakeHtmlBox(std::int32_t width, std::int32_t, const char* title, const char* html) {
  calls().push_back({"HtmlBox", cp1252ToUtf8(title), cp1252ToUtf8(html), width});
  return 1;
}
inline const char* fakeTextBox(std::int32_t, std::int32_t, const char* title, const char* text) {
  calls().push_back({"TextBox", cp1252ToUtf8(title), cp1252ToUtf8(text), 0});
  static std::string answer;
  answer = utf8ToCp1252(nextAnswer("TextBox"));
  return answer.c_str();
}

// A context on `history` for `game`, with the fake promptkit bound and the
// answer list and call record emptied.
inline Numidor contextFor(Game game, const DrawHistory& history) {
  answers().clear();
  calls().clear();
  Numidor n;
  n.instantWaits = true;
  n.game = gameParams(game);
  n.history = history;
  n.promptKit.msgBox = &fakeMsgBox;
  n.promptKit.inputBox = &fakeInputBox;
  n.promptKit.htmlBox = &fakeHtmlBox;
  n.promptKit.textBox = &fakeTextBox;
  return n;
}

// The entries and titles of the recorded calls, "Entry:title" each.
inline std::vector<std::string> callTrail() {
  std::vector<std::string> out;
  for (const Call& c : calls()) out.push_back(c.entry + ":" + c.title);
  return out;
}

}  // namespace numidor::combotests::testing
