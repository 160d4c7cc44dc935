// The picture routines of the main screen: trimming a picture to its visible
// pixels, drawing an image rotated (and scaled) about one of its pixels, and
// taking and putting back a copy of the screen.
#pragma once

#include <array>

#include "platform/gfx/gfx.h"

namespace numidor {

// Bounding rectangle of the visible pixels (alpha not 0), right and bottom
// inclusive; the whole image when no pixel is visible.
struct ContentBounds {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
ContentBounds contentBounds(const gfx::Color* pixels, int width, int height);

// Returns a new image holding the visible part of `image`, pixels copied
// exactly (alpha included), with blending on; `image` is freed. 0 when
// `image` names no image.
gfx::ImageId cropToContent(gfx::ImageId image);

// Where the corners of an image land (0 top-left, 1 bottom-left,
// 2 bottom-right, 3 top-right) when its pixel (pivotX, pivotY) is put on
// (x, y), scaled, and turned clockwise on the screen by `angle` degrees.
std::array<gfx::Vec2, 4> rotoZoomCorners(int x, int y, int width, int height, float angle,
                                         float xScale, float yScale, int pivotX, int pivotY);

void drawRotoZoom(int x, int y, gfx::ImageId image, float angle, float xScale, float yScale,
                  int pivotX, int pivotY);
// Unscaled, about the image's centre, which lands on (x, y).
void drawRotated(int x, int y, float angle, gfx::ImageId image);

// Makes `copy` a new copy of the screen; the image it named before is freed.
void copyScreen(gfx::ImageId& copy);
// Puts the whole image over the whole current destination, scaled to fit.
void putScreen(gfx::ImageId image);

// The main screen's picture turning once, its centre on (x, y) of the screen:
// a frame for each angle from 0 to 360 degrees, each what clearing the screen,
// putScreen(screenCopy) and drawRotated leave, and each shown on the window
// before the next is drawn (refresh on request meanwhile, automatic after).
// From one frame to the next only the part under the picture is drawn again.
void turnPicture(int x, int y, gfx::ImageId screenCopy, gfx::ImageId picture);

}  // namespace numidor
