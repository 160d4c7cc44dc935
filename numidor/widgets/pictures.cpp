// Picture routines of the main screen.
#include "numidor/widgets/pictures.h"

#include <algorithm>
#include <cmath>

namespace numidor {

namespace {

bool visible(gfx::Color pixel) { return pixel > 0x00FFFFFFu; }

}  // namespace

ContentBounds contentBounds(const gfx::Color* pixels, int width, int height) {
  auto at = [&](int x, int y) { return pixels[static_cast<long>(y) * width + x]; };
  ContentBounds b{-1, -1, -1, -1};
  // Each search stops at the first column or row holding a visible pixel, so
  // a narrow margin costs only a few columns and rows.
  for (int x = 0; x < width && b.left < 0; ++x) {
    for (int y = 0; y < height; ++y) {
      if (visible(at(x, y))) {
        b.left = x;
        break;
      }
    }
  }
  if (b.left < 0) return {0, 0, width - 1, height - 1};  // nothing visible
  for (int x = width - 1; x >= 0 && b.right < 0; --x) {
    for (int y = 0; y < height; ++y) {
      if (visible(at(x, y))) {
        b.right = x;
        break;
      }
    }
  }
  for (int y = 0; y < height && b.top < 0; ++y) {
    for (int x = 0; x < width; ++x) {
      if (visible(at(x, y))) {
        b.top = y;
        break;
      }
    }
  }
  for (int y = height - 1; y >= 0 && b.bottom < 0; --y) {
    for (int x = 0; x < width; ++x) {
      if (visible(at(x, y))) {
        b.bottom = y;
        break;
      }
    }
  }
  return b;
}

gfx::ImageId cropToContent(gfx::ImageId image) {
  const int width = gfx::imageWidth(image);
  const int height = gfx::imageHeight(image);
  const gfx::Color* pixels = gfx::lockPixels(image);
  if (pixels == nullptr) return 0;  // the graphics layer has reported the handle
  const ContentBounds b = contentBounds(pixels, width, height);
  gfx::unlockPixels(image);

  const gfx::ImageId cropped = gfx::createImage(b.right - b.left + 1, b.bottom - b.top + 1);
  // Without blending the put copies every pixel exactly, alpha included.
  gfx::setBlending(cropped, false);
  const gfx::ImageId previous = gfx::destination();
  gfx::setDestination(cropped);
  gfx::putImage(image, -b.left, -b.top);
  gfx::setDestination(previous);
  gfx::setBlending(cropped, true);
  gfx::freeImage(image);
  return cropped;
}

std::array<gfx::Vec2, 4> rotoZoomCorners(int x, int y, int width, int height, float angle,
                                         float xScale, float yScale, int pivotX, int pivotY) {
  using Ext = long double;  // each step in extended precision, stored single
  const float cornerX[4] = {float(-pivotX), float(-pivotX), float(width - pivotX - 1),
                            float(width - pivotX - 1)};
  const float cornerY[4] = {float(-pivotY), float(height - pivotY - 1),
                            float(height - pivotY - 1), float(-pivotY)};
  // The divisor is the routine's own (not 180 / pi); a positive angle turns
  // clockwise because the screen's y axis points down.
  const float r = static_cast<float>(-Ext(angle) / Ext(57.29578));
  const float s = static_cast<float>(std::sin(double(r)));
  const float c = static_cast<float>(std::cos(double(r)));
  std::array<gfx::Vec2, 4> corners;
  for (int i = 0; i < 4; ++i) {
    float cx = static_cast<float>(Ext(cornerX[i]) * Ext(xScale));
    float cy = static_cast<float>(Ext(cornerY[i]) * Ext(yScale));
    const Ext nx = std::nearbyint(Ext(cx) * c + Ext(cy) * s);
    cy = static_cast<float>(Ext(cy) * c - Ext(cx) * s);
    cx = static_cast<float>(nx + x);
    cy = static_cast<float>(Ext(cy) + y);
    corners[i] = {cx, cy};
  }
  return corners;
}

void drawRotoZoom(int x, int y, gfx::ImageId image, float angle, float xScale, float yScale,
                  int pivotX, int pivotY) {
  const int w = gfx::imageWidth(image);
  const int h = gfx::imageHeight(image);
  const auto d = rotoZoomCorners(x, y, w, h, angle, xScale, yScale, pivotX, pivotY);
  const gfx::Vec2 topLeft{0, 0};
  const gfx::Vec2 bottomLeft{0, double(h - 1)};
  const gfx::Vec2 bottomRight{double(w - 1), double(h - 1)};
  const gfx::Vec2 topRight{double(w - 1), 0};
  gfx::mapTriangle(image, topLeft, bottomLeft, bottomRight, d[0], d[1], d[2]);
  gfx::mapTriangle(image, topLeft, topRight, bottomRight, d[0], d[3], d[2]);
}

namespace {

// The centre drawRotated turns an image about: half its size, ties to even
// (a width of 5 pivots on 2, 7 on 4).
int pivot(int size) { return static_cast<int>(std::nearbyint(size / 2.0)); }

}  // namespace

void drawRotated(int x, int y, float angle, gfx::ImageId image) {
  drawRotoZoom(x, y, image, angle, 1.0f, 1.0f, pivot(gfx::imageWidth(image)), pivot(gfx::imageHeight(image)));
}

void copyScreen(gfx::ImageId& copy) {
  // The copy taken at the previous main screen is no longer needed.
  if (copy != 0 && copy != gfx::screen() && gfx::imageExists(copy)) gfx::freeImage(copy);
  copy = gfx::copyImage(gfx::screen());
}

void putScreen(gfx::ImageId image) { gfx::putImageScaled(image); }

namespace {

struct Box {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

// Every pixel drawRotated can draw on: the mapped triangles stay within
// their corners.
Box rotatedBox(int x, int y, float angle, gfx::ImageId image) {
  const int w = gfx::imageWidth(image), h = gfx::imageHeight(image);
  const auto corners = rotoZoomCorners(x, y, w, h, angle, 1.0f, 1.0f, pivot(w), pivot(h));
  double x1 = corners[0].x, y1 = corners[0].y, x2 = x1, y2 = y1;
  for (const gfx::Vec2& c : corners) {
    x1 = std::min(x1, c.x);
    y1 = std::min(y1, c.y);
    x2 = std::max(x2, c.x);
    y2 = std::max(y2, c.y);
  }
  return {static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)), static_cast<int>(std::ceil(x2)),
          static_cast<int>(std::ceil(y2))};
}

// That part of the destination as clearing it and putScreen(copy) leave it,
// for a copy of the destination's size.
void putScreenPart(gfx::ImageId copy, const Box& b) {
  const gfx::ImageId to = gfx::destination();
  const bool blend = gfx::blending(to);
  gfx::setBlending(to, false);
  gfx::fillBox(b.x1, b.y1, b.x2, b.y2, 0);
  gfx::setBlending(to, blend);
  gfx::putImageRect(copy, b.x1, b.y1, b.x2, b.y2, b.x1, b.y1);
}

}  // namespace

void turnPicture(int x, int y, gfx::ImageId screenCopy, gfx::ImageId picture) {
  const gfx::ImageId to = gfx::destination();
  // A copy of another size is stretched over the screen: every frame whole.
  const bool inPlace = gfx::imageWidth(screenCopy) == gfx::imageWidth(to) &&
                       gfx::imageHeight(screenCopy) == gfx::imageHeight(to);
  gfx::setAutoRefresh(false);
  Box last;
  for (int angle = 0; angle <= 360; ++angle) {
    const Box now = rotatedBox(x, y, static_cast<float>(angle), picture);
    if (angle == 0 || !inPlace) {
      gfx::clear(0);
      putScreen(screenCopy);
    } else {
      // The last picture goes, the copy comes back under both.
      putScreenPart(screenCopy, {std::min(last.x1, now.x1), std::min(last.y1, now.y1), std::max(last.x2, now.x2),
                                 std::max(last.y2, now.y2)});
    }
    drawRotated(x, y, static_cast<float>(angle), picture);
    gfx::refresh();
    last = now;
  }
  gfx::setAutoRefresh(true);
}

}  // namespace numidor
