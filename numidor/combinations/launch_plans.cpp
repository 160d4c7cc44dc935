// Varpass values, list names, the presence page and run failures.
#include "numidor/combinations/launch_plans.h"

#include <algorithm>
#include <cstddef>

#include "common/num_text.h"
#include "numidor/core/report.h"

namespace numidor::combinations {

namespace {

// Caps the pools of the best, late and gap-gain plans; the presence plan uses fixed pools of 30 to
// 40 and does not come here.
int numberMaxOf(const GameParams& game) { return toInt(game.numberMax); }

// The look-back cell of a size and rank; a cell outside the table reads 0
// (no look-back), like the cells "regloptim.ini" leaves empty.
float optimCell(const OptimTable& table, int size, int rank) {
  // The size is tested against the table before row 0 is read for its width, which stands for the
  // width of every row.
  if (size < 0 || rank < 0 || static_cast<std::size_t>(size) >= table.size() ||
      static_cast<std::size_t>(rank) >= table[0].size()) {
    return 0;
  }
  return table[static_cast<std::size_t>(size)][static_cast<std::size_t>(rank)];
}

// Seven whole numbers follow each other, so the compiler cannot notice two of them swapped. Fields
// not given here, such as the look-back and the pair choice, keep the defaults of CalcParams. The
// presence plan passes its oldest draw as `end`.
CalcParams comboParams(int start, int rank, int end, int pool, int size, int depth, int reuse,
                       const GameParams& game) {
  CalcParams p;
  p.rangeStart = start;
  p.presenceRank = rank;
  p.rangeEnd = end;
  p.poolSize = pool;
  p.comboSize = size;
  p.searchDepth = depth;
  p.reuseFlag = reuse;
  p.flags = flagsOf(game);
  return p;
}

// Leaves the interval alone, because the best and late plans store it at different moments. The
// reuse flag kept here is sent again by presencePlan.
void remember(LauncherState& memory, const CalcParams& p) {
  memory.presenceRank = p.presenceRank;
  memory.comboSize = p.comboSize;
  memory.searchDepth = p.searchDepth;
  memory.poolSize = p.poolSize;
  memory.reuseFlag = p.reuseFlag;
}

// With 100 draws the start runs from 1 to 99 and the end from start + 1 to 100, so an interval
// holds at least two draws. A history of one draw or none refuses everything.
bool intervalRefused(int start, int end, int drawCount) {
  return start < 1 || start > drawCount - 1 || end <= start || end > drawCount;
}

// numText puts a blank before a positive number, which must not get into a file name.
std::string withoutLeadingBlank(std::string text) {
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// "Listes/Ecart_gain_" + kind + tag + "_" + R + "_" + K + ".txt", R the last
// character of the rank's text, K the size's digits.
ViewerParams gapList(const GameParams& game, const std::string& kind, int rank, int size) {
  // Rank 3 reads " 3", so its last character is the bare digit. That works for ranks of one digit;
  // a size such as 16 needs all its digits and only loses its blank.
  const std::string rankText = numText(static_cast<float>(rank));
  ViewerParams v;
  v.listName = std::string(listFolderName) + "/" + gapListPrefix + kind + gameFileTag(game) + "_" + rankText.back() +
               "_" + withoutLeadingBlank(numText(static_cast<float>(size))) + ".txt";
  v.entrySize = size;
  v.flags = flagsOf(game);
  return v;
}

}  // namespace

// Unlike in lateComboPlan, an empty start always means draw 1 here, whatever an earlier run left
// in memory.
std::optional<CalcParams> bestComboPlan(const ComboAnswers& a, int drawCount, const GameParams& game,
                                        LauncherState& memory) {
  // The typed values are remembered before the empty boxes take their defaults.
  memory.lastComboStart = static_cast<float>(a.start);
  memory.lastComboEnd = static_cast<float>(a.end);
  memory.lastComboSize = static_cast<float>(a.size);
  const int start = a.start == 0 ? 1 : a.start;
  const int end = a.end == 0 ? drawCount : a.end;
  if (intervalRefused(start, end, drawCount)) return std::nullopt;
  // Depth 1 gives a pool of 32; depth 10 gives 50, which a game with 49 numbers cuts to 49.
  const int pool = std::min(2 * a.depth + 30, numberMaxOf(game));
  // Both limits must be passed: 7 numbers at depth 9 set the flag, 6 numbers at depth 10 do not.
  const int reuse = a.depth > 8 && a.size > 6 ? 1 : 0;
  const CalcParams p = comboParams(start, a.rank, end, pool, a.size, a.depth, reuse, game);
  remember(memory, p);
  return p;
}

// The interval is stored only once accepted and with its defaults filled in, so after one accepted
// run lastComboStart is no longer 0.
std::optional<CalcParams> lateComboPlan(const ComboAnswers& a, int drawCount, const GameParams& game,
                                        LauncherState& memory) {
  // The end has no such condition: an empty box means the newest draw on every call.
  const int end = a.end == 0 ? drawCount : a.end;
  // After an earlier validation an empty start box stays 0 and is refused.
  const int start = a.start == 0 && memory.lastComboStart == 0 ? 1 : a.start;
  if (intervalRefused(start, end, drawCount)) return std::nullopt;
  memory.lastComboStart = static_cast<float>(start);
  memory.lastComboEnd = static_cast<float>(end);
  memory.lastComboSize = static_cast<float>(a.size);
  const int pool = std::min(2 * a.depth + 30, numberMaxOf(game));
  int reuse = a.depth > 8 && a.size > 6 ? 1 : 0;
  // For whole numbers this is depth 9 alone. With 7 numbers the flag goes back to 0, where
  // bestComboPlan sends 1.
  if (a.depth > 8 && a.depth < 10 && a.size == 7) reuse = 0;
  const CalcParams p = comboParams(start, a.rank, end, pool, a.size, a.depth, reuse, game);
  remember(memory, p);
  return p;
}

std::optional<CalcParams> gapGainPlan(const ComboAnswers& a, int drawCount, const GameParams& game,
                                      const OptimTable& tableA, const OptimTable& tableB,
                                      LauncherState& memory) {
  // An empty start means the newest draw, not the first. With no history this gives 0, which the
  // next test refuses.
  const int start = a.start == 0 ? drawCount : a.start;
  if (start < 1 || start > drawCount) return std::nullopt;
  float lookBack = 0;
  // A game of neither kind keeps a look-back of 0, the same as an empty cell.
  if (game.isEuro == 1) {
    lookBack = optimCell(tableA, a.size, a.rank);
  } else if (game.isLotoOnly == 1 || game.isSuperloto == 1) {
    lookBack = optimCell(tableB, a.size, a.rank);
  }
  // With 600 draws a look-back of 500 stays; with 599 the limit is 499 and it becomes 598. Below
  // 100 draws the limit is negative, so even a 0 becomes drawCount - 1.
  if (lookBack > static_cast<float>(drawCount - 100)) lookBack = static_cast<float>(drawCount - 1);
  CalcParams p;
  p.rangeStart = start;
  p.presenceRank = a.rank;
  p.lookBack = toInt(lookBack);
  // Depth 1 gives 43 and depth 3 gives 49, before the cut to the game's highest number.
  p.poolSize = std::min(3 * a.depth + 40, numberMaxOf(game));
  p.comboSize = a.size;
  p.searchDepth = a.depth;
  p.flags = flagsOf(game);
  // Stored field by field rather than through remember(), which would overwrite the reuse flag
  // that presencePlan still sends.
  memory.presenceRank = p.presenceRank;
  memory.comboSize = p.comboSize;
  memory.searchDepth = p.searchDepth;
  memory.poolSize = p.poolSize;
  memory.lookBack = p.lookBack;
  return p;
}

std::optional<CalcParams> presencePlan(const ComboAnswers& a, int drawCount, const GameParams& game,
                                       float previousEnd, LauncherState& memory) {
  const int start = a.start == 0 ? drawCount : a.start;
  if (start < 1 || start > drawCount) return std::nullopt;
  const int pool = a.depth <= 1 ? 30 : (a.depth == 2 ? 35 : 40);
  // An end left by another section at or after the reference draw would give
  // presencecalc an empty ranking window: the whole history is ranked then.
  const int leftEnd = toInt(previousEnd);
  const int oldest = leftEnd >= 1 && leftEnd < start ? leftEnd : 1;
  // The range runs backwards here: rangeStart is the reference draw and rangeEnd the oldest draw
  // ranked. The reuse flag is the one already in memory, so storing it again changes nothing.
  const CalcParams p = comboParams(start, a.rank, oldest, pool, a.size, a.depth, memory.reuseFlag, game);
  remember(memory, p);
  return p;
}

std::optional<CalcParams> pairGapPlan(int start, int choice, int drawCount, const GameParams& game,
                                      LauncherState& memory) {
  const int reference = start == 0 ? drawCount : start;
  // A choice of 0, which pairgapChoiceOf gives when nothing is ticked, is refused like a draw
  // outside the history.
  if (reference < 1 || reference > drawCount || choice < 1 || choice > 6) return std::nullopt;
  CalcParams p;
  p.rangeStart = reference;
  p.pairgapChoice = choice;
  p.flags = flagsOf(game);
  memory.pairgapChoice = choice;
  return p;
}

int pairgapChoiceOf(const std::string& caption) {
  // Only the first character counts, so the captions must go on starting with their digit.
  if (caption.empty() || caption[0] < '1' || caption[0] > '6') return 0;
  return caption[0] - '0';
}

std::string gameFileTag(const GameParams& game) {
  switch (gameFromName(game.gameName)) {
    case Game::loto: return "loto";
    case Game::superloto: return "loto_Superloto";
    case Game::euro:
    case Game::euro2004: return "euro";
    case Game::none: break;
  }
  return "";
}

ViewerParams gapGainViewer(const GameParams& game, int rank, int size) { return gapList(game, "", rank, size); }

ViewerParams pairGapViewer(const GameParams& game, int choice) {
  // The choices with and without "doublons" share a list: 1 and 2 the pairs, 3 and 4 the triplets
  // at rank 2, 5 and 6 those at rank 3.
  if (choice <= 2) return gapList(game, "Duos", 2, 2);
  return gapList(game, "Triplets", choice <= 4 ? 2 : 3, 3);
}

std::string presencePage(int rank, int size, int start, const PresenceResult& result, float expectation) {
  std::string p = reportHead(PageHead::report);
  // The text stops right after "à" because numText brings its own blank.
  p += "Résultat de la recherche d'une combinaison présente au gain à" + numText(static_cast<float>(rank)) +
       " numéros<br>";
  p += "de " + numText(static_cast<float>(size)) + " Numéros<br>";
  p += "A partir du tirage" + numText(static_cast<float>(start)) + "<br>";
  p += "<br> <br> ";
  p += "Combinaison de numéros <br> ";
  p += "<br> <br> ";
  for (int32_t number : result.combo) p += numText(static_cast<float>(number)) + ".";
  p += "<br>";
  p += "La combinaison est présente sur les " + numText(static_cast<float>(result.presence)) +
       " derniers tirages <br>";
  p += "L'Espérance Mathématique pour cette combinaison est EM= " + numText(expectation) + "<br> ";
  p += "<br> ";
  return p;
}

std::string runFailureText(const std::string& program, const RunResult& run) {
  switch (run.outcome) {
    case RunOutcome::exited:
      // The empty text is the sign of success that the launchers test before reading any result.
      if (run.exitStatus == 0) return "";
      return "Le calcul de " + program + " n'a pas abouti (code de sortie " + std::to_string(run.exitStatus) +
             ") : aucun résultat n'est affiché.";
    case RunOutcome::killed:
      return "Le calcul de " + program + " a été interrompu (signal " + std::to_string(run.exitStatus) +
             ") : aucun résultat n'est affiché.";
    case RunOutcome::missing:
      return "Le programme " + program + " est absent du dossier de Numidor.";
    case RunOutcome::notStarted:
    case RunOutcome::badName:
      break;
  }
  return "Le programme " + program + " n'a pas pu être lancé.";
}

}  // namespace numidor::combinations
