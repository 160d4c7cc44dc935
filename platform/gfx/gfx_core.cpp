// The context, images and destination settings of the graphics layer.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/gfx/gfx_internal.h"

namespace gfx {
namespace detail {

namespace {
// Read by the presenter thread too.
std::atomic<Context*> gCurrent{nullptr};
}

// Creates a context on first use, so getters and setters work without a prior createContext call.
// The reference stays valid until destroyContext deletes that context.
Context& ctx() {
  Context* c = gCurrent.load();
  if (!c) {
    c = new Context();
    gCurrent = c;
  }
  return *c;
}

// The code is stored before the handler runs, so a handler that calls lastError() sees the new
// value. The handler runs inside the failing call, which often still holds drawMutex.
void fail(int code, const std::string& what) {
  Context& c = ctx();
  c.lastError = code;
  if (c.errorHandler) c.errorHandler(code, what);
}

// Ids start at 1 and map to slot id - 1, leaving 0 free to mean no image. A freed slot holds null,
// so a stale id yields null too, without reporting an error.
Image* image(ImageId id) {
  Context& c = ctx();
  if (id < 1 || size_t(id) > c.images.size()) return nullptr;
  return c.images[size_t(id) - 1].get();
}

Image* checkedImage(ImageId id) {
  Image* im = image(id);
  if (!im) fail(kErrInvalidHandle, "Invalid handle");
  return im;
}

Image* destImage() { return checkedImage(ctx().dest); }

// An empty side is skipped because its corner values would otherwise stretch the result. Corners
// are inclusive: {2,2,4,4} with {8,1,9,3} gives {2,1,9,4}.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
  return r.empty() ? PixelRect{} : r;
}

// The caller must hold drawMutex, since damage is a plain rectangle that snapshotScreen reads and
// resets under that lock.
void screenTouched(const PixelRect& area) {
  if (area.empty()) return;
  Context& c = ctx();
  c.damage = unite(c.damage, area);
  // Only the first drawing after a frame wakes the presenter.
  if (c.screenDirty.load(std::memory_order_relaxed) || c.screenDirty.exchange(true)) return;
  if (c.presenter) c.presenter->screenChanged();
}

// Damage is recorded before the pixels change. That order is harmless because the caller holds the
// drawing lock, so no snapshot can fall between the two.
Image* drawTarget(const PixelRect& area) {
  Context& c = ctx();
  Image* im = checkedImage(c.dest);
  if (im && c.dest == c.screen) screenTouched(area);
  return im;
}

Color blendMix(Color dst, Color src) {
  unsigned sa = src >> 24;
  unsigned da = dst >> 24;
  unsigned inv = 255 - sa;
  // On an opaque destination the weights sa and inv add up to 255, and the 127 rounds to nearest.
  // Red 200 at alpha 128 over red 100 gives (25600 + 12700 + 127) / 255 = 150.
  if (da == 255) {
    unsigned r = (((src >> 16) & 0xFF) * sa + ((dst >> 16) & 0xFF) * inv + 127) / 255;
    unsigned g = (((src >> 8) & 0xFF) * sa + ((dst >> 8) & 0xFF) * inv + 127) / 255;
    unsigned b = ((src & 0xFF) * sa + (dst & 0xFF) * inv + 127) / 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
  }
  // Both translucent: the destination counts with its own alpha.
  unsigned dw = (da * inv + 127) / 255;
  // The combined alpha is also the divisor below, so source and destination must not both be fully
  // transparent. With sa = 128 and da = 128, dw is 64 and oa is 192.
  unsigned oa = sa + dw;
  unsigned r = (((src >> 16) & 0xFF) * sa + ((dst >> 16) & 0xFF) * dw + oa / 2) / oa;
  unsigned g = (((src >> 8) & 0xFF) * sa + ((dst >> 8) & 0xFF) * dw + oa / 2) / oa;
  unsigned b = ((src & 0xFF) * sa + (dst & 0xFF) * dw + oa / 2) / oa;
  return (oa << 24) | (r << 16) | (g << 8) | b;
}

// Clamping to a billion keeps the conversion to int defined and leaves room for callers to add a
// radius. NaN becomes a far negative coordinate that lies off the image. In the default rounding
// mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int toPixel(double v) {
  if (std::isnan(v)) return INT_MIN / 2;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return int(std::nearbyint(v));
}

}  // namespace detail

