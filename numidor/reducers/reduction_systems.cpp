// Reduction systems: dialog clamps, selection grid and the section.
#include "numidor/reducers/reduction_systems.h"

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/settings_dialog.h"
#include "numidor/widgets/grid_picker.h"
#include "platform/kit/kit.h"

namespace numidor::reducers {

// Runs the section from the settings dialog to the page of the player's own numbers. The dialog
// loop clamps the three boxes on its passes, so the values read afterwards choose an existing file
// and a size from 6 to 30. The stored system is shown first as positions; if the player accepts,
// the grid returns until the count ticked equals the system's `played`, and the page is built
// again with those numbers. Cancelling, a failed load or an empty pick ends the section early.
ReductionBoxes clampReductionBoxes(ReductionBoxes b) {
  const auto value = [](const std::string& t) { return numberValueSingle(t); };
  if (value(b.size) < smallestSelection) b.size = "6";
  if (value(b.size) > largestSelection) b.size = "30";
  if (value(b.hits) < 2) b.hits = "2";
  if (value(b.hits) > 4) b.hits = "4";
  // Needs g already clamped: with g 9 and m 1, g becomes 4 and m follows to 4. It also gives m its
  // lower bound, since g is at least 2 here.
  if (value(b.hits) > value(b.drawn)) b.drawn = b.hits;
  if (value(b.drawn) > 5) b.drawn = "5";
  return b;
}

ReductionDialog makeReductionDialog() {
  ReductionDialog d;
  d.dialog = kit::aKNewDialog("Réglages Systeme Réducteur", 380, 320);
  kit::aKAddLabel(d.dialog, "Longueur de combinaison 5 numéros", 10, 12);
  kit::aKAddLabel(d.dialog, "Nbre de numéros Sélection", 10, 47);
  kit::aKAddLabel(d.dialog, "Garantie souhaitée", 10, 80);
  kit::aKAddLabel(d.dialog, "si", 110, 112);
  kit::aKAddLabel(d.dialog, "parmi la Sélection", 210, 112);
  d.sizeBox = kit::aKAddNumberBox(d.dialog, "6", 230, 45, 25);
  d.hitsBox = kit::aKAddNumberBox(d.dialog, "2", 35, 110, 25);
  d.drawnBox = kit::aKAddNumberBox(d.dialog, "2", 140, 110, 25);
  d.validate = kit::aKAddButton(d.dialog, "Valider", 230, 205);
  d.cancel = kit::aKAddButton(d.dialog, "Annuler", 5, 205);
  return d;
}

void selectionGrid(PickerRecords& p, int numberMax, float played) {
  PickerBox& box = p.pickerBox;
  box.x1 = 100, box.y1 = 100, box.x2 = 780, box.y2 = 720;
  box.backColor = gfx::rgb(242, 245, 169);
  box.frameColor = gfx::rgb(255, 255, 255);
  box.multiSelect = 1;
  box.prompt = " Saisie de la sélection de " + numText(played) + " à réduire";
  box.promptColor = gfx::rgb(255, 0, 0);
  box.promptSize = 18;
  box.bandColor = gfx::rgb(0, 255, 255);
  PickerGrid& grid = p.pickerGrid;
  grid.cellCount = static_cast<std::int16_t>(numberMax);
  grid.columns = 5;
  grid.cellHeight = 28;
  grid.cellWidth = 28;
  grid.cellColor = gfx::rgb(255, 255, 255);
  grid.tickColor = gfx::rgb(247, 12, 12);
  grid.gap = 10;
  grid.captionColor = gfx::rgb(247, 12, 12);
  grid.captionSize = 25;
  // Slot i captions cell i, so slot 0 is left alone; the second test keeps a large numberMax
  // inside the array.
  for (int i = 1; i <= numberMax && i < static_cast<int>(p.pickerCaptions.size()); ++i) {
    p.pickerCaptions[static_cast<std::size_t>(i)] = numText(static_cast<float>(i));
  }
}

namespace {

// Writes a corrected text back into its box and redraws it.
void writeBack(int dialog, int box, const std::string& before, const std::string& after) {
  // The clamps run again and again while the dialog is open, so an unchanged box is neither set
  // nor redrawn.
  if (before == after) return;
  kit::aKSetValue(kit::kNumberBox, box, after);
  kit::aKDrawObject(dialog, kit::kNumberBox, box);
}

}  // namespace

void clampReductionDialog(const ReductionDialog& d) {
  ReductionBoxes read;
  read.size = kit::aKGetValue(kit::kNumberBox, d.sizeBox);
  read.hits = kit::aKGetValue(kit::kNumberBox, d.hitsBox);
  read.drawn = kit::aKGetValue(kit::kNumberBox, d.drawnBox);
  const ReductionBoxes fixed = clampReductionBoxes(read);
  writeBack(d.dialog, d.sizeBox, read.size, fixed.size);
  writeBack(d.dialog, d.hitsBox, read.hits, fixed.hits);
  writeBack(d.dialog, d.drawnBox, read.drawn, fixed.drawn);
}

namespace {

void showPage(Numidor& n, const char* title, std::string page) {
  // The page is kept in the state while the box shows it, and emptied once htmlBox returns.
  n.htmlText = std::move(page);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, title, n.htmlText);
  n.htmlText.clear();
}

}  // namespace

