// Primitives, logical coordinates, put / get and mapped triangles. Every
// routine clips to the image it draws into and takes the drawing lock, so the
// presenter never copies a half-drawn primitive.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/gfx_internal.h"

namespace gfx {
namespace detail {

// Both ends are inclusive and may come in either order. On an image 100 wide, x from 120 down to
// 90 fills columns 90 to 99.
void span(Image& im, int x1, int x2, int y, Color c) {
  if (y < 0 || y >= im.height) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, im.width - 1);
  if (x1 > x2) return;
  Color* row = im.pixels.data() + size_t(y) * size_t(im.width);
  // Without blending the colour is stored as it is, alpha included, even when that alpha is 0.
  // With blending an opaque colour takes the same fast fill, and a fully transparent one changes
  // nothing.
  if (!im.settings.blend || (c >> 24) == 255) {
    std::fill(row + x1, row + x2 + 1, c);
  } else if ((c >> 24) != 0) {
    for (int x = x1; x <= x2; ++x) row[x] = blendOver(row[x], c);
  }
}

namespace {

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                 double xmax, double ymax) {
  // t runs from 0 at the first point to 1 at the second; t0 and t1 close in on the part that is
  // inside.
  double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  // The four sides are left, right, top and bottom, and a point is inside a side when t * p <= q.
  // For x from -10 to 10 with xmin 0, p is -20 and q is -10, so the segment enters at t = 0.5,
  // where x is 0.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so it is wholly inside or wholly outside it, and
    // dividing by p is impossible.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      double t = q[i] / p[i];
      // A negative p means the segment is entering across this side, which can only raise t0; a
      // positive p means it is leaving, which can only lower t1. Nothing is left once the two
      // cross.
      if (p[i] < 0) {
        if (t > t1) return false;
        t0 = std::max(t0, t);
      } else {
        if (t < t0) return false;
        t1 = std::min(t1, t);
      }
    }
  }
  // The new start is kept aside because x2 and y2 must still be computed from the old one.
  double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

}  // namespace

void drawLine(Image& im, int x1, int y1, int x2, int y2, Color c) {
  // Far-away end points are first brought near the image so that the walk
  // below stays short; near ones keep their exact pixel path.
  const int kNear = 1 << 15;
  if (std::abs(x1) > kNear || std::abs(y1) > kNear || std::abs(x2) > kNear || std::abs(y2) > kNear) {
    double ax = x1, ay = y1, bx = x2, by = y2;
    // The clip box reaches two pixels past the image on every side, so a cut end lies outside the
    // visible pixels.
    if (!clipSegment(ax, ay, bx, by, -2, -2, im.width + 1, im.height + 1)) return;
    x1 = int(std::lround(ax));
    y1 = int(std::lround(ay));
    x2 = int(std::lround(bx));
    y2 = int(std::lround(by));
  }
  // Besides being faster, this clips the row once instead of testing pixel by pixel.
  if (y1 == y2) {
    span(im, x1, x2, y1, c);
    return;
  }
  // Bresenham's walk with dy held negative, so one error term serves all directions. From (0,0) to
  // (3,1), dx = 3, dy = -1 and err starts at 2, which plots (0,0), (1,0), (2,1) and (3,1).
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(im, x1, y1, c);
    // Tested after plotting, so the end point is drawn and a line of zero length still sets one
    // pixel.
    if (x1 == x2 && y1 == y2) break;
    // Both tests below must use the error from before either step, otherwise a diagonal move would
    // be judged on a half-updated value.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

}  // namespace detail

using namespace detail;

