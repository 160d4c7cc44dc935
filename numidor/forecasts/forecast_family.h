// The sections of the forecast menu built on the back-test beside forecasts
// 1 and 5: forecasts 2, 3, 4, 6 and 7, the selection and binomial forecasts,
// the comparison (with the analysis engine) and the synthesis.
#pragma once

#include "numidor/forecasts/analysis_engine.h"
#include "numidor/forecasts/forecast_bernoulli.h"
#include "numidor/forecasts/forecast_compare.h"
#include "numidor/forecasts/forecast_form.h"
#include "numidor/forecasts/forecast_freq.h"
#include "numidor/forecasts/forecast_late.h"
#include "numidor/forecasts/forecast_mixed.h"
#include "numidor/forecasts/forecast_order.h"
#include "numidor/forecasts/forecast_selection.h"
#include "numidor/forecasts/synthesis.h"
