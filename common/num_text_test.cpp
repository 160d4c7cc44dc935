/*
 * Pins down the exact characters written for numbers and the values read back from text. Many
 * cases sit just before or just after a limit: fixed against exponent form, halves against near
 * halves, values beyond int32. The expected strings include the leading blank, since it is part of
 * the format.
 */
#include "common/num_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace numidor {
namespace {

TEST(NumText, WritesSingleValuesAsNumidorDoes) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {12.5f, " 12.5"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0.001f, " .001"},
      {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},
      {0.00000001f, " 1E-08"},
      // Fixed form down to e - d = -8, scientific beyond.
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {0.0000123f, " .0000123"},
      // Seven significant digits, then the exponent form from 10^7 on.
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {123456.7f, " 123456.7"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {100.0f, " 100"},
      {-49.0f, "-49"},
      {1e20f, " 1E+20"},
      {-1.5e-20f, "-1.5E-20"},
  };
  // 1.5E-07 leaves the fixed form while .0000123 keeps it: exponent minus digits is -7 - 2 = -9
  // for the first and -5 - 3 = -8 for the second.
  for (const auto& c : cases) EXPECT_EQ(numText(c.value), c.text) << c.value;
}

TEST(NumText, DoubleFormUsesSixteenDigitsAndLetterD) {
  EXPECT_EQ(numTextDouble(1900.0 / 2587.0), " .7344414379590259");
  EXPECT_EQ(numTextDouble(1e100), " 1D+100");
  EXPECT_EQ(numTextDouble(1e-17), " 1D-17");
  // One digit at exponent -16 gives -17, the lowest value still written in fixed form; 1e-17 gives
  // -18.
  EXPECT_EQ(numTextDouble(1e-16), " .0000000000000001");
  EXPECT_EQ(numTextDouble(-2.5), "-2.5");
  EXPECT_EQ(numTextDouble(1e16), " 1D+16");
  EXPECT_EQ(numTextDouble(1e15), " 1000000000000000");
}

TEST(NumText, IntegersAndFileFields) {
  EXPECT_EQ(numTextInt(0), " 0");
  EXPECT_EQ(numTextInt(-5), "-5");
  EXPECT_EQ(numTextInt(1766), " 1766");
  EXPECT_EQ(numField(3.0f), " 3 ");
  EXPECT_EQ(calcIntText(12), " 12");
  EXPECT_EQ(calcIntText(-3), "-3");
}

TEST(NumText, CalculatorDoubleHasThreeDigitExponent) {
  EXPECT_EQ(calcDoubleText(0.00005), " 5e-005");
  EXPECT_EQ(calcDoubleText(12.25), " 12.25");
  EXPECT_EQ(calcDoubleText(0), " 0");
  EXPECT_EQ(calcDoubleText(-3.5), "-3.5");
  // With 16 significant digits, %g changes to the exponent form once the exponent reaches 16.
  EXPECT_EQ(calcDoubleText(1e16), " 1e+016");
  EXPECT_EQ(calcDoubleText(0.1), " 0.1");
}

TEST(NumberValue, ReadsTheLeadingNumberOfAText) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"  12abc", 12},  {"-3.5", -3.5}, {"1e3", 1000}, {"1D2", 100},  {"1e", 1},
      {"1e+", 1},       {".5", 0.5},    {"abc", 0},    {"", 0},       {"+7", 7},
      {" - 5", 0},      {"12,5", 12},   {"\t5", 0},    {"3.", 3},     {"-.25e1", -2.5},
  };
  // "\t5" gives 0 because only blanks are skipped in front, and "12,5" stops at the comma.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(numberValue(c.text), c.value) << c.text;
  EXPECT_EQ(numberValueSingle("0.1"), 0.1f);
}

TEST(RoundHalfEven, HalvesGoToEven) {
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
  // Rounding halves away from zero would give -3 here and 3 for 2.5.
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(roundHalfEven(2.4999), 2);
  EXPECT_EQ(toInt(0.5), 0);
  EXPECT_EQ(toInt(1.5), 2);
  // 1e12 does not fit in 32 bits and ends at the upper limit instead of wrapping.
  EXPECT_EQ(toInt(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(toInt(-1e12), std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace numidor
