// Draws the ten pictures of numidor's main screen, "loto1.png".."loto5.png"
// and "euro1.png".."euro5.png": lottery balls, a clover, a ticket, a drum and
// stars, on a transparent canvas with a margin (the main screen trims the
// margin and turns the picture).
//
//   picturegen OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include <lodepng.h>

#include "platform/gfx/gfx.h"

namespace {

// Composes each picture from a few shared shapes and saves it as a PNG. The shapes draw on
// whatever image is the current gfx destination, so main creates a canvas, makes it the
// destination, calls one picture function from its table, then hands the canvas to saveRgba and
// frees it. Later shapes cover earlier ones, which makes the order of calls inside a picture
// function part of the picture. Fonts and textures are loaded and freed by the function that uses
// them, so nothing but the context outlives a picture.
constexpr int kSize = 360;  // canvas; every drawing keeps 20 pixels clear
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";

// t = 0 gives a and t = 1 gives b, channel by channel: 200 mixed with 0 at 0.45 gives 110. Alpha
// is not carried over from either colour.
gfx::Color mix(gfx::Color a, gfx::Color b, double t) {
  auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return gfx::rgb(lerp(gfx::red(a), gfx::red(b)), lerp(gfx::green(a), gfx::green(b)),
                  lerp(gfx::blue(a), gfx::blue(b)));
}

// A solid texture for filling triangles.
gfx::ImageId solid(gfx::Color c) {
  const gfx::ImageId image = gfx::createImage(4, 4);
  // The caller is in the middle of drawing on its canvas. Without putting the destination back,
  // the triangle would land on this small texture instead.
  const gfx::ImageId previous = gfx::destination();
  gfx::setDestination(image);
  gfx::clear(c);
  gfx::setDestination(previous);
  return image;
}

void fillTriangle(gfx::Vec2 a, gfx::Vec2 b, gfx::Vec2 c, gfx::Color color) {
  const gfx::ImageId texture = solid(color);
  // The texture has one colour, so its corners only need to stay inside the 4 by 4 image; they do
  // not affect the look.
  gfx::mapTriangle(texture, {0, 0}, {3, 0}, {3, 3}, a, b, c);
  gfx::freeImage(texture);
}

// A ball shaded from its rim to a highlight up and left of its centre.
void shadedBall(double cx, double cy, double r, gfx::Color base) {
  const gfx::Color rim = mix(base, gfx::rgb(0, 0, 0), 0.45);
  const gfx::Color shine = mix(base, gfx::rgb(255, 255, 255), 0.75);
  // Discs shrink by one pixel while their centre moves about 0.495 pixel up and left, so each lies
  // inside the one before and the ball's outline stays a circle of radius r. With r = 150 and k =
  // 75, t is 0.5: the centre has moved 26.25 each way and the colour is exactly base, where the
  // two blends meet.
  for (double k = r; k > 0; k -= 1) {
    const double t = 1 - k / r;  // 0 at the rim, 1 at the highlight
    const double hx = cx - r * 0.35 * t;
    const double hy = cy - r * 0.35 * t;
    const gfx::Color c = t < 0.5 ? mix(rim, base, t * 2) : mix(base, shine, (t - 0.5) * 2);
    gfx::fillCircle(hx, hy, k, c);
  }
}

void centredText(gfx::FontId font, double cx, double cy, const std::string& text, gfx::Color c) {
  gfx::setFont(font);
  gfx::setTextMode(gfx::TextMode::Transparent);
  gfx::setColor(c);
  const int w = gfx::textWidth(font, text);
  const int h = gfx::fontHeight(font);
  // The text is placed by its top left corner, hence half the width and half the height are taken
  // off the centre.
  gfx::drawText(static_cast<int>(std::lround(cx - w / 2.0)),
                static_cast<int>(std::lround(cy - h / 2.0)), text);
}

// A numbered lottery ball: shaded ball, white disc, number.
void numberBall(double cx, double cy, double r, gfx::Color base, int number) {
  shadedBall(cx, cy, r, base);
  // The brightest point of the ball lies 0.495 r from the centre, so this disc of 0.55 r covers it
  // and the shading shows only in the ring around the number.
  gfx::fillCircle(cx, cy, r * 0.55, gfx::rgb(250, 250, 245));
  gfx::circle(cx, cy, r * 0.55, mix(base, gfx::rgb(0, 0, 0), 0.3));
  // The text size follows the ball: radius 150 asks for 112, radius 30 for 22.
  const gfx::FontId font = gfx::loadFont(kBoldFont, static_cast<int>(r * 0.75));
  centredText(font, cx, cy + r * 0.04, std::to_string(number), gfx::rgb(30, 30, 40));
  gfx::freeFont(font);
}

void star(double cx, double cy, double outer, double inner, double turn, gfx::Color c) {
  std::vector<gfx::Vec2> points;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    // y grows downwards, so subtracting a quarter turn puts the first point straight up when turn
    // is 0, and a positive turn leans the star clockwise. Points follow every 36 degrees,
    // alternately at outer and inner.
    const double a = turn - std::numbers::pi / 2 + i * std::numbers::pi / 5;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  // Ten triangles share the centre; the modulo joins the last point to the first and closes the
  // outline.
  for (int i = 0; i < 10; ++i) fillTriangle({cx, cy}, points[i], points[(i + 1) % 10], c);
}

// A gold star with a darker edge and a lighter heart.
void goldStar(double cx, double cy, double outer, double turn) {
  // Largest first, since each smaller star is painted over the last. For outer = 160 the tips
  // reach 160, 137.6 and 72.
  star(cx, cy, outer, outer * 0.45, turn, gfx::rgb(176, 120, 10));
  star(cx, cy, outer * 0.86, outer * 0.39, turn, gfx::rgb(255, 196, 30));
  star(cx, cy, outer * 0.45, outer * 0.2, turn, gfx::rgb(255, 232, 120));
}

const gfx::Color kBlue = gfx::rgb(30, 80, 200);
const gfx::Color kRed = gfx::rgb(210, 40, 40);
const gfx::Color kYellow = gfx::rgb(240, 190, 20);
const gfx::Color kGreen = gfx::rgb(40, 160, 70);
const gfx::Color kNavy = gfx::rgb(16, 36, 110);

void loto1() { numberBall(180, 180, 150, kBlue, 7); }

void loto2() {  // a four-leaf clover
  // Eleven lines side by side make a thick stem. It is drawn first so that the leaves cover its
  // upper end.
  for (int w = -5; w <= 5; ++w) gfx::line(180 + w, 180, 235 + w, 335, gfx::rgb(20, 100, 40));
  const gfx::Color leaf = gfx::rgb(30, 150, 60);
  for (int i = 0; i < 4; ++i) {
    const double a = std::numbers::pi / 4 + i * std::numbers::pi / 2;
    for (int side = -1; side <= 1; side += 2) {
      // Each leaf is two balls, 0.62 radian either side of its axis. Their centres are about 81
      // pixels apart, less than twice the radius of 44, so they merge into a heart shape.
      const double b = a + side * 0.62;
      shadedBall(180 + 70 * std::cos(b), 165 + 70 * std::sin(b), 44, leaf);
    }
  }
  shadedBall(180, 165, 20, gfx::rgb(60, 190, 90));
}

void loto3() {  // five balls on an arc
  const int numbers[5] = {3, 14, 25, 36, 47};
  const gfx::Color colours[5] = {kRed, kBlue, kYellow, kGreen, gfx::rgb(150, 60, 190)};
  for (int i = 0; i < 5; ++i) {
    // The angles run from 198 to 342 degrees, the upper half because y grows downwards; the third
    // ball is at the top, at (180, 112). Neighbours are about 73 pixels apart with a radius of 42,
    // so each ball partly covers the previous one.
    const double a = std::numbers::pi * (1.1 + 0.2 * i);
    numberBall(180 + 118 * std::cos(a), 230 + 118 * std::sin(a), 42, colours[i], numbers[i]);
  }
  numberBall(180, 250, 52, kRed, 9);
}

void loto4() {  // a play slip with crossed numbers
  gfx::fillBox(50, 30, 310, 330, gfx::rgb(250, 248, 236));
  gfx::box(50, 30, 310, 330, gfx::rgb(200, 40, 40));
  gfx::box(51, 31, 309, 329, gfx::rgb(200, 40, 40));
  gfx::fillBox(52, 32, 308, 68, gfx::rgb(200, 40, 40));
  const gfx::FontId title = gfx::loadFont(kBoldFont, 26);
  centredText(title, 180, 50, "7 / 49", gfx::rgb(255, 255, 255));
  gfx::freeFont(title);
  const gfx::FontId small = gfx::loadFont(kBoldFont, 14);
  const int crossed[] = {5, 12, 23, 31, 44};
  for (int n = 1; n <= 49; ++n) {
    // Seven numbers to a row: 23 gives column 1 and row 3, so its cell starts at (100, 184). Cells
    // are 26 wide with a step of 34, and the last one ends at (296, 312), inside the slip's
    // border.
    const int col = (n - 1) % 7;
    const int row = (n - 1) / 7;
    const int x = 66 + col * 34;
    const int y = 82 + row * 34;
    gfx::box(x, y, x + 26, y + 26, gfx::rgb(220, 120, 120));
    centredText(small, x + 13.5, y + 13.5, std::to_string(n), gfx::rgb(180, 50, 50));
    for (int c : crossed) {
      if (c != n) continue;
      // Three lines shifted by one pixel thicken each stroke of the cross, drawn after the number
      // so that it lies on top.
      for (int w = -1; w <= 1; ++w) {
        gfx::line(x + 2 + w, y + 2, x + 24 + w, y + 24, gfx::rgb(20, 40, 160));
        gfx::line(x + 24 + w, y + 2, x + 2 + w, y + 24, gfx::rgb(20, 40, 160));
      }
    }
  }
  gfx::freeFont(small);
}

void loto5() {  // a drum full of balls
  gfx::fillCircle(180, 180, 150, gfx::rgba(190, 220, 255, 110));
  const gfx::Color colours[4] = {kRed, kBlue, kYellow, kGreen};
  const struct {
    double x, y;
    int number;
  } balls[] = {{120, 110, 12}, {190, 90, 33}, {250, 130, 8},  {95, 180, 41}, {165, 165, 19},
               {235, 200, 27}, {120, 245, 2},  {190, 250, 46}, {260, 265, 15}};
  for (int i = 0; i < 9; ++i) numberBall(balls[i].x, balls[i].y, 30, colours[i % 4], balls[i].number);
  // The rim comes after the balls because the last one reaches about 147 from the centre, into the
  // rings of radius 146 to 150.
  for (int w = 0; w < 5; ++w) gfx::circle(180, 180, 150 - w, gfx::rgb(90, 110, 150));
  gfx::fillBox(168, 20, 192, 40, gfx::rgb(90, 110, 150));
}

void euro1() {  // a ring of twelve stars
  shadedBall(180, 180, 150, kNavy);
  for (int i = 0; i < 12; ++i) {
    const double a = i * std::numbers::pi / 6;
    // Turn 0 keeps all twelve stars upright instead of pointing outwards. Their tips reach 127
    // from the centre, inside the ball's 150.
    goldStar(180 + 105 * std::cos(a), 180 + 105 * std::sin(a), 22, 0);
  }
  goldStar(180, 180, 48, 0.2);
}

// The centre is a little below the middle because a five-pointed star reaches farther up than
// down.
void euro2() { goldStar(180, 185, 160, 0.1); }

void euro3() {  // five numbers and two stars
  const int numbers[5] = {4, 18, 27, 39, 50};
  for (int i = 0; i < 5; ++i) {
    const double a = std::numbers::pi * (1.1 + 0.2 * i);
    numberBall(180 + 120 * std::cos(a), 205 + 120 * std::sin(a), 40, kNavy, numbers[i]);
  }
  // Opposite turns make the two stars lean away from each other.
  goldStar(130, 265, 55, -0.15);
  goldStar(235, 265, 55, 0.15);
}

void euro4() {  // a star-shaped badge
  // The notches are at 110, so the ball of radius 100 drawn next leaves the points and a thin
  // border visible.
  star(180, 180, 160, 110, 0, gfx::rgb(20, 60, 170));
  shadedBall(180, 180, 100, gfx::rgb(40, 90, 210));
  goldStar(180, 180, 80, 0);
}

void euro5() {  // a ball with a star on it
  shadedBall(180, 180, 150, gfx::rgb(40, 110, 220));
  gfx::fillCircle(180, 180, 95, gfx::rgb(250, 250, 245));
  goldStar(180, 182, 82, 0);
  // i = 0 gives a star at x = 100 turned by 0.3, i = 1 its mirror image at x = 260 turned by -0.3.
  // Both straddle the ball's edge.
  for (int i = 0; i < 2; ++i) goldStar(100 + 160 * i, 300, 26, 0.3 - 0.6 * i);
}

// Always 8-bit RGBA, whatever colours the picture happens to use.
bool saveRgba(gfx::ImageId image, const std::string& path) {
  const int w = gfx::imageWidth(image);
  const int h = gfx::imageHeight(image);
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(w) * h * 4);
  const gfx::Color* pixels = gfx::lockPixels(image);
  if (pixels == nullptr) return false;
  for (int i = 0; i < w * h; ++i) {
    // Taking the channels one by one fixes the byte order as red, green, blue, alpha, however
    // Color packs them.
    const gfx::Color p = pixels[i];
    bytes.push_back(static_cast<unsigned char>(gfx::red(p)));
    bytes.push_back(static_cast<unsigned char>(gfx::green(p)));
    bytes.push_back(static_cast<unsigned char>(gfx::blue(p)));
    bytes.push_back(static_cast<unsigned char>(gfx::alpha(p)));
  }
  gfx::unlockPixels(image);
  lodepng::State state;
  // Left on, this setting lets lodepng choose a smaller format, such as a palette, for pictures
  // with few colours. info_raw describes the bytes passed in and info_png the file, so both are
  // set alike.
  state.encoder.auto_convert = 0;
  state.info_raw.colortype = LCT_RGBA;
  state.info_raw.bitdepth = 8;
  state.info_png.color.colortype = LCT_RGBA;
  state.info_png.color.bitdepth = 8;
  std::vector<unsigned char> png;
  if (lodepng::encode(png, bytes, static_cast<unsigned>(w), static_cast<unsigned>(h), state) != 0)
    return false;
  return lodepng::save_file(png, path) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picturegen OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  gfx::createContext();
  struct Picture {
    const char* name;
    void (*draw)();
  };
  const Picture pictures[] = {{"loto1.png", loto1}, {"loto2.png", loto2}, {"loto3.png", loto3},
                              {"loto4.png", loto4}, {"loto5.png", loto5}, {"euro1.png", euro1},
                              {"euro2.png", euro2}, {"euro3.png", euro3}, {"euro4.png", euro4},
                              {"euro5.png", euro5}};
  int failures = 0;
  for (const Picture& p : pictures) {
    const gfx::ImageId canvas = gfx::createImage(kSize, kSize);  // transparent
    // The picture functions take no canvas argument, so this must come before draw.
    gfx::setDestination(canvas);
    p.draw();
    const std::string path = folder + "/" + p.name;
    if (!saveRgba(canvas, path)) {
      std::fprintf(stderr, "picturegen: cannot write %s\n", path.c_str());
      // A failed picture does not stop the others; a single failure is enough for exit status 1.
      // The output folder must already exist, as nothing here creates it.
      ++failures;
    }
    gfx::freeImage(canvas);
  }
  gfx::destroyContext(nullptr);
  return failures == 0 ? 0 : 1;
}
