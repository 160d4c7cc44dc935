// How numbers become text and text becomes numbers.
//
// numidor writes a single-precision value with at most 7 significant digits,
// a blank before a value that is not negative and no 0 before the decimal
// point (numText). The calculators write integers as " 12" / "-3" and their
// run time with 16 significant digits and a three-digit exponent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace numidor {

// numidor's text of a single value: " 12.5", " .5", "-.25", " 1.234568E+07",
// " 1E-08", " 0".
std::string numText(float value);
// The same rule for a double: 16 significant digits and the letter D.
std::string numTextDouble(double value);
// An integer: its digits after a blank or the minus sign.
std::string numTextInt(long long value);
// What numidor writes into its files for one number: numText(value) + " ".
std::string numField(float value);

// The calculators' integer: " 5", "-5" ("% d").
std::string calcIntText(long long value);
// The calculators' double (the run time of a list): 16 significant digits,
// trailing zeros dropped, exponent form below 1e-4 or from 1e16 with a signed
// three-digit exponent (" 5e-005"), a blank before a value that is not negative.
std::string calcDoubleText(double value);

// The number value of a text: leading blanks skipped, an optional sign,
// digits with an optional decimal point and exponent (E, e, D or d), up to
// the first other character; 0 when the text holds no number.
double numberValue(std::string_view text);
// The same, taken straight to single precision (one rounding only).
float numberValueSingle(std::string_view text);
// Whether numberValue finds a number in the text at all (so a 0 it returns
// is a real 0 and not "no number here").
bool holdsNumber(std::string_view text);

// Whole value nearest to x, halves to even (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double x);
// x rounded half to even as an index or integer; values beyond the range
// of int32 are clamped to it.
int32_t toInt(double x);

}  // namespace numidor
