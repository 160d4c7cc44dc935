// numidor's own menu table (every section is reached from here).
#pragma once

#include "numidor/core/menu.h"

namespace numidor {

const MenuTable& numidorMenu();

}  // namespace numidor
