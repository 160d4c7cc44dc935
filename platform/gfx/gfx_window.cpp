// The window presenter: FreeGLUT + GLEW on a thread of its own. It copies the
// screen image under the drawing lock (so it never shows a primitive half
// done), uploads it as a texture and shows it when something was drawn (at
// most about 60 times a second), or only when refresh() asks. Only the part
// drawn on since the last frame is copied and put on the window, through
// shared memory straight into the window (as a software GL does it itself),
// so a small change costs little even with software rendering; GL draws
// the frames of a window of another size, which it scales, and those of a
// server that will not share memory. It turns window events into the
// input queues. Between two of these it sleeps until the X server or the
// program has something for it, so a window at rest costs no processor time.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <link.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <future>
#include <string_view>
#include <thread>

#include "platform/gfx/gfx_internal.h"

namespace gfx::detail {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);

class WindowPresenter;
WindowPresenter* gWindow = nullptr;  // GLUT callbacks carry no user pointer

// The GL library may free a GL window the server has already freed with
// its X window; Xlib's default handler would end the program for that
// error. Every other error goes on to the handler there was before.
constexpr int kGlxDestroyWindow = 32;  // X_GLXDestroyWindow
int gGlxOpcode = -1;
XErrorHandler gOtherErrors = nullptr;

// Set while the server is asked to share memory, which it may refuse (a
// server on another machine): the refusal is noted, not fatal.
std::atomic<Display*> gTrapErrors{nullptr};
bool gTrapped = false;

int onXError(Display* display, XErrorEvent* error) {
  if (gGlxOpcode >= 0 && error->request_code == gGlxOpcode && error->minor_code == kGlxDestroyWindow) return 0;
  if (display == gTrapErrors) {
    gTrapped = true;
    return 0;
  }
  return gOtherErrors != nullptr ? gOtherErrors(display, error) : 0;
}

