// draw_import: builds data/tirageseuro2004.csv, data/tirageseuro.csv,
// data/tiragesloto.csv and data/tirageslotosuperloto2.csv from the real
// results kept as TSV (euromillions.tsv, loto.tsv), in numidor's own save
// layout. Run by hand; its output is committed.
//
// Every line is checked before anything is written: the weekday must be the
// one of the date, numbers distinct and in range, and the Loto+Superloto
// history must follow the second-draw rule exactly.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/calendar.h"
#include "common/draw_file.h"

using namespace numidor;

namespace {

// Turns two tab-separated result files into four draw files, two per source. readTsv parses a
// source into Lines, in file order; importEuro or importLoto then checks the numbers of each line,
// turns it into records with recordOf and appends them to histories held in memory. Only when the
// whole source has passed does write format a range of a history into an output file, so a bad
// line leaves that source's outputs untouched. A failed check prints its message through fail,
// whose false travels up to main and becomes exit status 1.
struct Line {
  int year = 0, month = 0, day = 0;
  std::string weekday;
  std::vector<int> numbers;
  int lineNumber = 0;
};

bool fail(const std::string& message) {
  std::fprintf(stderr, "draw_import: %s\n", message.c_str());
  return false;
}

bool readTsv(const std::filesystem::path& path, std::vector<Line>& out) {
  const auto bytes = readWholeFile(path);
  if (!bytes) return fail("cannot read " + path.string());
  std::istringstream in(*bytes);
  std::string text;
  int lineNumber = 0;
  while (std::getline(in, text)) {
    // Counted before blank and # lines are skipped, so messages give the line number an editor
    // shows.
    ++lineNumber;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const auto tab = text.find('\t', start);
      // On the last field tab is npos, and npos - start is a huge count that substr cuts down to
      // the rest of the line.
      fields.push_back(text.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    Line line;
    line.lineNumber = lineNumber;
    const std::string where = path.filename().string() + ":" + std::to_string(lineNumber);
    if (fields.size() < 2 ||
        std::sscanf(fields[0].c_str(), "%d-%d-%d", &line.year, &line.month, &line.day) != 3) {
      return fail(where + ": bad date");
    }
    line.weekday = fields[1];
    const long days = daysFromCivil(line.year, line.month, line.day);
    if (line.weekday != frenchWeekday(weekdayOf(days))) {
      return fail(where + ": weekday " + line.weekday + " does not match the date");
    }
    for (std::size_t f = 2; f < fields.size(); ++f) {
      try {
        std::size_t used = 0;
        line.numbers.push_back(std::stoi(fields[f], &used));
        // stoi stops at the first character that is not part of a number: "12a" gives 12 with used
        // = 2, and the field's length of 3 exposes it. An empty field, as after a trailing tab,
        // throws and ends in the catch below.
        if (used != fields[f].size()) return fail(where + ": bad number " + fields[f]);
      } catch (const std::exception&) {
        return fail(where + ": bad number " + fields[f]);
      }
    }
    if (!out.empty()) {
      const Line& prev = out.back();
      // Equal dates fail too: a day with two Loto draws is one line of 11 numbers, not two lines.
      if (daysFromCivil(prev.year, prev.month, prev.day) >= days) {
        return fail(where + ": dates not strictly ascending");
      }
    }
    out.push_back(std::move(line));
  }
  return true;
}

// Looks only at the slice v[from] to v[from + count - 1], so a star or chance number may equal a
// main ball. The indexes are not checked here: callers must test the size of the list first.
bool distinctInRange(const std::vector<int>& v, std::size_t from, std::size_t count, int max) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (v[i] < 1 || v[i] > max) return false;
    for (std::size_t k = from; k < i; ++k) {
      if (v[k] == v[i]) return false;
    }
  }
  return true;
}

DrawRecord recordOf(const Line& line, bool fourDigitYear, std::size_t from, std::size_t count) {
  DrawRecord rec;
  rec.day = line.weekday;
  rec.date = drawDateText(line.year, line.month, line.day, fourDigitYear);
  for (std::size_t j = 0; j < count; ++j) {
    // Balls count from 1 in a record: numbers[from] goes to balls[1]. A second Loto draw (from 6,
    // count 5) fills balls 1 to 5 and leaves the sixth as DrawRecord sets it up.
    rec.balls[j + 1] = static_cast<float>(line.numbers[from + j]);
  }
  return rec;
}

