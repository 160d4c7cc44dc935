// The dialogs in a real X server, driven as a person would: keys and clicks
// through xdotool, the close box as a window manager sends it, and pixel
// probes of what is shown. Each test process runs its own Xvfb, so keyboard
// focus is never shared with other tests running at the same time.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <gtest/gtest.h>
#include <lodepng.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/encoding.h"
#include "common/test_folder.h"
#include "platform/library.h"
#include "promptkit/promptkit.h"

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include "common/test_close_request.h"
#include "common/test_window_manager.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Starts and stops a private Xvfb of 1920 x 1080 x 24 for the test process.
class PrivateXServer : public ::testing::Environment {
 public:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24",
                                     "-nolisten", "tcp", "-terminate"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    ASSERT_EQ(rc, 0) << "Xvfb could not be started";
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c;
    while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display number";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("NUMIDOR_HEADLESS");
    // Title properties are read back as UTF-8.
    setlocale(LC_CTYPE, "C.UTF-8");
    // Held for the life of the process: with -terminate the server ends with
    // its last client, so it cannot outlive a test process that dies.
    keeper_ = XOpenDisplay(nullptr);
    ASSERT_NE(keeper_, nullptr);
    // A person acting on a window that has just closed is no reason to stop.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // The dialogs are seen as a player sees them, framed by a window manager.
    manager_ = std::make_unique<numidor::WindowManager>();
    ASSERT_TRUE(manager_->started()) << "openbox could not be started";
  }
  void TearDown() override {
    manager_.reset();
    if (keeper_ != nullptr) XCloseDisplay(keeper_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = 0;
  Display* keeper_ = nullptr;
  std::unique_ptr<numidor::WindowManager> manager_;
};

::testing::Environment* const xServer = ::testing::AddGlobalTestEnvironment(new PrivateXServer);

void xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[1];
}

