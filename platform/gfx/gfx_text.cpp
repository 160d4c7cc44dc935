// Text: the default 8x16 font, TrueType fonts through FreeType (found in the
// program folder or through fontconfig), the text cursor and typed lines.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gfx/gfx_internal.h"

namespace gfx {
namespace detail {

// Draws text from built-in 8x16 bitmaps or FreeType faces and keeps a text cursor in each image.
// Strings pass through decodeText to become code points; the default font maps these to code page
// 437, while a loaded font gets them from glyphOf, which renders a glyph once and caches it in its
// Font. loadFont tries the files of fontCandidates in order and stores the first that opens in the
// context's list, where handle 2 is index 0. print draws at the cursor and moves it, and inputLine
// repaints its line through print as keys arrive.
struct Font {
  FT_Face face = nullptr;
  int size = 0;
  unsigned style = 0;
  // Pixels from the top of the text to the baseline; glyphOf subtracts a bitmap's height above the
  // baseline from it.
  int ascent = 0;
  // Advance of 'W'. It is the column width of the font, and under kFontMonospace the advance of
  // every glyph; it stays 0 if 'W' does not load.
  int monoAdvance = 0;
  std::unordered_map<char32_t, Glyph> glyphs;
};

void destroyFont(Font* f) {
  if (!f) return;
  if (f->face) FT_Done_Face(f->face);
  delete f;
}

namespace {

// Initialised on first use. A failure is kept as null, and openFont then refuses every file.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// Null for handles below 2, past the list, or whose font was freed, since freeing leaves an empty
// slot.
Font* fontOf(FontId id) {
  Context& c = ctx();
  if (id < 2 || size_t(id - 2) >= c.fonts.size()) return nullptr;
  return c.fonts[size_t(id - 2)].get();
}

bool validFont(FontId id) { return id == kDefaultFont || fontOf(id) != nullptr; }

// A glyph that fails to load is cached too, as an empty bitmap, so it is not tried again. The
// returned reference survives later insertions, because unordered_map does not move its elements.
const Glyph& glyphOf(Font& f, char32_t ch) {
  auto it = f.glyphs.find(ch);
  if (it != f.glyphs.end()) return it->second;
  Glyph g;
  FT_UInt index = FT_Get_Char_Index(f.face, FT_ULong(ch));
  if (FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT) == 0 &&
      FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.left = slot->bitmap_left;
    g.top = f.ascent - slot->bitmap_top;
    // FreeType counts in 1/64 pixel, so adding 32 rounds to nearest: 608 (9.5 pixels) becomes 640
    // >> 6 = 10.
    g.advance = int((slot->advance.x + 32) >> 6);
    g.coverage.resize(size_t(g.width) * size_t(g.rows));
    // Copied pixel by pixel because a bitmap row may be padded: pitch, not width, leads to the
    // next row.
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x)
        g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = bm.buffer[y * bm.pitch + x];
  }
  // Comes after the load so that a glyph that failed still fills its column.
  if (f.style & kFontMonospace) g.advance = f.monoAdvance;
  return f.glyphs.emplace(ch, std::move(g)).first->second;
}

unsigned char toCp437(char32_t ch) {
  static const std::unordered_map<char32_t, unsigned char> reverse = [] {
    std::unordered_map<char32_t, unsigned char> m;
    // Runs downwards so that the lowest byte wins when several map to the same character.
    for (int i = 255; i >= 0; --i) m[kCp437ToUnicode[i]] = (unsigned char)(i);
    m[0] = 0;
    return m;
  }();
  auto it = reverse.find(ch);
  return it == reverse.end() ? (unsigned char)('?') : it->second;
}

std::string lower(std::string s) {
  // The cast matters: tolower is undefined for negative char values other than EOF.
  for (char& ch : s) ch = char(std::tolower((unsigned char)ch));
  return s;
}

std::string baseName(const std::string& name) {
  // Accepts both separators, so a name written with backslashes is also cut down to its file name.
  size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  // The error_code form makes a missing or unreadable path false instead of throwing.
  return std::filesystem::is_regular_file(p, ec);
}

// A file of the folder whose name matches without regard to letter case.
std::string inFolder(const std::string& folder, const std::string& name) {
  std::error_code ec;
  std::filesystem::path exact = std::filesystem::path(folder) / name;
  if (isFile(exact)) return exact.string();
  std::string want = lower(name);
  // A folder that cannot be opened sets ec, the loop ends at once and the result is empty.
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (lower(it->path().filename().string()) == want && isFile(it->path())) return it->path().string();
  }
  return {};
}