namespace {

// Recursive, because a thread between lockPixels and unlockPixels may still call drawing routines,
// and plotLineTo or putImageScaled reach others that lock.
std::recursive_mutex& drawLock() { return ctx().drawMutex; }

// The points of a circle outline of radius r around (0, 0), each once.
// Octant walk with the other coordinate rounded, so the outline stays
// connected and round for fractional radii.
std::vector<std::pair<int, int>> circlePoints(double r) {
  std::vector<std::pair<int, int>> pts;
  // Written as a negated comparison so that NaN is rejected too. The upper bound keeps the list
  // and the walk finite in practice.
  if (!(r >= 0) || r > 1e6) return pts;
  // The walk stops at the diagonal, about r / sqrt(2). For r = 5 the limit is 4 and the pairs are
  // (0,5), (1,5), (2,5) and (3,4); at a = 4, b is 3 and the loop ends.
  int limit = int(std::floor(r / std::numbers::sqrt2 + 0.5));
  for (int a = 0; a <= limit; ++a) {
    double v = r * r - double(a) * a;
    int b = v > 0 ? int(std::floor(std::sqrt(v) + 0.5)) : 0;
    if (b < a) break;
    const int cand[8][2] = {{a, b}, {b, a}, {-a, b}, {-b, a}, {a, -b}, {b, -a}, {-a, -b}, {-b, -a}};
    for (auto& p : cand) pts.emplace_back(p[0], p[1]);
  }
  // Mirroring repeats the points on the axes and diagonals, and a repeated point would be blended
  // twice. For r = 0 the eight copies of (0,0) shrink to one.
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  return pts;
}

// Brings an angle into the range from 0 up to but not including 2 pi, so arc can compare angles
// directly. Infinite and NaN angles count as 0.
double wrapAngle(double a) {
  const double twoPi = 2 * std::numbers::pi;
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, twoPi);
  if (a < 0) a += twoPi;
  if (a >= twoPi) a = 0;  // -tiny + 2pi rounds up to 2pi
  return a;
}

}  // namespace

void clear(Color c) {
  std::lock_guard lock(drawLock());
  // The colour replaces every pixel even when blending is on, so clearing to a translucent colour
  // really stores that alpha.
  if (Image* im = drawTarget()) std::fill(im->pixels.begin(), im->pixels.end(), c);
}

void pset(int x, int y, Color c) {
  std::lock_guard lock(drawLock());
  if (Image* im = drawTarget({x, y, x, y})) plot(*im, x, y, c);
}

// Reads the source image, while pset writes to the destination; the two may differ.
Color point(int x, int y) { return getPixel(ctx().src, x, y); }

Color getPixel(ImageId id, int x, int y) {
  std::lock_guard lock(drawLock());
  Image* im = checkedImage(id);
  // Outside the image the result is 0, which a transparent black pixel also gives; only a bad id
  // reports an error.
  if (!im || x < 0 || y < 0 || x >= im->width || y >= im->height) return 0;
  return im->pixels[size_t(y) * size_t(im->width) + size_t(x)];
}

