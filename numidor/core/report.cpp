// Page heads, the welcome page and the opening pages.
#include "numidor/core/report.h"

#include <initializer_list>

namespace numidor {

namespace {

// Builds the HTML of the program's pages by joining constant pieces into one string. reportHead
// gives the start of a page in one of four variants; welcomePage and openingPage put their French
// text behind the welcome variant. The strings end without closing the body or the document, so
// more content can be appended to them. Nothing is kept between calls.
constexpr const char* bodyTag = "<html><body bgcolor = '#dde2b0' text = '#040400' ";
// The leading blank separates these attributes from the ones before them, so this piece only makes
// sense straight after bodyTag.
constexpr const char* linkColours = " link = '#3399ff' vlink = '#3399ff' alink = '#3399ff'";
constexpr const char* productLine = "<font size='+2' color='##040400'><b>Numidor</B></FONT><br>";
// Differs from productLine only in its colour, and serves the help head alone.
constexpr const char* helpProductLine = "<font size='+2' color='#aabbcc'><b>Numidor</B></FONT><br>";
// Still part of the body tag, which it ends, so it must come before any element. It also turns off
// the context menu and scrolling.
constexpr const char* welcomeBody = " onContextMenu = 'javascript:return false;' scroll = 'no'>";

// Copies the parts in order with nothing between them, so blanks and line breaks must be in the
// parts themselves. No part may be null, because appending a null pointer to a string is
// undefined.
std::string join(std::initializer_list<const char*> parts) {
  std::string out;
  for (const char* p : parts) out += p;
  return out;
}

}  // namespace

std::string reportHead(PageHead variant) {
  switch (variant) {
    case PageHead::report: return join({bodyTag, linkColours, productLine});
    case PageHead::centred: return join({bodyTag, linkColours, "<center>", productLine});
    case PageHead::help: return join({bodyTag, linkColours, helpProductLine});
    case PageHead::welcome: return join({bodyTag, linkColours, welcomeBody, "<center>", productLine});
  }
  // Reached only by a value that matches no case. Leaving out a default lets compilers warn when a
  // new variant is not handled.
  return {};
}

// The title goes in unchanged, so markup inside it takes effect. The paragraph stays open, and
// text appended next continues in it on a new line.
std::string pageTitle(std::string_view title) {
  std::string out = "<p>";
  out += title;
  out += "<br>";
  return out;
}

// The welcome head turns scrolling off, so the lines are broken by hand and the window must be
// large enough for all of them. A longer text needs a larger window.
std::string welcomePage() {
  return reportHead(PageHead::welcome) +
         join({"Bienvenue sur Numidor.<br>",
               "Comme son nom l'indique, Numidor permet de jouer au Loto ou à Euromillion.<br>",
               "Ce logiciel destiné à aider le joueur dans le choix de numéros ou de combinaisons propose des <br>",
               "méthodes puissantes permettant des analyses toujours plus fines.Il est doté d'outils statistiques et<br>",
               "mathématiques toujours plus performants qui donneront à l'utilisateur toutes les informations<br>",
               "nécessaires pour l'assister dans ses choix.<br>",
               "Numidor permet tout au long de l'utilisation de ses pronostics une comparaison avec les calculs de<br>",
               "probabilté et l'espérance mathématique.<br>",
               "Numidor est une véritable boite à outils pensée par des joueurs pour des joueurs. En effet<br>",
               "confronté en permanence aux problématiques du jeu et des joueurs , Numidor est en évolution<br>",
               "permanente .<br>",
               "<br>",
               "Il a été l'objet de longues recherches et présente l'ensemble des techniques connues à ce jour. <br>",
               "<br>",
               "Statistiques complètes dont certaines sont exclusives à Numidor, Algorithmes prédictifs, Calculs<br>",
               "des meilleures et des plus mauvaises combinaisons,calculs de combinaisons à l'Ecart au Gains,<br>",
               "Calculs exclusifs de combinaisons Présentes aux Gains,de nouveaux Systèmes Réducteurs, de<br>",
               "nombreuses possibilités de Test de Combinaisons, des Etats de sorties des numéros , la liste<br>",
               "complète des Ecarts Sortis , une panoplie complète et indispensable d'outils et de méthodes .<br>",
               "<br>",
               "<br>"});
}

// Picks the text that tells the user which draws are loaded. The four games share the greeting and
// the closing line, and only the part between them differs.
std::string openingPage(Game game) {
  constexpr const char* welcomeLine = "<p>Bienvenue sur Numidor<br>";
  constexpr const char* closeLine = "Fermez la fenêtre pour aller au Menu<br>";
  std::string body;
  switch (game) {
    case Game::loto:
      // This text and the superloto one mirror each other: each names the menu option that leads
      // to the other choice, so a change to one usually concerns both.
      body = join({welcomeLine,
                   "<p>Les bases de données chargées ne concernent que le loto. Vous avez choisi d'exclure<br>",
                   "les tirages du Superloto pour calculer vos statistiques et pronostics. Dans le cas contraire <br>",
                   "dans le menu 'Bases de données vous pouvez opter pour l'option incluant les tirages du Superloto.<br>",
                   "<br>", closeLine, "<br>"});
      break;
    case Game::superloto:
      body = join({welcomeLine,
                   "<p>Les bases de données chargées  concernent le loto et les Superloto. Vous avez choisi d'inclure<br>",
                   "les tirages du Superloto pour calculer vos statistiques et pronostics. Dans le cas contraire <br>",
                   "dans le menu 'Bases de données vous pouvez opter pour l'option incluant les tirages du loto seul.<br>",
                   "<br>", closeLine, "<br>"});
      break;
    case Game::euro:
      body = join({welcomeLine, "<p>Les bases de données chargées  concernent Euromillion. <br>", " <br>",
                   closeLine, "<br>"});
      break;
    case Game::euro2004:
      // The only text with a caution: draws since 2004 span several rule changes, such as the
      // twelfth star, so statistics on the stars may be skewed.
      body = join({welcomeLine, "<p>Les bases de données chargées  concernent Euromillion <br>",
                   "<p>depuis 2004 . Euromillion a connu plusieurs modifications. <br>",
                   "<p>Le deuxième tirage du mardi, le passage 9 à 11 étoiles , le gain<br>",
                   "<p>à deux numéros  et enfin la douzième étoile .Compte tenu de  <br>",
                   "<p>ces modifications , en incluant les tirages depuis le début  <br>",
                   "<p>certaines statistiques concernant les étoiles peuvent etre faussées. <br>",
                   " <br>", " <br>", " <br>", closeLine, "<br>"});
      break;
    case Game::none:
      // Leaves before the head is added, so without a game the result is truly empty and not a
      // page with no message.
      return {};
  }
  // The head already holds the product name and opens the centring, so the body starts directly
  // with the greeting and appears centred.
  return reportHead(PageHead::welcome) + body;
}

}  // namespace numidor
