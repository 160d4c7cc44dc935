// Inside the graphics layer: the context, images, fonts and queues that the
// public calls of gfx.h work on. Only platform/gfx includes this file.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx::detail {

extern const unsigned char kFont8x16[256][16];
extern const unsigned short kCp437ToUnicode[256];

// What drawing into an image uses besides its pixels.
struct ImageSettings {
  FontId font = kDefaultFont;
  Color fg = 0xFFFFFFFF;
  Color bg = 0x00000000;
  TextMode mode = TextMode::Opaque;
  int row = 1;  // text cursor
  int col = 1;
  bool blend = true;
  // Logical window onto the view rectangle; off = pixel coordinates.
  bool window = false;
  double wx1 = 0, wy1 = 0, wx2 = 1, wy2 = 1;
  bool view = false;
  int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
  double penX = 0, penY = 0;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;
  ImageSettings settings;
};

struct Glyph {
  int width = 0;  // bitmap size
  int rows = 0;
  int left = 0;   // offset from the pen to the bitmap
  int top = 0;    // from the text top to the bitmap top
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

struct Font;  // TrueType face, defined in gfx_text.cpp
void destroyFont(Font* font);
struct FontDeleter {
  void operator()(Font* f) const { destroyFont(f); }
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // The screen changed size or a frame is requested (auto refresh off).
  virtual void requestFrame() = 0;
  // Something was drawn on the screen since the last frame (called once
  // until the next frame takes it).
  virtual void screenChanged() {}
  virtual void setTitle(const std::string& title) = 0;
  virtual void center() = 0;
  virtual bool headless() const = 0;
};

// A rectangle of pixels, both corners included; empty when x1 > x2 or y1 > y2.
struct PixelRect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool empty() const { return x1 > x2 || y1 > y2; }
  int width() const { return empty() ? 0 : x2 - x1 + 1; }
  int height() const { return empty() ? 0 : y2 - y1 + 1; }
  bool operator==(const PixelRect&) const = default;
};
// Every pixel an image can have.
inline constexpr PixelRect kWholeImage{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
PixelRect unite(const PixelRect& a, const PixelRect& b);
PixelRect intersect(const PixelRect& a, const PixelRect& b);

// The presenter's copy of the screen, brought up to date by snapshotScreen.
struct ScreenCopy {
  std::vector<Color> pixels;
  int width = 0;
  int height = 0;
  int generation = -1;  // of the screen copied; -1: none yet
  PixelRect changed;    // what the last snapshot copied
};

struct ScriptStep {
  enum Kind { Move, Press, Release, KeyDown, KeyUp, Frame, Close } kind = Move;
  int x = 0, y = 0;
  int value = 0;  // button (1..3) or key code
  std::string name;
};

}  // namespace gfx::detail

namespace gfx {

struct Context {
  using Image = detail::Image;
  using Font = detail::Font;
  using FontDeleter = detail::FontDeleter;
  using Presenter = detail::Presenter;
  using ScriptStep = detail::ScriptStep;
  // Guards every image (the presenter copies the screen under it).
  std::recursive_mutex drawMutex;
  std::vector<std::unique_ptr<Image>> images;  // handle = index + 1
  std::vector<std::unique_ptr<Font, FontDeleter>> fonts;  // handle = index + 2
  ImageId dest = 0;
  ImageId src = 0;
  ImageId screen = 0;
  std::atomic<int> screenGeneration{0};  // bumped when the screen changes
  // Set by a drawing on the screen, cleared when a frame copies it: a
  // screen that did not change is not presented again.
  std::atomic<bool> screenDirty{true};
  // The part of the screen drawn on since the presenter last copied it
  // (guarded by drawMutex), so a frame copies and shows only that part.
  detail::PixelRect damage = detail::kWholeImage;
  std::atomic<bool> presenting{false};  // a copy taken is not on the window yet
  std::string title = "Numidor";
  std::string programFolder;

  int lastError = 0;
  std::function<void(int, const std::string&)> errorHandler;

