/*
 * Writes numbers as text in two styles and reads the leading number of a text. numText and
 * numTextDouble share basicNumberText and differ only in their limits and exponent letter, while
 * calcDoubleText adapts the output of snprintf. For reading, numberPrefix cuts out what counts as
 * a number and its callers work on that, so numberValue, numberValueSingle and holdsNumber agree
 * on where a number starts and ends.
 */
#include "common/num_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace numidor {
namespace {

// The shared rule of numText for `digits` significant digits: fixed form
// when the exponent is at most maxFixedExponent and exponent minus the count
// of digits is at least minFixedGap, scientific with `letter` otherwise.
std::string basicNumberText(double value, int digits, int maxFixedExponent, int minFixedGap,
                            char letter) {
  // Also catches -0, which compares equal to 0, so no minus sign is written for it.
  if (value == 0) return " 0";
  if (std::isnan(value)) return " NaN";
  std::string sign = value < 0 ? "-" : " ";
  if (std::isinf(value)) return sign + "Inf";

  // Correctly rounded decimal digits: "d.ddddde+XX".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
  std::string mantissa;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    // Only digits remain: 12.5 as a single arrives as 1.250000e+01 and becomes 1250000, then 125
    // once the zeros are stripped. The test for '.' expects a numeric locale with a decimal point.
    if (*p != '.') mantissa += *p;
  }
  const int exponent = std::atoi(p + 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int d = static_cast<int>(mantissa.size());

  std::string text;
  // For a single, 1E-07 has exponent -7 and one digit, which makes -8, and stays fixed; 1.5E-07
  // has two digits, reaches -9 and turns scientific.
  if (exponent <= maxFixedExponent && exponent - d >= minFixedGap) {
    if (exponent >= d - 1) {
      text = mantissa + std::string(static_cast<std::size_t>(exponent - (d - 1)), '0');
    } else if (exponent >= 0) {
      text = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
             mantissa.substr(static_cast<std::size_t>(exponent + 1));
    } else {
      // For .001 the exponent -3 gives two zeros before the 1.
      text = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
  } else {
    text = mantissa.substr(0, 1);
    if (d > 1) text += "." + mantissa.substr(1);
    text += letter;
    text += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) e = "0" + e;
    text += e;
  }
  return sign + text;
}

}  // namespace

std::string numText(float value) { return basicNumberText(value, 7, 6, -8, 'E'); }

std::string numTextDouble(double value) { return basicNumberText(value, 16, 15, -17, 'D'); }

std::string numTextInt(long long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string numField(float value) { return numText(value) + " "; }

std::string calcIntText(long long value) { return numTextInt(value); }

std::string calcDoubleText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "% .16g", value);
  std::string text = buf;
  // The calculators' runtime writes exponents with three digits.
  const auto e = text.find_first_of("eE");
  if (e != std::string::npos && e + 1 < text.size()) {
    // e + 2 skips the letter and its sign, leaving the 05 of 5e-05 to be padded to 005.
    std::string digits = text.substr(e + 2);
    while (digits.size() < 3) digits = "0" + digits;
    text = text.substr(0, e + 2) + digits;
  }
  return text;
}

namespace {

// The longest prefix of text (after leading blanks) that reads as a number,
// with a 'D' exponent letter turned into 'E'.
std::string numberPrefix(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string out;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
  bool anyDigit = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    out += text[i++];
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    out += text[i++];
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      out += text[i++];
      anyDigit = true;
    }
  }
  // A lone sign or point is no number, and " - 5" is none either, as the blank after the sign
  // stops the scan.
  if (!anyDigit) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "E";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool expDigit = false;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      exponent += text[j++];
      expDigit = true;
    }
    // An exponent without digits is dropped whole: "1e+" reads as 1.
    if (expDigit) out += exponent;
  }
  return out;
}

}  // namespace

double numberValue(std::string_view text) {
  const std::string prefix = numberPrefix(text);
  if (prefix.empty()) return 0;
  return std::strtod(prefix.c_str(), nullptr);
}

float numberValueSingle(std::string_view text) {
  const std::string prefix = numberPrefix(text);
  if (prefix.empty()) return 0;
  return std::strtof(prefix.c_str(), nullptr);
}

bool holdsNumber(std::string_view text) { return !numberPrefix(text).empty(); }

// nearbyint follows the current rounding mode, which is to nearest even unless the program changes
// it.
double roundHalfEven(double x) { return std::nearbyint(x); }

int32_t toInt(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);
  // The range checks come before the cast, because converting an out-of-range double to int32_t is
  // undefined. Infinities end at the limits too.
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(r);
}

}  // namespace numidor