void reductionSystems(Numidor& n) {
  const ReductionDialog d = makeReductionDialog();
  if (runDialogLoop(d.dialog, d.validate, d.cancel, [&d] { clampReductionDialog(d); }) == DialogEnd::cancelled) {
    return;
  }
  pause(n, 1);
  gfx::clear(gfx::rgb(0, 0, 0));
  gfx::setAutoRefresh(true);
  const float systemSize = boxValue(kit::kNumberBox, d.sizeBox);
  const float guaranteeHits = boxValue(kit::kNumberBox, d.hitsBox);
  const float guaranteeDrawn = boxValue(kit::kNumberBox, d.drawnBox);

  ReductionFile file;
  const Status loaded = loadReductionFile(n.folder, guaranteeHits, guaranteeDrawn, file);
  if (!loaded.ok()) {
    // Nothing sound can be shown from a file that did not load.
    reportFailure(n, loaded);
    return;
  }
  const ReductionSystem& system = file.systems.at(static_cast<std::size_t>(toInt(systemSize)));
  showPage(n, "Affichage Systèmes réducteurs ", reductionPage(system));

  if (msgBox(n, "Hello", "Souhaitez vous créer les combinaisons à partir de votre sélection", 1) != answerOk) {
    return;
  }
  const int numberMax = toInt(n.game.numberMax);
  // The count to tick comes from the file's own `played`, the bound its positions were checked
  // against.
  const int wanted = static_cast<int>(system.played);
  PickerRecords& p = n.picker;
  while (true) {
    gridScreen(p);
    // The records are filled again on each turn, before pickFromGrid reads them.
    selectionGrid(p, numberMax, system.played);
    p.pickMask = pickFromGrid(p);
    const int count = decodePick(p.pickMask, numberMax, p.pickedNumbers);
    p.pickCount = static_cast<float>(count);
    // An empty pick leaves the section and must be tested before the match. Any other wrong count,
    // such as 9 when 12 are wanted, goes round again.
    if (count == 0) return;
    if (count == wanted) break;
  }
  std::vector<int> selection;
  // Walking the numbers upwards gives an ascending selection whatever the order of the ticks. Its
  // length equals `played`, so every position of the system finds a number.
  for (int i = 1; i <= numberMax; ++i) {
    if (p.pickedNumbers[static_cast<std::size_t>(i)] == 1) selection.push_back(i);
  }
  showPage(n, "Affichage Sytèmes réducteurs ", reductionPage(system, &selection));
}

}  // namespace numidor::reducers