// Plays a person's part from another thread, over its own X connection.
class Person {
 public:
  Person() : display_(XOpenDisplay(nullptr)) {}
  ~Person() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // The viewable top-level window with this title; 0 after 10 s.
  Window waitForWindow(const std::string& title) {
    for (int tries = 0; tries < 500; ++tries) {
      if (Window w = findWindow(title)) return w;
      std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "no window titled \"" << title << "\"";
    return 0;
  }

  bool isShown(const std::string& title) { return findWindow(title) != 0; }

  void focus(Window w) {
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(50ms);
  }

  void keys(Window w, std::vector<std::string> keys, bool giveFocus = true) {
    if (giveFocus) {
      focus(w);
    } else {
      xdotool({"mousemove", "0", "0"});  // so the pointer does not choose the focus either
    }
    keys.insert(keys.begin(), {"key", "--delay", "30"});
    xdotool(keys);
    std::this_thread::sleep_for(100ms);
  }

  void type(Window w, const std::string& text) {
    focus(w);
    xdotool({"type", "--delay", "30", text});
  }

  void click(Window w, int x, int y) {
    xdotool({"mousemove", "--window", std::to_string(w), std::to_string(x), std::to_string(y),
             "click", "1"});
  }

  // What a window manager sends for the close box, the system menu's Close and Alt+F4.
  void closeBox(Window w) {
    numidor::sendCloseRequest(display_, w);
    XSync(display_, False);
    std::this_thread::sleep_for(100ms);
  }

  void size(Window w, int& width, int& height) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, w, &attributes);
    width = attributes.width;
    height = attributes.height;
  }

  // Waits up to 10 s for the pixel at x, y to take this colour (0xRRGGBB).
  bool waitForColour(Window w, int x, int y, std::uint32_t colour) {
    for (int tries = 0; tries < 500; ++tries) {
      XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
      const std::uint32_t p = image != nullptr ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
      if (image != nullptr) XDestroyImage(image);
      if (p == colour) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The window's pixels as 0xRRGGBB, row by row.
  std::vector<std::uint32_t> pixels(Window w, int width, int height) {
    std::vector<std::uint32_t> out;
    XImage* image = XGetImage(display_, w, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return out;
    out.reserve(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) out.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return out;
  }

 // The title a window manager shows: _NET_WM_NAME, UTF-8.
  std::string title(Window w) { return utf8Property(w, "_NET_WM_NAME"); }

  // The old title property WM_NAME (Latin-1 or compound text), as UTF-8.
  std::string oldTitle(Window w) {
    XTextProperty property{};
    std::string text;
    if (XGetWMName(display_, w, &property) == 0) return text;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) >= Success && count > 0) {
      text = list[0];
    }
    if (list != nullptr) XFreeStringList(list);
    XFree(property.value);
    return text;
  }

  // The names of the atoms a window property holds (a window type, the
  // window manager's allowed actions).
  std::vector<std::string> atoms(Window w, const char* name) {
    std::vector<std::string> names;
    for (const unsigned long atom : cardinals(w, name, XA_ATOM)) {
      char* text = XGetAtomName(display_, atom);
      if (text != nullptr) names.emplace_back(text);
      if (text != nullptr) XFree(text);
    }
    return names;
  }

  Window transientFor(Window w) {
    Window owner = 0;
    return XGetTransientForHint(display_, w, &owner) != 0 ? owner : 0;
  }

  // The whole window, frame and title bar included, on the screen.
  struct Outer {
    int left, top, width, height;
  };
  Outer outer(Window w) {
    int x = 0, y = 0, width = 0, height = 0;
    Window child = 0;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    size(w, width, height);
    std::vector<unsigned long> frame = cardinals(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    frame.resize(4);
    const auto l = static_cast<int>(frame[0]), r = static_cast<int>(frame[1]), t = static_cast<int>(frame[2]),
               b = static_cast<int>(frame[3]);
    return {x - l, y - t, width + l + r, height + t + b};
  }

  // ICCCM's state of a window: 1 shown, 3 minimised, 0 none (withdrawn).
  int state(Window w) {
    const std::vector<unsigned long> values = cardinals(w, "WM_STATE", XInternAtom(display_, "WM_STATE", False));
    return values.empty() ? 0 : static_cast<int>(values[0]);
  }

  // What a window manager's minimise button asks for.
  void minimise(Window w) {
    XIconifyWindow(display_, w, DefaultScreen(display_));
    XSync(display_, False);
  }

  // What a taskbar does to bring a window back.
  void activate(Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display_, False);
  }

  // A window of this process, as numidor's graphics window is: its process
  // and host named, shown, and given to the window manager.
  Window openOwnWindow(const std::string& title) {
    const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 600, 400, 0, 0, 0x3264c8);
    Xutf8SetWMProperties(display_, w, title.c_str(), nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    const long pid = getpid();
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display_, w);
    XSync(display_, False);
    return waitForWindow(title);
  }

 private:
  std::vector<unsigned long> cardinals(Window w, const char* name, Atom type) {
    std::vector<unsigned long> values;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, 1024, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
      if (format == 32) values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
      XFree(data);
    }
    return values;
  }

  std::string utf8Property(Window w, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, 1024, False,
                           XInternAtom(display_, "UTF8_STRING", False), &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
      if (format == 8) text.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    return text;
  }

  // Searched among the root's children and one level down, where a
  // window manager puts the windows it frames.
  Window findWindow(const std::string& wanted, Window parent = 0, int depth = 2) {
    if (parent == 0) parent = DefaultRootWindow(display_);
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attributes{};
      if (title(children[i]) == wanted && XGetWindowAttributes(display_, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
      if (found == 0 && depth > 1) found = findWindow(wanted, children[i], depth - 1);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  Display* display_;
};

// Runs `dialog` on this thread while `act` plays the person on another; a
// dialog still open 10 s after the person is done ends the test process.
// The person's connection is opened before the dialog starts: Xlib opens a
// connection under a process-wide lock, which GTK's first set-up waits for
// while it holds the server grabbed, so opening both at once can hang.
template <typename Result>
Result withPerson(const std::function<Result()>& dialog, const std::function<void(Person&)>& act) {
  std::atomic<bool> returned{false};
  Person p;
  std::thread person([&] {
    act(p);
    for (int i = 0; i < 500 && !returned; ++i) std::this_thread::sleep_for(20ms);
    if (!returned) {
      std::fprintf(stderr, "the dialog did not close\n");
      std::_Exit(1);
    }
  });
  Result result = dialog();
  returned = true;
  person.join();
  return result;
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto library = numidor::loadLibrary(std::string(NUMIDOR_DIST_DIR) + "/promptkit.so");
    ASSERT_NE(library.handle, nullptr) << library.error;
    auto entry = [&](const char* name) { return numidor::findEntry(library.handle, name); };
    msgBox = reinterpret_cast<MsgBoxFn>(entry("MsgBox"));
    inputBox = reinterpret_cast<InputBoxFn>(entry("InputBox"));
    textBox = reinterpret_cast<TextBoxFn>(entry("TextBox"));
    htmlBox = reinterpret_cast<HtmlBoxFn>(entry("HtmlBox"));
    browserBox = reinterpret_cast<BrowserBoxFn>(entry("BrowserBox"));
    colorBox = reinterpret_cast<ColorBoxFn>(entry("ColorBox"));
    fileOpenBox = reinterpret_cast<FileOpenBoxFn>(entry("FileOpenBox"));
    fileSaveBox = reinterpret_cast<FileSaveBoxFn>(entry("FileSaveBox"));
    folderBox = reinterpret_cast<FolderBoxFn>(entry("FolderBox"));
  }

  MsgBoxFn msgBox = nullptr;
  InputBoxFn inputBox = nullptr;
  TextBoxFn textBox = nullptr;
  HtmlBoxFn htmlBox = nullptr;
  BrowserBoxFn browserBox = nullptr;
  ColorBoxFn colorBox = nullptr;
  FileOpenBoxFn fileOpenBox = nullptr;
  FileSaveBoxFn fileSaveBox = nullptr;
  FolderBoxFn folderBox = nullptr;
};

// One step of a person in front of a dialog: keys to press, text to type, or the close box.
struct Step {
  enum Kind { keys, keysAsShown, type, close } kind;
  std::vector<std::string> what;
};

void play(Person& p, Window w, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::keys: p.keys(w, step.what); break;
      case Step::keysAsShown: p.keys(w, step.what, false); break;
      case Step::type: p.type(w, step.what[0]); break;
      case Step::close: p.closeBox(w); break;
    }
  }
}

const Step closeBox{Step::close, {}};
Step press(std::vector<std::string> keys) { return {Step::keys, std::move(keys)}; }

TEST_F(Dialogs, MsgBoxAnswersForEachStyle) {
  const struct {
    int style;
    std::vector<Step> steps;
    int answer;
  } cases[] = {
      {0, {{Step::keysAsShown, {"Return"}}}, 1},
      {0, {press({"Escape"})}, 1},
      {0, {closeBox}, 1},
      {1, {press({"Return"})}, 1},
      {1, {press({"Tab", "Return"})}, 2},
      {1, {press({"Escape"})}, 2},
      {1, {closeBox}, 2},
      {3, {press({"Return"})}, 6},
      {3, {press({"n"})}, 7},
      {3, {press({"Escape"})}, 2},
      {3, {closeBox}, 2},
      // Yes/No has no Cancel: Escape and the close box do nothing.
      {4, {press({"Escape"}), closeBox, press({"Tab", "space"})}, 7},
      {4, {closeBox, press({"Return"})}, 6},
      {4 + 256, {press({"Return"})}, 7},
      {16, {press({"Escape"})}, 1},
      {16, {closeBox}, 1},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string title = "Question " + std::to_string(++n);
    const int answer = withPerson<int>(
        [&] { return msgBox(title.c_str(), "Souhaitez-vous continuer ?\r\nDeuxi\xE8me ligne", c.style); },
        [&](Person& p) { play(p, p.waitForWindow(title), c.steps); });
    EXPECT_EQ(answer, c.answer) << title << " style " << c.style;
  }
}