using namespace detail;

Context::~Context() {
  // The presenter goes first, while the images, the mutex and the other members still exist.
  if (presenter) presenter.reset();
}

Context* createContext() {
  auto* c = new Context();
  // A context that was current before is only replaced, not deleted; whoever holds its pointer
  // must still destroy it.
  setCurrentContext(c);
  return c;
}

void destroyContext(Context* c) {
  // Null stands for the current context. It is read directly, as ctx() would create a context just
  // to destroy it.
  if (!c) c = detail::gCurrent;
  if (!c) return;
  // The presenter is torn down before the current pointer is cleared, because its thread reads
  // that pointer.
  if (c->presenter) c->presenter.reset();
  if (detail::gCurrent.load() == c) detail::gCurrent = nullptr;
  delete c;
}

void setCurrentContext(Context* c) { detail::gCurrent = c; }
Context* currentContext() { return &ctx(); }

// Successful calls do not reset the code; it stays until clearError or the next failure.
int lastError() { return ctx().lastError; }
void clearError() { ctx().lastError = 0; }
void setErrorHandler(std::function<void(int, const std::string&)> handler) {
  ctx().errorHandler = std::move(handler);
}

// ---- Images ----

ImageId createImage(int width, int height) {
  // A fixed bound keeps a wrong size from exhausting memory.
  if (width < 1 || height < 1 || width > 32768 || height > 32768) {
    fail(kErrIllegalCall, "Illegal function call");
    return 0;
  }
  Context& c = ctx();
  // The mutex is recursive, so copyImage and openScreen can call this while already holding it.
  std::lock_guard lock(c.drawMutex);
  auto im = std::make_unique<Image>();
  im->width = width;
  im->height = height;
  im->pixels.assign(size_t(width) * size_t(height), 0);
  // The first freed slot is reused, so an id can come back for a different image. After images 1
  // to 3 are made and 2 is freed, the next image gets id 2.
  for (size_t i = 0; i < c.images.size(); ++i) {
    if (!c.images[i]) {
      c.images[i] = std::move(im);
      return ImageId(i + 1);
    }
  }
  c.images.push_back(std::move(im));
  return ImageId(c.images.size());
}

void freeImage(ImageId id) {
  Context& c = ctx();
  std::lock_guard lock(c.drawMutex);
  if (!checkedImage(id)) return;
  c.images[size_t(id) - 1].reset();
  // A destination or source that pointed here falls back to the screen, or to 0 when the screen
  // itself is being freed. This must happen before c.screen is cleared below.
  if (c.dest == id) c.dest = c.screen == id ? 0 : c.screen;
  if (c.src == id) c.src = c.screen == id ? 0 : c.screen;
  if (c.screen == id) {
    c.screen = 0;
    c.screenGeneration++;
  }
}

bool imageExists(ImageId id) { return image(id) != nullptr; }

int imageWidth(ImageId id) {
  Image* im = checkedImage(id);
  return im ? im->width : 0;
}

int imageHeight(ImageId id) {
  Image* im = checkedImage(id);
  return im ? im->height : 0;
}

ImageId copyImage(ImageId id) {
  Context& c = ctx();
  std::lock_guard lock(c.drawMutex);
  Image* from = checkedImage(id);
  if (!from) return 0;
  ImageId copy = createImage(from->width, from->height);
  if (copy == 0) return 0;
  Image* to = image(copy);
  from = image(id);  // the table may have grown
  // Only pixels and settings need copying, since createImage has already set the same size.
  to->pixels = from->pixels;
  to->settings = from->settings;
  return copy;
}

Color* lockPixels(ImageId id) {
  Context& c = ctx();
  // On success the lock stays held after the return, so the presenter cannot copy the screen until
  // unlockPixels is called. That call must come from the same thread with the same id.
  c.drawMutex.lock();
  Image* im = checkedImage(id);
  if (!im) {
    c.drawMutex.unlock();
    return nullptr;
  }
  if (id == c.screen) screenTouched();
  return im->pixels.data();
}

void unlockPixels(ImageId id) {
  if (!image(id)) return;  // lockPixels failed and holds nothing
  ctx().drawMutex.unlock();
}

