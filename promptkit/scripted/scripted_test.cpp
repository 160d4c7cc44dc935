#include "promptkit/scripted/scripted.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/encoding.h"
#include "platform/library.h"
#include "promptkit/promptkit.h"

namespace fs = std::filesystem;
using namespace numidor::scripted;

namespace {

// A file that cannot be opened reads as the empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A program folder of its own with a copy of the stand-in (a fresh instance per test).
class ScriptedPromptKit : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/numidor-scripted-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::copy_file(PROMPTKIT_SCRIPTED_SO, dir_ / "promptkit.so");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void load(const std::string& script) {
    std::ofstream(dir_ / scriptFileName, std::ios::binary) << script;
    // Left by an earlier run: replaced, not added to.
    std::ofstream(dir_ / logFileName) << "0 MsgBox \"old\" \"run\" 0 -> 1\n";
    // This leftover has a number the tests do not reach, so only the clean-up can make it
    // disappear, not a new page written over it.
    std::ofstream(dir_ / "promptkit-page-0007.html") << "old";
    const auto library = numidor::loadLibrary((dir_ / "promptkit.so").string());
    ASSERT_NE(library.handle, nullptr) << library.error;
    auto entry = [&](const char* name) { return numidor::findEntry(library.handle, name); };
    msgBox = reinterpret_cast<MsgBoxFn>(entry("MsgBox"));
    inputBox = reinterpret_cast<InputBoxFn>(entry("InputBox"));
    textBox = reinterpret_cast<TextBoxFn>(entry("TextBox"));
    htmlBox = reinterpret_cast<HtmlBoxFn>(entry("HtmlBox"));
    colorBox = reinterpret_cast<ColorBoxFn>(entry("ColorBox"));
    folderBox = reinterpret_cast<FolderBoxFn>(entry("FolderBox"));
  }

  fs::path dir_;
  // These stay null until load() has run.
  MsgBoxFn msgBox = nullptr;
  InputBoxFn inputBox = nullptr;
  TextBoxFn textBox = nullptr;
  HtmlBoxFn htmlBox = nullptr;
  ColorBoxFn colorBox = nullptr;
  FolderBoxFn folderBox = nullptr;
};

TEST_F(ScriptedPromptKit, AnswersInOrderAndRecordsEveryCall) {
  load("# group test\n"
       "MsgBox 6\r\n"
       "\n"
       "TextBox 1 2 3 4 5\\r\\n6 7 8 9 10\n"
       "TextBox\n"
       "InputBox début\n"
       "InputBox\n"
       "ColorBox -1\n"
       "FolderBox /tmp/\n");
  const std::string question = numidor::utf8ToCp1252("Souhaitez-vous tester un groupe");
  EXPECT_EQ(msgBox("Question:", question.c_str(), 4), 6);
  EXPECT_STREQ(textBox(500, 400, "TextBox", "x"), "1 2 3 4 5\r\n6 7 8 9 10");
  // The bare TextBox line hands the argument back. Its byte E9 becomes two bytes in UTF-8 and must
  // return as the same single byte.
  EXPECT_STREQ(textBox(500, 400, "TextBox", "inchang\xE9\r\n"), "inchang\xE9\r\n");
  EXPECT_EQ(htmlBox(800, 600, "Page 1", "<p>Num\xE9ro</p>"), 1);
  // The literal is split because b is a hex digit: written together, the escape would take it in
  // as well.
  EXPECT_STREQ(inputBox("Tirage", "tirage de test", ""), "d\xE9" "but");
  EXPECT_STREQ(inputBox("Tirage", "tirage de test", ""), "");
  EXPECT_EQ(htmlBox(400, 400, "Ouverture...", ""), 1);
  EXPECT_EQ(colorBox(255), -1);
  EXPECT_STREQ(folderBox("Dossier", "/home"), "/tmp/");

  // Pages have their own count: calls 4 and 7 of the run give pages 1 and 2.
  EXPECT_EQ(readFile(dir_ / "promptkit-page-0001.html"), "<p>Num\xE9ro</p>");
  EXPECT_EQ(readFile(dir_ / "promptkit-page-0002.html"), "");
  EXPECT_FALSE(fs::exists(dir_ / "promptkit-page-0007.html"));
  // Comparing the whole file also shows that the old line is gone. The HtmlBox calls take a number
  // in the log but no line of the script.
  EXPECT_EQ(readFile(dir_ / logFileName),
            "1 MsgBox \"Question:\" \"Souhaitez-vous tester un groupe\" 4 -> 6\n"
            "2 TextBox 500 400 \"TextBox\" \"x\" -> \"1 2 3 4 5\\r\\n6 7 8 9 10\"\n"
            "3 TextBox 500 400 \"TextBox\" \"inchangé\\r\\n\" -> \"inchangé\\r\\n\"\n"
            "4 HtmlBox 800 600 \"Page 1\" promptkit-page-0001.html -> 1\n"
            "5 InputBox \"Tirage\" \"tirage de test\" \"\" -> \"début\"\n"
            "6 InputBox \"Tirage\" \"tirage de test\" \"\" -> \"\"\n"
            "7 HtmlBox 400 400 \"Ouverture...\" promptkit-page-0002.html -> 1\n"
            "8 ColorBox 255 -> -1\n"
            "9 FolderBox \"Dossier\" \"/home\" -> \"/tmp/\"\n");
}

TEST_F(ScriptedPromptKit, ReturnedTextLastsUntilTheNextCall) {
  load("InputBox 12\nInputBox 345\n");
  const char* first = inputBox("a", "b", "");
  // first is read before the next call, because that call reuses the buffer it points into.
  EXPECT_STREQ(first, "12");
  EXPECT_STREQ(inputBox("a", "b", ""), "345");
}

using ScriptedPromptKitDeathTest = ScriptedPromptKit;

TEST_F(ScriptedPromptKitDeathTest, EndsTheProcessWhenTheScriptDoesNotAnswer) {
  load("MsgBox 1\nInputBox 3\nMsgBox oui\n");
  EXPECT_EQ(msgBox("Info:", "un", 0), 1);
  // The next line answers InputBox, not MsgBox.
  EXPECT_EXIT(msgBox("Info:", "deux", 0), ::testing::ExitedWithCode(scriptedExitCode),
              "call 2 is MsgBox \"Info:\" \"deux\" 0 but line 2 of the script answers InputBox");
  EXPECT_STREQ(inputBox("Titre", "Question", ""), "3");
  EXPECT_EXIT(msgBox("Info:", "trois", 0), ::testing::ExitedWithCode(scriptedExitCode),
              "needs a number: MsgBox oui");
  // Files are shared with the child, so its log entry can be read here although its counters are
  // lost.
  EXPECT_NE(readFile(dir_ / logFileName).find("-> (not a number: oui)"), std::string::npos);
}

TEST_F(ScriptedPromptKitDeathTest, EndsTheProcessWhenTheScriptRunsOut) {
  load("");
  EXPECT_EXIT(inputBox("Num\xE9ro Tirage ? ", "numero", ""),
              ::testing::ExitedWithCode(scriptedExitCode), "ran out at call 1: InputBox");
  // The child made the first call, so it also removed the old log; its own line is the only one
  // left.
  EXPECT_EQ(readFile(dir_ / logFileName),
            "1 InputBox \"Numéro Tirage ? \" \"numero\" \"\" -> (script ran out)\n");
}

}  // namespace
