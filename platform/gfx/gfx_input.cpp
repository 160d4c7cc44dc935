// Input queues, waiting, the window-close path, refresh and the headless
// presenter with its input script.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/display_mode.h"
#include "platform/gfx/gfx_internal.h"

namespace gfx {
namespace detail {

namespace {

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Polling empty queues for this long after the script ran out closes; polls
// further apart than kBusyGapNs mean the program is working, not waiting.
constexpr long long kIdleCloseNs = 1'000'000'000;
constexpr long long kBusyGapNs = 200'000'000;

class HeadlessPresenter final : public Presenter {
 public:
  void requestFrame() override {}
  void setTitle(const std::string&) override {}
  void center() override {}
  bool headless() const override { return true; }
};

bool parseStep(const std::string& lineText, std::vector<ScriptStep>& out) {
  std::string text = lineText;
  if (auto hash = text.find('#'); hash != std::string::npos && text.rfind("type", 0) != 0) text.erase(hash);
  std::istringstream in(text);
  std::string word;
  if (!(in >> word)) return true;  // blank or comment
  ScriptStep s;
  if (word == "move" || word == "click") {
    if (!(in >> s.x >> s.y)) return false;
    int button = 1;
    if (word == "click" && !(in >> button)) button = 1;
    s.kind = ScriptStep::Move;
    out.push_back(s);
    if (word == "click") {
      if (button < 1 || button > 3) return false;
      out.push_back({ScriptStep::Press, 0, 0, button, {}});
      out.push_back({ScriptStep::Release, 0, 0, button, {}});
    }
    return true;
  }
  if (word == "press" || word == "release") {
    if (!(in >> s.value) || s.value < 1 || s.value > 3) return false;
    s.kind = word == "press" ? ScriptStep::Press : ScriptStep::Release;
    out.push_back(s);
    return true;
  }
  if (word == "key" || word == "keyup" || word == "tap") {
    if (!(in >> s.value) || s.value <= 0) return false;
    if (word != "keyup") out.push_back({ScriptStep::KeyDown, 0, 0, s.value, {}});
    if (word != "key") out.push_back({ScriptStep::KeyUp, 0, 0, s.value, {}});
    return true;
  }
  if (word == "type") {
    size_t at = text.find("type") + 4;
    if (at < text.size() && text[at] == ' ') ++at;
    for (char32_t ch : decodeText(text.substr(at))) {
      if (ch < 32 || ch > 255) return false;
      out.push_back({ScriptStep::KeyDown, 0, 0, int(ch), {}});
      out.push_back({ScriptStep::KeyUp, 0, 0, int(ch), {}});
    }
    return true;
  }
  if (word == "frame") {
    if (!(in >> s.name)) return false;
    s.kind = ScriptStep::Frame;
    out.push_back(s);
    return true;
  }
  if (word == "close") {
    s.kind = ScriptStep::Close;
    out.push_back(s);
    return true;
  }
  return false;
}

}  // namespace

void pushMouse(const MouseEvent& e) {
  Context& c = ctx();
  {
    std::lock_guard lock(c.inputMutex);
    c.liveMouse = e;
    c.mouseQueue.push_back({e, ++c.inputOrder});
    // A queue nobody reads stays bounded; the oldest moves go first.
    if (c.mouseQueue.size() > 4096) c.mouseQueue.pop_front();
  }
  c.inputCv.notify_all();
}

void pushKey(int code) {
  Context& c = ctx();
  {
    std::lock_guard lock(c.inputMutex);
    c.keyQueue.push_back({code, ++c.inputOrder});
    if (c.keyQueue.size() > 4096) c.keyQueue.pop_front();
  }
  c.inputCv.notify_all();
}

void requestClose() {
  Context& c = ctx();
  c.closeRequested = true;
  c.inputCv.notify_all();
  c.frameCv.notify_all();
}

void checkClose() {
  Context& c = ctx();
  if (!c.closeRequested || c.closeHandled) return;
  c.closeHandled = true;
  if (c.closeHook) c.closeHook();
  if (c.exitOnClose) {
    c.presenter.reset();
    std::exit(0);
  }
}

unsigned stepKind(ScriptStep::Kind kind) {
  switch (kind) {
    case ScriptStep::Move:
    case ScriptStep::Press:
    case ScriptStep::Release:
      return kInputMouse;
    case ScriptStep::KeyDown:
    case ScriptStep::KeyUp:
      return kInputKey;
    case ScriptStep::Frame:
    case ScriptStep::Close:
      break;
  }
  return kInputAny;
}

bool feedScript(unsigned kinds) {
  Context& c = ctx();
  if (!c.presenter || !c.presenter->headless() || c.closeRequested) return false;
  while (c.scriptPos < c.script.size()) {
    // A step waits for the program to read its kind of input: released on a
    // poll of the other queue, a key would be taken by whatever reads keys
    // next, possibly a dialog about to close, and so be lost.
    if ((stepKind(c.script[c.scriptPos].kind) & kinds) == 0) return false;
    c.idleSinceNs = 0;
    const ScriptStep s = c.script[c.scriptPos++];
    MouseEvent e;
    {
      std::lock_guard lock(c.inputMutex);
      e = c.liveMouse;
    }
    switch (s.kind) {
      case ScriptStep::Move:
        e.x = s.x;
        e.y = s.y;
        pushMouse(e);
        return true;
      case ScriptStep::Press:
        e.buttons |= 1u << (s.value - 1);
        pushMouse(e);
        return true;
      case ScriptStep::Release:
        e.buttons &= ~(1u << (s.value - 1));
        pushMouse(e);
        return true;
      case ScriptStep::KeyDown:
        pushKey(s.value);
        return true;
      case ScriptStep::KeyUp:
        pushKey(-s.value);
        return true;
      case ScriptStep::Frame:
        saveFrame(s.name);
        continue;  // no input: go on to the next step
      case ScriptStep::Close:
        requestClose();
        return true;
    }
  }
  long long now = nowNs();
  if (c.idleSinceNs == 0 || now - c.lastEmptyPollNs > kBusyGapNs) {
    c.idleSinceNs = now;
  } else if (now - c.idleSinceNs > kIdleCloseNs) {
    requestClose();
  }
  c.lastEmptyPollNs = now;
  return false;
}

}  // namespace detail

using namespace detail;

// ---- Mouse ----

bool nextMouseEvent() {
  Context& c = ctx();
  checkClose();
  {
    std::lock_guard lock(c.inputMutex);
    if (!c.mouseQueue.empty()) {
      c.currentMouse = c.mouseQueue.front().event;
      c.mouseQueue.pop_front();
      return true;
    }
  }
  // Empty: a scripted step arrives for the next poll, not this one, so a
  // drain loop ends between two steps.
  feedScript(kInputMouse);
  return false;
}

MouseEvent currentMouseEvent() { return ctx().currentMouse; }
int mouseX() { return ctx().currentMouse.x; }
int mouseY() { return ctx().currentMouse.y; }

bool mouseButton(int button) {
  if (button < 1 || button > 3) {
    fail(kErrIllegalCall, "Illegal function call");
    return false;
  }
  return (ctx().currentMouse.buttons >> (button - 1)) & 1u;
}

MouseEvent mouseNow() {
  Context& c = ctx();
  std::lock_guard lock(c.inputMutex);
  return c.liveMouse;
}

void flushMouseEvents() {
  Context& c = ctx();
  std::lock_guard lock(c.inputMutex);
  c.mouseQueue.clear();
}

// ---- Keys ----

int nextKey() {
  Context& c = ctx();
  checkClose();
  {
    std::lock_guard lock(c.inputMutex);
    if (!c.keyQueue.empty()) {
      int k = c.keyQueue.front().event;
      c.keyQueue.pop_front();
      return k;
    }
  }
  feedScript(kInputKey);
  return 0;
}

unsigned nextInputKind() {
  Context& c = ctx();
  checkClose();
  {
    std::lock_guard lock(c.inputMutex);
    const bool mouse = !c.mouseQueue.empty(), key = !c.keyQueue.empty();
    if (mouse && key) return c.mouseQueue.front().order < c.keyQueue.front().order ? kInputMouse : kInputKey;
    if (mouse) return kInputMouse;
    if (key) return kInputKey;
  }
  // Both empty: the reader takes either kind, so the next step of either
  // kind comes, for the next call.
  feedScript(kInputAny);
  return 0;
}

void flushKeys() {
  Context& c = ctx();
  std::lock_guard lock(c.inputMutex);
  c.keyQueue.clear();
}

bool waitForInput(int timeoutMs, unsigned kinds) {
  Context& c = ctx();
  checkClose();
  auto ready = [&] {
    return ((kinds & kInputMouse) && !c.mouseQueue.empty()) || ((kinds & kInputKey) && !c.keyQueue.empty());
  };
  if (c.presenter && c.presenter->headless()) {
    // Scripted input comes at once; a wait never sleeps.
    for (;;) {
      {
        std::lock_guard lock(c.inputMutex);
        if (ready()) return true;
      }
      if (c.closeRequested) break;
      if (feedScript(kinds) || c.closeRequested) continue;
      if (timeoutMs >= 0) return false;
      // Waiting without a limit for another kind of input than the next
      // step: that step is queued as a real one would be, and the wait goes on.
      if (!feedScript(kInputAny) && !c.closeRequested) requestClose();  // nothing left to wait for
    }
    checkClose();
    return false;
  }
  std::unique_lock lock(c.inputMutex);
  auto pred = [&] { return ready() || c.closeRequested.load(); };
  bool got;
  if (timeoutMs < 0) {
    c.inputCv.wait(lock, pred);
    got = true;
  } else {
    got = c.inputCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
  }
  bool any = got && ready();
  lock.unlock();
  checkClose();
  return any;
}

void postMouseEvent(const MouseEvent& event) { pushMouse(event); }
void postKey(int code) { pushKey(code); }
void postClose() { requestClose(); }

// ---- Presenter ----

bool start(const StartOptions& options) {
  Context& c = ctx();
  if (c.presenter) return true;
  c.title = options.title;
  c.exitOnClose = options.exitOnClose;
  c.closeRequested = false;
  c.closeHandled = false;
  using numidor::DisplayMode;
  const DisplayMode mode = options.forceHeadless ? DisplayMode::headless : numidor::displayMode();
  if (mode == DisplayMode::missing) {
    fail(kErrIllegalCall, "No display (DISPLAY is not set and NUMIDOR_HEADLESS is not 1)");
    return false;
  }
  if (mode == DisplayMode::headless) {
    c.script.clear();
    c.scriptPos = 0;
    c.idleSinceNs = 0;
    std::string file = options.scriptFile;
    if (file.empty()) {
      if (const char* s = std::getenv("NUMIDOR_INPUT_SCRIPT")) file = s;
    }
    std::vector<std::string> lines;
    if (!file.empty()) {
      std::ifstream in(file);
      if (!in) {
        fail(kErrIllegalCall, "Script not found: " + file);
        return false;
      }
      for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
      }
    }
    lines.insert(lines.end(), options.scriptLines.begin(), options.scriptLines.end());
    for (const auto& l : lines) {
      if (!parseStep(l, c.script)) {
        fail(kErrIllegalCall, "Bad script line: " + l);
        c.script.clear();
        return false;
      }
    }
    c.frameDir = options.frameDir;
    if (c.frameDir.empty()) {
      if (const char* d = std::getenv("NUMIDOR_FRAME_DIR")) c.frameDir = d;
    }
    c.presenter = std::make_unique<HeadlessPresenter>();
    return true;
  }
  c.frameDir = options.frameDir;
  c.presenter = makeWindowPresenter(options);
  if (!c.presenter) return false;
  // A program that ends without stop() must not leave the window thread
  // running while the libraries shut down. Registered after the window
  // library's own handlers, so it runs before them.
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit([] {
      if (Context* cur = currentContext()) cur->presenter.reset();
    });
  }
  return true;
}

