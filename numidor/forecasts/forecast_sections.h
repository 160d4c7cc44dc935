// The forecast menu's sections, as the menu dispatch calls them.
#pragma once

#include "numidor/forecasts/best_period.h"
#include "numidor/forecasts/forecast_gaps.h"
#include "numidor/forecasts/forecast_settings.h"