std::string fontconfigFile(const std::string& family) {
  // The picker loads its fonts on every call: ask fontconfig once per family.
  static std::unordered_map<std::string, std::string> known;
  if (auto it = known.find(family); it != known.end()) return it->second;
  // The entry exists before the lookup starts, so the early returns below leave an empty answer
  // cached and the family is not asked for again.
  std::string& file = known[family];
  if (!FcInit()) return {};
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pat) return {};
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  // Fontconfig answers with its closest font, which need not be of the family asked for.
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    // The path belongs to the match, so it had to be copied into file before this.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  if (!isFile(file)) file.clear();
  return file;
}

// System fonts that stand in for the named font files we do not ship.
std::vector<std::string> systemCandidates(const std::string& name) {
  std::vector<std::string> out;
  std::string base = lower(baseName(name));
  if (base == "cour.ttf") {
    if (auto f = fontconfigFile("Courier New"); !f.empty()) out.push_back(f);
    if (auto f = fontconfigFile("Liberation Mono"); !f.empty()) out.push_back(f);
  }
  if (auto f = fontconfigFile("Liberation Sans"); !f.empty()) out.push_back(f);
  return out;
}

// Order is preference: the name as a path, then its file name in the program folder, then system
// fonts. loadFont moves on to the next entry when one does not open.
std::vector<std::string> fontCandidates(const std::string& name) {
  std::vector<std::string> out;
  if (name.empty()) return out;
  if (isFile(name)) out.push_back(name);
  std::string base = baseName(name);
  if (auto f = inFolder(programFolder(), base); !f.empty()) out.push_back(f);
  for (auto& f : systemCandidates(name)) out.push_back(f);
  // Removes neighbouring repeats, as when both monospaced families resolve to one file.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

Font* openFont(const std::string& file, int size, unsigned style) {
  FT_Library lib = library();
  if (!lib) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) return nullptr;
  // Bitmap-only faces are refused. A width of 0 means the same as the height, and the face is
  // released here because no Font owns it yet.
  if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto* f = new Font();
  f->face = face;
  f->size = size;
  f->style = style;
  f->ascent = int((face->size->metrics.ascender + 32) >> 6);
  if (FT_Load_Char(face, 'W', FT_LOAD_DEFAULT) == 0) f->monoAdvance = int((face->glyph->advance.x + 32) >> 6);
  return f;
}

}  // namespace