void line(int x1, int y1, int x2, int y2, Color c) {
  std::lock_guard lock(drawLock());
  const PixelRect area{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (Image* im = drawTarget(area)) drawLine(*im, x1, y1, x2, y2, c);
}

void box(int x1, int y1, int x2, int y2, Color c) {
  std::lock_guard lock(drawLock());
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  Image* im = drawTarget({x1, y1, x2, y2});
  if (!im) return;
  span(*im, x1, x2, y1, c);
  // A box one row high or one column wide has coinciding sides; they are drawn once so that a
  // translucent colour is not applied twice.
  if (y2 != y1) span(*im, x1, x2, y2, c);
  // The columns leave out the corner rows already drawn. A box from (0,0) to (3,3) gets 4 + 4
  // pixels from the rows and 2 + 2 from the columns. Limiting y to the image also keeps the loop
  // short for huge boxes.
  for (int y = std::max(y1 + 1, 0); y <= std::min(y2 - 1, im->height - 1); ++y) {
    plot(*im, x1, y, c);
    if (x2 != x1) plot(*im, x2, y, c);
  }
}

void fillBox(int x1, int y1, int x2, int y2, Color c) {
  std::lock_guard lock(drawLock());
  // Only y needs ordering for the loop, since span orders x itself.
  if (y1 > y2) std::swap(y1, y2);
  Image* im = drawTarget({std::min(x1, x2), y1, std::max(x1, x2), y2});
  if (!im) return;
  for (int y = std::max(y1, 0); y <= std::min(y2, im->height - 1); ++y) span(*im, x1, x2, y, c);
}

void circle(double cx, double cy, double radius, Color c) {
  std::lock_guard lock(drawLock());
  Image* im = drawTarget();
  if (!im) return;
  int x0 = toPixel(cx), y0 = toPixel(cy);
  for (auto [dx, dy] : circlePoints(std::fabs(radius))) plot(*im, x0 + dx, y0 + dy, c);
}

void fillCircle(double cx, double cy, double radius, Color c) {
  std::lock_guard lock(drawLock());
  Image* im = drawTarget();
  if (!im) return;
  double r = std::fabs(radius);
  // Refuses NaN and radii that would make the loop and the integer conversion below run away.
  if (!(r <= 1e6)) return;
  int x0 = toPixel(cx), y0 = toPixel(cy);
  int ri = int(std::floor(r + 0.5));
  for (int dy = -ri; dy <= ri; ++dy) {
    double v = r * r - double(dy) * dy;
    // Rounding the radius up can put the outermost row just beyond the circle. For radius 2.5, ri
    // is 3 and v is 6.25 - 9, so one pixel is drawn there, matching the outline that circlePoints
    // gives.
    if (v < 0) {
      if (std::abs(dy) == ri) span(*im, x0, x0, y0 + dy, c);  // the rounded tips
      continue;
    }
    // The half width is rounded as in circlePoints. For radius 2.5 at dy = 2, the root of 2.25 is
    // 1.5 and half becomes 2, five pixels in all.
    int half = int(std::floor(std::sqrt(v) + 0.5));
    span(*im, x0 - half, x0 + half, y0 + dy, c);
  }
}

void arc(double cx, double cy, double radius, double start, double end, Color c) {
  std::lock_guard lock(drawLock());
  Image* im = drawTarget();
  if (!im) return;
  double a0 = wrapAngle(start), a1 = wrapAngle(end);
  int x0 = toPixel(cx), y0 = toPixel(cy);
  for (auto [dx, dy] : circlePoints(std::fabs(radius))) {
    // The screen's y axis points down; angles grow counter-clockwise.
    double a = (dx == 0 && dy == 0) ? a0 : wrapAngle(std::atan2(-double(dy), double(dx)));
    // When the start is greater than the end the arc runs through angle 0. From 3 pi / 2 to pi / 2
    // it keeps angles above the one or below the other, which is the right half. A radius of 0 has
    // no direction, so its one point takes the start angle and is drawn.
    bool in = a0 <= a1 ? (a >= a0 && a <= a1) : (a >= a0 || a <= a1);
    if (in) plot(*im, x0 + dx, y0 + dy, c);
  }
}

namespace {

// Scanline flood fill of the 4-connected area whose pixels satisfy `inside`.
template <class Inside>
void fillArea(Image& im, int x, int y, Color c, Inside inside) {
  if (x < 0 || y < 0 || x >= im.width || y >= im.height) return;
  // One mark for each pixel of the image. The marks stop the search from revisiting an area even
  // when the fill colour equals the colour being replaced.
  std::vector<bool> done(im.pixels.size(), false);
  auto at = [&](int px, int py) { return size_t(py) * size_t(im.width) + size_t(px); };
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // A seed can be outdated by the time it is popped, because a run reached by another path may
    // have covered it.
    if (done[at(sx, sy)] || !inside(im.pixels[at(sx, sy)])) continue;
    int l = sx, r = sx;
    while (l > 0 && !done[at(l - 1, sy)] && inside(im.pixels[at(l - 1, sy)])) --l;
    while (r < im.width - 1 && !done[at(r + 1, sy)] && inside(im.pixels[at(r + 1, sy)])) ++r;
    // The whole run is marked before its neighbours are examined, so later seeds cannot walk back
    // into it.
    for (int px = l; px <= r; ++px) done[at(px, sy)] = true;
    for (int ny : {sy - 1, sy + 1}) {
      // Rows above the first and below the last do not exist, and at() would turn them into wrong
      // offsets.
      if (ny < 0 || ny >= im.height) continue;
      for (int px = l; px <= r; ++px) {
        if (!done[at(px, ny)] && inside(im.pixels[at(px, ny)])) {
          stack.emplace_back(px, ny);
          while (px <= r && inside(im.pixels[at(px, ny)])) ++px;  // one seed a run
        }
      }
    }
  }
  // Painted after the search, so a blended colour cannot be met again.
  for (size_t i = 0; i < done.size(); ++i)
    if (done[i]) im.pixels[i] = im.settings.blend ? blendOver(im.pixels[i], c) : c;
}

}  // namespace