void setBlending(ImageId id, bool on) {
  if (Image* im = checkedImage(id)) im->settings.blend = on;
}

bool blending(ImageId id) {
  Image* im = checkedImage(id);
  return im ? im->settings.blend : false;
}

void setDestination(ImageId id) {
  if (checkedImage(id)) ctx().dest = id;
}
ImageId destination() { return ctx().dest; }
void setSource(ImageId id) {
  if (checkedImage(id)) ctx().src = id;
}
ImageId source() { return ctx().src; }

// ---- Screen ----

ImageId openScreen(int width, int height) {
  Context& c = ctx();
  ImageId id;
  {
    std::lock_guard lock(c.drawMutex);
    id = createImage(width, height);
    // On failure the previous screen, destination and source stay as they were.
    if (id == 0) return 0;
    c.screen = id;
    c.dest = id;
    c.src = id;
    // A new generation makes snapshotScreen copy the whole image even when the new screen has the
    // same size.
    c.screenGeneration++;
    screenTouched();
  }
  // Called after the lock is released, so a presenter taking a snapshot does not have to wait for
  // this function.
  if (c.presenter) c.presenter->requestFrame();
  return id;
}

ImageId screen() { return ctx().screen; }

void setWindowTitle(const std::string& title) {
  Context& c = ctx();
  c.title = title;
  if (c.presenter) c.presenter->setTitle(title);
}

void centerWindow() {
  if (ctx().presenter) ctx().presenter->center();
}

namespace detail {
bool snapshotScreen(ScreenCopy& copy) {
  Context& c = ctx();
  std::lock_guard lock(c.drawMutex);
  Image* im = image(c.screen);
  if (!im) {
    // Nothing to show until there is a screen.
    c.damage = {};
    c.screenDirty = false;
    // The copy takes the current generation though it has no new pixels; openScreen raises the
    // number again, which forces a full copy then.
    copy.generation = c.screenGeneration;
    return false;
  }
  const PixelRect whole{0, 0, im->width - 1, im->height - 1};
  if (copy.generation != c.screenGeneration || copy.width != im->width || copy.height != im->height) {
    copy.pixels = im->pixels;
    copy.width = im->width;
    copy.height = im->height;
    copy.generation = c.screenGeneration;
    copy.changed = whole;
  } else {
    // Damage is recorded unclipped, so it is cut to the image before it becomes offsets. For
    // damage {10,5,19,8} on an image 640 wide, rows 5 to 8 are copied, the first from offset 5 *
    // 640 + 10 = 3210.
    copy.changed = intersect(c.damage, whole);
    const size_t w = size_t(copy.changed.width());
    for (int y = copy.changed.y1; y <= copy.changed.y2; ++y) {
      const size_t at = size_t(y) * size_t(im->width) + size_t(copy.changed.x1);
      std::copy_n(im->pixels.data() + at, w, copy.pixels.data() + at);
    }
  }
  // Under the drawing lock: no drawing is half counted.
  c.damage = {};
  c.screenDirty = false;
  return true;
}

bool screenSize(int& width, int& height) {
  Context& c = ctx();
  std::lock_guard lock(c.drawMutex);
  Image* im = image(c.screen);
  if (!im) return false;
  width = im->width;
  height = im->height;
  return true;
}
}  // namespace detail

// ---- Settings of the destination ----

void setColor(Color fg) {
  if (Image* im = destImage()) im->settings.fg = fg;
}
void setColors(Color fg, Color bg) {
  if (Image* im = destImage()) {
    im->settings.fg = fg;
    im->settings.bg = bg;
  }
}
Color foreground() {
  Image* im = destImage();
  return im ? im->settings.fg : 0;
}
Color background() {
  Image* im = destImage();
  return im ? im->settings.bg : 0;
}
void setTextMode(TextMode mode) {
  if (Image* im = destImage()) im->settings.mode = mode;
}
TextMode textMode() {
  Image* im = destImage();
  return im ? im->settings.mode : TextMode::Opaque;
}

void setProgramFolder(const std::string& folder) { ctx().programFolder = folder; }

std::string programFolder() {
  Context& c = ctx();
  // A folder set by the program wins. Otherwise the directory of the running executable is looked
  // up through the Linux proc link, with the working directory as the fallback.
  if (!c.programFolder.empty()) return c.programFolder;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

}  // namespace gfx
