// Reading the suite's text files item by item.
//
// Every text file of the suite (draw files, settings, exchange files, lists)
// is a sequence of items. Blanks, commas and line ends (CR LF, LF or a lone
// CR) separate them in any mix, and the reading counts items, not lines.
// Two policies exist, because numidor and the calculators read differently:
//
//   numidor     text: leading blanks and tabs skipped, ends at a comma or a
//               line end, trailing blanks and tabs dropped; a text starting
//               with a double quote runs to the closing quote.
//               number: leading blanks skipped, ends at a blank, a comma or a
//               line end; its value is numberValue() of the item, so what
//               follows the number inside the item is ignored; an empty item
//               (an empty line, two commas) is 0.
//   calculator  as numidor, except that blanks AND tabs are skipped before a
//               number, a tab also ends a number, and a text keeps its
//               trailing blanks and tabs.
//
// After an item that did not end at a comma or a line end (a number ending at
// a blank, a quoted text at its closing quote) blanks (and, for the
// calculators, tabs) are skipped and one comma or one line end is consumed
// when it comes next.
//
// Reading past the end gives 0 or the empty text and sets pastEnd(): numidor
// reports that as "Input past end of file", the calculators carry on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace numidor {

enum class ItemPolicy { numidor, calculator };

class ItemReader {
 public:
  ItemReader(std::string bytes, ItemPolicy policy);

  // Next item as text (weekday, date, list name, game word).
  std::string readText();
  // Next item as a number (double: numidor stores it as single, see
  // readSingle; the calculators round it, see readInt).
  double readNumber();
  // numidor's number item, straight to single precision.
  float readSingle();
  // The calculators' integer: a plain integer item is read as such; an item
  // with a decimal point or an exponent is rounded half to even.
  int32_t readInt();

  // True once a read found no item left (that read gave 0 or "").
  bool pastEnd() const { return pastEnd_; }
  // False when the last number item held no number (an empty item, or text
  // where a number belongs); its value was then 0.
  bool lastNumberValid() const { return lastNumberValid_; }
  // The text of the last number item, and whether a blank, a comma or a line
  // end closed it (false when it ran into the end of the bytes).
  const std::string& lastNumberText() const { return lastNumber_; }
  bool lastNumberClosed() const { return lastNumberClosed_; }
  // True when nothing but blanks, tabs and line ends is left.
  bool atEnd() const;
  // Items read so far (reads past the end not counted).
  std::size_t itemCount() const { return itemCount_; }
  // Line (from 1) at the reading position, for messages.
  int lineNumber() const;

 private:
  bool isLineEnd(std::size_t at) const;
  void consumeLineEnd();
  void skipBlanks(bool tabsToo);
  void finishItem();
  bool beginItem(bool tabsToo);
  std::string numberItem();

  std::string bytes_;
  ItemPolicy policy_;
  std::size_t pos_ = 0;
  std::size_t itemCount_ = 0;
  bool pastEnd_ = false;
  bool lastNumberValid_ = true;
  std::string lastNumber_;
  bool lastNumberClosed_ = false;
};

}  // namespace numidor
