// Rewrites an HTML page so that FLTK's Fl_Help_View shows it as a browser
// would.
//
// numidor's report pages are written for a forgiving browser: blanks around
// "=" in attributes, a body tag left open, "BORDER=" with no value, rows and
// cells never closed, captions, relative font sizes and colours such as
// "##040400". Fl_Help_View reads none of these the browser way. The page is
// tokenised with the browser's own rules (so a tag swallowed into an open
// body tag is swallowed here too) and written back in the plain form the view
// understands: upper-case tags, quoted attributes, "#rrggbb" colours,
// absolute font sizes, closed rows and cells, non-cell content of a table
// moved before it as a browser does, and a caption as a centred first row
// spanning the table.
#pragma once

#include <string>
#include <string_view>

namespace numidor {

// page is Windows-1252, as numidor builds it; the result is UTF-8.
std::string viewerPage(std::string_view page);

// A browser's reading of a legacy colour attribute ("#dde2b0", "##040400",
// "red"): "#rrggbb", or empty when the value gives no colour.
std::string legacyColour(std::string_view value);

}  // namespace numidor