void floodFill(int x, int y, Color c) {
  std::lock_guard lock(drawLock());
  Image* im = drawTarget();
  // Checked here as well as in fillArea, because the target colour is read from the start pixel
  // first.
  if (!im || x < 0 || y < 0 || x >= im->width || y >= im->height) return;
  Color target = im->pixels[size_t(y) * size_t(im->width) + size_t(x)];
  // Pixels must match in all four channels, alpha included. The target is captured by value and so
  // stays fixed during the fill.
  fillArea(*im, x, y, c, [target](Color p) { return p == target; });
}

void paintToBorder(int x, int y, Color c, Color border) {
  std::lock_guard lock(drawLock());
  Image* im = drawTarget();
  if (!im) return;
  // Everything except the exact border colour is filled, whatever it held before; starting on a
  // border pixel fills nothing.
  fillArea(*im, x, y, c, [border](Color p) { return p != border; });
}

// ---- Logical coordinates ----

void setWindow(double x1, double y1, double x2, double y2) {
  Image* im = destImage();
  if (!im) return;
  // Equal corners would make mapX or mapY divide by zero. One test of the sum catches a NaN or an
  // infinity in any of the four values.
  if (x1 == x2 || y1 == y2 || !std::isfinite(x1 + x2 + y1 + y2)) {
    fail(kErrIllegalCall, "Illegal function call");
    return;
  }
  auto& s = im->settings;
  s.window = true;
  // Sorted corners mean their order cannot mirror the picture; x grows to the right and, through
  // mapY, y grows upwards.
  s.wx1 = std::min(x1, x2);
  s.wx2 = std::max(x1, x2);
  s.wy1 = std::min(y1, y2);
  s.wy2 = std::max(y1, y2);
}

void resetWindow() {
  // The view and the stored window corners are kept; only the flag turns the mapping off.
  if (Image* im = destImage()) im->settings.window = false;
}

// The view is given in pixels and serves as the target of the window mapping. mapX and mapY
// consult it only while a window is set.
void setView(int x1, int y1, int x2, int y2) {
  Image* im = destImage();
  if (!im) return;
  auto& s = im->settings;
  s.view = true;
  s.vx1 = std::min(x1, x2);
  s.vx2 = std::max(x1, x2);
  s.vy1 = std::min(y1, y2);
  s.vy2 = std::max(y1, y2);
}

namespace {
double mapX(const Image& im, double x) {
  const auto& s = im.settings;
  if (!s.window) return x;
  double v1 = s.view ? s.vx1 : 0, v2 = s.view ? s.vx2 : im.width - 1;
  // The window edges land on the first and last pixel, not past them. With a window from 0 to 10
  // and no view on an image 101 wide, x = 5 gives 5 * 100 / 10 = 50.
  return v1 + (x - s.wx1) * (v2 - v1) / (s.wx2 - s.wx1);
}
double mapY(const Image& im, double y) {
  const auto& s = im.settings;
  if (!s.window) return y;
  double v1 = s.view ? s.vy1 : 0, v2 = s.view ? s.vy2 : im.height - 1;
  // Measured from the bottom, because logical y grows upwards. With a window from 0 to 10 and a
  // height of 101, y = 2 gives 100 - 20 = 80.
  return v2 - (y - s.wy1) * (v2 - v1) / (s.wy2 - s.wy1);
}
}  // namespace

int toPixelX(double x) {
  Image* im = destImage();
  return im ? toPixel(mapX(*im, x)) : 0;
}

int toPixelY(double y) {
  Image* im = destImage();
  return im ? toPixel(mapY(*im, y)) : 0;
}