TEST_F(Dialogs, InputBoxAnswers) {
  const struct {
    const char* answer;
    std::vector<Step> steps;
    std::string typed;
  } cases[] = {
      // The caret stands after the default answer and nothing is selected.
      {"12", {{Step::keysAsShown, {"Return"}}}, "12"},  // the box has the keyboard at once
      {"12", {{Step::type, {"3"}}, press({"Return"})}, "123"},
      {"", {{Step::type, {"45"}}, press({"KP_Enter"})}, "45"},
      {"Num\xE9ro", {press({"Return"})}, "Num\xE9ro"},
      {"12", {press({"BackSpace", "BackSpace", "Return"})}, ""},
      {"12", {press({"Escape"})}, ""},
      {"12", {closeBox}, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string title = "Num\xE9ro " + std::to_string(++n);
    const std::string windowTitle = numidor::cp1252ToUtf8(title);
    const std::string typed = withPerson<std::string>(
        [&] { return std::string(inputBox(title.c_str(), "numero de tirage > 30", c.answer)); },
        [&](Person& p) {
          const Window w = p.waitForWindow(windowTitle);
          // Both title properties say the same, whichever one a window manager reads.
          EXPECT_EQ(p.oldTitle(w), windowTitle);
          play(p, w, c.steps);
        });
    EXPECT_EQ(typed, c.typed) << windowTitle;
  }
}

TEST_F(Dialogs, TextBoxKeepsCrLfAndClosesOnlyByTheCloseBox) {
  const std::string text = "entrez ici les combinaisons \xE0 tester .\r\n1 2 3 4 5\r\n";
  int width = 0, height = 0;
  const std::string unchanged = withPerson<std::string>(
      [&] { return std::string(textBox(500, 400, "TextBox", text.c_str())); },
      [&](Person& p) {
        const Window w = p.waitForWindow("TextBox");
        p.size(w, width, height);
        p.keys(w, {"Escape", "Return"});
        p.keys(w, {"BackSpace"});  // takes back the line break typed above
        EXPECT_TRUE(p.isShown("TextBox"));
        p.closeBox(w);
      });
  EXPECT_EQ(unchanged, text);
  EXPECT_EQ(width, 500);
  EXPECT_EQ(height, 400);

  const std::string edited = withPerson<std::string>(
      [&] { return std::string(textBox(2000, 400, "TextBox 2", "a\r\nb")); },
      [&](Person& p) {
        const Window w = p.waitForWindow("TextBox 2");
        p.size(w, width, height);
        p.keys(w, {"ctrl+End", "Return"});
        p.type(w, "6 7");
        p.closeBox(w);
      });
  EXPECT_EQ(edited, "a\r\nb\r\n6 7");
  EXPECT_EQ(width, 1900);  // wider than the 1920-pixel screen
}

std::string resultTablePage() {
  return numidor::utf8ToCp1252(
      "<html><body bgcolor = '#dde2b0' text = '#040400' "
      " link = '#3399ff' vlink = '#3399ff' alink = '#3399ff'"
      "<font size='+2' color='##040400'><b>Numidor</B></FONT><br>"
      "<p>Test de la combinaison<br><br>"
      "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><td>Combinaison </td>"
      "<td>Résultats</td>"
      "<TR><Td>Numéro Chance</Td><TD>sorti   12 fois </TD>"
      "<TR><Td>2 numéros</Td><TD>sorti   40 fois </TD>"
      "<TR><Td>3 numéros</Td><TD>sorti   3 fois </TD>"
      "<TR><Td>4 numéros</Td><TD>sorti   0 fois </TD>"
      "<TR><Td>5 numéros</Td><TD>sorti   0 fois </TD>"
      "<TR><Td>5 numéros + N Chance </Td><TD>sorti   0 fois </TD>"
      "<TR><Td>Au total Sans le Numéro chance</Td><TD>sorti   43 fois </TD>"
      "<TR><br><br></TABLE>le pourcentage de reussite est de  2.5<br>");
}

void savePng(const std::string& name, const std::vector<std::uint32_t>& pixels, int width,
             int height) {
  std::filesystem::create_directories(NUMIDOR_TEST_OUTPUT);
  std::vector<unsigned char> rgba;
  rgba.reserve(pixels.size() * 4);
  for (std::uint32_t p : pixels) {
    rgba.insert(rgba.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                             static_cast<unsigned char>(p), 255});
  }
  lodepng::encode(std::string(NUMIDOR_TEST_OUTPUT) + "/" + name, rgba, width, height);
}

TEST_F(Dialogs, HtmlBoxShowsAResultTable) {
  const std::string page = resultTablePage();
  std::vector<std::uint32_t> shown;
  int width = 0, height = 0;
  bool stayedAfterEscape = false;
  const int result = withPerson<int>(
      [&] { return htmlBox(800, 600, "Test de la combinaison", page.c_str()); },
      [&](Person& p) {
        const Window w = p.waitForWindow("Test de la combinaison");
        p.size(w, width, height);
        // Wait until the page is drawn (its background is the page's colour).
        for (int i = 0; i < 250; ++i) {
          shown = p.pixels(w, width, height);
          if (shown.size() == 800u * 600u && shown[500 * 800 + 700] == 0xdde2b0) break;
          std::this_thread::sleep_for(20ms);
        }
        p.keys(w, {"Escape", "Return"});
        stayedAfterEscape = p.isShown("Test de la combinaison");
        p.click(w, 400, 573);  // the Close button: left 350, top 560, 100 x 26
      });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(stayedAfterEscape);
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600);
  ASSERT_EQ(shown.size(), 800u * 600u);
  savePng("promptkit_htmlbox_result_table.png", shown, width, height);

  auto at = [&](int x, int y) { return shown[static_cast<size_t>(y * width + x)]; };
  auto hex = [](std::uint32_t p) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", p);
    return std::string(text);
  };
  EXPECT_EQ(hex(at(700, 500)), "dde2b0");
  EXPECT_EQ(hex(at(400, 300)), "dde2b0");
  // Bordered rows: every cell of the table is boxed, so each row of cells
  // gives a ruled line of at least 60 pixels at its top and at its bottom,
  // and the table's own frame two more; rows drawn over each other would
  // share their lines.
  auto ruled = [](std::uint32_t p) {
    const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF),
              b = static_cast<int>(p & 0xFF);
    return std::abs(r - 0xdd) + std::abs(g - 0xe2) + std::abs(b - 0xb0) > 90;
  };
  int lines = 0;
  for (int y = 5; y < 545; ++y) {
    int run = 0, longest = 0;
    for (int x = 5; x < 500; ++x) {
      run = ruled(at(x, y)) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= 60) ++lines;
  }
  EXPECT_GE(lines, 2 * 8 + 2) << "header row, 6 rank rows and the total, each boxed, in a frame";
  // The strip under the page holds the button on the window's own background.
  EXPECT_NE(hex(at(20, 580)), "dde2b0");
}

