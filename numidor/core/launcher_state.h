// What the calculator launchers remember from one run to the next: the
// interval and size of the last validated best or late combination dialog
// (hints and initial values of the best, late and presence dialogs), and the
// values last sent to a calculator.
#pragma once

namespace numidor {

struct LauncherState {
  // Values as typed at the last validation of the best or late dialog; 0 = none yet.
  float lastComboStart = 0;
  float lastComboEnd = 0;
  float lastComboSize = 0;

  // The values last written to "Varpass".
  int presenceRank = 0;
  int comboSize = 0;
  int searchDepth = 0;
  int poolSize = 0;
  int reuseFlag = 0;  // also sent, unused, to presencecalc
  int lookBack = 0;
  int pairgapChoice = 0;
};

}  // namespace numidor
