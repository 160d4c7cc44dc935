/*
 * Exercises viewerPage and legacyColour in three ways: stored pages against stored results, short
 * fragments against exact strings, and random mixes against structural rules. Pages that may hold
 * accented text start as UTF-8 and pass through utf8ToCp1252 first, while the short cases go in
 * directly because they are plain ASCII. The tests share only the testdata path and small helpers,
 * so they can run in any order.
 */
#include "promptkit/viewer_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/encoding.h"

namespace {

const std::string testdata = std::string(NUMIDOR_SOURCE_DIR) + "/promptkit/testdata/";

// Binary mode keeps line endings byte for byte. A file that cannot be opened gives an empty string
// rather than an error, so callers must check when that matters.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each page is kept in UTF-8 for reading and handed over in Windows-1252, as numidor does.
// NUMIDOR_UPDATE_GOLDENS=1 rewrites the expected pages after a deliberate change.
TEST(ViewerPage, MatchesGoldens) {
  // Only the variable's presence counts: even "0" or an empty value turns updating on.
  const bool update = std::getenv("NUMIDOR_UPDATE_GOLDENS") != nullptr;
  for (const char* name :
       {"report_head", "centred_head", "welcome_head", "result_table", "unclosed_table"}) {
    const std::string page = readFile(testdata + name + ".html");
    ASSERT_FALSE(page.empty()) << name;
    const std::string viewer = numidor::viewerPage(numidor::utf8ToCp1252(page));
    const std::string goldenPath = testdata + name + ".viewer.html";
    // The temporary stream closes at the end of this statement, so the read below sees the
    // complete new file.
    if (update) std::ofstream(goldenPath, std::ios::binary) << viewer;
    EXPECT_EQ(viewer, readFile(goldenPath)) << name;
  }
}

TEST(ViewerPage, BrowserReadingOfAttributes) {
  // Relative sizes count from 3, so +2 gives 5 and -1 gives 2, while 9 is capped at 7. An open
  // table gains its closing tag, but an open font does not.
  const struct {
    const char* page;
    const char* viewer;
  } cases[] = {
      {"<font size='+2'>a</font>", "<FONT SIZE=\"5\">a</FONT>"},
      {"<font size=-1>a", "<FONT SIZE=\"2\">a"},
      {"<font size=9 color=\"#AbC\">", "<FONT SIZE=\"7\" COLOR=\"#aabbcc\">"},
      {"<font size=big>", "<FONT>"},
      {"<table border>", "<TABLE BORDER=\"1\"></TABLE>"},
      {"<table border=0>", "<TABLE BORDER=\"0\"></TABLE>"},
      {"<table>", "<TABLE></TABLE>"},
      {"<p align = center class=x class=y>", "<P ALIGN=\"center\" CLASS=\"x\">"},
      {"<a href='x\"y'>", "<A HREF=\"x&quot;y\">"},
      {"<body bgcolor=''>", "<BODY>"},
      {"<br/>", "<BR>"},
      {"a <b", "a "},
      {"<p\"<b>x", "x"},
      {"x </> <!doctype html><?php ?>y", "x  y"},
      {"<script>if (a<b) x();</script>z", "<SCRIPT></SCRIPT>z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numidor::viewerPage(c.page), c.viewer) << c.page;
  }
}

TEST(ViewerPage, LegacyColours) {
  // In "##040400" one "#" is dropped and the other reads as 0; "0040400" is padded to "004040000",
  // split into 004, 040, 000, and loses a shared leading zero: 04, 40, 00.
  const struct {
    const char* value;
    const char* colour;
  } cases[] = {
      {"#dde2b0", "#dde2b0"}, {" #DDE2B0 ", "#dde2b0"}, {"##040400", "#044000"},
      {"#fff", "#ffffff"},    {"Red", "#ff0000"},       {"transparent", ""},
      {"", ""},               {"#1", "#010000"},        {"chucknorris", "#c00000"},
      {"#0000ff0000ff0000ff", "#ffffff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numidor::legacyColour(c.value), c.colour) << c.value;
  }
}

}  // namespace

namespace {

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Pages assembled at random from the fragments numidor's pages are made of, with
// broken ones mixed in: whatever comes in, what goes to the view has balanced
// tables, rows and cells, and every '<' starts a tag.
TEST(ViewerPage, AnyPageGivesWellFormedTables) {
  const char* fragments[] = {"<TABLE BORDER=>", "<table>", "</TABLE>", "<CAPTION>", "</CAPTION>",
                          "<TR>", "</tr>", "<td>", "</TD>", "<th>", "</th>", "<br>", "texte ",
                          "é", " 12 ", "<font size='+2' color='##040400'>", "</FONT>", "<",
                          "</", "<!--", "-->", "'", "\"", "=", "<p", ">", "<body bgcolor = 'x'",
                          "<tbody>", "<col>", "&amp;"};
  // A fixed seed repeats the same pages on every run, so a failure can be reproduced.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat quickly, so higher ones are used.
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string page;
    const int length = static_cast<int>(next() % 40);
    for (int i = 0; i < length; ++i) page += fragments[next() % std::size(fragments)];
    const std::string viewer = numidor::viewerPage(numidor::utf8ToCp1252(page));
    EXPECT_EQ(countOf(viewer, "<TABLE"), countOf(viewer, "</TABLE>")) << page;
    EXPECT_EQ(countOf(viewer, "<TR"), countOf(viewer, "</TR>")) << page;
    EXPECT_EQ(countOf(viewer, "<TD"), countOf(viewer, "</TD>")) << page;
    EXPECT_EQ(countOf(viewer, "<TH"), countOf(viewer, "</TH>")) << page;
    for (size_t at = viewer.find('<'); at != std::string::npos; at = viewer.find('<', at + 1)) {
      const char after = at + 1 < viewer.size() ? viewer[at + 1] : '\0';
      ASSERT_TRUE((after >= 'A' && after <= 'Z') || after == '/') << page << "\n" << viewer;
    }
    // EXPECT failures do not end the test; stopping here reports just the first bad page.
    if (HasFailure()) break;
  }
}

}  // namespace
