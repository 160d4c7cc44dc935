// What the selection forecast keeps from one run to the next: the parity
// and prime preferences worked out for its last reference draw (an equal
// parity count keeps the previous preference).
#pragma once

namespace numidor {

struct SelectionPreferences {
  float favourEven = 0;
  float favourOdd = 0;
  float favourPrimes = 0;
};

}  // namespace numidor
