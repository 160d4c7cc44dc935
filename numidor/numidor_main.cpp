// numidor: the main program of the suite.
#include "numidor/core/start_up.h"
#include "numidor/menu_table.h"

int main() { return numidor::runNumidor(numidor::numidorMenu()); }
