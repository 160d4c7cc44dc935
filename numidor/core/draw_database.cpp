// Settings files, draw loads, download and save.
#include "numidor/core/draw_database.h"

#include "common/atomic_file.h"
#include "common/items.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "platform/process.h"

namespace numidor {

// Reads the two settings files and moves draws between the program folder and the shared history.
// A load fills n.history together with n.saveBaseline, and the save hands both to saveGameDraws,
// so they must stay a matching pair. Failures mostly go through reportFailure, which throws
// EndProgram on No; after any other answer the code carries on with whatever was read.
Status parseOptimTables(std::string bytes, OptimTable& euro, OptimTable& loto) {
  ItemReader reader(std::move(bytes), ItemPolicy::numidor);
  struct Run {
    int rank;
    int firstSize;
  };
  // Sizes 5 to 16 give 12 pairs each for ranks 2 and 3, sizes 10 to 16 give 7 for rank 4: 12 + 12
  // + 7 = 31 pairs.
  constexpr Run runs[] = {{2, 5}, {3, 5}, {4, 10}};
  for (const Run& run : runs) {
    for (int size = run.firstSize; size <= 16; ++size) {
      const float a = reader.readSingle();
      const float b = reader.readSingle();
      // Tested after both reads and before either store, so a lone last number is dropped while
      // earlier pairs stay.
      if (reader.pastEnd()) {
        return errorStatus(ErrorKind::pastEnd,
                           std::string("Le fichier ") + optimFileName + " est incomplet.");
      }
      euro[std::size_t(size)][std::size_t(run.rank)] = a;
      loto[std::size_t(size)][std::size_t(run.rank)] = b;
    }
  }
  return okStatus();
}

void readOptimFile(Numidor& n) {
  const std::optional<std::string> bytes = readWholeFile(n.folder / optimFileName);
  if (!bytes) {
    reportFailure(n, errorStatus(ErrorKind::fileNotFound, std::string("Fichier introuvable : ") + optimFileName));
    return;
  }
  reportFailure(n, parseOptimTables(*bytes, n.optimTableA, n.optimTableB));
}

std::string readBaseFile(Numidor& n) {
  const std::optional<std::string> bytes = readWholeFile(n.folder / baseFileName);
  if (!bytes) {
    reportFailure(n, errorStatus(ErrorKind::fileNotFound, std::string("Fichier introuvable : ") + baseFileName));
    return {};
  }
  ItemReader reader(*bytes, ItemPolicy::numidor);
  std::string word = reader.readText();
  if (reader.pastEnd()) {
    reportFailure(n, errorStatus(ErrorKind::pastEnd, std::string("Le fichier ") + baseFileName + " est vide."));
  }
  return word;
}

void loadGame(Numidor& n, Game game) {
  reportFailure(n, loadGameDraws(n.folder, game, n.history, &n.saveBaseline));
}

void loadAtStartUp(Numidor& n, const std::string& gameWord) {
  const Game game = gameFromName(gameWord);
  // The unknown word is kept as the game name, but count and baseline are reset so that no earlier
  // draws remain in use. A later reloadDraws then falls back to Loto.
  if (game == Game::none) {
    n.game = gameParams(Game::none);
    n.game.gameName = gameWord;
    n.history.drawCount = 0;
    n.saveBaseline = SaveBaseline{};
    return;
  }
  loadGame(n, game);
  // Reached even after a failed load if the user went on; a No leaves n.game as it was.
  n.game = gameParams(game);
  pause(n, 1);
  htmlBox(n, openingPageSize, openingPageSize, "Ouverture...", openingPage(game));
}

void reloadDraws(Numidor& n) {
  Game game = gameFromName(n.game.gameName);
  if (game == Game::none) game = Game::loto;
  loadGame(n, game);
  if (game != Game::euro2004) n.game = gameParams(game);
}

void downloadDraws(Numidor& n) {
  const RunResult run = runProgram(n.folder, drawfetchProgram, WindowMode::hidden);
  // A program that ended with a non-zero status counts as a failure, just like one that could not
  // be found.
  if (run.outcome == RunOutcome::exited && run.exitStatus == 0) {
    msgBox(n, "Téléchargement réalisée avec succés  ", "Les bases de données  sont à jour ", 4);
  } else {
    // drawfetch keeps every file it could not replace whole, so the reload
    // below still reads a consistent set.
    const std::string why = run.outcome == RunOutcome::missing
                                ? "Le programme de téléchargement est introuvable."
                                : "Le téléchargement a échoué.";
    msgBox(n, "Téléchargement non réalisé", why + " Les bases de données n'ont pas toutes été mises à jour.",
           16);
  }
  // Runs after either outcome and replaces the history in memory, so unsaved changes to it are
  // lost.
  reloadDraws(n);
}

void saveDraws(Numidor& n) {
  pause(n, 1);
  if (msgBox(n, "Sauvegarde Bases de données", "Souhaitez vous Sauvegarder les bases de données ?   ", 3) !=
      answerYes) {
    return;
  }
  const Status saved = saveGameDraws(n.folder, n.game, n.history, &n.saveBaseline);
  // A failed write gets the error box, where No ends the program; the refusals below only inform
  // and return.
  if (saved.kind == ErrorKind::writeFailed) {
    reportFailure(n, saved);
    return;
  }
  if (!saved.ok()) {
    // Fewer draws than the file holds, a file that would not read back the
    // same, a file changed on disk since the load or made read-only is never
    // written: the box says why, and the draws stay in memory.
    msgBox(n, "Sauvegarde non réalisée", saved.message, 16);
    return;
  }
  pause(n, 1);
  msgBox(n, "Sauvegarde réalisée avec succés", "Cliquez pour revenir au menu ", 4);
}

}  // namespace numidor
