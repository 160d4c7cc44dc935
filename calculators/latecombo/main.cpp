// latecombo: started by numidor from its program folder, with no arguments.
#include "calculators/latecombo/latecombo.h"
#include "calculators/common/run_frame.h"

int main() {
  return numidor::calc::calculatorMain("latecombo", [](const std::filesystem::path& folder) {
    return numidor::calc::runLatecombo(folder);
  });
}
