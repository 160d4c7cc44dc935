// pairgap: started by numidor from its program folder, with no arguments.
#include "calculators/pairgap/pairgap.h"
#include "calculators/common/run_frame.h"

int main() {
  return numidor::calc::calculatorMain("pairgap", [](const std::filesystem::path& folder) {
    return numidor::calc::runPairgap(folder);
  });
}