TEST_F(Dialogs, HtmlBoxClosedByTheCloseBoxOrWithAnEmptyPage) {
  const int result = withPerson<int>([&] { return htmlBox(400, 400, "Ouverture...", ""); },
                                     [&](Person& p) { p.closeBox(p.waitForWindow("Ouverture...")); });
  EXPECT_EQ(result, 1);
}

TEST_F(Dialogs, BrowserBoxButtons) {
  const int result = withPerson<int>(
      [&] { return browserBox(600, 400, "Navigateur", ""); },
      [&](Person& p) {
        const Window w = p.waitForWindow("Navigateur");
        p.click(w, 25, 372);   // Back, with no page to go back to
        p.click(w, 97, 372);   // Forward
        p.click(w, 182, 372);  // Stop Load
        EXPECT_TRUE(p.isShown("Navigateur"));
        p.click(w, 260, 372);  // Close
      });
  EXPECT_EQ(result, 1);
}

// A web server on 127.0.0.1 that answers every request with one page, for
// at most 30 s.
class OnePageServer {
 public:
  explicit OnePageServer(std::string page) : page_(std::move(page)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~OnePageServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  int port() const { return port_; }

 private:
  void serve() {
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[1024];
      pollfd more{client, POLLIN, 0};
      while (request.find("\r\n\r\n") == std::string::npos && poll(&more, 1, 2000) > 0) {
        const ssize_t got = read(client, buffer, sizeof buffer);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
      }
      const std::string answer = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                 std::to_string(page_.size()) + "\r\nConnection: close\r\n\r\n" + page_;
      if (write(client, answer.data(), answer.size()) < 0) {
        // the browser went away: nothing to answer
      }
      close(client);
    }
  }

