// Conversions between our UTF-8 texts and the byte encodings the programs
// meet at their edges: Windows-1252 for dialog boxes and HTML pages, code
// page 437 for the 8x16 screen font.
//
// Characters without a place in the target code page become '?'. Invalid
// UTF-8 bytes are taken one by one as if they were Windows-1252 (so text
// that is already 8-bit survives a wrong call without loss).
#pragma once

#include <string>
#include <string_view>

namespace numidor {

std::string utf8ToCp1252(std::string_view utf8);
std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp437(std::string_view utf8);
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace numidor
