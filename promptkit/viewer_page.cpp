// Browser-rule tokenising of a report page and its rewrite for Fl_Help_View.
#include "promptkit/viewer_page.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/encoding.h"

namespace numidor {

namespace {

// These are the five blanks of HTML; a vertical tab is not one. The tests compare plain characters
// because Windows-1252 letters can be negative as char, which the standard ctype functions do not
// accept.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Only A to Z change, so accented Windows-1252 bytes keep their value.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

std::string uppered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

// prefix must be lower case, because only the text is lowered. at must not exceed the size, since
// the unsigned subtraction would wrap round.
bool startsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
  if (s.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (lower(s[at + i]) != prefix[i]) return false;
  }
  return true;
}

// hasValue tells a bare border from border="", which writeTag would otherwise write alike.
struct Attribute {
  std::string name;   // lower case
  std::string value;
  bool hasValue = false;
};

struct Tag {
  std::string name;   // lower case
  bool end = false;
  std::vector<Attribute> attributes;
};

// Reads the tag whose '<' is at `at`, with the tokeniser's rules for names,
// blanks around '=', quotes and stray characters. Returns the position after
// its '>', or npos when the text ends inside the tag (a browser drops it).
size_t readTag(std::string_view s, size_t at, Tag& tag) {
  const size_t n = s.size();
  size_t i = at + 1;
  tag = Tag{};
  // The caller has checked that a letter, or a slash and a letter, follows '<', so this index is
  // in range and the name is not empty.
  if (s[i] == '/') {
    tag.end = true;
    ++i;
  }
  while (i < n && !isSpace(s[i]) && s[i] != '/' && s[i] != '>') tag.name += lower(s[i++]);
  // Slashes between attributes count as blanks, so <br/> gives the name br and no attributes.
  for (;;) {
    while (i < n && (isSpace(s[i]) || s[i] == '/')) ++i;
    if (i >= n) return std::string_view::npos;
    if (s[i] == '>') return i + 1;
    Attribute attribute;
    // The first character is taken whatever it is, so each round moves forward. <a =b> gives an
    // attribute named "=b", which writeTag later leaves out.
    attribute.name += lower(s[i++]);  // may be '=' or '<': browsers keep such names too
    while (i < n && !isSpace(s[i]) && s[i] != '/' && s[i] != '>' && s[i] != '=') {
      attribute.name += lower(s[i++]);
    }
    while (i < n && isSpace(s[i])) ++i;
    if (i >= n) return std::string_view::npos;
    // Blanks on either side of '=' are skipped, so size = 4 reads like size=4.
    if (s[i] == '=') {
      ++i;
      while (i < n && isSpace(s[i])) ++i;
      if (i >= n) return std::string_view::npos;
      attribute.hasValue = true;
      // Inside quotes a '>' belongs to the value and does not end the tag. An unquoted value stops
      // at a blank or '>', but keeps slashes, as in href=a/b.
      if (s[i] == '"' || s[i] == '\'') {
        const size_t close = s.find(s[i], i + 1);
        if (close == std::string_view::npos) return std::string_view::npos;
        attribute.value = s.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        while (i < n && !isSpace(s[i]) && s[i] != '>') attribute.value += s[i++];
      }
    }
    // The first of two equal names wins: width=1 width=2 keeps 1. Attributes of an end tag are
    // read only to find its '>' and are then dropped.
    const bool known = std::any_of(tag.attributes.begin(), tag.attributes.end(),
                                   [&](const Attribute& a) { return a.name == attribute.name; });
    if (!known && !tag.end) tag.attributes.push_back(std::move(attribute));
  }
}

// A parsed name may hold quotes, '<' or '='; written out as it is, it would break the new tag.
bool isPlainAttributeName(const std::string& name) {
  if (name.empty() || !isAlpha(name[0])) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '_' || c == ':' || c == '.';
  });
}

