// presencecalc: started by numidor from its program folder, with no arguments.
#include <cstdio>

#include "calculators/presencecalc/presencecalc.h"
#include "common/program_dir.h"

int main() {
  const std::filesystem::path folder = numidor::programDir();
  if (folder.empty()) {
    std::fprintf(stderr, "presencecalc: cannot find the program folder\n");
    return 1;
  }
  return numidor::calc::runPresencecalc(folder);
}
