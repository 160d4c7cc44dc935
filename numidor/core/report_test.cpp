// Page heads and the start-up pages, byte for byte where it matters.
#include "numidor/core/report.h"

#include <gtest/gtest.h>

#include "common/encoding.h"

namespace numidor {
namespace {

// The heads are compared as whole strings because a page is the head followed by its body with
// nothing between, so a changed blank, quote or letter case would show in every report. The
// welcome head is the one expected to close its body tag, after the scroll attribute.
TEST(Report, HeadsLeaveTheBodyTagOpenExceptOnWelcomePages) {
  EXPECT_EQ(reportHead(PageHead::report),
            "<html><body bgcolor = '#dde2b0' text = '#040400'  link = '#3399ff' vlink = '#3399ff' "
            "alink = '#3399ff'<font size='+2' color='##040400'><b>Numidor</B></FONT><br>");
  EXPECT_EQ(reportHead(PageHead::centred),
            "<html><body bgcolor = '#dde2b0' text = '#040400'  link = '#3399ff' vlink = '#3399ff' "
            "alink = '#3399ff'<center><font size='+2' color='##040400'><b>Numidor</B></FONT><br>");
  // Only the tail is checked for the help head, since the colour of the product line is what sets
  // it apart.
  EXPECT_NE(reportHead(PageHead::help).find("color='#aabbcc'><b>Numidor</B></FONT><br>"), std::string::npos);
  EXPECT_EQ(reportHead(PageHead::welcome),
            "<html><body bgcolor = '#dde2b0' text = '#040400'  link = '#3399ff' vlink = '#3399ff' "
            "alink = '#3399ff' onContextMenu = 'javascript:return false;' scroll = 'no'><center>"
            "<font size='+2' color='##040400'><b>Numidor</B></FONT><br>");
  EXPECT_EQ(pageTitle("STATISTIQUES SUR LES SEPTAINES"), "<p>STATISTIQUES SUR LES SEPTAINES<br>");
}

TEST(Report, StartUpPages) {
  const std::string welcome = welcomePage();
  // rfind with position 0 can match only at index 0, which makes this a "starts with" test.
  EXPECT_EQ(welcome.rfind(reportHead(PageHead::welcome), 0), 0u);
  EXPECT_NE(welcome.find("Bienvenue sur Numidor.<br>Comme son nom"), std::string::npos);
  const std::string welcomeEnd = "d'outils et de méthodes .<br><br><br>";
  EXPECT_EQ(welcome.substr(welcome.size() - welcomeEnd.size()), welcomeEnd);
  // Handed to promptkit in Windows-1252: "à" is one byte.
  EXPECT_NE(utf8ToCp1252(welcome).find("jouer au Loto ou \xE0 Euromillion.<br>"), std::string::npos);

  // `inside` may stand anywhere in the page, while `end` must be its very last characters.
  struct Case {
    Game game;
    const char* inside;
    const char* end;
  };
  const Case cases[] = {
      {Game::loto, "<p>Les bases de données chargées ne concernent que le loto.", "Fermez la fenêtre pour aller au Menu<br><br>"},
      {Game::superloto, "chargées  concernent le loto et les Superloto.", "Fermez la fenêtre pour aller au Menu<br><br>"},
      {Game::euro, "<p>Les bases de données chargées  concernent Euromillion. <br> <br>Fermez", "Menu<br><br>"},
      {Game::euro2004, "<p>à deux numéros  et enfin la douzième étoile .Compte tenu de  <br>", " <br> <br> <br>Fermez la fenêtre pour aller au Menu<br><br>"},
  };
  for (const Case& c : cases) {
    const std::string page = openingPage(c.game);
    // Names the game in any failure message, as the four cases share the same checks.
    SCOPED_TRACE(gameName(c.game));
    EXPECT_EQ(page.rfind(reportHead(PageHead::welcome) + "<p>Bienvenue sur Numidor<br>", 0), 0u);
    EXPECT_NE(page.find(c.inside), std::string::npos);
    const std::string end = c.end;
    // This has to be an ASSERT: with a page shorter than `end`, the unsigned subtraction below
    // would wrap and substr would throw std::out_of_range.
    ASSERT_GE(page.size(), end.size());
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
  }
  EXPECT_EQ(openingPage(Game::none), "");
}

}  // namespace
}  // namespace numidor