void plotPoint(double x, double y, Color c) {
  std::lock_guard lock(drawLock());
  Image* im = drawTarget();
  if (!im) return;
  plot(*im, toPixel(mapX(*im, x)), toPixel(mapY(*im, y)), c);
  // The pen is kept in logical coordinates, so a later plotLineTo maps it with whatever window is
  // set by then.
  im->settings.penX = x;
  im->settings.penY = y;
}

void plotLine(double x1, double y1, double x2, double y2, Color c) {
  std::lock_guard lock(drawLock());
  Image* im = drawTarget();
  if (!im) return;
  drawLine(*im, toPixel(mapX(*im, x1)), toPixel(mapY(*im, y1)), toPixel(mapX(*im, x2)),
           toPixel(mapY(*im, y2)), c);
  im->settings.penX = x2;
  im->settings.penY = y2;
}

void plotMoveTo(double x, double y) {
  if (Image* im = destImage()) {
    im->settings.penX = x;
    im->settings.penY = y;
  }
}

void plotLineTo(double x, double y, Color c) {
  Image* im = destImage();
  if (!im) return;
  // plotLine also moves the pen to (x, y), which lets successive calls draw a connected path.
  plotLine(im->settings.penX, im->settings.penY, x, y, c);
}

// ---- Put / get ----

namespace {

// Copies the rectangle (sx, sy, w, h) of `from` to (dx, dy) of `to`, clipped
// on both images, blended when `blend`.
void blit(const Image& from, int sx, int sy, int w, int h, Image& to, int dx, int dy, bool blend) {
  // A negative source origin shortens the copy and moves its target by the same amount. With sx =
  // -2, w = 10 and dx = 5, it becomes sx = 0, w = 8 and dx = 7.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  // Cutting at the destination's edge only raises sx, so the source start needs no second check.
  // With dx = -3 and w = 10, the copy skips three source columns and keeps seven.
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  // The far edges come last, once both origins are final; a rectangle wholly outside ends with a
  // size of zero or less.
  w = std::min({w, from.width - sx, to.width - dx});
  h = std::min({h, from.height - sy, to.height - dy});
  if (w <= 0 || h <= 0) return;
  for (int j = 0; j < h; ++j) {
    const Color* s = from.pixels.data() + size_t(sy + j) * size_t(from.width) + size_t(sx);
    Color* d = to.pixels.data() + size_t(dy + j) * size_t(to.width) + size_t(dx);
    // A row of opaque pixels blends to itself: copied at memory speed.
    Color opaque = 0xFF000000u;
    if (blend)
      for (int i = 0; i < w; ++i) opaque &= s[i];
    // The AND over the row keeps the full alpha only if every pixel has it; a single translucent
    // pixel sends the row through blending.
    if (!blend || opaque == 0xFF000000u) {
      std::copy(s, s + w, d);
    } else {
      for (int i = 0; i < w; ++i) d[i] = blendOver(d[i], s[i]);
    }
  }
}

}  // namespace

void putImage(ImageId src, int x, int y) {
  std::lock_guard lock(drawLock());
  Image* from = checkedImage(src);
  if (!from) return;
  Image* to = drawTarget({x, y, x + from->width - 1, y + from->height - 1});
  if (!to) return;
  if (from == to) {  // a put onto itself reads a copy
    Image copy = *from;
    // Without the copy, rows already written would be read again as source when the two areas
    // overlap.
    blit(copy, 0, 0, copy.width, copy.height, *to, x, y, to->settings.blend);
    return;
  }
  blit(*from, 0, 0, from->width, from->height, *to, x, y, to->settings.blend);
}

void putImageRect(ImageId src, int sx1, int sy1, int sx2, int sy2, int x, int y) {
  std::lock_guard lock(drawLock());
  Image* from = checkedImage(src);
  if (!from) return;
  if (sx1 > sx2) std::swap(sx1, sx2);
  if (sy1 > sy2) std::swap(sy1, sy2);
  Image* to = drawTarget({x, y, x + (sx2 - sx1), y + (sy2 - sy1)});
  if (!to) return;
  // Parts of the rectangle outside the source keep their place on the destination.
  int cx1 = std::max(sx1, 0), cy1 = std::max(sy1, 0);
  // The target moves by as much as the source corner was cut. With sx1 = -2 and x = 10, cx1 is 0
  // and dx is 12.
  int dx = x + (cx1 - sx1), dy = y + (cy1 - sy1);
  int w = std::min(sx2, from->width - 1) - cx1 + 1;
  int h = std::min(sy2, from->height - 1) - cy1 + 1;
  if (w <= 0 || h <= 0) return;
  if (from == to) {
    Image copy = *from;
    blit(copy, cx1, cy1, w, h, *to, dx, dy, to->settings.blend);
    return;
  }
  blit(*from, cx1, cy1, w, h, *to, dx, dy, to->settings.blend);
}

