// Game choices and the deletion of the newest draw.
#include "numidor/core/game_choice.h"

#include "common/atomic_file.h"
#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/draw_database.h"

namespace numidor {

namespace {

// Switches the shared state to another game, or shortens its history from the end. A choice sets
// the parameters, clears forecastSet, writes the game word and loads the draws before asking for
// confirmation. A deletion lowers drawCount and adds the same number to saveBaseline.deleted; the
// two must change together because the later save receives both.
struct Confirmation {
  const char* title;
  const char* text;
};

Confirmation confirmationOf(Game game) {
  switch (game) {
    case Game::euro2004:
      return {"Vous avez choisi les tirages Euromillion depuis 2004 dans les Bdd", "Cliquez pour revenir au menu  "};
    case Game::loto:
      return {"Vous avez choisi d'exclure les tirages du superloto des bases de données", "Cliquez pour revenir au menu"};
    case Game::superloto:
      return {"Vous avez choisi d'inclure les tirages du superloto dans les bases de données",
              "Cliquez pour revenir au menu  "};
    default:
      // The null title tells chooseGame to return without a box, as for "euro".
      return {nullptr, nullptr};
  }
}

}  // namespace

void chooseGame(Numidor& n, Game game) {
  // The game does not change between passes: a No writes the same word and loads the same draws
  // again.
  while (true) {
    n.game = gameParams(game);
    n.forecastSet = 0;
    const Status written =
        writeFileAtomic(n.folder / baseFileName, std::string(gameName(game)) + "\r\n");
    reportFailure(n, written);
    loadGame(n, game);
    const Confirmation c = confirmationOf(game);
    if (c.title == nullptr) return;
    const int answer = msgBox(n, c.title, c.text, 4);
    // 0: no box could be shown, so asking again would never end.
    if (answer == answerYes || answer == 0) return;
  }
}

int drawsToDelete(const DrawHistory& history, const GameParams& game) {
  const int count = history.drawCount;
  if (count < 1) return 0;
  // One draw past the offset must stay: a count of euroMergeOffset + 2 allows one deletion,
  // euroMergeOffset + 1 none.
  if (game.isEuro2004 == 1) return count > euroMergeOffset + 1 ? 1 : 0;
  // Alone, the first draw would keep its second draw after the count, where
  // the save writes it back: both go.
  if (game.isSuperloto == 1 && count >= 2 && secondDrawFollows(history, count - 1)) return 2;
  return 1;
}

std::string twoDrawsQuestion(const DrawHistory& history) {
  auto named = [&history](int i) {
    const DrawRecord& d = history.draw(i);
    return "N°" + numText(static_cast<float>(i)) + " (" + d.day + " " + d.date + ")";
  };
  // Draws are numbered from 1, so the count is also the newest index. At least two draws are
  // needed, which drawsToDelete ensures before it returns 2.
  const int last = history.drawCount;
  return "Le dernier tirage " + named(last) + " est le second tirage du tirage " + named(last - 1) +
         " : les deux tirages seront supprimés. Souhaitez vous les supprimer ?";
}

void deleteLastDraw(Numidor& n) {
  gfx::locate(1, 1);
  gfx::printLine(numText(static_cast<float>(n.history.drawCount)) + " ");
  gfx::inputLine("? ");
  const int removed = drawsToDelete(n.history, n.game);
  if (removed == 0) {
    msgBox(n, "Suppression impossible",
           n.history.drawCount < 1 ? "Il n'y a aucun tirage à supprimer."
                                   : "Les tirages Euromillion de 2004 à 2011 ne peuvent pas être supprimés.",
           0);
    return;
  }
  // A single draw goes without a question; for two, any answer but Yes leaves count and baseline
  // unchanged.
  if (removed == 2 && msgBox(n, "Suppression dernier tirage", twoDrawsQuestion(n.history), 4) != answerYes) return;
  // Only the count moves, the records stay in place: 120 draws less a pair gives 118, with deleted
  // raised by 2.
  n.history.drawCount -= removed;
  n.saveBaseline.deleted += removed;
  msgBox(n, "Dernier tirage supprimé", "Cliquez pour revenir au menu  ", 4);
  gfx::printLine(numText(static_cast<float>(n.history.drawCount)) + " ");
  gfx::inputLine("? ");
}

}  // namespace numidor
