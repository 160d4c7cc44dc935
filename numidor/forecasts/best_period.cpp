/*
 * Back-tests one forecast with each calculation period from 5 to 70 draws over a single interval
 * and shows the results as one table. bestPeriodSearch asks for the interval, selection and
 * forecast, repeating the dialog until the interval is accepted, and stores the answers in the
 * forecast state before workingInput reads them back. periodTable then runs the back-tests,
 * periodRow reduces each tally to one line, and bestPeriodReport writes the page.
 */
#include "numidor/forecasts/best_period.h"

#include <optional>

#include "common/num_text.h"
#include "numidor/combotests/expectation.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "numidor/core/settings_dialog.h"
#include "numidor/forecasts/forecast_settings.h"
#include "numidor/widgets/pie.h"
#include "platform/kit/kit.h"

namespace numidor::forecasts {

namespace {

// numText puts a blank before a number that is not negative, so 5 becomes " 5". Literals such as
// "Gain à" therefore end without a space, and adding one would double it.
std::string nt(float v) { return numText(v); }

}  // namespace

SearchDialog makeSearchDialog(int drawCount) {
  SearchDialog d;
  d.dialog = kit::aKNewDialog("Meilleure période Pronostic ", 350, 375);
  kit::aKAddLabel(d.dialog, "Début", 10, 12);
  d.start = kit::aKAddTextBox(d.dialog, "",
                              std::string("Tirage Debut >70") + "< " + nt(static_cast<float>(drawCount - 1)), 90, 10,
                              200, 0);
  kit::aKAddLabel(d.dialog, "Fin", 10, 47);
  d.end = kit::aKAddTextBox(d.dialog, "", "Tirage Fin <= " + nt(static_cast<float>(drawCount)), 90, 45, 200, 0);
  kit::aKAddLabel(d.dialog, "Nbre Numéros (5 à 20)", 10, 85);
  d.selection = kit::aKAddNumberBox(d.dialog, "5", 220, 77, 25);
  // Each label has to end in its forecast's single digit, because bestPeriodSearch takes the
  // number from the last character of the chosen text.
  d.choice = kit::aKAddDropDown(d.dialog, "Choisir le Pronostic",
                                "Pronostic 1,Pronostic 2,Pronostic 3,Pronostic 4,Pronostic 5", 25, 150);
  d.validate = kit::aKAddButton(d.dialog, "Valider", 160, 300);
  d.exit = kit::aKAddButton(d.dialog, "Sortir", 10, 300);
  return d;
}

void clampSearchDialog(const SearchDialog& d) { clampNumberBox(d.dialog, d.selection, 5, 20); }

// For Euromillion the rows for m main numbers lie at m, 4 + m and 10 + m: 4 numbers are rows 4, 8
// and 14. Rows 10 and 11 belong to no m, so they raise the score but none of the hits columns.
// Five wins over 100..110 give 5 / 10 * 100 = 50 %.
PeriodRow periodRow(const combotests::RankTally& tally, const GameParams& game, int period, int rangeStart,
                    int rangeEnd) {
  const auto row = [&tally](int i) { return tally.counts[static_cast<std::size_t>(i)]; };
  const bool euro = combotests::isEuroGame(game);
  PeriodRow r;
  r.period = period;
  const float wins = euro ? combotests::tallySum(tally, 2, 15) : combotests::tallySum(tally, 2, 6);
  r.score = rangeEnd > rangeStart ? wins / static_cast<float>(rangeEnd - rangeStart) * 100.0f : 0.0f;
  for (int m = 2; m <= 5; ++m) {
    r.hits[static_cast<std::size_t>(m)] = euro ? row(m) + row(4 + m) + row(10 + m) : row(m);
    // m rises, so the last row found filled is the largest. Rows with extras do not count here: a
    // win in row 8 alone leaves bestRank at 0.
    if (row(m) != 0) r.bestRank = m;
  }
  // Loto's row 6 is 5 numbers plus the chance number, which the loop above does not reach.
  if (!euro) r.hits[5] += row(6);
  return r;
}

std::vector<PeriodRow> periodTable(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                                   const BackTestInput& input, ForecastState& state,
                                   const std::function<void(float piePercent)>& progress) {
  std::vector<PeriodRow> rows;
  // The tables of the interval are built once for all the back-tests.
  const PreparedBackTest prepared = prepareBackTest(history, game, fc, input);
  // Only the period changes from pass to pass; interval, selection and extras must stay as they
  // were when the shared tables were prepared.
  BackTestInput in = input;
  for (int p = firstSearchPeriod; p <= lastSearchPeriod; ++p) {
    in.period = p;
    // Every back-test clears and refills the slot, so the last one alone
    // decides what it holds: only that one writes it.
    ForecastState* slot = p == lastSearchPeriod ? &state : nullptr;
    const BackTestRun run = backTestWith(history, game, fc, in, prepared, slot, false, progress);
    rows.push_back(periodRow(run.tally, game, p, in.rangeStart, in.rangeEnd));
  }
  return rows;
}

std::string bestPeriodReport(const ForecastSpec& fc, const std::vector<PeriodRow>& rows, int rangeStart,
                             int rangeEnd, int selection) {
  std::string h = reportHead(PageHead::centred);
  h += fc.periodPageLine + "<br> <br> ";
  // A forecast without a rule line of its own for this page falls back on its ordinary one.
  h += (fc.periodRuleLine.empty() ? fc.ruleLine : fc.periodRuleLine) + "<br> ";
  h += "Présentation des scores obtenus pour des périodes de calcul Arrière<br> ";
  h += "variant de 5 à 70<br> ";
  h += "Pour un intervalle de calcul du tirage" + nt(static_cast<float>(rangeStart)) + " à " +
       nt(static_cast<float>(rangeEnd)) + "<br> ";
  h += "Pour une sélection de " + nt(static_cast<float>(selection)) + " numéros<br> <br> ";
  h += "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><td>Période </td><td>score</td>";
  for (int m = 2; m <= 5; ++m) h += "<td>Gain à" + nt(static_cast<float>(m)) + "</td>";
  h += "<td>meilleurscore</td><TR>";
  for (const PeriodRow& r : rows) {
    h += "<Td>" + nt(static_cast<float>(r.period)) + " tirages précédents</Td>";
    h += "<TD> " + nt(r.score) + " % </TD>";
    for (int m = 2; m <= 5; ++m) h += "<TD> " + nt(r.hits[static_cast<std::size_t>(m)]) + " </TD>";
    h += "<TD> " + nt(static_cast<float>(r.bestRank)) + " numéros </TD><TR>";
  }
  h += "<TR><br><br></TABLE>";
  return h;
}

void bestPeriodSearch(Numidor& n) {
  ForecastState& s = n.forecast;
  const int count = n.history.drawCount;
  SearchDialog d;
  while (true) {
    // Cleared before the dialog opens, so even leaving with Sortir drops the earlier forecast
    // settings. bestPeriodMode stays 1 during the search, and each return has to put it back to 0.
    n.forecastSet = 0;
    s.bestPeriodMode = 1;
    d = makeSearchDialog(count);
    if (runDialogLoop(d.dialog, d.validate, d.exit, [&d] { clampSearchDialog(d); }) == DialogEnd::cancelled) {
      s.bestPeriodMode = 0;
      return;
    }
    SettingsAnswers a;
    // The answers are read while the dialog still exists; its object numbers are not used after
    // the close below.
    a.start = kit::aKGetValue(kit::kTextBox, d.start);
    a.end = kit::aKGetValue(kit::kTextBox, d.end);
    const float selection = boxValue(kit::kNumberBox, d.selection);
    const std::string chosen = kit::aKGetValue(kit::kDropDown, d.choice);
    kit::aKCloseDialog(d.dialog);
    // A refused interval is not kept: a later section could run on it.
    const std::optional<SettingsInterval> interval = settingsInterval(a, count, 71);
    if (!interval) continue;  // a new dialog, without a message
    s.rangeStart = interval->start;
    s.rangeEnd = interval->end;
    s.calcSelection = selection;
    pause(n, 1);
    gfx::clear(gfx::rgb(0, 0, 0));
    gfx::setAutoRefresh(true);
    // "Pronostic 5" gives 5; an empty choice gives 0, which the range test below turns into no
    // forecast.
    const int choice = chosen.empty() ? 0 : toInt(numberValue(chosen.substr(chosen.size() - 1)));
    const BackTestInput in = workingInput(s);
    const std::optional<ForecastSpec> fc =
        choice >= 1 && choice <= 5 ? forecastSpec(choice, in) : std::optional<ForecastSpec>{};
    if (!fc) {
      // No forecast chosen: forecast 1's gate finds the settings cleared.
      s.bestPeriodMode = 0;
      settingsMissing(n);
      return;
    }
    combotests::Expectation e{s.expectation, s.expectationAll};
    combotests::runExpectation(n.game, in.selection, in.extraCount, e);
    s.expectation = e.expectation;
    s.expectationAll = e.expectationAll;

    const std::vector<PeriodRow> rows = periodTable(n.history, n.game, *fc, in, s, progressPie());
    // Ends at 71, one past the last period searched, and not at the best period found.
    s.calcPeriod = static_cast<float>(lastSearchPeriod + 1);
    n.htmlText = bestPeriodReport(*fc, rows, in.rangeStart, in.rangeEnd, in.selection);
    pause(n, 1);
    htmlBox(n, reportWidth, reportHeight, fc->periodBoxTitle, n.htmlText);
    n.htmlText.clear();
    s.bestPeriodMode = 0;
    return;
  }
}

}  // namespace numidor::forecasts
