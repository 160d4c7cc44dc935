/*
 * Walks once through a byte string held in memory, with pos_ as the single reading position that
 * moves forward. A read skips leading blanks through beginItem, cuts out its item and consumes the
 * separator that closes it, so the next read starts right behind. Number reads share numberItem
 * and leave the item's text and validity for the accessors, which describe the latest number read
 * until another one replaces them.
 */
#include "common/items.h"

#include <algorithm>

#include "common/num_text.h"

namespace numidor {

ItemReader::ItemReader(std::string bytes, ItemPolicy policy)
    : bytes_(std::move(bytes)), policy_(policy) {}

bool ItemReader::isLineEnd(std::size_t at) const {
  return at < bytes_.size() && (bytes_[at] == '\r' || bytes_[at] == '\n');
}

void ItemReader::consumeLineEnd() {
  // CR LF is one line end; taking only the CR would leave the LF to be read as an empty item, a
  // false 0.
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
    ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  } else if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
    ++pos_;
  }
}

void ItemReader::skipBlanks(bool tabsToo) {
  while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || (tabsToo && bytes_[pos_] == '\t'))) {
    ++pos_;
  }
}

// After an item that stopped at a blank or a closing quote: the separator
// that follows (a comma or one line end) belongs to this item.
void ItemReader::finishItem() {
  skipBlanks(true);
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
    ++pos_;
  } else {
    consumeLineEnd();
  }
}

bool ItemReader::beginItem(bool tabsToo) {
  skipBlanks(tabsToo);
  if (pos_ >= bytes_.size()) {
    // Nothing is counted here, and pastEnd_ stays set for the rest of the reader's life.
    pastEnd_ = true;
    return false;
  }
  ++itemCount_;
  return true;
}

std::string ItemReader::readText() {
  if (!beginItem(true)) return {};
  if (bytes_[pos_] == '"') {
    const std::size_t start = pos_ + 1;
    std::size_t close = bytes_.find('"', start);
    // A quote that is never closed takes the rest of the bytes; the min below keeps pos_ from
    // passing the end.
    if (close == std::string::npos) close = bytes_.size();
    std::string text = bytes_.substr(start, close - start);
    pos_ = std::min(close + 1, bytes_.size());
    finishItem();
    return text;
  }
  const std::size_t start = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(pos_)) ++pos_;
  std::string text = bytes_.substr(start, pos_ - start);
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
    ++pos_;
  } else {
    consumeLineEnd();
  }
  // Blanks inside a quoted text survive, as that branch has already returned.
  if (policy_ == ItemPolicy::numidor) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  }
  return text;
}

std::string ItemReader::numberItem() {
  const bool calc = policy_ == ItemPolicy::calculator;
  // Cleared first so that a read past the end does not keep the state of the number before it.
  lastNumberClosed_ = false;
  if (!beginItem(calc)) return {};
  const std::size_t start = pos_;
  while (pos_ < bytes_.size()) {
    const char c = bytes_[pos_];
    if (c == ' ' || c == ',' || c == '\r' || c == '\n' || (calc && c == '\t')) break;
    ++pos_;
  }
  std::string item = bytes_.substr(start, pos_ - start);
  lastNumberClosed_ = pos_ < bytes_.size();
  if (pos_ < bytes_.size()) {
    const char c = bytes_[pos_];
    if (c == ',') {
      ++pos_;
    } else if (c == '\r' || c == '\n') {
      consumeLineEnd();
    } else {
      // A blank (or a tab): blanks after it, then one comma or line end.
      skipBlanks(calc);
      // In "5 ,,6" the first comma still belongs to the 5, so only one empty item follows before
      // the 6.
      if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
        ++pos_;
      } else {
        consumeLineEnd();
      }
    }
  }
  return item;
}

double ItemReader::readNumber() {
  lastNumber_ = numberItem();
  lastNumberValid_ = holdsNumber(lastNumber_);
  return numberValue(lastNumber_);
}

float ItemReader::readSingle() {
  lastNumber_ = numberItem();
  lastNumberValid_ = holdsNumber(lastNumber_);
  return numberValueSingle(lastNumber_);
}

int32_t ItemReader::readInt() {
  lastNumber_ = numberItem();
  lastNumberValid_ = holdsNumber(lastNumber_);
  return toInt(numberValue(lastNumber_));
}

bool ItemReader::atEnd() const {
  return bytes_.find_first_not_of(" \t\r\n", pos_) == std::string::npos;
}

int ItemReader::lineNumber() const {
  int line = 1;
  for (std::size_t i = 0; i < pos_ && i < bytes_.size(); ++i) {
    // CR LF counts once, at its LF; a CR counts only when no LF follows.
    if (bytes_[i] == '\n' || (bytes_[i] == '\r' && (i + 1 >= bytes_.size() || bytes_[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

}  // namespace numidor
