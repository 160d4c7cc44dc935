// bestcombo: started by numidor from its program folder, with no arguments.
#include "calculators/bestcombo/bestcombo.h"
#include "calculators/common/run_frame.h"

int main() {
  return numidor::calc::calculatorMain("bestcombo", [](const std::filesystem::path& folder) {
    return numidor::calc::runBestcombo(folder);
  });
}
