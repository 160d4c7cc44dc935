// The draw-file readers on any bytes: numidor's (the three kinds of file) and
// the calculators' loader (every game, pairgap's variant too). The first byte
// picks the reader and the kind; the rest is the file (for the merged
// Euromillion history, the two files split at the first NUL byte). A file
// numidor reads whole and may save must read back the same after a save, and
// be a whole draw file as drawfetch takes it.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/draw_file.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace numidor;
using fuzz::check;
namespace fs = std::filesystem;

const DrawFileKind kinds[] = {DrawFileKind::loto, DrawFileKind::superloto, DrawFileKind::euro};

// Two histories kept from run to run: a fresh one of 5000 draws costs more
// than the reading. A reader stores at most one draw per byte of its file, so
// clearing that many after a run leaves them as new.
DrawHistory& keptHistory(int which) {
  static DrawHistory histories[2];
  return histories[which];
}

// Every draw a reader keeps is one its writer can give back: numbers within
// the game's ranges, weekday and date plain.
template <typename Balls>
void checkKeptDraw(const std::string& day, const std::string& date, const Balls& balls, DrawFileKind kind) {
  double numbers[7] = {};
  const int count = numbersPerRecord(kind);
  for (int j = 1; j <= count; ++j) numbers[j - 1] = static_cast<double>(balls[static_cast<std::size_t>(j)]);
  check(drawRecordFault(day, date, numbers, count, kind).empty(), "a kept draw its writer cannot give back");
}

void clearHistory(DrawHistory& h, std::size_t bytes) {
  const int last = static_cast<int>(std::min<std::size_t>(bytes + 2, drawCapacity));
  for (int i = 0; i <= last; ++i) h.draw(i) = DrawRecord{};
  h.drawCount = 0;
}

void numidorRoundTrip(const std::string& bytes, DrawFileKind kind, DrawHistory& history, DrawHistory& again) {
  int count = -1;
  const Status s = readDrawRecords(bytes, kind, history, 1, count, "fuzz.csv");
  check(count >= 0 && count <= drawCapacity, "count outside the table");
  if (!s) return;
  history.drawCount = count;
  for (int i = 1; i <= count; ++i) {
    const DrawRecord& d = history.draw(i);
    checkKeptDraw(d.day, d.date, d.balls, kind);
  }
  if (count < 1) return;
  if (kind == DrawFileKind::superloto && !checkSecondDrawRule(history)) return;
  const std::string saved = formatDrawFile(history, kind, 1, count);
  // What numidor's save writes, drawfetch takes.
  DrawFileRead whole;
  check(checkWholeDrawFile(saved, kind, "fuzz.csv", again, whole).ok(), "a saved file is not a whole draw file");
  clearHistory(again, saved.size());
  int countAgain = -1;
  const Status back = readDrawRecords(saved, kind, again, 1, countAgain, "fuzz.csv");
  check(back.ok(), "a saved file does not read");
  check(countAgain == count, "a saved file reads another count");
  for (int i = 1; i <= count; ++i) check(again.draw(i) == history.draw(i), "a saved draw reads otherwise");
  clearHistory(again, saved.size());
}

void numidorReader(const std::string& bytes, DrawFileKind kind) {
  DrawHistory& history = keptHistory(0);
  numidorRoundTrip(bytes, kind, history, keptHistory(1));
  clearHistory(history, bytes.size());
}

// The files the loader reads, in a folder of this process, gone at exit.
struct FuzzFolder {
  fs::path path = fs::temp_directory_path() / ("numidor_draw_fuzz_" + std::to_string(::getpid()));
  FuzzFolder() { fs::create_directories(path); }
  ~FuzzFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& folder() {
  static const FuzzFolder f;
  return f.path;
}

// A plain write: the product's atomic write flushes to disk, too slow here.
void put(const char* name, const std::string& bytes) {
  std::ofstream out(folder() / name, std::ios::binary | std::ios::trunc);
  out << bytes;
  check(static_cast<bool>(out), "cannot write the fuzz folder");
}

void calcLoader(const std::string& bytes, Game game, CalcLoaderVariant variant) {
  for (const char* name : {lotoFileName, superlotoFileName, euroFileName, euro2004FileName}) {
    fs::remove(folder() / name);
  }
  const std::size_t split = bytes.find('\0');
  switch (game) {
    case Game::loto:
      put(lotoFileName, bytes);
      break;
    case Game::superloto:
      put(superlotoFileName, bytes);
      break;
    case Game::euro:
      put(euroFileName, bytes);
      break;
    default:
      put(euro2004FileName, bytes.substr(0, split));
      if (split != std::string::npos) put(euroFileName, bytes.substr(split + 1));
      break;
  }
  const CalcDrawHistory h = loadCalcDraws(gameFlags(game), variant, folder());
  const int capacity = variant == CalcLoaderVariant::pairgap ? pairgapDrawCapacity : drawCapacity;
  check(h.drawCount >= 0 && h.drawCount <= capacity, "count outside the table");
  const auto rows = static_cast<std::size_t>(h.drawCount) + 1;
  check(h.drawNumbers.size() >= rows && h.drawDay.size() >= rows && h.drawDate.size() >= rows,
        "fewer rows than draws");
  check(h.numberMax == 49 || h.numberMax == 50, "numberMax");
  const DrawFileKind kind = game == Game::loto        ? DrawFileKind::loto
                            : game == Game::superloto ? DrawFileKind::superloto
                                                      : DrawFileKind::euro;
  for (std::size_t i = 1; i < rows; ++i) checkKeptDraw(h.drawDay[i], h.drawDate[i], h.drawNumbers[i], kind);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const unsigned mode = data[0] % 11;
  if (mode < 3) {
    numidorReader(bytes, kinds[mode]);
    return 0;
  }
  const Game games[] = {Game::loto, Game::superloto, Game::euro, Game::euro2004};
  const Game game = games[(mode - 3) % 4];
  calcLoader(bytes, game, mode < 7 ? CalcLoaderVariant::standard : CalcLoaderVariant::pairgap);
  return 0;
}