// Digits are needed for names such as h1. A name with a colon or hyphen, such as o:p, fails, and
// viewerPage then leaves its tag out.
bool isPlainTagName(const std::string& name) {
  return !name.empty() && isAlpha(name[0]) &&
         std::all_of(name.begin(), name.end(), [](char c) { return isAlpha(c) || isDigit(c); });
}

bool isColourAttribute(const std::string& name) {
  return name == "bgcolor" || name == "text" || name == "link" || name == "vlink" ||
         name == "alink" || name == "color";
}

// A browser's legacy font size: "+n" and "-n" are relative to 3; 1 to 7.
std::string fontSize(std::string_view value) {
  size_t i = 0;
  while (i < value.size() && isSpace(value[i])) ++i;
  int sign = 0;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) sign = value[i++] == '+' ? 1 : -1;
  // Without a digit the result is empty, which tells writeTag to drop the attribute.
  if (i >= value.size() || !isDigit(value[i])) return {};
  int number = 0;
  while (i < value.size() && isDigit(value[i]) && number < 100) number = number * 10 + (value[i++] - '0');
  // "+2" gives 5, "-4" gives -1 and is raised to 1, and "12" is lowered to 7. The digit loop stops
  // once the number reaches 100, so a long row of digits cannot overflow.
  int size = sign == 0 ? number : 3 + sign * number;
  size = std::clamp(size, 1, 7);
  return std::to_string(size);
}

// A table border: a number, or 1 when the attribute is there without one.
std::string borderWidth(std::string_view value) {
  size_t i = 0;
  while (i < value.size() && isSpace(value[i])) ++i;
  if (i >= value.size() || !isDigit(value[i])) return "1";
  int number = 0;
  while (i < value.size() && isDigit(value[i]) && number < 100) number = number * 10 + (value[i++] - '0');
  // "2px" gives 2 and "250" gives 100.
  return std::to_string(std::min(number, 100));
}

// The value may have come from single quotes or none and so hold a double quote. An ampersand
// stays as it is, because readTag does not decode entities.
std::string quoted(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string writeTag(const Tag& tag) {
  std::string out = "<";
  if (tag.end) out += '/';
  out += uppered(tag.name);
  for (const Attribute& a : tag.attributes) {
    if (!isPlainAttributeName(a.name)) continue;
    std::string value = a.value;
    bool hasValue = a.hasValue;
    // Colour names are tested whatever the tag is. An empty result drops the attribute, so the
    // viewer uses its default and not a wrong colour.
    if (isColourAttribute(a.name)) {
      value = legacyColour(value);
      if (value.empty()) continue;
      hasValue = true;
    } else if (tag.name == "font" && a.name == "size") {
      value = fontSize(value);
      if (value.empty()) continue;
    } else if (tag.name == "table" && a.name == "border") {
      value = borderWidth(value);
      // A bare BORDER becomes BORDER="1", so the width must be written although the page gave
      // none.
      hasValue = true;
    }
    out += ' ';
    out += uppered(a.name);
    if (hasValue) out += '=' + quoted(value);
  }
  return out + ">";
}

bool isTableStructure(const std::string& name) {
  return name == "table" || name == "caption" || name == "tr" || name == "td" || name == "th" ||
         name == "thead" || name == "tbody" || name == "tfoot" || name == "col" ||
         name == "colgroup";
}

bool isBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), isSpace); }