std::vector<char32_t> decodeText(const std::string& text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n) {
    unsigned char b = s[i];
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = 0;
    bool ok = len > 0 && i + size_t(len) <= n;
    if (ok) {
      cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      // Each further byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
      for (int k = 1; k < len; ++k) {
        if ((s[i + size_t(k)] & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
      }
      // Overlong forms and surrogates are not text.
      static const char32_t minOf[5] = {0, 0, 0x80, 0x800, 0x10000};
      // C0 80 decodes to 0, below the two-byte minimum of 0x80, so its bytes become two code page
      // characters.
      if (ok && (cp < minOf[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    }
    if (!ok) {
      out.push_back(kCp437ToUnicode[b]);
      // Moves on by a single byte, so a valid sequence right after a bad byte is still recognised.
      ++i;
    } else {
      out.push_back(cp);
      i += size_t(len);
    }
  }
  return out;
}

// For a loaded font this is the pixel size passed to loadFont, not the line height of the face.
int fontHeightOf(FontId id) {
  if (id == kDefaultFont) return 16;
  Font* f = fontOf(id);
  return f ? f->size : 0;
}

int columnWidthOf(FontId id) {
  if (id == kDefaultFont) return 8;
  Font* f = fontOf(id);
  // At least 1 for a valid font, so 0 tells callers that the handle is bad before they divide.
  return f ? std::max(f->monoAdvance, 1) : 0;
}

void drawTextOn(Image& im, int x, int y, const std::string& text) {
  const ImageSettings& s = im.settings;
  auto chars = decodeText(text);
  bool opaque = s.mode == TextMode::Opaque;
  if (s.font == kDefaultFont || !fontOf(s.font)) {
    // A stale handle raises the error, but the text still appears in the default font.
    if (s.font != kDefaultFont) fail(kErrInvalidHandle, "Invalid handle");
    for (char32_t ch : chars) {
      const unsigned char* rows = kFont8x16[toCp437(ch)];
      // Characters wholly off the side are skipped, while x still advances for those that follow.
      if (x > im.width || x + 8 < 0) {
        x += 8;
        continue;
      }
      for (int r = 0; r < 16; ++r) {
        for (int b = 0; b < 8; ++b) {
          if (rows[r] & (0x80 >> b))
            plot(im, x + b, y + r, s.fg);
          else if (opaque)
            plot(im, x + b, y + r, s.bg);
        }
      }
      x += 8;
    }
    return;
  }
  Font& f = *fontOf(s.font);
  for (char32_t ch : chars) {
    const Glyph& g = glyphOf(f, ch);
    if (opaque) {
      // The background covers the advance width and the font size, and goes down before the glyph
      // so the coverage blends over it.
      for (int r = 0; r < f.size; ++r) span(im, x, x + g.advance - 1, y + r, s.bg);
    }
    unsigned fa = s.fg >> 24;
    for (int r = 0; r < g.rows; ++r) {
      int py = y + g.top + r;
      if (py < 0 || py >= im.height) continue;
      for (int c = 0; c < g.width; ++c) {
        unsigned cov = g.coverage[size_t(r) * size_t(g.width) + size_t(c)];
        if (cov == 0) continue;
        // Scales the text alpha by coverage with rounding: 128 and 128 give (16384 + 127) / 255 =
        // 64. With blending off, plot stores this reduced alpha as it is.
        unsigned a = (fa * cov + 127) / 255;
        plot(im, x + g.left + c, py, (s.fg & 0x00FFFFFF) | (a << 24));
      }
    }
    x += g.advance;
  }
}

}  // namespace detail

using namespace detail;

std::string findFontFile(const std::string& name) {
  auto c = fontCandidates(name);
  return c.empty() ? std::string() : c.front();
}

bool fontExists(const std::string& name) { return !findFontFile(name).empty(); }

FontId loadFont(const std::string& name, int size, unsigned style) {
  if (size < 1 || size > 2000) {
    fail(kErrIllegalCall, "Illegal function call");
    return 0;
  }
  // A file that is there but does not load is passed over like a missing one.
  for (const auto& file : fontCandidates(name)) {
    Font* f = openFont(file, size, style);
    if (!f) continue;
    Context& c = ctx();
    for (size_t i = 0; i < c.fonts.size(); ++i) {
      // Freed slots are filled first; other handles keep their index.
      if (!c.fonts[i]) {
        c.fonts[i].reset(f);
        return FontId(i + 2);
      }
    }
    c.fonts.emplace_back(f);
    // The new index is size - 1 and handles are index + 2, so the first font gets 2.
    return FontId(c.fonts.size() + 1);
  }
  return 0;  // as the font loader answers a missing font; using it is the error
}

void freeFont(FontId id) {
  Context& c = ctx();
  if (!fontOf(id)) {
    if (id != kDefaultFont) fail(kErrInvalidHandle, "Invalid handle");
    return;
  }
  std::lock_guard lock(c.drawMutex);
  c.fonts[size_t(id - 2)].reset();
  // Slots are reused, so an image still holding this handle would otherwise switch to whichever
  // font is loaded into it next.
  for (auto& im : c.images)
    if (im && im->settings.font == id) im->settings.font = kDefaultFont;
}

void setFont(FontId id) {
  Image* im = destImage();
  if (!im) return;
  if (!validFont(id)) {
    fail(kErrInvalidHandle, "Invalid handle");
    return;
  }
  im->settings.font = id;
}

FontId font() {
  Image* im = destImage();
  return im ? im->settings.font : kDefaultFont;
}

int fontHeight(FontId id) {
  if (!validFont(id)) {
    fail(kErrInvalidHandle, "Invalid handle");
    return 0;
  }
  return fontHeightOf(id);
}

int textWidth(const std::string& text) {
  Image* im = destImage();
  return im ? textWidth(im->settings.font, text) : 0;
}

int textWidth(FontId id, const std::string& text) {
  // Counts decoded characters, not bytes: a two-byte é is 8 pixels wide.
  if (id == kDefaultFont) return 8 * int(decodeText(text).size());
  Font* f = fontOf(id);
  if (!f) {
    fail(kErrInvalidHandle, "Invalid handle");
    return 0;
  }
  int w = 0;
  for (char32_t ch : decodeText(text)) w += glyphOf(*f, ch).advance;
  return w;
}

void drawText(int x, int y, const std::string& text) {
  std::lock_guard lock(ctx().drawMutex);
  if (Image* im = drawTarget()) drawTextOn(*im, x, y, text);
}

// ---- Text cursor ----

void locate(int row, int col) {
  Image* im = destImage();
  if (!im) return;
  // Positions start at 1 and have no upper limit; text placed beyond the image is clipped when
  // drawn.
  if (row < 1 || col < 1) {
    fail(kErrIllegalCall, "Illegal function call");
    return;
  }
  im->settings.row = row;
  im->settings.col = col;
}

int cursorRow() {
  Image* im = destImage();
  return im ? im->settings.row : 1;
}

int cursorCol() {
  Image* im = destImage();
  return im ? im->settings.col : 1;
}

int textRows() {
  Image* im = destImage();
  int h = im ? fontHeightOf(im->settings.font) : 0;
  // Counts whole rows only: a height of 100 with the 16-pixel font gives 6.
  return h > 0 ? im->height / h : 0;
}

int textCols() {
  Image* im = destImage();
  int w = im ? columnWidthOf(im->settings.font) : 0;
  return w > 0 ? im->width / w : 0;
}

void print(const std::string& text) {
  std::lock_guard lock(ctx().drawMutex);
  Image* im = drawTarget();
  if (!im) return;
  auto& s = im->settings;
  int cw = columnWidthOf(s.font), ch = fontHeightOf(s.font);
  drawTextOn(*im, (s.col - 1) * cw, (s.row - 1) * ch, text);
  // A proportional text takes the columns it covers.
  int w = s.font == kDefaultFont ? 8 * int(decodeText(text).size()) : textWidth(s.font, text);
  // Rounds up to whole columns: 25 pixels in columns of 10 move the cursor (25 + 9) / 10 = 3. The
  // row stays, as print does not wrap.
  if (cw > 0) s.col += (w + cw - 1) / cw;
}

void printLine(const std::string& text) {
  print(text);
  if (Image* im = destImage()) {
    im->settings.row++;
    im->settings.col = 1;
  }
}

// Returns the typed text on Enter, or an empty string if the window closes, even when something
// was already typed.
std::string inputLine(const std::string& prompt) {
  Image* im = destImage();
  if (!im) return {};
  ImageId dest = ctx().dest;
  int row = im->settings.row, col = im->settings.col;
  int cw = columnWidthOf(im->settings.font), chh = fontHeightOf(im->settings.font);
  int x = (col - 1) * cw, y = (row - 1) * chh;
  // What lay under the line, so that Backspace can take characters away.
  ImageId saveSrc = ctx().src;
  ctx().src = dest;
  // The saved strip runs from the cursor to the right edge and is one text row high.
  SavedRect under = saveRect(x, y, im->width - 1, y + chh - 1);
  ctx().src = saveSrc;
  std::string typed;
  auto redraw = [&] {
    // The image may be freed or the destination changed during the wait; drawing then would land
    // elsewhere, so it is skipped.
    if (!imageExists(dest) || ctx().dest != dest) return;
    restoreRect(under, x, y);
    // print moved the cursor last time, so each repaint goes back to the starting cell.
    locate(row, col);
    print(prompt + typed);
  };
  redraw();
  // Drops keys pressed before the prompt appeared.
  flushKeys();
  for (;;) {
    // A false result without a closed window is not an end of input, so the wait starts over.
    if (!waitForInput(-1, kInputKey)) {
      if (windowClosed()) return {};
      continue;
    }
    int code = nextKey();
    // Negative release codes match none of the branches below and are ignored.
    if (code == kKeyEnter) break;
    if (code == kKeyBackspace) {
      if (!typed.empty()) {
        // Drop the last whole UTF-8 character.
        size_t cut = typed.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(typed[cut]) & 0xC0) == 0x80) --cut;
        typed.erase(cut);
        redraw();
      }
    } else if (code >= 32 && code <= 255 && code != 127) {
      if (code < 0x80) {
        typed += char(code);
      } else {
        // Codes 128 to 255 are stored as two UTF-8 bytes: 0xE9 gives C3 and A9.
        typed += char(0xC0 | (code >> 6));
        typed += char(0x80 | (code & 0x3F));
      }
      redraw();
    }
  }
  if (imageExists(dest) && ctx().dest == dest) {
    locate(row + 1, 1);
  }
  return typed;
}

}  // namespace gfx
