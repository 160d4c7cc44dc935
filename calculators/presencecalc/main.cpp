// presencecalc: started by numidor from its program folder, with no arguments.
#include "calculators/presencecalc/presencecalc.h"
#include "calculators/common/run_frame.h"

int main() {
  return numidor::calc::calculatorMain("presencecalc", [](const std::filesystem::path& folder) {
    return numidor::calc::runPresencecalc(folder);
  });
}
