/*
 * Checks the conversions in two ways: byte by byte against the system's iconv together with a
 * round trip through UTF-8, and on fixed strings with accents, unmappable characters and invalid
 * UTF-8.
 */
#include "common/encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace numidor {
namespace {

// The system's converter, as an independent reference for the tables.
std::string iconvConvert(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no converter>";
  std::string input = in;
  // Four output bytes for each input byte, plus a margin, so converting a single-byte encoding to
  // UTF-8 cannot run out of room.
  std::string out(in.size() * 4 + 8, '\0');
  char* src = input.data();
  char* dst = out.data();
  size_t srcLeft = input.size(), dstLeft = out.size();
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "<invalid>";
  // iconv lowers dstLeft by what it writes, so the difference is the length of the result.
  out.resize(out.size() - dstLeft);
  return out;
}

TEST(Encoding, HighHalvesMatchTheSystemTables) {
  for (const char* table : {"CP437", "CP1252"}) {
    iconv_t cd = iconv_open("UTF-8", table);
    // Without this skip the marker text from iconvConvert would be compared with real output and
    // fail.
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no system converter for " << table;
    iconv_close(cd);
  }
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    SCOPED_TRACE(b);
    EXPECT_EQ(cp437ToUtf8(byte), iconvConvert("UTF-8", "CP437", byte));
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8(byte)), byte);
    const std::string ref1252 = iconvConvert("UTF-8", "CP1252", byte);
    // A converter may refuse the bytes Windows-1252 leaves unassigned; those are then covered by
    // the round trip below alone.
    if (ref1252 != "<invalid>") {
      EXPECT_EQ(cp1252ToUtf8(byte), ref1252);
    }
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(byte)), byte);
  }
}

TEST(Encoding, FrenchTextsAndUnmappableCharacters) {
  const std::string text = "Numéro Tirage ? Probabilté de succès – €";
  EXPECT_EQ(utf8ToCp1252(text), "Num\xe9ro Tirage ? Probabilt\xe9 de succ\xe8s \x96 \x80");
  EXPECT_EQ(cp1252ToUtf8(utf8ToCp1252(text)), text);
  // Code page 437 has é and è but no en dash or euro sign.
  EXPECT_EQ(utf8ToCp437("é è – €"), "\x82 \x8a ? ?");
  EXPECT_EQ(utf8ToCp1252("日"), "?");
  // Invalid UTF-8 bytes are taken as Windows-1252 and survive.
  EXPECT_EQ(utf8ToCp1252("caf\xe9"), "caf\xe9");
  // The stray E9 first becomes U+00E9, then its place in the code page 437 table: index 2, so 0x80
  // + 2 = 0x82.
  EXPECT_EQ(utf8ToCp437("caf\xe9"), "caf\x82");
}

}  // namespace
}  // namespace numidor
