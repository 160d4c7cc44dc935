// What a test reads back from a dialog on the screen.
#pragma once

#include <string>

#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"

namespace kit {

// True when the text box or number box at `r` shows `text` as the kit draws
// it: the text's rows from the left padding hold the same text drawn alone,
// then the caret's column (black when `caret`), then field up to the frame.
inline bool boxShows(const Rect& r, const std::string& text, bool caret) {
  const int w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
  const gfx::Color field = gfx::rgb(255, 255, 255), ink = gfx::rgb(0, 0, 0);
  const gfx::ImageId keep = gfx::destination();
  const gfx::ImageId alone = gfx::createImage(w, h);
  gfx::setDestination(alone);
  gfx::clear(field);
  gfx::setTextMode(gfx::TextMode::Transparent);
  gfx::setColor(ink);
  gfx::drawText(4, 3, text);
  gfx::setDestination(keep);
  bool same = true;
  const int end = 4 + gfx::textWidth(gfx::kDefaultFont, text);
  for (int y = 3; y < 19; ++y) {
    for (int x = 4; x < w - 4 || x <= end; ++x) {
      const gfx::Color want = x < end ? gfx::getPixel(alone, x, y) : (x == end && caret ? ink : field);
      same = same && gfx::getPixel(gfx::screen(), r.x1 + x, r.y1 + y) == want;
    }
  }
  gfx::freeImage(alone);
  return same;
}

}  // namespace kit
