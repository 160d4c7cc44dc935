// What the calculator launchers send and show, as pure functions of the
// dialog answers, the history's size and the game: the "Varpass" values of
// each calculator (or a refusal, when the dialog must come again), the lists
// numidor names in "listepass", the presence report, and the messages for a
// calculator that did not run to its end.
#pragma once

#include <optional>
#include <string>

#include "common/exchange.h"
#include "common/game.h"
#include "numidor/core/launcher_state.h"
#include "numidor/core/state.h"
#include "platform/process.h"

namespace numidor::combinations {

// The programs the launchers start from the program folder.
inline constexpr const char* bestcomboProgram = "bestcombo";
inline constexpr const char* latecomboProgram = "latecombo";
inline constexpr const char* presencecalcProgram = "presencecalc";
inline constexpr const char* pairgapProgram = "pairgap";
inline constexpr const char* gapgainProgram = "gapgain";
inline constexpr const char* resultviewProgram = "resultview";

// The values of a launcher dialog after "Valider" (0 for an empty box).
// Boxes may hold decimals; the calculators read whole numbers, so every
// value is taken rounded half to even.
struct ComboAnswers {
  int start = 0;
  int end = 0;
  int rank = 0;
  int size = 0;
  int depth = 0;
};

// Every plan updates `memory` as the launcher does, also when it refuses
// (the best dialog remembers the refused values, the late one does not).
// A refusal means: build the dialog again.
std::optional<CalcParams> bestComboPlan(const ComboAnswers& a, int drawCount, const GameParams& game,
                                        LauncherState& memory);
std::optional<CalcParams> lateComboPlan(const ComboAnswers& a, int drawCount, const GameParams& game,
                                        LauncherState& memory);
// a.start is the reference draw; a.end is not used. The look-back comes from
// "regloptim.ini" (tableA for the Euromillion games, tableB for the Loto ones).
std::optional<CalcParams> gapGainPlan(const ComboAnswers& a, int drawCount, const GameParams& game,
                                      const OptimTable& tableA, const OptimTable& tableB,
                                      LauncherState& memory);
// a.start is the reference draw. `previousEnd` is the interval end the last
// section left: presencecalc ranks the numbers from that draw up to the
// reference draw when it is an earlier draw, else over every draw up to it.
std::optional<CalcParams> presencePlan(const ComboAnswers& a, int drawCount, const GameParams& game,
                                       float previousEnd, LauncherState& memory);
// choice 1 to 6 from the questionnaire.
std::optional<CalcParams> pairGapPlan(int start, int choice, int drawCount, const GameParams& game,
                                      LauncherState& memory);

// The questionnaire's choice from a ticked caption ("3 : Triplet ..."), 0 when none.
int pairgapChoiceOf(const std::string& caption);

// "loto", "loto_Superloto", "euro" (both Euromillion games), "" for no game.
std::string gameFileTag(const GameParams& game);
// The list gapgain leaves for a rank and size, as numidor names it.
ViewerParams gapGainViewer(const GameParams& game, int rank, int size);
// The list pairgap leaves for a choice 1 to 6, as numidor names it (pairgap
// writes other capitals; names are matched without regard to case).
ViewerParams pairGapViewer(const GameParams& game, int choice);

// The 600 x 600 page of presencecalc's result.
std::string presencePage(int rank, int size, int start, const PresenceResult& result, float expectation);

// The message for a program that did not end well; empty when it did.
std::string runFailureText(const std::string& program, const RunResult& run);

}  // namespace numidor::combinations
