// A writer to be killed in its write: saves two big Loto histories in turn
// over "tiragesloto.csv" of the folder it is given, through the atomic write
// and the signal handling of numidor's saves, until it is killed.
#include "common/atomic_file.h"
#include "tests/e2e/numidor/save_loop.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  numidor::removeTempFileOnSignals();
  const std::filesystem::path file = std::filesystem::path(argv[1]) / numidor::lotoFileName;
  const std::string bytes[2] = {numidor::e2e::saveLoopBytes(0), numidor::e2e::saveLoopBytes(1)};
  for (int i = 0;; i = 1 - i) {
    if (!numidor::writeFileAtomic(file, bytes[i])) return 1;
  }
}