  // Input, filled by the presenter thread.
  std::mutex inputMutex;
  std::condition_variable inputCv;
  // Each event carries its arrival number, so the two queues can be read in
  // the order the user acted.
  template <class T>
  struct Queued {
    T event;
    std::uint64_t order = 0;
  };
  std::deque<Queued<MouseEvent>> mouseQueue;
  std::deque<Queued<int>> keyQueue;
  std::uint64_t inputOrder = 0;
  MouseEvent liveMouse;
  MouseEvent currentMouse;

  // Headless script.
  std::vector<ScriptStep> script;
  size_t scriptPos = 0;
  std::string frameDir;
  long long idleSinceNs = 0;    // steady clock when polling on empty queues began
  long long lastEmptyPollNs = 0;

  // Window close.
  std::atomic<bool> closeRequested{false};
  bool closeHandled = false;
  bool exitOnClose = true;
  std::function<void()> closeHook;

  // Presenter and refresh.
  std::unique_ptr<Presenter> presenter;
  std::atomic<bool> autoRefresh{true};
  std::atomic<std::uint64_t> framesPresented{0};
  std::atomic<std::uint64_t> framesRequested{0};
  std::atomic<std::uint64_t> requestsServed{0};  // refresh() calls shown so far
  std::mutex frameMutex;
  std::condition_variable frameCv;
  std::function<void(const Color*, int, int)> frameHook;  // guarded by frameMutex

  ~Context();
};

}  // namespace gfx

namespace gfx::detail {

Context& ctx();  // the current context, made on first use
void fail(int code, const std::string& what);
Image* image(ImageId id);            // null when no such image (no error)
Image* checkedImage(ImageId id);     // null and an error when no such image
Image* destImage();                  // checked current destination
// The checked current destination about to be drawn on (hold the drawing
// lock): a drawing on the screen tells the presenter it has something new,
// and where (anywhere when no area is given).
Image* drawTarget(const PixelRect& area = kWholeImage);
void screenTouched(const PixelRect& area = kWholeImage);

// "Over" of a translucent colour (alpha 1..254), out of line.
Color blendMix(Color dst, Color src);

// The colour that drawing `src` over `dst` leaves.
inline Color blendOver(Color dst, Color src) {
  const unsigned sa = src >> 24;
  if (sa - 1u < 254u) return blendMix(dst, src);
  return sa != 0 ? src : dst;  // opaque or clear: a select, not a branch to mispredict
}

// Writes one pixel, clipped, blended when the image blends.
inline void plot(Image& im, int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= im.width || y >= im.height) return;
  Color& p = im.pixels[size_t(y) * size_t(im.width) + size_t(x)];
  p = im.settings.blend ? blendOver(p, c) : c;
}

// Horizontal run x1..x2 on row y, clipped.
void span(Image& im, int x1, int x2, int y, Color c);
void drawLine(Image& im, int x1, int y1, int x2, int y2, Color c);
// Nearest pixel, ties to even, kept inside int range.
int toPixel(double v);

// Text, used by the cursor routines.
int fontHeightOf(FontId font);
int columnWidthOf(FontId font);
void drawTextOn(Image& im, int x, int y, const std::string& text);
// Decodes UTF-8; bytes that are not valid UTF-8 are code page 437.
std::vector<char32_t> decodeText(const std::string& text);

// Input from the presenters and the headless script.
void pushMouse(const MouseEvent& e);
void pushKey(int code);
void requestClose();
void checkClose();  // runs the close hook on the program thread when due
// Headless: release the next script step because a queue of `kinds` was
// found empty; true when a step was queued.
bool feedScript(unsigned kinds);

std::unique_ptr<Presenter> makeWindowPresenter(const StartOptions& options);
// Brings a presenter's copy of the screen up to date: only what was drawn
// since the last snapshot, or all of it when the copy is of another screen
// image. False when there is no screen.
bool snapshotScreen(ScreenCopy& copy);
// The screen's size without taking a copy: false when there is no screen.
bool screenSize(int& width, int& height);

}  // namespace gfx::detail
