// The window presenter: FreeGLUT + GLEW on a thread of its own. It copies the
// screen image under the drawing lock (so it never shows a primitive half
// done), uploads it as a texture and shows it about 60 times a second, or only
// when refresh() asks. It turns window events into the input queues.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <chrono>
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
  explicit WindowPresenter(Context& c) : ctx_(c) {}

  bool open(const StartOptions& options) {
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
    wake_.notify_all();
    if (!thread_.joinable()) return;
    // exit() called on the window thread itself (an X error) cannot wait for it.
    if (thread_.get_id() == std::this_thread::get_id())
      thread_.detach();
    else
      thread_.join();
  }

  void requestFrame() override {
    {
      std::lock_guard lock(mutex_);
      frameWanted_ = true;
    }
    wake_.notify_all();
  }

  void setTitle(const std::string& title) override {
    std::lock_guard lock(mutex_);
    title_ = title;
    titleDirty_ = true;
  }

  void center() override {
    std::lock_guard lock(mutex_);
    centerWanted_ = true;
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
      glutReady = true;
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    int w = 640, h = 480;
    std::vector<Color> pixels;
    if (snapshotScreen(pixels, w, h)) generation_ = ctx_.screenGeneration;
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
    winW_ = w;
    winH_ = h;
    // Uncovered parts of the window get the last frame again, also while
    // the program refreshes only on request.
    glutDisplayFunc([] { gWindow->exposed_ = true; });
    glutReshapeFunc([](int rw, int rh) {
      gWindow->winW_ = rw;
      gWindow->winH_ = rh;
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
    opened.set_value(true);

    auto nextAuto = Clock::now();
    while (!gone_) {
      glutMainLoopEvent();
      if (gone_) break;
      bool wanted;
      {
        std::unique_lock lock(mutex_);
        if (quit_) break;
        applyCommands();
        wanted = frameWanted_;
        frameWanted_ = false;
      }
      checkLostRelease();
      bool onRequest = ctx_.framesRequested.load() > ctx_.requestsServed.load();
      auto now = Clock::now();
      bool autoDue = ctx_.autoRefresh && now >= nextAuto;
      if (onRequest || autoDue || (wanted && ctx_.autoRefresh)) {
        present(true);
        nextAuto = now + kFramePeriod;
      } else if (exposed_) {
        present(false);
      }
      exposed_ = false;
      std::unique_lock lock(mutex_);
      // Short sleeps keep the event loop close to the window's events.
      wake_.wait_for(lock, std::chrono::milliseconds(2), [&] { return quit_ || frameWanted_; });
    }
    glDeleteTextures(1, &texture_);
    if (!gone_) glutDestroyWindow(window_);
    glutMainLoopEvent();
    gWindow = nullptr;
    XCloseDisplay(display_);
    std::lock_guard lock(ctx_.frameMutex);
    ctx_.frameCv.notify_all();
  }

  // Called with mutex_ held.
  void applyCommands() {
    if (titleDirty_) {
      glutSetWindowTitle(title_.c_str());
      titleDirty_ = false;
    }
    if (centerWanted_) {
      int sw = glutGet(GLUT_SCREEN_WIDTH), sh = glutGet(GLUT_SCREEN_HEIGHT);
      glutPositionWindow(std::max(0, (sw - winW_) / 2), std::max(0, (sh - winH_) / 2));
      centerWanted_ = false;
    }
  }

  // Shows a new copy of the screen image (fresh) or the last one again.
  void present(bool fresh) {
    std::uint64_t serving = ctx_.framesRequested.load();
    int w = 0, h = 0;
    bool have = fresh && snapshotScreen(frame_, w, h);
    int gen = ctx_.screenGeneration;
    if (have && gen != generation_) {
      // The window takes the size of a new screen image.
      generation_ = gen;
      if (w != winW_ || h != winH_) {
        glutReshapeWindow(w, h);
        winW_ = w;
        winH_ = h;
      }
    }
    glViewport(0, 0, winW_, winH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (have) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      if (w != texW_ || h != texH_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame_.data());
        texW_ = w;
        texH_ = h;
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame_.data());
      }
    }
    if (texW_ > 0) {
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
    glutSwapBuffers();
    glFinish();
    if (!fresh) return;
    ctx_.framesPresented++;
    {
      std::lock_guard lock(ctx_.frameMutex);
      if (ctx_.requestsServed.load() < serving) ctx_.requestsServed = serving;
    }
    ctx_.frameCv.notify_all();
  }

  // Window pixels to screen-image pixels, for a window of another size.
  void toImage(int& x, int& y) const {
    if (texW_ > 0 && winW_ > 0 && winW_ != texW_) x = int(long(x) * texW_ / winW_);
    if (texH_ > 0 && winH_ > 0 && winH_ != texH_) y = int(long(y) * texH_ / winH_);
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
  std::condition_variable wake_;
  bool quit_ = false;
  bool frameWanted_ = false;
  bool titleDirty_ = false;
  bool centerWanted_ = false;
  std::string title_;
  std::atomic<bool> gone_{false};
  bool exposed_ = false;
  Display* display_ = nullptr;
  int window_ = 0;
  int winW_ = 0, winH_ = 0;
  int texW_ = 0, texH_ = 0;
  int generation_ = -1;
  GLuint texture_ = 0;
  unsigned buttons_ = 0;  // as the window last reported them
  std::vector<Color> frame_;
};

}  // namespace

std::unique_ptr<Presenter> makeWindowPresenter(const StartOptions& options) {
  auto p = std::make_unique<WindowPresenter>(ctx());
  if (!p->open(options)) return nullptr;
  return p;
}

}  // namespace gfx::detail