std::string trimmed(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && isSpace(text[first])) ++first;
  while (last > first && isSpace(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

// Builds the output, holding each open table until it ends, since its
// caption and the content a browser moves out of it go before it.
class PageWriter {
 public:
  void text(std::string_view text) {
    if (!tables_.empty()) {
      Table& table = tables_.back();
      // Blanks between rows and cells are dropped; otherwise they would pile up ahead of the
      // table.
      if (!table.inCell && !table.inCaption && isBlank(text)) return;
    }
    target() += text;
  }

  void tag(const Tag& tag) {
    // Outside a table, tags go straight to the output. Any table part other than an opening table
    // tag is dropped there, a stray </table> included.
    if (tables_.empty()) {
      if (tag.name == "table" && !tag.end) {
        openTable(tag);
      } else if (!isTableStructure(tag.name)) {
        out_ += writeTag(tag);  // a browser drops stray table parts
      }
      return;
    }
    if (tag.end) {
      endTagInTable(tag);
    } else {
      startTagInTable(tag);
    }
  }

  std::string finish() {
    while (!tables_.empty()) closeTable();
    return std::move(out_);
  }

 private:
  // row collects the current row and rows the finished ones; the table's own tag is put in front
  // at the end. Text outside both cell and caption goes to before.
  struct Table {
    std::string openTag;
    std::string before;   // content a browser puts ahead of the table
    std::string caption;
    std::string rows;
    std::string rowOpenTag;
    std::string row;
    std::string cellName;  // "td" or "th"
    bool inRow = false;
    bool inCell = false;
    bool inCaption = false;
    int cells = 0;
    int maxCells = 0;
  };

  // The innermost table decides. Content between cells goes ahead of that table, so
  // <table>x<tr><td>y puts x before the table and y in the cell.
  std::string& target() {
    if (tables_.empty()) return out_;
    Table& table = tables_.back();
    if (table.inCell) return table.row;
    if (table.inCaption) return table.caption;
    return table.before;
  }

  void openTable(const Tag& tag) {
    // Adding to the vector may move its elements, so a Table reference taken earlier must not be
    // used after this call.
    tables_.emplace_back();
    tables_.back().openTag = writeTag(tag);
  }

  void closeCell() {
    Table& table = tables_.back();
    // Without an open cell nothing happens, so callers need not check first.
    if (!table.inCell) return;
    table.row += table.cellName == "th" ? "</TH>" : "</TD>";
    table.inCell = false;
  }

  void closeRow() {
    // The cell is closed first, so that its end tag is in row before row is added to rows.
    closeCell();
    Table& table = tables_.back();
    if (!table.inRow) return;
    // A row without cells takes no room in a browser.
    if (table.cells > 0) table.rows += table.rowOpenTag + table.row + "</TR>";
    // The widest row sets the span of the caption row. Cells are counted as such, whatever COLSPAN
    // they carry.
    table.maxCells = std::max(table.maxCells, table.cells);
    table.row.clear();
    table.inRow = false;
  }

  void openRow(const Tag& tag) {
    closeRow();
    Table& table = tables_.back();
    Tag rowTag = tag;
    rowTag.name = "tr";
    // The tag is only kept here; closeRow writes it once the row has turned out to hold a cell.
    table.rowOpenTag = writeTag(rowTag);
    table.inRow = true;
    table.cells = 0;
  }

  void openCell(const Tag& tag) {
    Table& table = tables_.back();
    table.inCaption = false;
    // Pages often leave out the end tags, so a new cell ends the one before it: <td>a<td>b gives
    // two cells.
    closeCell();
    // A cell directly under the table gets a plain row of its own.
    if (!table.inRow) openRow(Tag{"tr", false, {}});
    Table& current = tables_.back();
    current.row += writeTag(tag);
    current.cellName = tag.name;
    current.inCell = true;
    ++current.cells;
  }

  void closeTable() {
    closeRow();
    // The table leaves the stack before its text is written, so target() below means the enclosing
    // cell or the page and not the table being closed.
    Table table = std::move(tables_.back());
    tables_.pop_back();
    std::string built = table.before + table.openTag;
    const std::string caption = trimmed(table.caption);
    // The caption becomes a centred first row across all columns: with rows of 2 and 3 cells it
    // gets COLSPAN="3". A table without cells still gets 1.
    if (!caption.empty()) {
      built += "<TR><TD COLSPAN=\"" + std::to_string(std::max(1, table.maxCells)) +
               "\" ALIGN=\"CENTER\">" + caption + "</TD></TR>";
    }
    built += table.rows + "</TABLE>";
    target() += built;
  }

  void startTagInTable(const Tag& tag) {
    Table& table = tables_.back();
    const std::string& name = tag.name;
    if (name == "table") {
      // A table inside a cell is nested. Anywhere else it ends the current table and follows it,
      // and the table reference is not used after that.
      if (!table.inCell) closeTable();
      openTable(tag);
    } else if (name == "caption") {
      // The open row is finished first, so a caption placed between rows does not end up in one of
      // them. Several captions run together in one text.
      closeRow();
      tables_.back().inCaption = true;
    } else if (name == "tr") {
      table.inCaption = false;
      openRow(tag);
    } else if (name == "td" || name == "th") {
      openCell(tag);
    } else if (name == "thead" || name == "tbody" || name == "tfoot") {
      table.inCaption = false;
      // Row groups are not written out; they only end the row before them.
      closeRow();
    } else if (name == "col" || name == "colgroup") {
      // column groups give Fl_Help_View nothing to use
    } else {
      // Formatting tags go where text would go, which keeps them beside the text they apply to.
      target() += writeTag(tag);
    }
  }

  void endTagInTable(const Tag& tag) {
    Table& table = tables_.back();
    const std::string& name = tag.name;
    if (name == "table") {
      // The innermost table is the one that ends.
      closeTable();
    } else if (name == "caption") {
      table.inCaption = false;
    } else if (name == "tr" || name == "thead" || name == "tbody" || name == "tfoot") {
      closeRow();
    } else if (name == "td" || name == "th") {
      closeCell();
    } else if (name == "body" || name == "html" || name == "col" || name == "colgroup") {
      // a browser ignores these inside a table
    } else {
      target() += writeTag(tag);
    }
  }

  std::string out_;
  // The last element is the innermost open table; an empty stack means that content goes straight
  // to out_.
  std::vector<Table> tables_;
};

// Skips the contents of a script or style element (never shown).
size_t skipRawText(std::string_view s, size_t at, std::string_view name) {
  // name must be lower case, as readTag leaves it. The result is the position of the end tag
  // itself, which viewerPage then reads as usual, or the end of the page when there is none.
  const std::string closing = "</" + std::string(name);
  for (size_t i = at; i < s.size(); ++i) {
    if (s[i] == '<' && startsWithNoCase(s, i, closing)) return i;
  }
  return s.size();
}

struct NamedColour {
  const char* name;
  const char* value;
};

// Names must be in lower case here, since the lowered text is compared with them; the values are
// returned as they stand.
constexpr NamedColour namedColours[] = {
    {"black", "#000000"},  {"silver", "#c0c0c0"}, {"gray", "#808080"},   {"grey", "#808080"},
    {"white", "#ffffff"},  {"maroon", "#800000"}, {"red", "#ff0000"},    {"purple", "#800080"},
    {"fuchsia", "#ff00ff"}, {"green", "#008000"}, {"lime", "#00ff00"},   {"olive", "#808000"},
    {"yellow", "#ffff00"}, {"navy", "#000080"},   {"blue", "#0000ff"},   {"teal", "#008080"},
    {"aqua", "#00ffff"},   {"orange", "#ffa500"},
};

}  // namespace

std::string legacyColour(std::string_view value) {
  std::string text = trimmed(value);
  if (text.empty() || lowered(text) == "transparent") return {};
  // Names come before the digit rules, which would otherwise turn "red" into a colour made from
  // its hex letters.
  for (const NamedColour& named : namedColours) {
    if (lowered(text) == named.name) return named.value;
  }
  // Each digit is doubled: "#f80" gives "#ff8800". Without the '#', "f80" falls through to the
  // rules below and gives "#0f0800".
  if (text.size() == 4 && text[0] == '#' && isHex(text[1]) && isHex(text[2]) && isHex(text[3])) {
    return lowered(std::string{'#', text[1], text[1], text[2], text[2], text[3], text[3]});
  }
  if (text.size() > 128) text.resize(128);
  if (text[0] == '#') text.erase(0, 1);
  for (char& c : text) {
    // Each character that is no hex digit counts as zero. "chucknorris" becomes c00c0000000, is
    // padded to 12 digits, splits into c00c, 0000 and 0000, and gives "#c00000".
    if (!isHex(c)) c = '0';
  }
  while (text.empty() || text.size() % 3 != 0) text += '0';
  size_t length = text.size() / 3;
  std::string parts[3] = {text.substr(0, length), text.substr(length, length),
                          text.substr(2 * length, length)};
  if (length > 8) {
    // Only the last eight digits of each part are kept.
    for (std::string& part : parts) part.erase(0, length - 8);
    length = 8;
  }
  // Leading zeros go only while all three parts have one, so their relative size is kept: 00a, 00b
  // and 00c become 0a, 0b and 0c.
  while (length > 2 && parts[0][0] == '0' && parts[1][0] == '0' && parts[2][0] == '0') {
    for (std::string& part : parts) part.erase(0, 1);
    --length;
  }
  // Seven characters and the NUL fit exactly, because each number comes from at most two hex
  // digits.
  char out[8];
  int rgb[3];
  for (int k = 0; k < 3; ++k) {
    rgb[k] = static_cast<int>(std::stoul(parts[k].substr(0, 2), nullptr, 16));
  }
  std::snprintf(out, sizeof out, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return out;
}

std::string viewerPage(std::string_view page) {
  PageWriter writer;
  const size_t n = page.size();
  size_t i = 0;
  size_t textStart = 0;
  // textStart marks the start of text not yet handed on. Each markup branch flushes up to its '<'
  // first, which keeps text and tags in page order, then sets i and textStart together past the
  // markup.
  auto flushText = [&](size_t end) {
    if (end > textStart) writer.text(page.substr(textStart, end - textStart));
  };
  while (i < n) {
    if (page[i] != '<') {
      ++i;
      continue;
    }
    // NUL stands in past the end, so a '<' as the last character needs no range check and falls to
    // the lone '<' case.
    const char next = i + 1 < n ? page[i + 1] : '\0';
    const char afterSlash = i + 2 < n ? page[i + 2] : '\0';
    if (isAlpha(next) || (next == '/' && isAlpha(afterSlash))) {
      flushText(i);
      Tag tag;
      const size_t after = readTag(page, i, tag);
      if (after == std::string_view::npos) {
        // Moving textStart to the end as well keeps the unfinished tag out of the last flush.
        i = textStart = n;
        break;
      }
      // An element no browser knows shows nothing of itself; its text still shows.
      if (isPlainTagName(tag.name)) writer.tag(tag);
      i = textStart = after;
      if (!tag.end && (tag.name == "script" || tag.name == "style")) {
        i = textStart = skipRawText(page, i, tag.name);
      }
    } else if (next == '!' || next == '?' || next == '/') {
      // Comments, declarations and broken end tags show nothing.
      flushText(i);
      size_t end;
      // Comments are tested first, because one may contain '>': the general rule would end <!-- a
      // > b --> too early and show " b -->".
      if (page.substr(i, 4) == "<!--") {
        end = page.find("-->", i + 4);
        end = end == std::string_view::npos ? n : end + 3;
      } else {
        end = page.find('>', i + 1);
        end = end == std::string_view::npos ? n : end + 1;
      }
      i = textStart = end;
    } else {
      // A lone '<' is text.
      flushText(i);
      // Escaped so that the viewer does not take it for a tag: "a < b" becomes "a &lt; b".
      writer.text("&lt;");
      i = textStart = i + 1;
    }
  }
  flushText(n);
  // Conversion comes last, so everything before it works on one byte per character, and the markup
  // it looks for is plain ASCII.
  return cp1252ToUtf8(writer.finish());
}

}  // namespace numidor
