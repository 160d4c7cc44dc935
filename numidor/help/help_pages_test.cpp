/*
 * Checks the help pages twice over: once through the section functions the menus call, once
 * through the bare text from helpPage. The first test walks a table of cases, runs each section
 * against a fake prompt kit and compares the single box it records with the table and with
 * helpPage. The second searches the page texts for lines that must be present, in order or at the
 * very end.
 */
#include "numidor/help/help_pages.h"

#include <gtest/gtest.h>

#include "common/encoding.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/core/report.h"

namespace numidor::help {
namespace {

struct Case {
  HelpTopic topic;
  void (*section)(Numidor&);
  const char* boxTitle;
  PageHead head;
  const char* titleLine;
};

// Titles are compared exactly, trailing blanks included. Only the forecasts page opens with
// PageHead::help. A new HelpTopic is not tested until it gets a row here.
const Case cases[] = {
    {HelpTopic::forecasts, forecastHelp, "Aide au Pronostics ", PageHead::help,
     "<p>Bienvenue sur l'aide du module PRONOSTICS<br>"},
    {HelpTopic::database, databaseHelp, "Aide Bases de données ", PageHead::report,
     "<p>Bienvenue sur le module AIDE BASES DE DONNEES<br>"},
    {HelpTopic::stats, statsHelp, "Aide statistiques ", PageHead::report,
     "<p>Bienvenue sur l'aide du module statistiques<br>"},
    {HelpTopic::reducers, reducerHelp, "Aide Systemes réducteurs", PageHead::report,
     "<p>Bienvenue l'aide du module SYSTEMES REDUCTEURS<br>"},
    {HelpTopic::comboTests, comboTestHelp, "Aide Test Combinaisons ", PageHead::report,
     "<p>Bienvenue l'aide du module TEST DE COMBINAISONS<br>"},
    {HelpTopic::lists, listHelp, "Aide liste", PageHead::report, "<p>Bienvenue l'aide du module LISTES<br>"},
};

TEST(HelpPages, EachSectionShowsItsPageOnceWithItsHeadTitleAndBox) {
  for (const Case& c : cases) {
    testing::FakePromptKit fake;
    Numidor n;
    n.instantWaits = true;
    n.promptKit = fake.table();
    c.section(n);
    // ASSERT, because calls[0] is read next and would be out of range with no call recorded.
    ASSERT_EQ(fake.calls.size(), 1u) << c.boxTitle;
    const testing::FakeCall& call = fake.calls[0];
    EXPECT_EQ(call.entry, "HtmlBox");
    EXPECT_EQ(call.title, c.boxTitle);
    EXPECT_EQ(call.style, 800);  // the fake records the width here
    const std::string page = helpPage(c.topic);
    EXPECT_EQ(call.text, page);
    // rfind from position 0 can only match at the start, so 0 means the page opens with its head
    // and the title line follows directly.
    EXPECT_EQ(page.rfind(reportHead(c.head) + c.titleLine, 0), 0u) << c.boxTitle;
    // Static pages: no table, no link, and every character has a Windows-1252 byte.
    EXPECT_EQ(page.find("<TABLE"), std::string::npos);
    EXPECT_EQ(page.find("<a "), std::string::npos);
    EXPECT_EQ(cp1252ToUtf8(utf8ToCp1252(page)), page) << c.boxTitle;
  }
}

TEST(HelpPages, ListsAreQuotedInOrderAndTheStatisticsPageHoldsNothingElse) {
  const std::string forecasts = helpPage(HelpTopic::forecasts);
  std::size_t at = forecasts.find("<p>ce module permet d'établir des pronostics suivant plusieurs méthodes:<br>");
  ASSERT_NE(at, std::string::npos);
  for (const char* item : {"-Méthode des écarts en retard<br>", "-Méthode des Numéros très chauds <br>",
                           "-un module de comparaison  permet d'établir un comparatif entre les 6 premiers<br>",
                           "-Méthode  L.A.U.N.<br>", "-Calcul meilleure période pronostic<br>",
                           "1-Méthode des écarts en retard<br>", "9-Pronostic  Sélection<br>",
                           "Pourquoi 3 algorithmes différents<br>", "14-Synthèse <br>", "-Méthode L.A.U.N<br>",
                           "Calcul meilleure période pronostic<br>"}) {
    // Each search starts after the previous hit, which makes the order count. The last item is
    // also part of "-Calcul meilleure période pronostic<br>", so without the moving start that
    // earlier line would satisfy it.
    const std::size_t next = forecasts.find(item, at);
    ASSERT_NE(next, std::string::npos) << item;
    at = next + 1;
  }

  const std::string stats = helpPage(HelpTopic::stats);
  const std::string tail =
      "<p><br>Ce module permet d'établir les statistiques sur :<br>- les Septaines<br>";
  EXPECT_NE(stats.find(tail), std::string::npos);
  const std::string last = "- le tableau des statistiques  regroupant plusieurs statistiques <br>";
  // The distance from the last occurrence to the end equals the line's own length only if nothing
  // follows it.
  EXPECT_EQ(stats.size() - stats.rfind(last), last.size());

  const std::string database = helpPage(HelpTopic::database);
  EXPECT_NE(database.find("   - du Loto + Superloto + 2eme tirage.<br>"), std::string::npos);
  const std::string fourEmpty = "<br><br><br><br>";
  EXPECT_EQ(database.compare(database.size() - fourEmpty.size(), fourEmpty.size(), fourEmpty), 0);

  EXPECT_NE(helpPage(HelpTopic::lists).find("- Le Tableau des sorties <br>"), std::string::npos);
  EXPECT_NE(helpPage(HelpTopic::reducers).find("Fonctionnement du module des systèmes réducteurs<br>"),
            std::string::npos);
  EXPECT_NE(helpPage(HelpTopic::comboTests).find("3- Test de Groupe de combinaisons <br>"), std::string::npos);
}

}  // namespace
}  // namespace numidor::help
