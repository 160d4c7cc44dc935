// The reader of the reduction-system files on any bytes. What it accepts is
// shown: both pages of every system are built, the second on a selection of
// as many numbers as the system plays.
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "numidor/reducers/reduction_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace numidor;
  using namespace numidor::reducers;
  using fuzz::check;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReductionFile file;
  if (!readReductionFile(bytes, file, "ga_5_2_2")) return 0;
  for (int n = smallestSelection; n <= largestSelection; ++n) {
    const ReductionSystem& s = file.systems[static_cast<std::size_t>(n)];
    check(static_cast<float>(s.combos.size()) == s.reduced, "combinations read and announced differ");
    std::vector<int> selection(static_cast<std::size_t>(s.played));
    std::iota(selection.begin(), selection.end(), 1);
    check(!reductionPage(s).empty(), "no page of positions");
    check(!reductionPage(s, &selection).empty(), "no page of numbers");
  }
  return 0;
}