bool add(DrawHistory& h, const DrawRecord& rec) {
  const Status s = appendDraw(h, rec);
  return s.ok() || fail(s.message);
}

// first and last are draw numbers counted from 1, both included.
bool write(const std::filesystem::path& folder, const char* name, const DrawHistory& h,
           DrawFileKind kind, int first, int last) {
  const Status s = writeFileAtomic(folder / name, formatDrawFile(h, kind, first, last));
  if (!s) return fail(s.message);
  std::printf("%s: %d records\n", name, last - first + 1);
  return true;
}

bool importEuro(const std::filesystem::path& tsvFolder, const std::filesystem::path& dataFolder) {
  std::vector<Line> lines;
  if (!readTsv(tsvFolder / "euromillions.tsv", lines)) return false;
  DrawHistory h;
  for (const Line& line : lines) {
    const std::string where = "euromillions.tsv:" + std::to_string(line.lineNumber);
    if (line.numbers.size() != 7) return fail(where + ": 7 numbers expected");
    if (!distinctInRange(line.numbers, 0, 5, 50) || !distinctInRange(line.numbers, 5, 2, 12)) {
      return fail(where + ": numbers out of range or repeated");
    }
    if (!add(h, recordOf(line, false, 0, 7))) return false;
  }
  // With exactly euroMergeOffset draws the second file would run from euroMergeOffset + 1 to
  // euroMergeOffset, an empty range, so at least one more draw is required.
  if (h.drawCount <= euroMergeOffset) return fail("fewer Euromillion draws than the first era");
  return write(dataFolder, euro2004FileName, h, DrawFileKind::euro, 1, euroMergeOffset) &&
         write(dataFolder, euroFileName, h, DrawFileKind::euro, euroMergeOffset + 1, h.drawCount);
}

bool importLoto(const std::filesystem::path& tsvFolder, const std::filesystem::path& dataFolder) {
  std::vector<Line> lines;
  if (!readTsv(tsvFolder / "loto.tsv", lines)) return false;
  DrawHistory regular, all;
  for (const Line& line : lines) {
    const std::string where = "loto.tsv:" + std::to_string(line.lineNumber);
    const bool hasSecond = line.numbers.size() == 11;
    if (line.numbers.size() != 6 && !hasSecond) return fail(where + ": 6 or 11 numbers expected");
    if (!distinctInRange(line.numbers, 0, 5, 49) || !distinctInRange(line.numbers, 5, 1, 10) ||
        (hasSecond && !distinctInRange(line.numbers, 6, 5, 49))) {
      return fail(where + ": numbers out of range or repeated");
    }
    const DrawRecord first = recordOf(line, true, 0, 6);
    // The rule decides from the position and the weekday; the data must agree.
    const bool ruleWantsSecond = all.drawCount + 1 >= secondDrawStart && isSecondDrawDay(line.weekday);
    // The rule was worked out from the position this line's first draw is about to take, so it has
    // to be evaluated before either add below changes all.drawCount.
    if (ruleWantsSecond != hasSecond) {
      return fail(where + ": second draw " + (hasSecond ? "where none belongs" : "missing"));
    }
    if (!add(all, first)) return false;
    if (hasSecond && !add(all, recordOf(line, true, 6, 5))) return false;
    // The regular history gets first draws only, and only those of second-draw weekdays, including
    // the ones before secondDrawStart. The other history gets every draw.
    if (isSecondDrawDay(line.weekday) && !add(regular, first)) return false;
  }
  if (const Status s = checkSecondDrawRule(all); !s) return fail(s.message);
  return write(dataFolder, lotoFileName, regular, DrawFileKind::loto, 1, regular.drawCount) &&
         write(dataFolder, superlotoFileName, all, DrawFileKind::superloto, 1, all.drawCount);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: draw_import <folder with euromillions.tsv and loto.tsv> <data folder>\n");
    return 2;
  }
  const std::filesystem::path tsvFolder = argv[1], dataFolder = argv[2];
  return importEuro(tsvFolder, dataFolder) && importLoto(tsvFolder, dataFolder) ? 0 : 1;
}
