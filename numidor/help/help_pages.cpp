// The help pages: fixed fragments joined in order.
#include "numidor/help/help_pages.h"

#include <initializer_list>

#include "numidor/core/conventions.h"
#include "numidor/core/report.h"

namespace numidor::help {

namespace {

// Each line followed by "<br>".
void addLines(std::string& page, std::initializer_list<const char*> lines) {
  // An empty string adds a bare break, so {"a", ""} becomes "a<br><br>" and leaves a blank line
  // after a. The text goes in unescaped: a < or & in a line would be read as HTML. Adjacent
  // literals without a comma between them are one line to the compiler, which is how the long
  // sentences below are split; a comma lost between two entries would silently merge them.
  for (const char* line : lines) {
    page += line;
    page += "<br>";
  }
}

// The only page built on PageHead::help; the other five start from PageHead::report. It gives a
// list of the methods first and then one block per method.
std::string forecastsPage() {
  std::string p = reportHead(PageHead::help);
  p += "<p>Bienvenue sur l'aide du module PRONOSTICS<br>";
  p += "<br>";
  p += "<p>ce module permet d'établir des pronostics suivant plusieurs méthodes:<br>";
  // The seventeen entries follow the order of the blocks below but do not share their numbers
  // throughout. Block 8 covers both the comparison and the M.A.P, so from there the numbers fall
  // one behind: the tenth entry here is block 9 and the fifteenth, the synthesis, is block 14. The
  // last two entries have blocks without a number. A method added here needs its block at the
  // matching place.
  addLines(p, {"-Méthode des écarts en retard",
               "-Méthode des numéros en retard",
               "-Méthode des numéros en forme",
               "-Méthode mixte forme/écarts",
               "-Méthode des écarts en forme",
               "-Méthode des Numéros très chauds ",
               "-Méthode des fréquences ",
               "-un module de comparaison  permet d'établir un comparatif entre les 6 premiers",
               "-un M.A.P Moteur d'Analyse de Pronostics ",
               "-Méthode sélective basée sur des critères définis par l'utilisateur",
               "-Méthode basée sur la performance d'une combinaison",
               "-Méthode basée sur la sous/performance d'une combinaison",
               "-Méthode basée sur les écarts gains d'une combinaison",
               "-Méthode basée sur la meilleure présence aux gains d'une combinaison sur les derniers tirages",
               "-Synthèse ",
               "-Méthode  L.A.U.N.",
               "-Calcul meilleure période pronostic"});
  p += "<br>";
  // Each block opens with its heading and ends with an empty string, which sets it apart from the
  // next. The averages quoted are close to those of five numbers drawn from 50: a number returns
  // at once with a chance of 1/10, so gap 0 occurs 5 x 1/10 = 0.5 times per draw, and each further
  // gap takes a factor 9/10, giving 0.45 and 0.405.
  addLines(p, {"1-Méthode des écarts en retard",
               "La méthode construit le tableau des écarts avec lesquels les numéros sont sortis à chaque tirage "
               "et en tient les statistiques.",
               "Elle relève les écarts en retard par rapport à leur moyenne statistique : la moyenne est de 0.5 "
               "pour l'écart 0 (un écart 0 tous les 2 tirages), de 0.449 pour l'écart 1, de 0.404 pour l'écart 2.",
               "Quand un écart est en retard sur la période choisie, ses numéros sont présélectionnés ; les "
               "derniers écarts donnent les numéros retenus.",
               "Réglages demandés : l'intervalle entre deux tirages (premier et dernier tirage), la période de "
               "référence (de 5 à 70 tirages en arrière), le nombre de numéros et le nombre d'étoiles à "
               "sélectionner.",
               "Le résultat donne les numéros et les étoiles retenus pour le prochain tirage ainsi que la "
               "performance : le pourcentage de réussite est le nombre de tirages où un gain était possible.",
               ""});
  // The waiting times are pool size over numbers drawn: 50 / 5 = 10 draws for a number and 11 / 2
  // = 5.5 for a star. Pools of other sizes would need other figures. Blocks 2 and 3 refer to block
  // 1 for settings and display, so they have to stay after it.
  addLines(p, {"2-Méthode des Numéros en retard",
               "Un numéro devrait sortir tous les 10 tirages et une étoile tous les 5.5 tirages.",
               "La méthode étudie les sorties et présélectionne les numéros et les étoiles en retard sur leur "
               "moyenne. Réglages et affichage comme ci-dessus.",
               ""});
  addLines(p, {"3-Méthode des numéros en forme",
               "Elle retient les numéros les plus en forme sur la période choisie. Réglages et affichage comme "
               "ci-dessus.",
               ""});
  // The even count follows from the halves: a selection of 10 takes 5 numbers in form and 5
  // overdue ones, while an odd count has no equal halves.
  addLines(p, {"4-Méthode mixte forme-écart",
               "La moitié de la sélection vient des numéros les plus en forme, l'autre moitié des numéros les "
               "plus en retard : il faut donc sélectionner un nombre pair de numéros.",
               ""});
  // Explained only as the reverse of block 1, so a change to that description changes the meaning
  // of this one.
  addLines(p, {"5-Méthode des Ecarts en forme", "C'est l'inverse de la méthode des écarts en retard.", ""});
  addLines(p, {"6-Méthode Basée sur les Numéros très chauds",
               "Elle favorise les numéros sortis récemment : c'est la forme très récente.", ""});
  addLines(p, {"7-Méthode Basée sur les Fréquences de sorties",
               "Méthode expérimentale qui suit les fréquences de sortie annuelles, semestrielles et "
               "trimestrielles des numéros pour en déduire les prochains tirages.",
               ""});
  // The comparison and the M.A.P deal with forecasts 1 to 6, the same six the synthesis runs;
  // forecast 7 is described above but stays outside both.
  addLines(p, {"8-Comparaison des pronostics",
               "Elle compare les six premiers pronostics, pour les suivre et choisir celui à jouer sur la "
               "période.",
               "Le M.A.P (Moteur d'Analyse de Pronostics) analyse ensuite les résultats des pronostics 1 à 6 sur "
               "l'intervalle réglé dans la comparaison et propose, selon des critères statistiques, le pronostic "
               "qu'il juge le plus pertinent.",
               ""});
  addLines(p, {"9-Pronostic  Sélection",
               "L'utilisateur construit son pronostic en cochant des critères et suit son rendement sur la "
               "période choisie.",
               ""});
  addLines(p, {"10-Meilleure Combinaison",
               "Recherche la combinaison la plus performante du nombre de numéros donné sur la période choisie.",
               ""});
  // The words "de même" lean on block 10 just before: the number count and the period are
  // explained there and not repeated.
  addLines(p, {"11-+Mauvaise Combinaison", "Recherche de même la combinaison la moins performante.", ""});
  // The three algorithms are the exhaustive search for 5 or 6 numbers and the two optimisers for
  // longer ones. The growth behind this is steep: 50 numbers have 2,118,760 combinations of 5 but
  // 10,272,278,170 of 10.
  addLines(p, {"12-Les écarts gains",
               "Trouve la combinaison la plus éloignée d'un gain de 2, 3 ou 4 numéros.",
               "Pourquoi 3 algorithmes différents",
               "Les combinaisons courtes (5 ou 6 numéros) sont cherchées de façon exhaustive ; les plus longues "
               "le sont par deux algorithmes d'optimisation, car l'explosion combinatoire pourrait demander des "
               "jours de calcul.",
               "L'utilisateur choisit le temps de calcul : plus il est long, meilleure est la recherche.",
               ""});
  // Speaks of the same two algorithms and of the reverse of the gap, so it can only be understood
  // after block 12.
  addLines(p, {"13-La Présence aux gains",
               "Trouve la combinaison présente depuis le plus longtemps à un gain prédéfini (2, 3 ou 4 numéros), "
               "l'inverse de l'écart gain, avec les deux mêmes algorithmes.",
               ""});
  // Has to agree with the synthesis dialog, which clamps the period to 5..70 and takes the last
  // known draw, not the one to forecast. The report adds 1 to the value typed, so 11349 gives the
  // numbers for draw 11350.
  addLines(p, {"14-Synthèse ",
               "Liste les numéros communs à plusieurs pronostics.",
               "L'utilisateur donne la période (de 5 à 70), le tirage à partir duquel le calcul commence (pour "
               "pronostiquer le tirage 11350 donnez 11349) et le nombre de numéros, puis coche les pronostics à "
               "utiliser.",
               "Le programme calcule alors les numéros communs aux pronostics cochés, avec leur nombre.",
               ""});
  addLines(p, {"-Méthode L.A.U.N",
               "Classe les numéros selon leurs 'probabilités' d'apparition, d'après leurs sorties sur les 10, 20 "
               "et 30 derniers tirages ; ce classement se trouve sur certains sites et a été publié.",
               ""});
  // The last block, so it has no empty string at its end. The settings it sends the user to are
  // located by their place in the menu, and the sentence must follow if that menu is rearranged.
  addLines(p, {"Calcul meilleure période pronostic",
               "La période de calcul d'un pronostic est un nombre de tirages (le pronostic 3, par exemple, "
               "cherche les numéros en forme sur 10, 20, 30 tirages) ; elle varie de 5 à 70.",
               "Ce module trouve la meilleure période d'un pronostic sur un intervalle choisi.",
               "Faites d'abord les réglages des pronostics (en haut de ce même menu), puis une case à cocher "
               "demande quel pronostic évaluer."});
  return p;
}

std::string databasePage() {
  std::string p = reportHead(PageHead::report);
  p += "<p>Bienvenue sur le module AIDE BASES DE DONNEES<br>";
  p += "<p><br>";
  p += "<br>";
  // The leading blanks and dashes are part of the text, and HTML normally shows a run of blanks as
  // one. The empty strings part the paragraphs, and the four at the end leave blank lines below
  // the last sentence. The quoted names are those of menu entries, so renaming an entry means
  // changing its name here too.
  addLines(p, {"Numidor gère au choix l'historique des tirages :",
               "   - d'Euromillion depuis 2011 ou ",
               "   - d'Euromillion depuis 2004 ou ",
               "   - du Loto ou ",
               "   - du Loto + Superloto + 2eme tirage.",
               "",
               "Au démarrage, Numidor charge les historiques utilisés la dernière fois : vérifiez qu'ils sont à "
               "jour et que ce sont les bons (avec la liste des tirages du menu \"Listes\").",
               "",
               "Vous pouvez les mettre à jour à la main : une grille de numéros à cocher, puis une grille des "
               "numéros complémentaires.",
               "N'oubliez pas ensuite de sauvegarder avec \"Sauvegarde des bases de données\".",
               "",
               "La liste des tirages peut aussi être téléchargée depuis ce même menu ; une fenêtre explique "
               "alors la marche à suivre.",
               "", "", "", ""});
  return p;
}

std::string statsPage() {
  std::string p = reportHead(PageHead::report);
  p += "<p>Bienvenue sur l'aide du module statistiques<br>";
  p += "<p><br>";
  p += "Ce module permet d'établir les statistiques sur :<br>";
  // Several entries share a source line here, but each literal still becomes a line of its own on
  // the page.
  addLines(p, {"- les Septaines", "- les Dizaines", "- les Finales", "- la Forme", "- le Nombre de sorties",
               "- les Ecarts", "- l'Etude d'un numéro ou d'une étoile", "- les Numéros consécutifs",
               "- les Nombres Premiers", "- les Nombres Pairs", "- les Nombres Impairs",
               "- les Nombres Chauds Tièdes Froids", "- l'étude des Poids des combinaisons", "- les Nombres Bas",
               "- les Nombres Hauts", "- les Cycles de sorties", "- les Annoncés", "- les Sympathies",
               "- le tableau des statistiques  regroupant plusieurs statistiques "});
  return p;
}

std::string reducersPage() {
  std::string p = reportHead(PageHead::report);
  p += "<p>Bienvenue l'aide du module SYSTEMES REDUCTEURS<br>";
  p += "<p><br>";
  // The figures of the example hang together. Ten numbers have 10! / (5! x 5!) = 252 combinations
  // of 5, and 630 Euros for them means 2.50 each, so the two reduced ones cost 5. The guarantee
  // holds because the two combinations split the ten numbers into two halves: of three winning
  // numbers at least two must fall into the same half. A new price per grid changes both amounts.
  addLines(p, {"Un système réducteur est un sous-ensemble de combinaisons de 5 numéros (Euromillion ou Loto) "
               "qui permet de jouer une sélection plus large en peu de grilles, tout en garantissant un gain "
               "lorsque des numéros gagnants sont dans la sélection.",
               "",
               "Exemple : dix numéros donnent 252 combinaisons de 5 numéros :",
               "1 2 3 4 5, 1 2 3 4 6, 1 2 3 4 7,..........................6 7 8 9 10",
               "soit une mise de 630 Euros.",
               "Un système qui garantit 2 numéros quand 3 numéros gagnants sont parmi les dix ne demande que les "
               "deux combinaisons 1 2 3 4 5 et 6 7 8 9 10, soit 5 Euros.",
               "Autres garanties proposées : 2sur2, 2sur3, 2sur4, 2sur5, 3sur4.",
               "",
               "Fonctionnement du module des systèmes réducteurs",
               "Les garanties sont d'abord proposées, puis le nombre de numéros à sélectionner.",
               "Le résultat donne le nombre de numéros, le total des combinaisons du système et le nombre réduit, "
               "puis les combinaisons dans l'ordre où elles ont été trouvées.",
               "Pour finir, le programme demande si vous voulez construire vos combinaisons de jeu à partir de "
               "votre propre sélection ; si oui, saisissez les numéros de votre sélection pour obtenir la liste "
               "finale."});
  return p;
}

std::string comboTestsPage() {
  std::string p = reportHead(PageHead::report);
  p += "<p>Bienvenue l'aide du module TEST DE COMBINAISONS<br>";
  p += "<br>";
  // The four tests are separated by empty strings, and the last one ends the page without one. The
  // limit of 100 combinations, the accepted separators and the closing of the text box describe
  // how the group test takes its input, so they have to be kept in step with it.
  addLines(p, {"1- Test de combinaisons",
               "Teste une combinaison ou une sélection de numéros et d'étoiles sur la période de votre choix : "
               "cochez les numéros et les étoiles sur la grille, donnez la période, et la performance de la "
               "grille est calculée.",
               "",
               "2- Test de combinaisons à partir des écarts",
               "Teste une combinaison construite en choisissant des écarts de numéros.",
               "La fenêtre de résultat donne la combinaison de numéros et d'étoiles à jouer au prochain tirage, "
               "les statistiques de cette combinaison d'écarts et la longueur moyenne de la combinaison par "
               "tirage.",
               "",
               "3- Test de Groupe de combinaisons ",
               "Teste jusqu'à 100 combinaisons à la fois sur plusieurs tirages.",
               "Une 'Textbox' s'ouvre : tapez ou collez-y les combinaisons (d'un fichier texte ou des pronostics "
               "d'un autre programme). De nombreux formats sont acceptés, les séparateurs étant les blancs, les "
               "tirets, les virgules ou les points ; en frappe, 'ENTER' commence une nouvelle ligne.",
               "Fermez la boîte avec sa croix rouge : le programme indique que les combinaisons sont "
               "enregistrées.",
               "Dites ensuite si le test porte sur un ou plusieurs tirages, et lesquels.",
               "Une boîte HTML montre les combinaisons testées puis, tirage par tirage, le tableau des "
               "résultats.",
               "",
               "4- Recherche de similitudes ",
               "Trouve les numéros communs à deux tirages : un tableau donne T1 et T2 (les numéros des tirages), "
               "le nombre de numéros communs et les numéros communs."});
  return p;
}

std::string listsPage() {
  std::string p = reportHead(PageHead::report);
  p += "<p>Bienvenue l'aide du module LISTES<br>";
  p += "<p><br>";
  p += "Ce module permet d'afficher<br>";
  // The explanation that follows counts on this order: it calls the single draw and the list of
  // draws the first two choices. An entry put before them would make that sentence point at the
  // wrong ones.
  addLines(p, {"- un tirage demandé", "- la liste des tirages demandée", "- La liste des écarts sortis",
               "- La liste des classements sortis", "- Le Tableau des sorties "});
  // The empty string at the start leaves a blank line between the choices and their explanation.
  addLines(p, {"",
               "Les deux premiers choix s'expliquent d'eux-mêmes.",
               "La liste des écarts sortis montre pour chaque tirage non pas les numéros sortis mais l'écart "
               "avec lequel ils sont sortis.",
               "La liste des classements sortis classe les numéros selon leur nombre de sorties, comme le font "
               "certains programmes, et remplit un tableau des rangs auxquels les numéros sont sortis."});
  return p;
}

}  // namespace

std::string helpPage(HelpTopic topic) {
  // There is no default case, so a compiler that checks switches over enums can warn when a new
  // topic has no page. helpBoxTitle follows the same pattern and needs a case for the same topic.
  switch (topic) {
    case HelpTopic::database: return databasePage();
    case HelpTopic::stats: return statsPage();
    case HelpTopic::forecasts: return forecastsPage();
    case HelpTopic::reducers: return reducersPage();
    case HelpTopic::comboTests: return comboTestsPage();
    case HelpTopic::lists: return listsPage();
  }
  // Reached only by a value that matches none of the cases. It yields an empty page, where running
  // off the end of the function would be undefined behaviour.
  return {};
}

// Returns string literals, which live as long as the program, so the caller may keep the pointer
// and has nothing to free.
const char* helpBoxTitle(HelpTopic topic) {
  switch (topic) {
    case HelpTopic::database: return "Aide Bases de données ";
    case HelpTopic::stats: return "Aide statistiques ";
    case HelpTopic::forecasts: return "Aide au Pronostics ";
    case HelpTopic::reducers: return "Aide Systemes réducteurs";
    case HelpTopic::comboTests: return "Aide Test Combinaisons ";
    case HelpTopic::lists: return "Aide liste";
  }
  return "";
}

void showHelp(Numidor& n, HelpTopic topic) {
  // Replaces whatever text was held before. Unlike synthesis(), this function does not clear it
  // after the box, so the page stays in n.htmlText until something else is written there.
  n.htmlText = helpPage(topic);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, helpBoxTitle(topic), n.htmlText);
}

// These six fix the topic and leave Numidor as the sole parameter, the same shape as synthesis().
// A new topic takes a case in both switches and one more function here.
void databaseHelp(Numidor& n) { showHelp(n, HelpTopic::database); }
void statsHelp(Numidor& n) { showHelp(n, HelpTopic::stats); }
void forecastHelp(Numidor& n) { showHelp(n, HelpTopic::forecasts); }
void reducerHelp(Numidor& n) { showHelp(n, HelpTopic::reducers); }
void comboTestHelp(Numidor& n) { showHelp(n, HelpTopic::comboTests); }
void listHelp(Numidor& n) { showHelp(n, HelpTopic::lists); }

}  // namespace numidor::help