// GLUT stays for the whole process, and so does the GL driver it loaded
// ("*_dri.so"): unloaded at exit, the driver's memory would be left behind
// without the module that holds it, and a leak checker could not tell it
// from ours.
void keepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (std::string_view(info->dlpi_name).ends_with("_dri.so")) {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

class WindowPresenter final : public Presenter {
 public:
  explicit WindowPresenter(Context& c) : ctx_(c), wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

  bool open(const StartOptions& options) {
    if (wakeFd_ < 0) return false;
    title_ = options.title;
    std::promise<bool> opened;
    auto result = opened.get_future();
    thread_ = std::thread([this, &opened] { run(opened); });
    if (!result.get()) {
      thread_.join();
      return false;
    }
    return true;
  }

  ~WindowPresenter() override {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake();
    if (thread_.joinable()) {
      // exit() called on the window thread itself (an X error) cannot wait for it.
      if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
        return;  // the detached thread may still read the wake-up descriptor
      }
      thread_.join();
    }
    if (wakeFd_ >= 0) close(wakeFd_);
  }

  void requestFrame() override {
    {
      std::lock_guard lock(mutex_);
      frameWanted_ = true;
    }
    wake();
  }

  void screenChanged() override { wake(); }

  void setTitle(const std::string& title) override {
    {
      std::lock_guard lock(mutex_);
      title_ = title;
      titleDirty_ = true;
    }
    wake();
  }

  void center() override {
    {
      std::lock_guard lock(mutex_);
      centerWanted_ = true;
    }
    wake();
  }

  bool headless() const override { return false; }

 private:
  void run(std::promise<bool>& opened) {
    // glutInit ends the process when it cannot reach the display: ask first.
    // A server that is resetting (its last client just left) refuses for a
    // moment, so ask again a few times.
    for (int attempt = 0; attempt < 40 && !display_; ++attempt) {
      display_ = XOpenDisplay(nullptr);
      if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!display_) {
      opened.set_value(false);
      return;
    }
    // GLUT is set up once per process and stays: a second set-up reuses
    // freed connection memory that the GL driver still has notes about.
    static bool glutReady = false;
    if (!glutReady) {
      int argc = 1;
      char name[] = "numidor";
      char* argv[] = {name, nullptr};
      glutInit(&argc, argv);
      glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
      int event = 0, error = 0;
      if (XQueryExtension(display_, "GLX", &gGlxOpcode, &event, &error) == 0) gGlxOpcode = -1;
      gOtherErrors = XSetErrorHandler(onXError);
      glutReady = true;
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    int w = 640, h = 480;
    screenSize(w, h);
    glutInitWindowSize(w, h);
    // With no window manager to place it, a window would sit off the screen edge.
    glutInitWindowPosition(0, 0);
    std::string title;
    {
      std::lock_guard lock(mutex_);
      title = title_;
    }
    gWindow = this;
    window_ = glutCreateWindow(title.c_str());
    if (window_ <= 0 || glewInit() != GLEW_OK) {
      gWindow = nullptr;
      if (window_ > 0) glutDestroyWindow(window_);
      XCloseDisplay(display_);
      opened.set_value(false);
      return;
    }
    keepGlDriverLoaded();
    setUpDirectPut();
    winW_ = w;
    winH_ = h;
    // Uncovered parts of the window get the last frame again, also while
    // the program refreshes only on request.
    glutDisplayFunc([] { gWindow->exposed_ = true; });
    glutReshapeFunc([](int rw, int rh) {
      gWindow->winW_ = rw;
      gWindow->winH_ = rh;
      gWindow->sized(rw, rh);
    });
    glutMouseFunc([](int button, int state, int x, int y) { gWindow->onButton(button, state, x, y); });
    glutMotionFunc([](int x, int y) { gWindow->onMove(x, y); });
    glutPassiveMotionFunc([](int x, int y) { gWindow->onMove(x, y); });
    glutKeyboardFunc([](unsigned char k, int, int) { gWindow->onChar(k, true); });
    glutKeyboardUpFunc([](unsigned char k, int, int) { gWindow->onChar(k, false); });
    glutSpecialFunc([](int k, int, int) { gWindow->onSpecial(k, true); });
    glutSpecialUpFunc([](int k, int, int) { gWindow->onSpecial(k, false); });
    glutCloseFunc([] {
      gWindow->gone_ = true;
      requestClose();
    });
    glGenTextures(1, &texture_);
    // FreeGLUT's own connection, current with the window's context: its
    // events wake the loop.
    Display* events = glXGetCurrentDisplay();
    opened.set_value(true);

    auto nextAuto = Clock::now();
    while (!gone_) {
      glutMainLoopEvent();
      if (gone_) break;
      glutWork_ = false;
      bool wanted;
      {
        std::unique_lock lock(mutex_);
        if (quit_) break;
        applyCommands();
        wanted = frameWanted_;
        frameWanted_ = false;
      }
      checkLostRelease();
      const bool onRequest = ctx_.framesRequested.load() > ctx_.requestsServed.load();
      const auto now = Clock::now();
      const bool autoDue = ctx_.autoRefresh && changed() && (wanted || now >= nextAuto);
      if (onRequest || autoDue) {
        present(true);
        nextAuto = now + kFramePeriod;
      } else if (exposed_ || wholeFrames_ > 0) {
        present(false);
      }
      exposed_ = false;
      if (events != nullptr && XPending(events) > 0) continue;
      sleepUntilNeeded(events, nextAuto);
    }
    glDeleteTextures(1, &texture_);
    dropShared();
    if (gc_ != nullptr) XFreeGC(putDisplay_, gc_);
    if (!gone_) glutDestroyWindow(window_);
    glutMainLoopEvent();
    gWindow = nullptr;
    XCloseDisplay(display_);
    std::lock_guard lock(ctx_.frameMutex);
    ctx_.frameCv.notify_all();
  }

  void wake() {
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0 && write(wakeFd_, &one, sizeof one) < 0) {
      // The counter is full: the loop has wake-ups enough waiting.
    }
  }

  // Something drawn, or a new screen, not shown yet.
  bool changed() const { return ctx_.screenDirty || ctx_.screenGeneration != generation_; }

  // Sleeps until an X event, a wake-up from the program or the next frame
  // that is due; while a button is down the pointer is looked at now and then
  // (checkLostRelease).
  void sleepUntilNeeded(Display* events, Clock::time_point nextAuto) {
    int timeoutMs = -1;
    if (ctx_.autoRefresh && changed()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextAuto - Clock::now()).count();
      timeoutMs = static_cast<int>(std::max<long long>(left, 0));
    }
    // GLUT carries out a resize, a move or a new title at its next turn.
    if (ctx_.framesRequested.load() > ctx_.requestsServed.load() || glutWork_ || wholeFrames_ > 0) timeoutMs = 0;
    if (buttons_ != 0) timeoutMs = timeoutMs < 0 ? 50 : std::min(timeoutMs, 50);
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {events != nullptr ? ConnectionNumber(events) : -1, POLLIN, 0}};
    poll(fds, 2, timeoutMs);
    std::uint64_t count = 0;
    while (read(wakeFd_, &count, sizeof count) > 0) {
    }
  }

  // Called with mutex_ held.
  void applyCommands() {
    if (titleDirty_) {
      glutSetWindowTitle(title_.c_str());
      titleDirty_ = false;
      glutWork_ = true;
    }
    if (centerWanted_) {
      int sw = glutGet(GLUT_SCREEN_WIDTH), sh = glutGet(GLUT_SCREEN_HEIGHT);
      glutPositionWindow(std::max(0, (sw - winW_) / 2), std::max(0, (sh - winH_) / 2));
      centerWanted_ = false;
      glutWork_ = true;
    }
  }

  // Shows a new copy of the screen image (fresh) or the last one again.
  void present(bool fresh) {
    std::uint64_t serving = ctx_.framesRequested.load();
    if (fresh) ctx_.presenting = true;
    const bool have = fresh && snapshotScreen(shown_);
    if (fresh && !have) generation_ = shown_.generation;  // no screen: nothing new until one comes
    if (have && shown_.generation != generation_) {
      // The window takes the size of a new screen image.
      generation_ = shown_.generation;
      if (shown_.width != winW_ || shown_.height != winH_) {
        glutReshapeWindow(shown_.width, shown_.height);
        winW_ = shown_.width;
        winH_ = shown_.height;
        glutWork_ = true;
      }
    }
    if (have) stale_ = unite(stale_, shown_.changed);
    // The whole screen again when the window was uncovered or took a new
    // size, else what changed.
    const PixelRect whole{0, 0, shown_.width - 1, shown_.height - 1};
    const bool again = !fresh || exposed_ || wholeFrames_ > 0;
    const PixelRect part = again ? whole : have ? shown_.changed : PixelRect{};
    // On a window of the screen's size the pixels go straight there; through
    // GL on a window of another size (which scales them), or when the server
    // will not share memory.
    const bool sized = gc_ != nullptr && !whole.empty() && sizedW_ == shown_.width && sizedH_ == shown_.height;
    if (again) wholeFrames_ = std::max(wholeFrames_ - 1, 0);
    if (!sized || (!part.empty() && !putDirect(part))) {
      upload(stale_);
      stale_ = {};
      draw();
      glutSwapBuffers();
      glFinish();
      checkSize();
    }
    if (!fresh) return;
    ctx_.presenting = false;
    // A frame is counted when it brought something new to the window.
    const bool shown = have && !shown_.changed.empty();
    if (shown) ctx_.framesPresented++;
    {
      std::lock_guard lock(ctx_.frameMutex);
      if (shown && ctx_.frameHook) ctx_.frameHook(shown_.pixels.data(), shown_.width, shown_.height);
      if (ctx_.requestsServed.load() < serving) ctx_.requestsServed = serving;
    }
    ctx_.frameCv.notify_all();
  }

  // That part of the screen's copy goes into the texture.
  void upload(const PixelRect& part) {
    const int w = shown_.width, h = shown_.height;
    if (w <= 0 || h <= 0) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (w != texW_ || h != texH_) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, shown_.pixels.data());
      texW_ = w;
      texH_ = h;
      return;
    }
    const PixelRect r = intersect(part, {0, 0, w - 1, h - 1});
    if (r.empty()) return;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x1);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x1, r.y1, r.width(), r.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    shown_.pixels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  }

  // The texture over the whole window, into the back buffer.
  void draw() {
    glViewport(0, 0, winW_, winH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (texW_ <= 0) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 1);  // row 0 of the image at the top
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
  }

  // Pixels go straight into the window when the server shares memory with
  // us and the window's visual stores them as the screen image does (8 bits
  // of red, green and blue in a 32-bit word of this machine's byte order).
  void setUpDirectPut() {
    Display* d = glXGetCurrentDisplay();
    const GLXDrawable w = glXGetCurrentDrawable();
    XWindowAttributes a{};
    if (d == nullptr || w == 0 || !XShmQueryExtension(d) || XGetWindowAttributes(d, w, &a) == 0 ||
        a.visual == nullptr)
      return;
    const Visual& v = *a.visual;
    if (v.c_class != TrueColor || v.red_mask != 0xFF0000 || v.green_mask != 0xFF00 || v.blue_mask != 0xFF) return;
    putDisplay_ = d;
    putWindow_ = w;
    putVisual_ = a.visual;
    putDepth_ = a.depth;
    gc_ = XCreateGC(d, w, 0, nullptr);
  }

  // A shared image of the screen's size; false when the server will not
  // share one, and then every frame goes through GL.
  bool shareImage(int w, int h) {
    if (shared_ != nullptr && shared_->width == w && shared_->height == h) return true;
    dropShared();
    if (attachShared(w, h)) return true;
    XFreeGC(putDisplay_, gc_);
    gc_ = nullptr;
    return false;
  }

  bool attachShared(int w, int h) {
    XImage* image = XShmCreateImage(putDisplay_, putVisual_, unsigned(putDepth_), ZPixmap, nullptr, &shm_,
                                    unsigned(w), unsigned(h));
    if (image == nullptr) return false;
    const int order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (image->bits_per_pixel != 32 || image->bytes_per_line != w * 4 || image->byte_order != order) {
      XDestroyImage(image);
      return false;
    }
    shm_.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
    if (shm_.shmid < 0) {
      XDestroyImage(image);
      return false;
    }
    shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    bool attached = false;
    if (shm_.shmaddr != reinterpret_cast<char*>(-1)) {
      gTrapErrors = putDisplay_;
      gTrapped = false;
      attached = XShmAttach(putDisplay_, &shm_) && (XSync(putDisplay_, False), !gTrapped);
      gTrapErrors = nullptr;
    }
    // Gone once both we and the server have let it go.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    if (!attached) {
      if (shm_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm_.shmaddr);
      XDestroyImage(image);
      return false;
    }
    image->data = shm_.shmaddr;
    shared_ = image;
    return true;
  }

  void dropShared() {
    if (shared_ == nullptr) return;
    XShmDetach(putDisplay_, &shm_);
    XSync(putDisplay_, False);
    shmdt(shm_.shmaddr);
    shared_->data = nullptr;
    XDestroyImage(shared_);
    shared_ = nullptr;
  }

  // A window that has taken another size is drawn again whole: a frame drawn
  // before may not have covered it. Twice, as a software GL takes the new
  // size of its buffer only after the first frame since.
  void sized(int w, int h) {
    if (w == sizedW_ && h == sizedH_) return;
    sizedW_ = w;
    sizedH_ = h;
    wholeFrames_ = 2;
  }

  // The size the server gives the window now (a round trip, so whatever was
  // sent before has been carried out): the toolkit's word on it may come
  // before or after the change.
  void checkSize() {
    if (putDisplay_ == nullptr) return;
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (XGetGeometry(putDisplay_, putWindow_, &root, &x, &y, &w, &h, &border, &depth)) sized(int(w), int(h));
  }

  // That part of the screen's copy onto the window, there when this returns;
  // false when it cannot go straight there.
  bool putDirect(const PixelRect& r) {
    if (!shareImage(shown_.width, shown_.height)) return false;
    auto* to = reinterpret_cast<Color*>(shared_->data);
    for (int y = r.y1; y <= r.y2; ++y) {
      const size_t at = size_t(y) * size_t(shown_.width) + size_t(r.x1);
      std::copy_n(shown_.pixels.data() + at, size_t(r.width()), to + at);
    }
    XShmPutImage(putDisplay_, putWindow_, gc_, shared_, r.x1, r.y1, r.x1, r.y1, unsigned(r.width()),
                 unsigned(r.height()), False);
    checkSize();
    return true;
  }

  // Window pixels to screen-image pixels, for a window of another size.
  void toImage(int& x, int& y) const {
    const int w = shown_.width, h = shown_.height;
    if (w > 0 && winW_ > 0 && winW_ != w) x = int(long(x) * w / winW_);
    if (h > 0 && winH_ > 0 && winH_ != h) y = int(long(y) * h / winH_);
  }

  void onButton(int button, int state, int x, int y) {
    unsigned bit = button == GLUT_LEFT_BUTTON ? 1u : button == GLUT_RIGHT_BUTTON ? 2u : button == GLUT_MIDDLE_BUTTON ? 4u : 0u;
    if (!bit) return;  // wheel
    if (state == GLUT_DOWN)
      buttons_ |= bit;
    else
      buttons_ &= ~bit;
    toImage(x, y);
    pushMouse({x, y, buttons_});
  }

  void onMove(int x, int y) {
    toImage(x, y);
    pushMouse({x, y, buttons_});
  }

  void onChar(unsigned char k, bool down) {
    int code = k;
    if (k == 127) {
      code = kKeyDelete;
    } else if ((glutGetModifiers() & GLUT_ACTIVE_CTRL) && k >= 1 && k <= 26 && k != 8 && k != 9 && k != 13) {
      code = 'a' + k - 1;  // Ctrl+letter counts as the letter
    }
    pushKey(down ? code : -code);
  }

  void onSpecial(int k, bool down) {
    int code = 0;
    switch (k) {
      case GLUT_KEY_F1: code = kKeyF1; break;
      case GLUT_KEY_F2: code = kKeyF2; break;
      case GLUT_KEY_F3: code = kKeyF3; break;
      case GLUT_KEY_F4: code = kKeyF4; break;
      case GLUT_KEY_F5: code = kKeyF5; break;
      case GLUT_KEY_F6: code = kKeyF6; break;
      case GLUT_KEY_F7: code = kKeyF7; break;
      case GLUT_KEY_F8: code = kKeyF8; break;
      case GLUT_KEY_F9: code = kKeyF9; break;
      case GLUT_KEY_F10: code = kKeyF10; break;
      case GLUT_KEY_F11: code = kKeyF11; break;
      case GLUT_KEY_F12: code = kKeyF12; break;
      case GLUT_KEY_LEFT: code = kKeyLeft; break;
      case GLUT_KEY_UP: code = kKeyUp; break;
      case GLUT_KEY_RIGHT: code = kKeyRight; break;
      case GLUT_KEY_DOWN: code = kKeyDown; break;
      case GLUT_KEY_PAGE_UP: code = kKeyPageUp; break;
      case GLUT_KEY_PAGE_DOWN: code = kKeyPageDown; break;
      case GLUT_KEY_HOME: code = kKeyHome; break;
      case GLUT_KEY_END: code = kKeyEnd; break;
      case GLUT_KEY_INSERT: code = kKeyInsert; break;
      case GLUT_KEY_DELETE: code = kKeyDelete; break;
      case GLUT_KEY_NUM_LOCK: code = kKeyNumLock; break;
      case GLUT_KEY_SHIFT_L: code = kKeyLeftShift; break;
      case GLUT_KEY_SHIFT_R: code = kKeyRightShift; break;
      case GLUT_KEY_CTRL_L: code = kKeyLeftCtrl; break;
      case GLUT_KEY_CTRL_R: code = kKeyRightCtrl; break;
      case GLUT_KEY_ALT_L: code = kKeyLeftAlt; break;
      case GLUT_KEY_ALT_R: code = kKeyRightAlt; break;
      default: return;
    }
    pushKey(down ? code : -code);
  }

  // A release that happens while another window has the pointer (a dialog
  // opened during the press) never reaches us; the real button state does.
  void checkLostRelease() {
    if (!buttons_) return;
    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rx, &ry, &wx, &wy, &mask)) return;
    unsigned real = ((mask & Button1Mask) ? 1u : 0u) | ((mask & Button3Mask) ? 2u : 0u) | ((mask & Button2Mask) ? 4u : 0u);
    if ((buttons_ & ~real) == 0) return;
    buttons_ &= real;
    MouseEvent e = mouseNow();
    e.buttons = buttons_;
    pushMouse(e);
  }

  Context& ctx_;
  std::thread thread_;
  std::mutex mutex_;
  int wakeFd_ = -1;  // written to wake the loop
  bool quit_ = false;
  bool frameWanted_ = false;
  bool titleDirty_ = false;
  bool centerWanted_ = false;
  std::string title_;
  std::atomic<bool> gone_{false};
  bool exposed_ = false;
  int wholeFrames_ = 0;  // frames to draw whole before a part may go alone
  bool glutWork_ = false;  // GLUT has changes of the window to carry out
  Display* display_ = nullptr;
  int window_ = 0;
  int winW_ = 0, winH_ = 0;
  int sizedW_ = 0, sizedH_ = 0;  // the window's size, as last heard
  int texW_ = 0, texH_ = 0;
  int generation_ = -1;
  GLuint texture_ = 0;
  unsigned buttons_ = 0;  // as the window last reported them
  ScreenCopy shown_;  // the screen as the window last showed it
  PixelRect stale_;   // what the texture does not hold yet
  // Straight puts into the window (gc_ null: every frame goes through GL).
  Display* putDisplay_ = nullptr;
  GLXDrawable putWindow_ = 0;
  Visual* putVisual_ = nullptr;
  int putDepth_ = 0;
  GC gc_ = nullptr;
  XShmSegmentInfo shm_{};
  XImage* shared_ = nullptr;  // in shm_, the screen's size
};

}  // namespace

std::unique_ptr<Presenter> makeWindowPresenter(const StartOptions& options) {
  auto p = std::make_unique<WindowPresenter>(ctx());
  if (!p->open(options)) return nullptr;
  return p;
}

}  // namespace gfx::detail
