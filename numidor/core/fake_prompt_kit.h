// An in-process promptkit for the sections' tests: answers taken in order
// from a list, every call recorded. Test support only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "common/encoding.h"
#include "numidor/core/prompt_kit.h"

namespace numidor::testing {

struct FakeCall {
  std::string entry;  // "MsgBox", "InputBox", "HtmlBox", "TextBox"
  std::string title;  // UTF-8
  std::string text;   // message, prompt or page (UTF-8)
  int style = 0;      // MsgBox style, or HtmlBox width
};

class FakePromptKit {
 public:
  FakePromptKit() { current() = this; }
  ~FakePromptKit() { current() = nullptr; }

  // MsgBox answers as numbers, InputBox answers as texts, in call order.
  std::deque<std::string> answers;
  std::vector<FakeCall> calls;

  PromptKit table() const {
    PromptKit k;
    k.msgBox = &msgBox;
    k.inputBox = &inputBox;
    k.htmlBox = &htmlBox;
    k.textBox = &textBox;
    return k;
  }

  std::vector<std::string> titlesOf(const std::string& entry) const {
    std::vector<std::string> out;
    for (const FakeCall& c : calls) {
      if (c.entry == entry) out.push_back(c.title);
    }
    return out;
  }

 private:
  static FakePromptKit*& current() {
    static FakePromptKit* instance = nullptr;
    return instance;
  }
  static std::string next(const char* entry) {
    FakePromptKit* k = current();
    if (k->answers.empty()) {
      ADD_FAILURE() << entry << " called with no answer left";
      return {};
    }
    std::string a = k->answers.front();
    k->answers.pop_front();
    return a;
  }
  static std::int32_t msgBox(const char* title, const char* message, std::int32_t style) {
    current()->calls.push_back({"MsgBox", cp1252ToUtf8(title), cp1252ToUtf8(message), style});
    return std::atoi(next("MsgBox").c_str());
  }
  static const char* inputBox(const char* title, const char* prompt, const char*) {
    current()->calls.push_back({"InputBox", cp1252ToUtf8(title), cp1252ToUtf8(prompt), 0});
    static std::string answer;
    answer = utf8ToCp1252(next("InputBox"));
    return answer.c_str();
  }
  static std::int32_t htmlBox(std::int32_t width, std::int32_t, const char* title, const char* html) {
    current()->calls.push_back({"HtmlBox", cp1252ToUtf8(title), cp1252ToUtf8(html), width});
    return 1;
  }
  static const char* textBox(std::int32_t, std::int32_t, const char* title, const char* text) {
    current()->calls.push_back({"TextBox", cp1252ToUtf8(title), cp1252ToUtf8(text), 0});
    static std::string answer;
    answer = text;
    return answer.c_str();
  }
};

}  // namespace numidor::testing