void putImageScaled(ImageId src) {
  Image* to = destImage();
  if (!to) return;
  // Stretches the image over the whole destination, whatever its proportions.
  putImageScaled(src, 0, 0, to->width - 1, to->height - 1);
}

void putImageScaled(ImageId src, int x1, int y1, int x2, int y2) {
  std::lock_guard lock(drawLock());
  Image* fromP = checkedImage(src);
  if (!fromP) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  Image* to = drawTarget({x1, y1, x2, y2});
  if (!to) return;
  // Taken before clipping, so a rectangle hanging over the edge keeps its scale and shows just the
  // visible part.
  int w = x2 - x1 + 1, h = y2 - y1 + 1;
  Image copy;
  const Image* from = fromP;
  if (fromP == to) {
    copy = *fromP;
    from = &copy;
  }
  // At equal size the copy is exact, and blit can move whole rows.
  if (w == from->width && h == from->height) {
    blit(*from, 0, 0, w, h, *to, x1, y1, to->settings.blend);
    return;
  }
  // Nearest source pixel for each destination pixel centre.
  bool blend = to->settings.blend;
  int ya = std::max(y1, 0), yb = std::min(y2, to->height - 1);
  int xa = std::max(x1, 0), xb = std::min(x2, to->width - 1);
  if (xa > xb || ya > yb) return;
  // The source column for each visible x is worked out once and reused on every row. From 4
  // columns to 8, x = 0 and 1 give 4/16 and 12/16, so column 0, and x = 2 gives 20/16, so column
  // 1. The result stays below the source width, and 64 bits hold the products.
  std::vector<int> srcX(size_t(xb - xa + 1));
  for (int x = xa; x <= xb; ++x)
    srcX[size_t(x - xa)] = int((int64_t(x - x1) * 2 + 1) * from->width / (int64_t(w) * 2));
  for (int y = ya; y <= yb; ++y) {
    int sy = int((int64_t(y - y1) * 2 + 1) * from->height / (int64_t(h) * 2));
    const Color* s = from->pixels.data() + size_t(sy) * size_t(from->width);
    Color* d = to->pixels.data() + size_t(y) * size_t(to->width);
    for (int x = xa; x <= xb; ++x) {
      Color p = s[srcX[size_t(x - xa)]];
      d[x] = blend ? blendOver(d[x], p) : p;
    }
  }
}

void getImage(ImageId into, int x1, int y1, int x2, int y2) {
  std::lock_guard lock(drawLock());
  Image* to = checkedImage(into);
  // The pixels come from the destination image, not the one chosen with setSource.
  Image* from = destImage();
  if (!to || !from) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int w = x2 - x1 + 1, h = y2 - y1 + 1;
  int dx = 0, dy = 0;
  if (from == to) {
    Image copy = *from;
    blit(copy, x1, y1, w, h, *to, 0, 0, false);
    return;
  }
  // The corner (x1, y1) goes to (0, 0) without blending, so alpha is carried over. The target
  // keeps its size, and its pixels beyond the copied area are left alone.
  blit(*from, x1, y1, w, h, *to, dx, dy, false);
}