  std::string page_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(Dialogs, BrowserBoxOpensFilesAndWebAddressesAndGoesBackAndForth) {
  const numidor::TestFolder folder("browser_box");
  const std::string first = (folder.path / "premiere page.html").string();
  std::ofstream(first) << "<html><body bgcolor='#c00000'><a href='seconde.html' "
                          "style='display:block;width:400px;height:250px'>suite</a></body></html>";
  std::ofstream(folder.path / "seconde.html") << "<html><body bgcolor='#0000c0'>seconde</body></html>";
  // A local file named by its path: a link, then Back and Forward.
  const int local = withPerson<int>(
      [&] { return browserBox(600, 400, "Navigateur", first.c_str()); },
      [&](Person& p) {
        const Window w = p.waitForWindow("Navigateur");
        EXPECT_TRUE(p.waitForColour(w, 3, 3, 0xc00000)) << "the file";
        p.click(w, 100, 100);  // the link
        EXPECT_TRUE(p.waitForColour(w, 3, 3, 0x0000c0)) << "the linked page";
        p.click(w, 25, 372);  // Back
        EXPECT_TRUE(p.waitForColour(w, 3, 3, 0xc00000)) << "back";
        p.click(w, 97, 372);  // Forward
        EXPECT_TRUE(p.waitForColour(w, 3, 3, 0x0000c0)) << "forward";
        p.click(w, 260, 372);  // Close
      });
  EXPECT_EQ(local, 1);

  OnePageServer server("<html><body bgcolor='#00c000'>web</body></html>");
  const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/page.html";
  const int web = withPerson<int>([&] { return browserBox(600, 400, "Navigateur web", address.c_str()); },
                                  [&](Person& p) {
                                    const Window w = p.waitForWindow("Navigateur web");
                                    EXPECT_TRUE(p.waitForColour(w, 3, 3, 0x00c000)) << address;
                                    p.closeBox(w);
                                  });
  EXPECT_EQ(web, 1);
}

// The colour chooser's caption, in GTK's French.
const std::string colourTitle = "S\u00e9lectionner une couleur";

// The centres of the patches of one exact colour, top to bottom.
struct Patch {
  int x, y, size;
};
std::vector<Patch> patches(const std::vector<std::uint32_t>& pixels, int width, std::uint32_t colour) {
  std::vector<Patch> found;
  std::vector<bool> seen(pixels.size());
  for (size_t start = 0; start < pixels.size(); ++start) {
    if (seen[start] || pixels[start] != colour) continue;
    long sx = 0, sy = 0, n = 0;
    std::vector<size_t> todo = {start};
    seen[start] = true;
    while (!todo.empty()) {
      const size_t i = todo.back();
      todo.pop_back();
      sx += static_cast<long>(i) % width;
      sy += static_cast<long>(i) / width;
      ++n;
      const long x = static_cast<long>(i) % width;
      for (const long next : {static_cast<long>(i) - 1, static_cast<long>(i) + 1, static_cast<long>(i) - width,
                              static_cast<long>(i) + width}) {
        if (next < 0 || next >= static_cast<long>(pixels.size())) continue;
        if ((next == static_cast<long>(i) - 1 && x == 0) || (next == static_cast<long>(i) + 1 && x == width - 1)) continue;
        const size_t j = static_cast<size_t>(next);
        if (!seen[j] && pixels[j] == colour) {
          seen[j] = true;
          todo.push_back(j);
        }
      }
    }
    if (n >= 100) found.push_back({static_cast<int>(sx / n), static_cast<int>(sy / n), static_cast<int>(n)});
  }
  std::sort(found.begin(), found.end(), [](const Patch& a, const Patch& b) { return a.y < b.y; });
  return found;
}

// A colour chosen in one call is offered again in the next, in the same
// place of the custom colours: the second one, right of the first, which
// is the colour the call starts on.
TEST_F(Dialogs, ColorBoxKeepsTheColoursChosenBefore) {
  const std::uint32_t cyan = 0x00ffff, red = 0xff0000;
  auto shown = [](Person& p, Window w, std::vector<std::uint32_t>& pixels, int& width) {
    int height = 0;
    p.size(w, width, height);
    for (int i = 0; i < 250; ++i) {
      pixels = p.pixels(w, width, height);
      if (std::count(pixels.begin(), pixels.end(), 0x00ffffu) > 0) return;
      std::this_thread::sleep_for(20ms);
    }
  };
  int columnStep = 0;
  const int chosen = withPerson<int>([&] { return colorBox(0x0000FF); },
                                     [&](Person& p) {
                                       const Window w = p.waitForWindow(colourTitle);
                                       std::vector<std::uint32_t> pixels;
                                       int width = 0;
                                       shown(p, w, pixels, width);
                                       const auto basicCyan = patches(pixels, width, cyan);
                                       const auto reds = patches(pixels, width, red);
                                       ASSERT_EQ(basicCyan.size(), 1u) << "one cyan among the basic colours";
                                       ASSERT_FALSE(reds.empty());
                                       // Red starts the basic colours' fourth row, cyan is its fifth.
                                       columnStep = (basicCyan[0].x - reds[0].x) / 4;
                                       p.click(w, basicCyan[0].x, basicCyan[0].y);
                                       // "Select", at the bottom right.
                                       const int height = static_cast<int>(pixels.size()) / width;
                                       p.click(w, width - 50, height - 25);
                                     });
  EXPECT_EQ(chosen, 0xFFFF00);  // 0x00BBGGRR
  ASSERT_GT(columnStep, 20);
  std::uint32_t besideFirst = 0;
  const int second = withPerson<int>([&] { return colorBox(0x0000FF); },
                                     [&](Person& p) {
                                       const Window w = p.waitForWindow(colourTitle);
                                       std::vector<std::uint32_t> pixels;
                                       int width = 0;
                                       shown(p, w, pixels, width);
                                       savePng("promptkit_colorbox_second_call.png", pixels, width,
                                               static_cast<int>(pixels.size()) / width);
                                       // The lowest red patch is the first custom colour.
                                       const auto reds = patches(pixels, width, red);
                                       ASSERT_GE(reds.size(), 2u);
                                       const Patch first = reds.back();
                                       besideFirst = pixels[static_cast<size_t>(first.y * width + first.x + columnStep)];
                                       p.keys(w, {"Escape"});
                                     });
  EXPECT_EQ(second, -1);
  EXPECT_EQ(besideFirst, cyan);
}

// The dialogs belong to the thread that opened the display: a call from
// another thread gets its failure value at once instead of a box.
TEST_F(Dialogs, AnotherThreadGetsFailureValues) {
  const int first = withPerson<int>([&] { return msgBox("Premier", "texte", 0); },
                                    [&](Person& p) { p.keys(p.waitForWindow("Premier"), {"Return"}); });
  EXPECT_EQ(first, 1);
  int answer = -1, page = -1, colour = 0;
  std::string typed = "?";
  std::thread other([&] {
    answer = msgBox("Autre", "texte", 4);
    typed = inputBox("Autre", "Question", "12");
    page = htmlBox(800, 600, "Autre", "<html>");
    colour = colorBox(255);
  });
  other.join();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(typed, "");
  EXPECT_EQ(page, 0);
  EXPECT_EQ(colour, -1);
}

// The file choosers start in the default file's folder with its name, and
// give back full paths; the folder chooser gives its folder ending in '/'.
TEST_F(Dialogs, FileChoosersStartWhereAskedAndGiveFullPaths) {
  const numidor::TestFolder folder("choosers");
  const std::string dir = folder.path.string();
  std::ofstream(folder.path / "liste.txt") << "1 2 3 4 5\r\n";
  const auto accept = [](const std::string& title) {
    return [title](Person& p) {
      const Window w = p.waitForWindow(title);
      std::this_thread::sleep_for(700ms);  // the folder's files are listed
      p.keys(w, {"Return"});
    };
  };
  const std::string saved = withPerson<std::string>(
      [&] { return std::string(fileSaveBox("Enregistrer", (dir + "/nouvelle.txt").c_str(), "Texte|*.txt")); },
      accept("Enregistrer"));
  EXPECT_EQ(saved, dir + "/nouvelle.txt");
  const std::string opened = withPerson<std::string>(
      [&] {
        return std::string(fileOpenBox("Ouvrir", (dir + "/liste.txt").c_str(), "Texte|*.txt|Tous|*.*"));
      },
      accept("Ouvrir"));
  EXPECT_EQ(opened, dir + "/liste.txt");
  const std::string chosen = withPerson<std::string>(
      [&] { return std::string(folderBox("Dossier", (dir + "/").c_str())); }, accept("Rechercher un dossier"));
  EXPECT_EQ(chosen, dir + "/");
}

TEST_F(Dialogs, ChoosersCancelWithEscape) {
  const int colour = withPerson<int>([&] { return colorBox(255); },
                                     [&](Person& p) { p.keys(p.waitForWindow(colourTitle), {"Escape"}); });
  EXPECT_EQ(colour, -1);
  const std::string path = withPerson<std::string>(
      [&] { return std::string(fileOpenBox("Ouvrir une liste", "/tmp/list.txt", "Texte|*.txt")); },
      [&](Person& p) { p.keys(p.waitForWindow("Ouvrir une liste"), {"Escape"}); });
  EXPECT_EQ(path, "");
}

// A box one call opens and a person's steps close.
struct OpenedBox {
  std::string title;
  std::function<void()> open;
  std::vector<Step> close;
};

// Opens each box in turn; `look` sees it on screen before it is closed.
void lookAtEach(const std::vector<OpenedBox>& boxes,
                const std::function<void(Person&, Window, const std::string&)>& look) {
  for (const OpenedBox& box : boxes) {
    withPerson<int>(
        [&] {
          box.open();
          return 0;
        },
        [&](Person& p) {
          const Window w = p.waitForWindow(box.title);
          std::this_thread::sleep_for(300ms);
          look(p, w, box.title);
          play(p, w, box.close);
        });
  }
}

// Every box is a dialog of the caller's window: a dialog window type,
// transient for the caller's own window, with no maximise; minimised, it
// goes with that window (which a taskbar shows) and comes back with it.
TEST_F(Dialogs, BoxesAreDialogsOfTheCallersWindow) {
  Person caller;
  const Window own = caller.openOwnWindow("Numidor en attente");
  ASSERT_NE(own, 0u);
  lookAtEach({{"Message", [&] { msgBox("Message", "texte", 4); }, {press({"Return"})}},
              {"Question", [&] { inputBox("Question", "Nombre", "12"); }, {press({"Return"})}},
              {"Texte", [&] { textBox(400, 300, "Texte", "a\r\nb"); }, {closeBox}},
              {"Page", [&] { htmlBox(800, 600, "Page", resultTablePage().c_str()); }, {closeBox}}},
             [&](Person& p, Window w, const std::string& title) {
               EXPECT_EQ(p.atoms(w, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"})
                   << title;
               EXPECT_EQ(p.transientFor(w), own) << title;
               const std::vector<std::string> actions = p.atoms(w, "_NET_WM_ALLOWED_ACTIONS");
               EXPECT_NE(std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_CLOSE"), actions.end()) << title;
               for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                           "_NET_WM_ACTION_RESIZE"}) {
                 EXPECT_EQ(std::find(actions.begin(), actions.end(), refused), actions.end()) << title << " " << refused;
               }
             });
  // Minimised, the page box takes the caller's window with it; brought
  // back from the taskbar, the caller's window brings the box back.
  const int shown = withPerson<int>(
      [&] { return htmlBox(800, 600, "Page", resultTablePage().c_str()); },
      [&](Person& p) {
        const Window w = p.waitForWindow("Page");
        std::this_thread::sleep_for(300ms);
        p.minimise(w);
        for (int i = 0; i < 100 && (p.state(w) != 3 || p.state(own) != 3); ++i) std::this_thread::sleep_for(20ms);
        EXPECT_EQ(p.state(w), 3) << "the box is minimised";
        EXPECT_EQ(p.state(own), 3) << "the caller's window goes with it";
        p.activate(own);
        for (int i = 0; i < 100 && !p.isShown("Page"); ++i) std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(p.isShown("Page")) << "the box comes back with the caller's window";
        p.closeBox(w);
      });
  EXPECT_EQ(shown, 1);
}

// With no window of the caller on screen there is nothing to bring a
// minimised box back: it does not stay minimised.
TEST_F(Dialogs, ABoxWithNothingToGoWithIsNotLeftMinimised) {
  const int shown = withPerson<int>([&] { return htmlBox(800, 600, "Seule", resultTablePage().c_str()); },
                                    [&](Person& p) {
                                      const Window w = p.waitForWindow("Seule");
                                      EXPECT_EQ(p.transientFor(w), 0u);
                                      std::this_thread::sleep_for(300ms);
                                      p.minimise(w);
                                      std::this_thread::sleep_for(500ms);
                                      EXPECT_EQ(p.state(w), 1);
                                      EXPECT_TRUE(p.isShown("Seule"));
                                      p.closeBox(w);
                                    });
  EXPECT_EQ(shown, 1);
}

// The whole window, title bar included, is in the middle of the screen.
TEST_F(Dialogs, BoxesAreCentredWithTheirFrame) {
  lookAtEach({{"Au milieu", [&] { htmlBox(800, 600, "Au milieu", ""); }, {closeBox}},
              {"Message au milieu", [&] { msgBox("Message au milieu", "texte", 0); }, {press({"Return"})}},
              {"Texte au milieu", [&] { textBox(500, 400, "Texte au milieu", ""); }, {closeBox}}},
             [&](Person& p, Window w, const std::string& title) {
               const Person::Outer o = p.outer(w);
               EXPECT_GT(o.height, 0);
               EXPECT_NEAR(o.left, (1920 - o.width) / 2, 3) << title;
               EXPECT_NEAR(o.top, (1080 - o.height) / 2, 3) << title;
             });
}

// A page measures 20 "a" in its default, sans-serif and monospace fonts
// and shows each width (pixels) as the blue of a band of its own.
TEST_F(Dialogs, PagesInTheFontsTheyWereWrittenFor) {
  const std::string page =
      "<html><body style='margin:0'>"
      "<div id=d style='height:100px'><span>aaaaaaaaaaaaaaaaaaaa</span></div>"
      "<div id=s style='height:100px;font-family:sans-serif'><span>aaaaaaaaaaaaaaaaaaaa</span></div>"
      "<div id=m style='height:100px;font-family:monospace'><span>aaaaaaaaaaaaaaaaaaaa</span></div>"
      "<script>for (const id of ['d', 's', 'm']) { const band = document.getElementById(id);"
      " const w = Math.round(band.firstChild.getBoundingClientRect().width);"
      " band.style.background = 'rgb(1, 2, ' + w + ')'; band.style.color = 'rgb(1, 2, ' + w + ')'; }</script>";
  std::uint32_t serif = 0, sans = 0, mono = 0;
  withPerson<int>([&] { return htmlBox(800, 600, "Largeurs", page.c_str()); },
                  [&](Person& p) {
                    const Window w = p.waitForWindow("Largeurs");
                    for (int i = 0; i < 250 && (serif & 0xFFFF00) != 0x010200; ++i) {
                      std::this_thread::sleep_for(20ms);
                      const auto shown = p.pixels(w, 800, 600);
                      if (shown.size() != 800u * 600u) continue;
                      serif = shown[50 * 800 + 400];
                      sans = shown[150 * 800 + 400];
                      mono = shown[250 * 800 + 400];
                    }
                    p.closeBox(w);
                  });
  ASSERT_EQ(serif & 0xFFFF00, 0x010200u) << "the page did not measure its fonts";
  // A browser's Times New Roman, Arial and Courier New: 142, 178 and 156 pixels.
  EXPECT_NEAR(static_cast<int>(serif & 0xFF), 142, 1);
  EXPECT_NEAR(static_cast<int>(sans & 0xFF), 178, 1);
  EXPECT_NEAR(static_cast<int>(mono & 0xFF), 156, 1);
}

// Far enough from the strip's background to be a button's edge.
bool edge(std::uint32_t p, std::uint32_t background) {
  auto channel = [](std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
  int distance = 0;
  for (const int shift : {0, 8, 16}) distance += std::abs(channel(p, shift) - channel(background, shift));
  return distance > 40;
}

// Each button's edges lie on the rectangle the frame gives it, with the
// strip's background just outside: no button is larger than its place or
// runs into the next.
TEST_F(Dialogs, ButtonsTakeTheirPlacesInTheStrip) {
  struct Rect {
    int left, top, width, height;
  };
  struct Strip {
    int width, height;
    std::vector<Rect> buttons;
  };
  const std::map<std::string, Strip> strips = {
      {"Boutons page", {800, 600, {{350, 560, 100, 26}}}},
      {"Boutons navigateur", {600, 400, {{0, 360, 50, 25}, {60, 360, 75, 25}, {145, 360, 75, 25}, {235, 360, 50, 25}}}},
  };
  std::map<std::string, std::vector<std::uint32_t>> pictures;
  lookAtEach({{"Boutons page", [&] { htmlBox(800, 600, "Boutons page", ""); }, {closeBox}},
              {"Boutons navigateur", [&] { browserBox(600, 400, "Boutons navigateur", ""); }, {closeBox}}},
             [&](Person& p, Window w, const std::string& title) {
               pictures[title] = p.pixels(w, strips.at(title).width, strips.at(title).height);
             });
  for (const auto& [title, box] : strips) {
    const std::vector<std::uint32_t>& shown = pictures[title];
    ASSERT_EQ(shown.size(), static_cast<size_t>(box.width * box.height));
    savePng("promptkit_buttons_" + std::to_string(box.width) + ".png", shown, box.width, box.height);
    auto at = [&](int x, int y) { return shown[static_cast<size_t>(y * box.width + x)]; };
    const std::uint32_t background = at(box.width - 3, box.height - 3);
    for (const Rect& b : box.buttons) {
      const int midX = b.left + b.width / 2, midY = b.top + b.height / 2;
      const int right = b.left + b.width - 1, bottom = b.top + b.height - 1;
      EXPECT_TRUE(edge(at(b.left, midY), background)) << title << " left edge at " << b.left;
      EXPECT_TRUE(edge(at(right, midY), background)) << title << " right edge at " << right;
      EXPECT_TRUE(edge(at(midX, b.top), background)) << title << " top edge at " << b.top;
      EXPECT_TRUE(edge(at(midX, bottom), background)) << title << " bottom edge at " << bottom;
      if (b.left > 0) {
        EXPECT_FALSE(edge(at(b.left - 1, midY), background)) << title << " left of " << b.left;
      }
      EXPECT_FALSE(edge(at(right + 1, midY), background)) << title << " right of " << right;
      EXPECT_FALSE(edge(at(midX, b.top - 1), background)) << title << " above " << b.top;
      EXPECT_FALSE(edge(at(midX, bottom + 2), background)) << title << " below " << bottom;
    }
  }
}

// The engine's frame clock in this process: ticking when its thread woke
// in the last 200 ms.
bool frameClockTicking() {
  auto wakes = [] {
    long total = -1;
    DIR* tasks = opendir("/proc/self/task");
    while (const dirent* entry = tasks != nullptr ? readdir(tasks) : nullptr) {
      const std::string task = std::string("/proc/self/task/") + entry->d_name;
      std::string name;
      std::getline(std::ifstream(task + "/comm"), name);
      if (name != "VBlankMonitor") continue;
      std::ifstream status(task + "/status");
      for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total = std::atol(line.c_str() + 24);
      }
    }
    if (tasks != nullptr) closedir(tasks);
    return total;
  };
  const long before = wakes();
  std::this_thread::sleep_for(200ms);
  return wakes() != before;
}

// A page box returns as soon as it is closed, and the web engine does not
// keep ticking in the caller's process afterwards: closed at rest, and
// closed while the page still redraws after the pointer crossed it.
TEST_F(Dialogs, APageBoxReturnsAtOnceAndLeavesNothingTicking) {
  const std::string page = resultTablePage();
  for (const bool busy : {false, true}) {
    std::atomic<std::int64_t> closedAt{0};
    std::int64_t returned = 0;
    const int result = withPerson<int>(
        [&] {
          const int shown = htmlBox(800, 600, "Retour", page.c_str());
          returned = std::chrono::steady_clock::now().time_since_epoch().count();
          return shown;
        },
        [&](Person& p) {
          const Window w = p.waitForWindow("Retour");
          EXPECT_TRUE(p.waitForColour(w, 700, 500, 0xdde2b0));
          std::this_thread::sleep_for(1s);
          if (busy) {
            for (const char* x : {"100", "300", "500"}) xdotool({"mousemove", "--window", std::to_string(w), x, "200"});
          }
          closedAt = std::chrono::steady_clock::now().time_since_epoch().count();
          p.closeBox(w);
        });
    EXPECT_EQ(result, 1);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::duration(returned - closedAt.load()));
    std::printf("closed %s: returned %lld ms after the close\n", busy ? "after the pointer moved" : "at rest",
                static_cast<long long>(took.count()));
    EXPECT_LT(took.count(), busy ? 300 : 50) << (busy ? "busy" : "at rest");
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(frameClockTicking()) << (busy ? "busy" : "at rest");
  }
}

// Right-click on a report offers Copy and Select All: the last item selects
// the text and leaves the page as it was (Reload there would blank it).
TEST_F(Dialogs, AReportsMenuCopiesAndSelectsButNeverReloads) {
  const std::string page = resultTablePage();
  std::vector<std::uint32_t> shown;
  withPerson<int>([&] { return htmlBox(800, 600, "Menu", page.c_str()); },
                  [&](Person& p) {
                    const Window w = p.waitForWindow("Menu");
                    EXPECT_TRUE(p.waitForColour(w, 700, 500, 0xdde2b0));
                    xdotool({"mousemove", "--window", std::to_string(w), "600", "300", "click", "3"});
                    std::this_thread::sleep_for(500ms);
                    xdotool({"key", "--delay", "100", "Up", "Return"});
                    std::this_thread::sleep_for(800ms);
                    shown = p.pixels(w, 800, 600);
                    p.closeBox(w);
                  });
  ASSERT_EQ(shown.size(), 800u * 600u);
  savePng("promptkit_menu_select_all.png", shown, 800, 600);
  EXPECT_EQ(shown[500 * 800 + 700], 0xdde2b0u) << "the page is still there";
  // The selection's colour over the page: bluer than the page's yellow.
  const auto selected = std::count_if(shown.begin(), shown.begin() + 550 * 800, [](std::uint32_t px) {
    const int r = static_cast<int>(px >> 16), b = static_cast<int>(px & 0xFF);
    return b > r + 8 && r + b > 250;
  });
  EXPECT_GT(selected, 500) << "the text is selected";
}

// A page longer and wider than its box shows both scroll bars at rest, not
// only while the pointer moves.
TEST_F(Dialogs, ScrollBarsStayOnScreen) {
  const std::string page =
      "<html><body bgcolor='#dde2b0'><div style='width:2000px;height:2000px'>Une longue page</div>";
  std::vector<std::uint32_t> shown;
  withPerson<int>([&] { return htmlBox(600, 400, "Longue", page.c_str()); },
                  [&](Person& p) {
                    const Window w = p.waitForWindow("Longue");
                    EXPECT_TRUE(p.waitForColour(w, 300, 150, 0xdde2b0));
                    xdotool({"mousemove", "0", "0"});
                    std::this_thread::sleep_for(1500ms);
                    shown = p.pixels(w, 600, 400);
                    p.closeBox(w);
                  });
  ASSERT_EQ(shown.size(), 600u * 400u);
  savePng("promptkit_scroll_bars.png", shown, 600, 400);
  // The page is 350 pixels high: the vertical bar along its right edge,
  // the horizontal one along its bottom.
  int vertical = 0, horizontal = 0;
  for (int y = 20; y < 320; ++y) vertical += shown[static_cast<size_t>(y * 600 + 594)] != 0xdde2b0;
  for (int x = 20; x < 560; ++x) horizontal += shown[static_cast<size_t>(344 * 600 + x)] != 0xdde2b0;
  EXPECT_GT(vertical, 280);
  EXPECT_GT(horizontal, 500);
}

// The button that Return presses carries a dark frame from the start, and
// the frame goes with the focus.
TEST_F(Dialogs, TheDefaultButtonIsMarked) {
  auto marks = [](const std::vector<std::uint32_t>& pixels, int width, double& meanX) {
    long count = 0, sum = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (pixels[i] == 0x1c1c1c) {
        ++count;
        sum += static_cast<long>(i % static_cast<size_t>(width));
      }
    }
    meanX = count > 0 ? static_cast<double>(sum) / count : 0;
    return count;
  };
  long first = 0, second = 0;
  double firstX = 0, secondX = 0;
  int width = 0;
  const int answer = withPerson<int>([&] { return msgBox("Marque", "Souhaitez-vous continuer ?", 3); },
                                     [&](Person& p) {
                                       const Window w = p.waitForWindow("Marque");
                                       std::this_thread::sleep_for(300ms);
                                       int height = 0;
                                       p.size(w, width, height);
                                       first = marks(p.pixels(w, width, height), width, firstX);
                                       p.keys(w, {"Tab"});
                                       std::this_thread::sleep_for(200ms);
                                       second = marks(p.pixels(w, width, height), width, secondX);
                                       p.keys(w, {"Return"});
                                     });
  EXPECT_EQ(answer, 7);
  EXPECT_GT(first, 150) << "Yes is marked before any key";
  EXPECT_GT(second, 150);
  EXPECT_LT(firstX, width / 2.0);
  EXPECT_GT(secondX, firstX + 40) << "the mark went to No with the focus";
}

// The choosers speak GTK's French; the caller's numbers and messages keep
// their C forms after them.
TEST_F(Dialogs, ChoosersInFrenchNumbersUnchanged) {
  EXPECT_EQ(withPerson<int>([&] { return colorBox(255); },
                            [&](Person& p) { p.keys(p.waitForWindow(colourTitle), {"Escape"}); }),
            -1);
  EXPECT_EQ(std::string(withPerson<std::string>([&] { return std::string(folderBox("Dossier des listes", "/tmp")); },
                                                [&](Person& p) {
                                                  const Window w = p.waitForWindow("Rechercher un dossier");
                                                  std::this_thread::sleep_for(300ms);
                                                  p.keys(w, {"Escape"});
                                                })),
            "");
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  char number[16];
  std::snprintf(number, sizeof number, "%.1f", 2.5);
  EXPECT_STREQ(number, "2.5");
  EXPECT_STREQ(std::strerror(ENOENT), "No such file or directory");
}

}  // namespace
