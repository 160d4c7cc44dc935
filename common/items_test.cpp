/*
 * Runs ItemReader over short byte strings and compares everything it returned as one string.
 * readAll performs the reads a case lists, joins the results and adds how the reading ended, so a
 * single comparison covers values, item boundaries and leftover bytes. A second test checks the
 * item and line counts between reads.
 */
#include "common/items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace numidor {
namespace {

// Reads `ops` (T text, N number, I integer) and returns what each gave,
// numbers printed with %g, then "|end" when only blanks and line ends are
// left, or "|past" when a read went past the end.
std::string readAll(const std::string& bytes, ItemPolicy policy, const std::string& ops) {
  ItemReader r(bytes, policy);
  std::string out;
  for (char op : ops) {
    if (!out.empty()) out += ';';
    if (op == 'T') {
      // Brackets make blanks kept or dropped at the end of a text visible.
      out += "[" + r.readText() + "]";
    } else {
      char buf[32];
      if (op == 'N') {
        std::snprintf(buf, sizeof buf, "%g", r.readNumber());
      } else {
        std::snprintf(buf, sizeof buf, "%d", r.readInt());
      }
      out += buf;
    }
  }
  // Past the end is tested first because atEnd() is also true then and would hide it.
  if (r.pastEnd()) return out + "|past";
  return out + (r.atEnd() ? "|end" : "|more");
}

constexpr ItemPolicy numidorP = ItemPolicy::numidor;
constexpr ItemPolicy calcP = ItemPolicy::calculator;

TEST(ItemReader, BothPoliciesOnSeparatorsLineEndsAndQuotes) {
  const struct {
    const char* name;
    std::string bytes;
    ItemPolicy policy;
    const char* ops;
    const char* expected;
  } cases[] = {
      {"mixed separators", "3, 4 5\r\n6,,7", numidorP, "NNNNNN", "3;4;5;6;0;7|end"},
      {"mixed separators calc", "3, 4 5\r\n6,,7", calcP, "IIIIII", "3;4;5;6;0;7|end"},
      {"LF and lone CR", "LUNDI\n01/02/2003\r 5 6\r\n", numidorP, "TTNN",
       "[LUNDI];[01/02/2003];5;6|end"},
      {"lone CR calc", "LUNDI\r01/02/03\r5\r6", calcP, "TTII", "[LUNDI];[01/02/03];5;6|end"},
      {"text trailing blanks dropped", "  a b  \t,x", numidorP, "TT", "[a b];[x]|end"},
      {"text trailing blanks kept", "  a b  \t,x", calcP, "TT", "[a b  \t];[x]|end"},
      {"quoted text keeps commas", "\"a, b\" , c", numidorP, "TT", "[a, b];[c]|end"},
      {"quoted text across a line end", "\"x\r\ny\"\r\n 5", calcP, "TI", "[x\r\ny];5|end"},
      {"numidor takes no tab as a blank", "\t5\t6", numidorP, "N", "0|end"},
      {"calculator skips and stops at tabs", "\t5\t6", calcP, "II", "5;6|end"},
      {"empty line is 0", "\r\n7", numidorP, "NN", "0;7|end"},
      {"empty item between commas", "1,,3", calcP, "III", "1;0;3|end"},
      {"rest of a number item ignored", "12abc 4", numidorP, "NN", "12;4|end"},
      {"comma after blanks belongs to the number", "5 ,,6", numidorP, "NNN", "5;0;6|end"},
      {"integers round halves to even", "2.5 3.5 -2.5 7 1e2", calcP, "IIIII", "2;4;-2;7;100|end"},
      {"numidor save layout", " 2 \r\nMARDI\r\n10/05/11\r\n 28  3 VENDREDI\r\n", numidorP, "NTTNNT",
       "2;[MARDI];[10/05/11];28;3;[VENDREDI]|end"},
      {"past the end gives 0", "5", numidorP, "NN", "5;0|past"},
      {"past the end gives empty text", "A\r\n", calcP, "TT", "[A];[]|past"},
      {"an empty file", "", calcP, "I", "0|past"},
      {"blank-only file", "   \r\n", numidorP, "N", "0|end"},
  };
  // In "\t5\t6" numidor's policy takes all four bytes as one item, and numberValue finds no number
  // at its start, hence 0. The halves 2.5, 3.5 and -2.5 go to 2, 4 and -2. A file of blanks and
  // one line end still holds one empty item, so it gives 0 without passing the end.
  for (const auto& c : cases) {
    EXPECT_EQ(readAll(c.bytes, c.policy, c.ops), c.expected) << c.name;
  }
}

TEST(ItemReader, CountsItemsAndLines) {
  // The three separators are CR LF, LF and a lone CR, each worth one line.
  ItemReader r("1\r\n2\n3\r4", ItemPolicy::calculator);
  EXPECT_EQ(r.lineNumber(), 1);
  r.readInt();
  r.readInt();
  EXPECT_EQ(r.lineNumber(), 3);
  r.readInt();
  r.readInt();
  EXPECT_EQ(r.itemCount(), 4u);
  r.readInt();
  EXPECT_EQ(r.itemCount(), 4u);
  EXPECT_TRUE(r.pastEnd());
}

}  // namespace
}  // namespace numidor
