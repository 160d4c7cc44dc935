// What the tests of the picture's turn compare the frames shown with: the
// frames drawn the plain way, each on the whole screen.
#pragma once

#include <cstdint>
#include <vector>

#include "numidor/widgets/pictures.h"
#include "platform/gfx/gfx.h"

namespace numidor::testing {

struct Area {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // corners included
};

// A digest of an area of a frame: eight lanes over pairs of pixels, so that
// it keeps up with the frames it is given.
inline std::uint64_t frameDigest(const gfx::Color* pixels, int width, const Area& a) {
  std::uint64_t lane[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int y = a.y1; y <= a.y2; ++y) {
    const gfx::Color* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    int x = a.x1;
    for (; x + 15 <= a.x2; x += 16)
      for (int k = 0; k < 8; ++k) {
        const std::uint64_t pair = row[x + 2 * k] | std::uint64_t(row[x + 2 * k + 1]) << 32;
        lane[k] = (lane[k] ^ pair) * 0x100000001B3ull;
      }
    for (; x <= a.x2; ++x) lane[0] = (lane[0] ^ row[x]) * 0x100000001B3ull;
  }
  std::uint64_t digest = 0;
  for (int k = 0; k < 8; ++k) digest = (digest ^ lane[k]) * 0x9E3779B97F4A7C15ull;
  return digest;
}

// The digests of the area in the 361 frames that clearing the screen,
// putScreen(copy) and drawRotated(x, y, angle, picture) draw, on an image
// of the current destination's size; the destination is left as it was.
inline std::vector<std::uint64_t> plainTurnDigests(int x, int y, gfx::ImageId copy, gfx::ImageId picture,
                                                   const Area& area) {
  const gfx::ImageId screen = gfx::destination();
  const int width = gfx::imageWidth(screen);
  const gfx::ImageId frame = gfx::copyImage(screen);
  gfx::setDestination(frame);
  std::vector<std::uint64_t> digests;
  for (int angle = 0; angle <= 360; ++angle) {
    gfx::clear(0);
    putScreen(copy);
    drawRotated(x, y, static_cast<float>(angle), picture);
    digests.push_back(frameDigest(gfx::lockPixels(frame), width, area));
    gfx::unlockPixels(frame);
  }
  gfx::setDestination(screen);
  gfx::freeImage(frame);
  return digests;
}

}  // namespace numidor::testing
