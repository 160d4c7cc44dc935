// pairgap: started by numidor from its program folder, with no arguments.
#include <cstdio>

#include "calculators/pairgap/pairgap.h"
#include "common/program_dir.h"

int main() {
  const std::filesystem::path folder = numidor::programDir();
  if (folder.empty()) {
    std::fprintf(stderr, "pairgap: cannot find the program folder\n");
    return 1;
  }
  return numidor::calc::runPairgap(folder);
}
