/*
 * Checks the dialog rules on fixed inputs, without opening a window. Most tests walk a table of
 * cases and print the input of a failing row, so one wrong row does not hide the others. The
 * expected values are written out by hand, and a deliberate change of a rule has to be made in its
 * table too.
 */
#include "promptkit/dialog_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The widths sit on both sides of the limit: 1921 shrinks to 1900, while 1920 still fits and
// stays.
TEST(DialogRules, SidesLargerThanTheScreenShrinkToItMinus20) {
  const numidor::BoxSize screen{1920, 1080};
  const struct {
    int asked, width;
  } widths[] = {{2000, 1900}, {1921, 1900}, {1920, 1920}, {1910, 1910}, {800, 800}};
  for (const auto& c : widths) {
    EXPECT_EQ(numidor::fitToScreen({c.asked, 600}, screen).width, c.width) << c.asked;
  }
  // Both sides are too large here, and each loses 20 from its own screen side.
  const auto tall = numidor::fitToScreen({1400, 800}, {1366, 768});
  EXPECT_EQ(tall.width, 1346);
  EXPECT_EQ(tall.height, 748);
}

// Sums show the style's fields: 4 + 256 is Yes/No with the second button as default, and 1 + 768
// asks for a fourth button that is not there and falls back to the first.
TEST(DialogRules, MessageBoxStyles) {
  const struct {
    int style;
    std::vector<int> answers;
    int escape;
    int defaultButton;
    int icon;
  } cases[] = {
      {0, {1}, 1, 0, 0},          {1, {1, 2}, 2, 0, 0},         {3, {6, 7, 2}, 2, 0, 0},
      {4, {6, 7}, 0, 0, 0},       {16, {1}, 1, 0, 16},          {2, {3, 4, 5}, 0, 0, 0},
      {4 + 256, {6, 7}, 0, 1, 0}, {3 + 512 + 32, {6, 7, 2}, 2, 2, 32},
      {1 + 768, {1, 2}, 2, 0, 0},
  };
  for (const auto& c : cases) {
    const auto layout = numidor::messageLayout(c.style);
    // Answers are compared in order, since the default button is an index into that order.
    std::vector<int> answers;
    for (const auto& button : layout.buttons) answers.push_back(button.answer);
    EXPECT_EQ(answers, c.answers) << c.style;
    EXPECT_EQ(layout.escapeAnswer, c.escape) << c.style;
    EXPECT_EQ(layout.defaultButton, c.defaultButton) << c.style;
    EXPECT_EQ(layout.icon, c.icon) << c.style;
  }
}

TEST(DialogRules, LineEnds) {
  EXPECT_EQ(numidor::editorText("a\r\nb\nc\rd\r\n\r\n"), "a\nb\nc\nd\n\n");
  EXPECT_EQ(numidor::crlfText("a\nb\n\n"), "a\r\nb\r\n\r\n");
  // The round trip gives back the same text only because every break in it is already CR LF.
  const std::string typed = "1 2 3 4 5\r\n6 7 8 9 10\r\n";
  EXPECT_EQ(numidor::crlfText(numidor::editorText(typed)), typed);
}

}  // namespace

namespace {

// Folder and name are judged apart: a bad name as in "/data/a?b" is dropped while its folder is
// kept.
TEST(DialogRules, FileChooserStart) {
  const struct {
    const char* defaultFile;
    const char* folder;
    const char* name;
  } cases[] = {
      {"/data/list.txt", "/data", "list.txt"},
      {"list.txt", "", "list.txt"},
      {"/list.txt", "", ""},  // a '/' only in front: the whole text is a name, and no name has '/'
      {"*.txt", "", ""},
      {"/data/a?b", "/data", ""},
      {"/data/", "/data", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const auto start = numidor::chooserStart(c.defaultFile);
    EXPECT_EQ(start.folder, c.folder) << c.defaultFile;
    EXPECT_EQ(start.name, c.name) << c.defaultFile;
  }
  // One part of 300 characters is shortened, not dropped.
  EXPECT_EQ(numidor::chooserStart(std::string(300, 'a')).name.size(), 259u);
}

TEST(DialogRules, ChooserFiltersAndFolders) {
  using Filters = std::vector<std::pair<std::string, std::vector<std::string>>>;
  // The expected filters are pairs because ChooserFilter has no comparison of its own; the loop
  // below copies each result into that form.
  const struct {
    const char* pattern;
    Filters filters;
  } cases[] = {
      {"Texte|*.txt|Tous|*.*", {{"Texte", {"*.txt"}}, {"Tous", {"*"}}}},
      {"Tout|*.txt;*.*", {{"Tout", {"*.txt", "*"}}}},
      {"Listes|*.txt;*.csv", {{"Listes", {"*.txt", "*.csv"}}}},
      {"Copies|a*.*.bak", {{"Copies", {"a*.*.bak"}}}},
      {"Texte|*.txt|Seul", {{"Texte", {"*.txt"}}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    Filters filters;
    for (const auto& f : numidor::chooserFilters(c.pattern)) filters.emplace_back(f.name, f.patterns);
    EXPECT_EQ(filters, c.filters) << c.pattern;
  }
  // The root must survive the removal of a trailing '/'.
  EXPECT_EQ(numidor::folderStart("/"), "/");
  EXPECT_EQ(numidor::folderStart("/data/"), "/data");
  EXPECT_EQ(numidor::folderStart("/data"), "/data");
}

}  // namespace

namespace {

TEST(DialogRules, BrowserAddresses) {
  const struct {
    const char* url;
    const char* address;
  } cases[] = {
      {"", "about:blank"},
      {"https://example.org/a?b=1", "https://example.org/a?b=1"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
      {"file:///tmp/page.html", "file:///tmp/page.html"},
      {"about:blank", "about:blank"},
      {"/tmp/Mes pages/r\xC3\xA9sultat.html", "file:///tmp/Mes%20pages/r%C3%A9sultat.html"},
      {"example.org/page", "http://example.org/page"},
  };
  for (const auto& c : cases) EXPECT_EQ(numidor::browserAddress(c.url), c.address) << c.url;
}

}  // namespace
