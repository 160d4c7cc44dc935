// The raster graphics layer: 32-bit images, clipped primitives with alpha
// blending, text in the default 8x16 font or in TrueType fonts, PNG files,
// mouse and keyboard queues, and a screen shown by a presenter (a window on its
// own thread, or headless with scripted input and PNG frames).
//
// Plain structs and free functions around one current Context. Every drawing
// call works on the current destination image; each image keeps its own
// destination settings (font, colours, text mode, text cursor, logical window,
// blending). All calls belong to the program thread; the presenter only copies
// the screen under a lock, so it never sees a half-drawn primitive.
//
// Failures never crash: a bad handle or argument is ignored (nothing drawn,
// neutral result) and recorded as lastError(), and reported to the error
// handler when one is set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gfx {

// ---- Colours --------------------------------------------------------------
// 0xAARRGGBB. rgb() clamps each component to 0..255 and gives alpha 255.
using Color = std::uint32_t;

constexpr int clampComponent(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
constexpr Color rgba(int r, int g, int b, int a) {
  return (Color(clampComponent(a)) << 24) | (Color(clampComponent(r)) << 16) |
         (Color(clampComponent(g)) << 8) | Color(clampComponent(b));
}
constexpr Color rgb(int r, int g, int b) { return rgba(r, g, b, 255); }
constexpr int red(Color c) { return int((c >> 16) & 0xFF); }
constexpr int green(Color c) { return int((c >> 8) & 0xFF); }
constexpr int blue(Color c) { return int(c & 0xFF); }
constexpr int alpha(Color c) { return int(c >> 24); }

// ---- Context ----------------------------------------------------------------
// One context holds every image, font, queue and the presenter. Drawing works
// without a presenter (pure raster, as widget tests use it).
struct Context;
Context* createContext();          // also becomes the current context
void destroyContext(Context* ctx);  // stops its presenter; null = current
void setCurrentContext(Context* ctx);
Context* currentContext();

// Error codes, as the program reports run-time failures.
enum Error : int {
  kOk = 0,
  kErrIllegalCall = 5,      // argument out of range
  kErrInvalidHandle = 258,  // no such image or font
};
int lastError();   // last failure since clearError()
void clearError();
// Called on every failure (code, short description); empty = none.
void setErrorHandler(std::function<void(int code, const std::string& what)> handler);

// ---- Images -----------------------------------------------------------------
// Handles are positive; 0 names no image. Pixels are stored row after row,
// top row first, no gap: pixel (x, y) is pixels[y * width + x].
using ImageId = std::int32_t;

ImageId createImage(int width, int height);  // cleared to 0 (transparent black)
void freeImage(ImageId image);
bool imageExists(ImageId image);
int imageWidth(ImageId image);
int imageHeight(ImageId image);
ImageId copyImage(ImageId image);             // same size, pixels and settings
// Direct pixel memory; hold it only between lockPixels and unlockPixels
// (the presenter waits meanwhile). Null for a bad handle.
Color* lockPixels(ImageId image);
void unlockPixels(ImageId image);
// Alpha blending of drawings INTO this image (default on). Off: every drawing
// writes its colour as it is, alpha included.
void setBlending(ImageId image, bool on);
bool blending(ImageId image);

// The destination receives every drawing; the source is read by saveRect and
// point(). Both default to the screen.
void setDestination(ImageId image);
ImageId destination();
void setSource(ImageId image);
ImageId source();

// ---- Screen and presenter ----------------------------------------------------
// openScreen makes a new image the window's screen (the window takes its size)
// and the current destination and source. The previous screen image stays.
ImageId openScreen(int width, int height);
ImageId screen();
void setWindowTitle(const std::string& title);
void centerWindow();

struct StartOptions {
  std::string title = "Numidor";
  // Window unless NUMIDOR_HEADLESS=1; forceHeadless overrides. Without either
  // and without DISPLAY, start fails.
  bool forceHeadless = false;
  // Headless input: script file (NUMIDOR_INPUT_SCRIPT when empty) and/or lines.
  // One step a line ("#" starts a comment):
  //   move X Y | press B | release B | click X Y [B]   (B: 1 left, 2 right, 3 middle)
  //   key CODE | keyup CODE | tap CODE | type TEXT     (tap/type: down then up)
  //   frame NAME (save the screen as NAME.png) | close
  // A step is released each time the program finds a queue empty (or waits), so
  // a drain loop ends between two steps as it would between two user actions.
  // When the steps run out, a wait without a time limit closes at once, and
  // a second of polling empty queues without pause closes too.
  std::string scriptFile;
  std::vector<std::string> scriptLines;
  // Headless PNG frames ("frame NAME" steps, saveFrame): NUMIDOR_FRAME_DIR when empty.
  std::string frameDir;
  // After the close hook has run: end the program (true) or only mark closed.
  bool exitOnClose = true;
};
// False when no window could open or the script is missing or bad.
bool start(const StartOptions& options = {});
void stop();                                   // ends the presenter
bool isHeadless();
bool isStarted();
// Runs on the program thread when the window is closed (seen at the next
// input, wait or refresh call), before the program ends.
void setCloseHook(std::function<void()> hook);
bool windowClosed();

// Automatic refresh: the presenter shows the screen when something was drawn
// on it, at most about 60 times a second; a screen at rest costs nothing.
// Off: the window changes only at refresh(), which returns once the frame has
// been presented, or at once when nothing was drawn on the screen since the
// last frame.
void setAutoRefresh(bool on);
bool autoRefresh();
void refresh();
std::uint64_t framesPresented();  // frames the presenter has shown so far
// Called with the screen's pixels as each frame shows them: by the window's
// thread once the frame is on the window, or in refresh() when headless.
// For tests that look at every frame; the next frame waits for it. Empty: none.
void setFrameHook(std::function<void(const Color* pixels, int width, int height)> hook);
bool saveFrame(const std::string& name);  // screen to frameDir/NAME.png

// ---- Destination settings -----------------------------------------------------
// Foreground is the text colour and the default drawing colour; background
// fills behind text in the opaque text mode. A new image starts with the
// default font, foreground 0xFFFFFFFF, background 0 (transparent), the opaque
// text mode, the cursor at row 1, column 1, pixel coordinates, blending on.
void setColor(Color foreground);
void setColors(Color foreground, Color background);
Color foreground();
Color background();
enum class TextMode { Opaque, Transparent };
void setTextMode(TextMode mode);
TextMode textMode();

// ---- Primitives (current destination, clipped, blended by its setting) -------
// Corners and end points are included. Floating coordinates are taken to the
// nearest pixel, ties to even.
void clear(Color c);                           // whole image, never blended
void pset(int x, int y, Color c);
Color point(int x, int y);                     // from the source; 0 outside
Color getPixel(ImageId image, int x, int y);   // 0 outside or bad handle
void line(int x1, int y1, int x2, int y2, Color c);
void box(int x1, int y1, int x2, int y2, Color c);
void fillBox(int x1, int y1, int x2, int y2, Color c);
// Radius may be fractional; circles are round.
void circle(double cx, double cy, double radius, Color c);
void fillCircle(double cx, double cy, double radius, Color c);
// Angles in radians from 3 o'clock, counter-clockwise on the screen. Any angle
// is wrapped into [0, 2pi). The arc runs counter-clockwise from start to end,
// through 0 when start > end; equal angles give the points at that angle.
void arc(double cx, double cy, double radius, double start, double end, Color c);
// Flood fills from (x, y): fill the area of the colour found there, or paint
// up to a border colour.
void floodFill(int x, int y, Color c);
void paintToBorder(int x, int y, Color c, Color border);

// ---- Logical coordinates (for curves) ------------------------------------------
// setWindow maps (x1, y1) to the lower-left and (x2, y2) to the upper-right
// pixel of the view (default: the whole image), y growing upward.
void setWindow(double x1, double y1, double x2, double y2);
void resetWindow();                            // back to pixel coordinates
void setView(int x1, int y1, int x2, int y2);  // pixel rectangle of the window
int toPixelX(double x);
int toPixelY(double y);
void plotPoint(double x, double y, Color c);
void plotLine(double x1, double y1, double x2, double y2, Color c);
void plotMoveTo(double x, double y);           // pen position
void plotLineTo(double x, double y, Color c);  // from the pen, pen moves

// ---- Put / get / saved rectangles ---------------------------------------------
// putImage blends by the destination's setting; rectangles are clipped.
void putImage(ImageId src, int x, int y);
void putImageRect(ImageId src, int sx1, int sy1, int sx2, int sy2, int x, int y);
void putImageScaled(ImageId src);              // over the whole destination
void putImageScaled(ImageId src, int x1, int y1, int x2, int y2);
// Copies the destination rectangle (x1, y1)-(x2, y2) into `into` at (0, 0),
// exactly (no blending); what lies outside either image is skipped.
void getImage(ImageId into, int x1, int y1, int x2, int y2);
// A saved rectangle of the source image, put back exactly on the destination.
struct SavedRect {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;  // row after row
};
SavedRect saveRect(int x1, int y1, int x2, int y2);
bool restoreRect(const SavedRect& saved, int x, int y);  // false: clipped

// Maps the source triangle (texture pixels) onto the destination triangle,
// blending by the destination's setting. Points are in pixels.
struct Vec2 {
  double x = 0;
  double y = 0;
};
void mapTriangle(ImageId src, Vec2 s0, Vec2 s1, Vec2 s2, Vec2 d0, Vec2 d1, Vec2 d2);

// ---- Fonts and text -----------------------------------------------------------------
// Font handles: kDefaultFont is the built-in 8x16 font (code page 437 glyphs);
// loaded TrueType fonts are above it; 0 names no font.
using FontId = std::int32_t;
constexpr FontId kDefaultFont = 1;
enum FontStyle : unsigned {
  kFontPlain = 0,
  kFontMonospace = 1,  // every character advances like "W"
};
// Finds a font file: the name as given, then the program folder, then through
// fontconfig ("cour.ttf" as "Courier New"; unknown names, such as the menu
// font, as Liberation Sans). Empty when nothing is found.
std::string findFontFile(const std::string& name);
bool fontExists(const std::string& name);
// Loads at `size` pixels (the font height). A file that exists but does not
// load falls back as a missing one does. 0 on failure.
FontId loadFont(const std::string& name, int size, unsigned style = kFontPlain);
void freeFont(FontId font);
void setFont(FontId font);  // of the current destination
FontId font();
int fontHeight(FontId font);
// Widths in pixels; texts are UTF-8 (bytes that are not valid UTF-8 are taken
// as code page 437).
int textWidth(const std::string& text);  // current font
int textWidth(FontId font, const std::string& text);
// Draws with the top-left corner of the first character at (x, y).
void drawText(int x, int y, const std::string& text);
// Overrides the program folder searched for fonts (tests); empty = the real one.
void setProgramFolder(const std::string& folder);
std::string programFolder();

// ---- Text cursor (rows and columns of the current font, counted from 1) --------
void locate(int row, int col);
int cursorRow();
int cursorCol();
int textRows();                          // rows that fit the destination
int textCols();
void print(const std::string& text);     // at the cursor; the cursor moves on
void printLine(const std::string& text); // then to column 1 of the next row
// Shows the prompt at the cursor and reads a line typed on the keyboard,
// echoed, Backspace erasing, ended by Enter (not included). Empty when the
// window closes.
std::string inputLine(const std::string& prompt = "? ");

// ---- Input --------------------------------------------------------------------
// Mouse events are queued by the presenter. nextMouseEvent() makes the oldest
// one current (false when none is queued); the getters read the current one.
struct MouseEvent {
  int x = 0;
  int y = 0;
  unsigned buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};
bool nextMouseEvent();
MouseEvent currentMouseEvent();
int mouseX();
int mouseY();
bool mouseButton(int button);  // 1 left, 2 right, 3 middle
MouseEvent mouseNow();         // live state, queue untouched
void flushMouseEvents();

// Key codes: positive when a key goes down, negated when it comes up, 0 when
// the queue is empty. Printable characters give their Latin-1 code (32..255,
// letters as typed: a..z are 97..122); Ctrl+letter gives the letter; other
// keys the codes below.
int nextKey();
void flushKeys();
enum KeyCode : int {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeyF1 = 15104,
  kKeyF2 = 15360,
  kKeyF3 = 15616,
  kKeyF4 = 15872,
  kKeyF5 = 16128,
  kKeyF6 = 16384,
  kKeyF7 = 16640,
  kKeyF8 = 16896,
  kKeyF9 = 17152,
  kKeyF10 = 17408,
  kKeyF11 = 34048,
  kKeyF12 = 34304,
  kKeyHome = 18176,
  kKeyUp = 18432,
  kKeyPageUp = 18688,
  kKeyLeft = 19200,
  kKeyRight = 19712,
  kKeyEnd = 20224,
  kKeyDown = 20480,
  kKeyPageDown = 20736,
  kKeyInsert = 20992,
  kKeyDelete = 21248,
  kKeyNumLock = 100300,
  kKeyCapsLock = 100301,
  kKeyScrollLock = 100302,
  kKeyRightShift = 100303,
  kKeyLeftShift = 100304,
  kKeyRightCtrl = 100305,
  kKeyLeftCtrl = 100306,
  kKeyRightAlt = 100307,
  kKeyLeftAlt = 100308,
};

// Sleeps until input is queued (mouse, key or both), the window closes or
// timeoutMs passes (negative: no limit). True when input is queued.
enum InputKind : unsigned { kInputMouse = 1, kInputKey = 2, kInputAny = 3 };
bool waitForInput(int timeoutMs = -1, unsigned kinds = kInputAny);
// Which queue holds the oldest event, so a reader of both sees the user's
// actions in their order: kInputMouse, kInputKey, or 0 when both are empty.
unsigned nextInputKind();
// Queues events directly, as the presenter does (tests, headless).
void postMouseEvent(const MouseEvent& event);
void postKey(int code);
void postClose();

// ---- PNG ------------------------------------------------------------------------
ImageId loadPng(const std::string& path);  // 0 when missing or not a PNG
bool savePng(ImageId image, const std::string& path);

}  // namespace gfx