SavedRect saveRect(int x1, int y1, int x2, int y2) {
  std::lock_guard lock(drawLock());
  SavedRect saved;
  Image* from = checkedImage(ctx().src);
  if (!from) return saved;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Computed in 64 bits, since corners at opposite ends of the int range would overflow.
  int64_t w = int64_t(x2) - x1 + 1, h = int64_t(y2) - y1 + 1;
  // The limit grows with the image and leaves room for rectangles partly outside it. For a 320 by
  // 200 image it is 322 * 202 * 4 = 260176 pixels.
  if (w * h > int64_t(from->width + 2) * (from->height + 2) * 4) {  // nonsense corners
    fail(kErrIllegalCall, "Illegal function call");
    return saved;
  }
  saved.width = int(w);
  saved.height = int(h);
  // Positions outside the image stay 0, so the saved block keeps the requested shape and restores
  // to the same place.
  saved.pixels.assign(size_t(w * h), 0);
  for (int j = 0; j < h; ++j) {
    int y = y1 + j;
    if (y < 0 || y >= from->height) continue;
    for (int i = 0; i < w; ++i) {
      int x = x1 + i;
      if (x < 0 || x >= from->width) continue;
      saved.pixels[size_t(j) * size_t(w) + size_t(i)] = from->pixels[size_t(y) * size_t(from->width) + size_t(x)];
    }
  }
  return saved;
}

bool restoreRect(const SavedRect& saved, int x, int y) {
  std::lock_guard lock(drawLock());
  Image* to = drawTarget({x, y, x + saved.width - 1, y + saved.height - 1});
  if (!to || saved.width <= 0 || saved.height <= 0 ||
      saved.pixels.size() != size_t(saved.width) * size_t(saved.height))
    return false;
  // The saved block is wrapped in a temporary image because blit reads from one.
  Image tmp;
  tmp.width = saved.width;
  tmp.height = saved.height;
  tmp.pixels = saved.pixels;
  blit(tmp, 0, 0, tmp.width, tmp.height, *to, x, y, false);
  // True only when the whole block fitted. A block that was cut off has still been drawn as far as
  // it reaches.
  return x >= 0 && y >= 0 && x + saved.width <= to->width && y + saved.height <= to->height;
}

// ---- Mapped triangles ----

