// The item reader on any bytes, under both policies, with the number texts it
// relies on. The first byte picks the policy and the order of the reads; the
// rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/items.h"
#include "common/num_text.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace numidor;
  using fuzz::check;
  if (size == 0) return 0;
  const unsigned mode = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const ItemPolicy policy = (mode & 1) ? ItemPolicy::calculator : ItemPolicy::numidor;
  ItemReader r(bytes, policy);

  // Every read that finds an item uses up at least one byte, so a file of n
  // bytes holds at most n items and the reading always ends.
  std::size_t reads = 0;
  std::size_t items = 0;
  while (!r.pastEnd()) {
    check(reads <= bytes.size(), "more items than bytes");
    const unsigned op = (mode >> 1) + static_cast<unsigned>(reads);
    switch (op % 4) {
      case 0: {
        const std::string text = r.readText();
        if (!r.pastEnd()) {
          // A number read from a text item agrees with holdsNumber.
          if (!holdsNumber(text)) check(numberValue(text) == 0, "a number from no number");
        }
        break;
      }
      case 1:
        r.readNumber();
        break;
      case 2:
        r.readSingle();
        break;
      default: {
        const int32_t v = r.readInt();
        // The calculators' integers come back as written.
        check(toInt(numberValue(calcIntText(v))) == v, "integer text does not read back");
        break;
      }
    }
    ++reads;
    if (!r.pastEnd()) ++items;
    check(r.itemCount() == items, "item count");
    check(r.lineNumber() >= 1, "line number");
  }
  // Past the end, every read gives nothing and stays past the end.
  check(r.readText().empty() && r.readNumber() == 0 && r.readInt() == 0 && r.pastEnd(),
        "a read past the end gave something");
  check(r.itemCount() == items, "items counted past the end");
  return 0;
}
