// Main screen, picture animation and menu loop.
#include "numidor/core/main_screen.h"

#include "numidor/core/conventions.h"
#include "numidor/core/menu.h"
#include "numidor/widgets/pictures.h"

namespace numidor {

std::string pictureName(const GameParams& game, int pictureNumber) {
  return std::string(game.isEuro == 1 ? "euro" : "loto") + std::to_string(pictureNumber) + ".png";
}

void mainScreen(Numidor& n) {
  pause(n, 1);
  newScreen(mainScreenWidth, mainScreenHeight);
  // A section may leave the window refreshed on request (a dialog does).
  gfx::setAutoRefresh(true);
  gfx::clear(screenBlue);
  menuShow(n.menuBar);
  copyScreen(n.mainScreenCopy);

  std::uniform_int_distribution<int> pick(1, 5);
  const std::string name = pictureName(n.game, pick(n.random));
  if (n.pictureHandle != 0) gfx::freeImage(n.pictureHandle);
  n.pictureHandle = 0;
  const gfx::ImageId loaded = gfx::loadPng((n.folder / name).string());
  if (loaded == 0) {
    // One box for the missing picture; the screen goes on without it.
    runtimeErrorBox(n, 53, "File not found", " " + name);
    return;
  }
  n.pictureHandle = cropToContent(loaded);

  turnPicture(550, 280, n.mainScreenCopy, n.pictureHandle);
}

std::int16_t waitForMenuChoice(Numidor& n) {
  while (true) {
    const std::int16_t code = menuCheck(n.menuBar, -1);
    n.menuChoice = code;
    if (code == quitCode || (code != 0 && sectionFor(n.menu, code) != nullptr)) return code;
    // Nothing chosen: sleep until the next mouse or key event (or the
    // window closes), so the menu at rest costs no processor time.
    gfx::waitForInput();
  }
}

void menuLoop(Numidor& n) {
  while (true) {
    mainScreen(n);
    const std::int16_t code = waitForMenuChoice(n);
    if (code == quitCode) return;
    sectionFor(n.menu, code)(n);
  }
}

}  // namespace numidor
