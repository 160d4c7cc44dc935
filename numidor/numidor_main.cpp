// numidor: the main program of the suite.
#include "numidor/core/start_up.h"

int main() { return numidor::runNumidor(); }