void stop() {
  Context& c = ctx();
  c.presenter.reset();
}

bool isHeadless() {
  Context& c = ctx();
  return !c.presenter || c.presenter->headless();
}

bool isStarted() { return ctx().presenter != nullptr; }

void setCloseHook(std::function<void()> hook) { ctx().closeHook = std::move(hook); }
bool windowClosed() { return ctx().closeRequested; }

void setAutoRefresh(bool on) {
  Context& c = ctx();
  c.autoRefresh = on;
  if (c.presenter) c.presenter->requestFrame();
}

bool autoRefresh() { return ctx().autoRefresh; }

void refresh() {
  Context& c = ctx();
  checkClose();
  if (!c.presenter) return;
  if (c.presenter->headless()) {
    c.framesPresented++;
    std::lock_guard frameLock(c.frameMutex);
    if (c.frameHook) {
      std::lock_guard lock(c.drawMutex);
      if (Image* im = image(c.screen)) c.frameHook(im->pixels.data(), im->width, im->height);
    }
    return;
  }
  // Nothing new since the last frame: the window already shows it.
  if (!c.screenDirty && !c.presenting) return;
  std::uint64_t want = ++c.framesRequested;
  c.presenter->requestFrame();
  std::unique_lock lock(c.frameMutex);
  // A window that stopped presenting must not hang the program.
  c.frameCv.wait_for(lock, std::chrono::seconds(2),
                     [&] { return c.requestsServed.load() >= want || c.closeRequested.load(); });
}

std::uint64_t framesPresented() { return ctx().framesPresented; }

void setFrameHook(std::function<void(const Color*, int, int)> hook) {
  Context& c = ctx();
  std::lock_guard lock(c.frameMutex);
  c.frameHook = std::move(hook);
}

bool saveFrame(const std::string& name) {
  Context& c = ctx();
  std::string dir = c.frameDir.empty() ? std::string(".") : c.frameDir;
  return savePng(c.screen, dir + "/" + name + ".png");
}

}  // namespace gfx
