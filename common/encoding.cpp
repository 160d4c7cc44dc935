/*
 * Converts strings between UTF-8 and two single-byte encodings by taking each character through
 * its Unicode code point. Towards a code page, nextCodePoint takes one character off the text and
 * advances the index, then toTable searches the upper-half table for it. Towards UTF-8, the byte
 * indexes the same table and appendUtf8 encodes the code point found. The tables are constant and
 * no function keeps state between calls.
 */
#include "common/encoding.h"

#include <array>
#include <cstdint>

namespace numidor {
namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; the five unassigned bytes
// keep the C1 control of the same value, as Windows itself converts them.
constexpr std::array<char32_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code points of bytes 0x80..0xFF in code page 437.
constexpr std::array<char32_t, 128> cp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

char32_t fromCp1252(unsigned char byte) {
  // Only 0x80..0x9F need the table: outside that range a Windows-1252 byte equals its code point,
  // so 0xE9 is U+00E9 while 0x80 becomes U+20AC.
  if (byte >= 0x80 && byte < 0xA0) return cp1252High[byte - 0x80];
  return byte;
}

// Picks the shortest form by the size of cp and does not check for surrogates or values above
// 0x10FFFF, so callers must pass valid code points. U+20AC takes the three-byte branch and gives
// E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; an invalid byte is returned as the
// Windows-1252 character it would be, so 8-bit text passes through.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  // The caller ensures i < text.size(). Each return path advances i by at least one, which is what
  // ends the callers' loops. The cast keeps bytes from 0x80 up from turning negative where char is
  // signed.
  const auto b0 = static_cast<unsigned char>(text[i]);
  int length = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  }
  // Length 0 means a stray continuation byte or a lead byte from 0xF8 up; the other test catches a
  // sequence cut off by the end of the text. In "caf\xe9" the last byte asks for three bytes at
  // index 3, and 6 > 4, so it is read as U+00E9.
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return fromCp1252(b0);
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the bytes after it are looked at again as possible
      // starts of their own.
      ++i;
      return fromCp1252(b0);
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length: the smallest code point that needs that many bytes. The bytes C0 80 decode
  // to 0, which is below 0x80, and are refused as an overlong form.
  static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return fromCp1252(b0);
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

// The table position gives the byte: a match at k returns first + k. The search is linear, and '?'
// stands for a code point found nowhere.
template <std::size_t N>
char toTable(char32_t cp, const std::array<char32_t, N>& high, unsigned first, bool latin1Tail) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (std::size_t k = 0; k < N; ++k) {
    if (high[k] == cp) return static_cast<char>(first + k);
  }
  // Valid only for Windows-1252, whose bytes 0xA0..0xFF equal their code points. Code page 437
  // must pass false, since it has U+00E9 at 0x82 and another character at 0xE9.
  if (latin1Tail && cp >= 0xA0 && cp <= 0xFF) return static_cast<char>(cp);
  return '?';
}

}  // namespace

std::string utf8ToCp1252(std::string_view utf8) {
  std::string out;
  // Enough for the whole result: each output byte uses up at least one input byte.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    out += toTable(nextCodePoint(utf8, i), cp1252High, 0x80, true);
  }
  return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // A size hint, not a limit: a byte such as 0x80 grows to three bytes and the string then
  // reallocates if it must.
  out.reserve(bytes.size() * 2);
  for (char c : bytes) appendUtf8(out, fromCp1252(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    out += toTable(nextCodePoint(utf8, i), cp437High, 0x80, false);
  }
  return out;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    appendUtf8(out, b < 0x80 ? char32_t{b} : cp437High[b - 0x80]);
  }
  return out;
}

}  // namespace numidor