void mapTriangle(ImageId src, Vec2 s0, Vec2 s1, Vec2 s2, Vec2 d0, Vec2 d1, Vec2 d2) {
  std::lock_guard lock(drawLock());
  Image* fromP = checkedImage(src);
  if (!fromP) return;
  // Twice the signed area; the sign tells which way round the corners go.
  double area = (d1.x - d0.x) * (d2.y - d0.y) - (d2.x - d0.x) * (d1.y - d0.y);
  // Pixel centres sit on whole coordinates, as do the corner points passed.
  double minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
  double minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
  // A triangle without area, or with corners that are not finite, would divide by zero below. It
  // still passes through drawTarget with an empty rectangle, so a bad destination is reported.
  const bool drawn = std::isfinite(area) && std::fabs(area) >= 1e-12;
  Image* to = drawTarget(drawn ? PixelRect{toPixel(std::ceil(minX - 1e-6)), toPixel(std::ceil(minY - 1e-6)),
                                           toPixel(std::floor(maxX + 1e-6)), toPixel(std::floor(maxY + 1e-6))}
                               : PixelRect{});
  if (!to || !drawn) return;
  Image copy;
  const Image* from = fromP;
  if (fromP == to) {
    copy = *fromP;
    from = &copy;
  }
  // The small allowance keeps a border pixel whose coordinate is off by a rounding error. Limits
  // on both sides keep the loops within the destination.
  int xa = std::max(int(std::ceil(minX - 1e-6)), 0), xb = std::min(int(std::floor(maxX + 1e-6)), to->width - 1);
  int ya = std::max(int(std::ceil(minY - 1e-6)), 0), yb = std::min(int(std::floor(maxY + 1e-6)), to->height - 1);
  if (xa > xb || ya > yb) return;
  // The tolerance grows with the triangle because the rounding error of the edge functions does.
  // Pixels exactly on an edge count as inside, so triangles sharing an edge leave no gap.
  const double eps = 1e-9 * std::fabs(area) + 1e-9;
  // Multiplying by the sign makes the edge functions positive inside for either corner order.
  const double sign = area < 0 ? -1 : 1, a = std::fabs(area);
  // Edge functions, linear in x and y: w0 + w1 + w2 = area at every point.
  // w0(x, y) = (d1.x - x)(d2.y - y) - (d2.x - x)(d1.y - y), and so on.
  auto edge = [&](Vec2 p, Vec2 q, double& ax, double& ay, double& c0) {
    ax = sign * (q.y - p.y) * -1;  // d/dx of (p.x - x)(q.y - y) - (q.x - x)(p.y - y)
    ay = sign * (q.x - p.x);
    c0 = sign * (p.x * q.y - q.x * p.y);
  };
  double e0x, e0y, e0c, e1x, e1y, e1c, e2x, e2y, e2c;
  // Each weight belongs to the corner opposite its edge. For corners (0,0), (4,0) and (0,4) the
  // area value is 16, and pixel (1,1) has weights 8, 4 and 4, so its source position is half s0
  // and a quarter each of s1 and s2.
  edge(d1, d2, e0x, e0y, e0c);
  edge(d2, d0, e1x, e1y, e1c);
  edge(d0, d1, e2x, e2y, e2c);
  // Source position = (w0 s0 + w1 s1 + w2 s2) / area, also linear.
  double ux = (e0x * s0.x + e1x * s1.x + e2x * s2.x) / a, uy = (e0y * s0.x + e1y * s1.x + e2y * s2.x) / a,
         uc = (e0c * s0.x + e1c * s1.x + e2c * s2.x) / a;
  double vx = (e0x * s0.y + e1x * s1.y + e2x * s2.y) / a, vy = (e0y * s0.y + e1y * s1.y + e2y * s2.y) / a,
         vc = (e0c * s0.y + e1c * s1.y + e2c * s2.y) / a;
  bool blend = to->settings.blend;
  const int sw = from->width, sh = from->height;
  for (int y = ya; y <= yb; ++y) {
    // The y part is fixed for the row, which leaves one product and one sum for each edge function
    // at a pixel.
    double r0 = e0y * y + e0c, r1 = e1y * y + e1c, r2 = e2y * y + e2c;
    // The columns where every edge function is >= -eps, widened by a pixel
    // against rounding; the test below decides each pixel.
    double lo = xa, hi = xb;
    // Solves ex * x + r >= -eps for x: a rising edge function gives a left limit, a falling one a
    // right limit. A constant one either passes the whole row or empties it.
    auto limit = [&](double ex, double r) {
      if (ex > 0) lo = std::max(lo, std::floor((-eps - r) / ex) - 1);
      else if (ex < 0) hi = std::min(hi, std::ceil((-eps - r) / ex) + 1);
      else if (r < -eps) hi = lo - 1;
    };
    limit(e0x, r0);
    limit(e1x, r1);
    limit(e2x, r2);
    if (lo > hi) continue;
    // Each edge function is monotone in x, rounding included, so the pixels
    // inside form one run: its ends are found by testing from both sides.
    auto inside = [&](int x) { return !(e0x * x + r0 < -eps || e1x * x + r1 < -eps || e2x * x + r2 < -eps); };
    // Both limits lie within xa and xb here, so the conversion to int cannot leave the image.
    int first = int(lo), last = int(hi);
    while (first <= last && !inside(first)) ++first;
    while (last > first && !inside(last)) --last;
    if (first > last) continue;
    Color* row = to->pixels.data() + size_t(y) * size_t(to->width);
    double ur = uy * y + uc, vr = vy * y + vc;
    // The nearest source pixel, clamped to the source: floor(v) taken as
    // int(v), as v is not negative there.
    auto nearest = [](double v, int size) { return !(v >= 0) ? 0 : v >= size ? size - 1 : int(v); };
    for (int x = first; x <= last; ++x) {
      // Adding a half before cutting the fraction picks the nearest source pixel: 2.6 becomes 3.1
      // and gives 3. Positions slightly outside the source, as on the tolerated border, take its
      // edge pixel.
      const int sx = nearest(ux * x + ur + 0.5, sw);
      const int sy = nearest(vx * x + vr + 0.5, sh);
      const Color p = from->pixels[size_t(sy) * size_t(sw) + size_t(sx)];
      row[x] = blend ? blendOver(row[x], p) : p;
    }
  }
}

}  // namespace gfx
