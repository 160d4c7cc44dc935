/*
 * Reads, checks and writes the draw files: a count, then records of a weekday, a date and numbers.
 * Both loaders go through readRecords and differ by number type, capacity and the callback that
 * stores a record. A load can fill a SaveBaseline; saveGameDraws checks it against the new count
 * and the disk, writes formatDrawFile's bytes to a temporary file and reads them back before the
 * old file is replaced. In Loto+Superloto files a record from secondDrawStart on with a
 * second-draw day owns the record after it, and reading, writing and checking must apply that rule
 * alike.
 */
#include "common/draw_file.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "common/atomic_file.h"
#include "common/items.h"
#include "common/num_text.h"

namespace numidor {

// Five numbers, then two stars for Euro or one chance number for the others. A second draw has
// only the first five, and the code that handles one passes 5 itself.
int numbersPerRecord(DrawFileKind kind) { return kind == DrawFileKind::euro ? 7 : 6; }

// The comparison is exact, capitals included. The reader, the writer and the checks share this
// list: a day added or removed here changes which records are taken as second draws, and so how
// existing files are split into records.
bool isSecondDrawDay(const std::string& day) {
  return day == "LUNDI" || day == "MERCREDI" || day == "SAMEDI";
}

namespace {

Game gameOfKind(DrawFileKind kind) {
  switch (kind) {
    case DrawFileKind::loto:
      return Game::loto;
    case DrawFileKind::superloto:
      return Game::superloto;
    case DrawFileKind::euro:
      break;
  }
  return Game::euro;
}

std::string numberText(double v) {
  std::string t = numText(static_cast<float>(v));
  // The blank that numText may put in front would double the one already in the messages.
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

}  // namespace

// Gives the first fault found as a French phrase for the caller's message, or an empty text for a
// good record. The numbers are taken from index 0 here, unlike the balls of a record, which start
// at 1.
std::string drawRecordFault(const std::string& day, const std::string& date, const double* numbers,
                            int count, DrawFileKind kind) {
  for (const std::string* text : {&day, &date}) {
    const char* what = text == &day ? "le jour" : "la date";
    if (text->empty()) return std::string(what) + " manque";
    // textLine writes a text without escaping anything, so one of these characters would split or
    // merge items when the file is read again.
    if (text->find_first_of("\",\r\n") != std::string::npos) {
      return std::string(what) + " « " + *text + " » contient un guillemet, une virgule ou une fin de ligne";
    }
  }
  const GameParams game = gameParams(gameOfKind(kind));
  for (int j = 1; j <= count; ++j) {
    const double v = numbers[j - 1];
    const bool extra = j > 5;
    const double highest = extra ? game.extraMax : game.numberMax;
    // A second draw kept as a plain Loto+Superloto record has no chance number.
    const double lowest = extra && kind == DrawFileKind::superloto ? 0 : 1;
    const std::string what =
        std::string(extra ? (kind == DrawFileKind::euro ? "l'étoile " : "le numéro chance ") : "le numéro ") +
        numberText(v);
    // A NaN is refused here because it never equals itself; an infinity passes this test and is
    // caught by the range below.
    if (v != std::floor(v)) return what + " n'est pas un nombre entier";
    if (v < lowest || v > highest) {
      return what + " est hors des limites du jeu (" + numberText(lowest) + " à " + numberText(highest) + ")";
    }
  }
  return {};
}

Status appendDraw(DrawHistory& history, const DrawRecord& draw) {
  // A full history is left as it was. Draws are numbered from 1, so the raised count is also the
  // index of the new draw.
  if (history.drawCount >= drawCapacity) {
    return errorStatus(ErrorKind::capacity, "L'historique est plein : " +
                                                std::to_string(drawCapacity) +
                                                " tirages au plus.");
  }
  history.drawCount += 1;
  history.draw(history.drawCount) = draw;
  return okStatus();
}

namespace {

// One record before it goes into a table, with float numbers for numidor and whole ones for the
// calculators. Balls sit at 1 to 7 and index 0 is unused. A ball that is not read stays 0, which
// is why a second draw ends up with a zero chance number.
template <typename Num>
struct RawRecord {
  std::string day;
  std::string date;
  std::array<Num, 8> balls{};
};

template <typename Num>
Num readNum(ItemReader& r);
template <>
float readNum<float>(ItemReader& r) { return r.readSingle(); }
template <>
int32_t readNum<int32_t>(ItemReader& r) { return r.readInt(); }

// A number item as the program holds it, and its value as written for the
// range check (the calculators round a value that is not whole).
template <typename Num>
Num readChecked(ItemReader& r, double& written);
template <>
float readChecked<float>(ItemReader& r, double& written) {
  const float v = r.readSingle();
  written = v;
  return v;
}
template <>
int32_t readChecked<int32_t>(ItemReader& r, double& written) {
  // The value is kept before rounding so that the range check sees it: 7.4 is refused as not whole
  // instead of passing as 7.
  written = r.readNumber();
  return toInt(written);
}

// How the reading of one record ended. Only whole lets the record be stored; the others are kept
// apart because each gets its own message, or none when the record lies past the count.
enum class RecordRead { whole, pastEnd, notNumeric, refused };

// The weekday, the date and `numbers` numbers of one record; `fault` says
// why a record of numbers is refused.
template <typename Num>
RecordRead readRecord(ItemReader& r, int numbers, DrawFileKind kind, RawRecord<Num>& rec, std::string& fault) {
  rec.day = r.readText();
  rec.date = r.readText();
  bool numeric = true;
  // Seven slots fit the longest record, Euro's, so `numbers` must not exceed 7.
  double values[7] = {};
  for (int j = 1; j <= numbers; ++j) {
    rec.balls[static_cast<std::size_t>(j)] = readChecked<Num>(r, values[j - 1]);
    // lastNumberValid speaks of the latest item alone, so the answers are gathered; a bad third
    // number is still known after the sixth.
    numeric = numeric && r.lastNumberValid();
  }
  // The end is tested before the numbers: a file cut inside a record is reported as too short, not
  // as malformed.
  if (r.pastEnd()) return RecordRead::pastEnd;
  if (!numeric) return RecordRead::notNumeric;
  fault = drawRecordFault(rec.day, rec.date, values, numbers, kind);
  return fault.empty() ? RecordRead::whole : RecordRead::refused;
}

// The well-formed records that follow the counted ones, from file index k on
// (second draws by the same rule), read but kept nowhere; the first item that
// does not make one ends the count.
int recordsAfterCount(ItemReader& r, DrawFileKind kind, int k) {
  int found = 0;
  std::string fault;
  while (true) {
    RawRecord<float> rec;
    // The loop ends by itself at the end of the bytes, since a record that runs past them is never
    // whole.
    if (readRecord(r, numbersPerRecord(kind), kind, rec, fault) != RecordRead::whole) return found;
    ++found;
    // k must be the index in the file, as it decides whether the second-draw rule applies. A main
    // draw whose second draw is broken still counts as one record found.
    if (kind == DrawFileKind::superloto && k >= secondDrawStart && isSecondDrawDay(rec.day)) {
      ++k;
      if (readRecord(r, 5, kind, rec, fault) != RecordRead::whole) return found;
      ++found;
    }
    ++k;
  }
}

std::string capacityMessage(const std::string& fileName, int capacity) {
  return "Le fichier " + fileName + " dépasse la capacité de " + std::to_string(capacity) +
         " tirages : la lecture s'arrête au tirage " + std::to_string(capacity) + ".";
}

std::string shortMessage(const std::string& fileName, int held, int count) {
  return "Le fichier " + fileName + " s'arrête après " + std::to_string(held) +
         " enregistrements alors qu'il en annonce " + std::to_string(count) + ".";
}

// Reads the count and the records of one draw file; record k of the file goes
// to table index firstIndex + k - 1 through store(index, record). A record
// read in part, or refused by drawRecordFault, is never stored and ends the
// reading. With pairgapOrder (Loto+Superloto only) records 1 to 1765 are read
// before the count is looked at, as pairgap does.
template <typename Num, typename Store>
DrawFileRead readRecords(ItemReader& r, DrawFileKind kind, int firstIndex, int capacity, bool pairgapOrder,
                        const std::string& fileName, Store store) {
  DrawFileRead out;
  int count = toInt(static_cast<double>(readNum<Num>(r)));
  if (r.pastEnd()) {
    out.status = errorStatus(ErrorKind::pastEnd, "Le fichier " + fileName + " est vide.");
    return out;
  }
  if (!r.lastNumberValid()) {
    out.status =
        errorStatus(ErrorKind::badData, "Le fichier " + fileName + " ne commence pas par le nombre de tirages.");
    return out;
  }
  // A negative count is read as zero, so no counted record is expected and the status stays good.
  // checkWholeDrawFile is where an empty file is refused.
  count = std::max(count, 0);
  out.announced = count;
  // Set only once a usable count was read. loadOne relies on it to tell a file of known length
  // from one that gave no count.
  out.countRead = true;
  const bool superloto = kind == DrawFileKind::superloto;
  Status& status = out.status;

  // One record of `numbers` numbers at file index k; false when it cannot be
  // stored whole. status then says why, unless the record lies past the count
  // and is not a second draw the file owes.
  auto readOne = [&](int k, int numbers, bool owed, bool& secondDay) -> bool {
    const bool counted = k <= count || owed;
    // File indices restart at 1 in each file while table indices go on: with firstIndex 379, the
    // first record of the recent Euro file lands at 379.
    const int index = firstIndex + k - 1;
    // Tested before anything is read, so the store callback never gets an index beyond the table.
    if (index > capacity) {
      status = errorStatus(ErrorKind::capacity, capacityMessage(fileName, capacity));
      return false;
    }
    RawRecord<Num> rec;
    std::string fault;
    switch (readRecord(r, numbers, kind, rec, fault)) {
      case RecordRead::whole:
        break;
      case RecordRead::pastEnd:
        // Past the count, the end of the file is no fault here. For an owed second draw the caller
        // sees the status still good and words the message itself.
        if (k <= count) status = errorStatus(ErrorKind::pastEnd, shortMessage(fileName, out.held, count));
        return false;
      case RecordRead::notNumeric:
        // A missing or extra item shifts everything after it: stop here.
        if (counted) {
          status = errorStatus(ErrorKind::badData,
                               "Le fichier " + fileName + " est mal formé à l'enregistrement " +
                                   std::to_string(k) + " (ligne " + std::to_string(r.lineNumber()) +
                                   ") : un numéro manque ou n'est pas un nombre.");
        }
        return false;
      case RecordRead::refused:
        if (counted) {
          status = errorStatus(ErrorKind::badData, "Le fichier " + fileName + " est refusé à l'enregistrement " +
                                                       std::to_string(k) + " (" + rec.day + " " + rec.date +
                                                       ") : " + fault + ".");
        }
        return false;
    }
    // Taken before the record is moved into the table, because its day may be empty afterwards.
    secondDay = isSecondDrawDay(rec.day);
    store(index, std::move(rec));
    // Records read past the count are stored but not counted as held.
    if (k <= count) out.held = k;
    return true;
  };

  const int perRecord = numbersPerRecord(kind);
  int k = 1;
  bool secondDay = false;
  if (superloto && pairgapOrder) {
    // The count does not stop this loop. With a count of 3 and ten records in the file, all ten
    // are stored, the eleventh read meets the end, and the result is a good status with 3 held.
    for (; k < secondDrawStart; ++k) {
      if (!readOne(k, perRecord, false, secondDay)) return out;
    }
  }
  // Goes on from wherever the loop above stopped, so after pairgap's first 1765 records it runs
  // only if the count is higher.
  for (; k <= count; ++k) {
    if (!readOne(k, perRecord, false, secondDay)) return out;
    if (superloto && k >= secondDrawStart && secondDay) {
      // The second draw follows at once, even past the count.
      ++k;
      bool ignored = false;
      if (!readOne(k, 5, true, ignored)) {
        // A good status here means one thing: the file ended where the second draw past the count
        // should be. The other failures of an owed record have set their own message.
        if (status.ok()) {
          status = errorStatus(ErrorKind::pastEnd,
                               "Le fichier " + fileName + " se termine sans le second tirage du " +
                                   "dernier enregistrement " + std::to_string(k - 1) + ".");
        }
        return out;
      }
      if (k > count) out.secondAfterCount = true;
    }
  }
  return out;
}

// The bytes of a draw file; `content.exists` tells a file that could not be
// read from one that is not there.
Status readDrawFileBytes(const std::filesystem::path& path, const std::string& fileName, ReadContent& content) {
  std::optional<ReadContent> read = readContent(path);
  // A file that is there but unreadable is kept as existing with no bytes. Taken for an absent
  // one, it would leave loadOne with a known, empty baseline, and a save could go ahead over it.
  content = read ? std::move(*read) : ReadContent{true, {}};
  if (!content.exists) return errorStatus(ErrorKind::fileNotFound, "Fichier introuvable : " + fileName);
  if (!read) {
    return errorStatus(ErrorKind::badData,
                       "Le fichier " + fileName + " ne peut pas être lu (ce n'est pas un fichier ordinaire, ou il "
                       "n'est pas lisible).");
  }
  return okStatus();
}

// Whether a save of `count` draws may replace the file the baseline describes.
Status checkBaseline(const SaveBaseline& baseline, int count, const std::string& name) {
  // Looked at first because after a refused merge the recent file was never loaded, so the other
  // fields describe nothing.
  if (baseline.mergeRefused) {
    return errorStatus(ErrorKind::badData, "Sauvegarde refusée : les tirages de " + name +
                                               " n'ont pas été chargés, car " + euro2004FileName +
                                               " ne contient pas " + std::to_string(euroMergeOffset) +
                                               " tirages. Le fichier " + name + " n'est pas modifié.");
  }
  if (baseline.afterCount > 0) {
    return errorStatus(ErrorKind::badData, "Sauvegarde refusée : le fichier " + name + " contient " +
                                               std::to_string(baseline.afterCount) + " tirages après les " +
                                               std::to_string(baseline.held) +
                                               " qu'il annonce, que le chargement n'a pas lus. Il n'est pas modifié.");
  }
  if (!baseline.known) {
    return errorStatus(ErrorKind::badData, "Sauvegarde refusée : le fichier " + name +
                                               " n'a pas pu être lu au chargement, il n'est pas remplacé.");
  }
  // The draws a save must at least contain. With 100 announced and 2 deleted, 98 or more pass. If
  // the file was cut after 60 records the history holds 60, and the save is refused instead of
  // losing the announced rest.
  const int kept = baseline.held - baseline.deleted;
  if (count < kept) {
    std::string text = "Sauvegarde refusée : le fichier " + name + " contient " + std::to_string(baseline.held) +
                       " tirages et la sauvegarde n'en écrirait que " + std::to_string(count);
    if (baseline.deleted > 0) text += " (" + std::to_string(baseline.deleted) + " supprimés depuis le chargement)";
    return errorStatus(ErrorKind::badData,
                       text + ". Le chargement n'a pas lu tout le fichier : il n'est pas modifié.");
  }
  return okStatus();
}

Status badEuro2004(int count) {
  return errorStatus(ErrorKind::badData,
                     "Le fichier " + std::string(euro2004FileName) + " doit contenir " +
                         std::to_string(euroMergeOffset) + " tirages ; il en contient " +
                         std::to_string(count) + ". Les tirages de " + euroFileName +
                         " ne sont pas ajoutés.");
}

}  // namespace

// ---- numidor ----------------------------------------------------------------

namespace {

// numidor's reading of one file; `end`, when given, receives how the bytes
// end after the records read.
DrawFileRead readNumidorRecords(std::string bytes, DrawFileKind kind, DrawHistory& history, int firstIndex,
                                const std::string& fileName, DrawFileEnd* end) {
  ItemReader reader(std::move(bytes), ItemPolicy::numidor);
  DrawFileRead read = readRecords<float>(reader, kind, firstIndex, drawCapacity, false, fileName,
                                         [&](int index, RawRecord<float>&& rec) {
                                           DrawRecord& d = history.draw(index);
                                           d.day = std::move(rec.day);
                                           d.date = std::move(rec.date);
                                           d.balls = rec.balls;
                                         });
  // Has to be taken before recordsAfterCount moves the reader on; afterwards it would describe the
  // extra records and not the end of the counted ones.
  if (end != nullptr) {
    end->lastNumber = reader.lastNumberText();
    end->lastNumberClosed = reader.lastNumberClosed();
    end->onlyBlankLinesAfter = reader.atEnd();
  }
  // After a failure the reader stands somewhere inside a broken record, so a scan from there would
  // count nonsense.
  if (read.status.ok()) {
    // The scan starts at the next file index: with 1766 announced and a second draw read at 1767,
    // it goes on at 1768.
    read.beyond = recordsAfterCount(reader, kind, read.announced + (read.secondAfterCount ? 2 : 1));
  }
  return read;
}

}  // namespace

DrawFileRead readDrawFile(std::string bytes, DrawFileKind kind, DrawHistory& history, int firstIndex,
                          const std::string& fileName) {
  return readNumidorRecords(std::move(bytes), kind, history, firstIndex, fileName, nullptr);
}

// count is set on failure too, to the number of counted records stored before it, so a caller can
// keep the readable start of a damaged file. The history's own drawCount is left alone.
Status readDrawRecords(std::string bytes, DrawFileKind kind, DrawHistory& history,
                       int firstIndex, int& count, const std::string& fileName) {
  DrawFileRead read = readDrawFile(std::move(bytes), kind, history, firstIndex, fileName);
  count = read.held;
  return std::move(read.status);
}

int drawsInFile(const DrawFileRead& read) {
  // Uses the announced count, so it fits a reading that ended well: 1766 announced, one second
  // draw after them and 3 further records make 1770.
  return read.announced + (read.secondAfterCount ? 1 : 0) + read.beyond;
}

Status checkWholeDrawFile(std::string bytes, DrawFileKind kind, const std::string& fileName, DrawHistory& history,
                          DrawFileRead& read, DrawFileEnd* end) {
  DrawFileEnd ending;
  read = readNumidorRecords(std::move(bytes), kind, history, 1, fileName, &ending);
  // Handed over before the first refusal, so the caller can see how the bytes ended whatever the
  // result.
  if (end != nullptr) *end = ending;
  if (!read.status.ok()) return read.status;
  if (read.announced < 1) return errorStatus(ErrorKind::badData, "Le fichier " + fileName + " ne contient aucun tirage.");
  // An error page glued to the last number still reads as that number.
  const bool digitsOnly = std::all_of(ending.lastNumber.begin(), ending.lastNumber.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
  // Well-formed records past the count are refused as well, because the end was noted before they
  // were scanned. A last number such as 7<html> fails the digit test.
  if (!ending.onlyBlankLinesAfter || !digitsOnly) {
    return errorStatus(ErrorKind::badData, "Le fichier " + fileName + " contient autre chose après ses " +
                                               std::to_string(read.announced) + " tirages.");
  }
  return okStatus();
}

namespace {

// One file of a game into history from firstIndex; what it held goes to
// `baseline` when given.
DrawFileRead loadOne(const std::filesystem::path& folder, const char* name, DrawFileKind kind,
                     DrawHistory& history, int firstIndex, SaveBaseline* baseline) {
  ReadContent content;
  DrawFileRead read;
  read.status = readDrawFileBytes(folder / name, name, content);
  // The bytes are copied only when the baseline keeps them.
  if (read.status.ok()) {
    read = readDrawFile(baseline != nullptr ? content.bytes : std::move(content.bytes), kind, history, firstIndex,
                        name);
  }
  if (baseline != nullptr) {
    // The announced count is kept, not the number of records stored. This is what lets
    // checkBaseline notice a load that stopped early.
    baseline->held = read.announced;
    baseline->afterCount = read.beyond;
    // A file that is there but gave no count may hold any number of draws.
    baseline->known = !content.exists || read.countRead;
    baseline->content = std::move(content);
  }
  return read;
}

}  // namespace

Status loadGameDraws(const std::filesystem::path& folder, Game game, DrawHistory& history,
                     SaveBaseline* baseline) {
  // Both are emptied before anything can fail, so no draw or baseline of a game loaded earlier
  // survives an error.
  history = DrawHistory{};
  if (baseline != nullptr) *baseline = SaveBaseline{};
  int count = 0;
  DrawFileRead read;
  switch (game) {
    case Game::none:
      return okStatus();
    case Game::loto:
      read = loadOne(folder, lotoFileName, DrawFileKind::loto, history, 1, baseline);
      count = read.held;
      break;
    case Game::superloto:
      read = loadOne(folder, superlotoFileName, DrawFileKind::superloto, history, 1, baseline);
      count = read.held;
      break;
    case Game::euro:
      read = loadOne(folder, euroFileName, DrawFileKind::euro, history, 1, baseline);
      count = read.held;
      break;
    case Game::euro2004: {
      // No baseline is taken for the older file because a save of this game writes only the recent
      // one.
      read = loadOne(folder, euro2004FileName, DrawFileKind::euro, history, 1, nullptr);
      const int older = read.held;
      count = std::min(older, euroMergeOffset);
      // The length must match exactly, since recent draws always start at euroMergeOffset + 1:
      // fewer older draws would leave a gap, and more would be partly overwritten.
      if (read.status.ok() && older != euroMergeOffset) read.status = badEuro2004(older);
      if (read.status.ok()) {
        read = loadOne(folder, euroFileName, DrawFileKind::euro, history, euroMergeOffset + 1, baseline);
        count = euroMergeOffset + read.held;
      } else if (baseline != nullptr) {
        // Makes checkBaseline refuse a later save, which would otherwise write the recent file
        // from a history that never received its draws.
        baseline->mergeRefused = true;
      }
      break;
    }
  }
  // Forget whatever was read past the draws actually held (a record after a
  // refused one, the extra records of a refused first file), but not the
  // second draw a whole Loto+Superloto file keeps after its count: the save
  // writes it back there.
  const bool keepSecond = read.status.ok() && read.secondAfterCount;
  // With 1766 held and a second draw after them, clearing starts at 1768 and leaves 1767 in place,
  // though drawCount stays 1766.
  for (int i = count + (keepSecond ? 2 : 1); i <= drawCapacity; ++i) history.draw(i) = DrawRecord{};
  history.drawCount = count;
  // An error is returned although the announced draws are loaded and drawCount is set, so a caller
  // may show the message and still use the history.
  if (read.status.ok() && read.beyond > 0) {
    // A whole read ends on the game's last file.
    const char* readName = game == Game::loto        ? lotoFileName
                           : game == Game::superloto ? superlotoFileName
                                                     : euroFileName;
    const std::string announced = std::to_string(read.announced);
    return errorStatus(ErrorKind::badData, "Le fichier " + std::string(readName) + " annonce " + announced +
                                               " tirages mais en contient " + std::to_string(read.beyond) +
                                               " de plus après eux : seuls les " + announced +
                                               " annoncés sont chargés.");
  }
  return std::move(read.status);
}

namespace {

// A weekday or date line. The readers drop the blanks and tabs around an
// unquoted text, so a text with some there is written quoted to read back
// the same; any other text is written as it stands.
std::string textLine(const std::string& text) {
  const bool padded = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                        text.back() == '\t');
  return (padded ? "\"" + text + "\"" : text) + "\r\n";
}

}  // namespace

std::string formatDrawFile(const DrawHistory& history, DrawFileKind kind, int first, int last) {
  // The count covers first to last and leaves out a second draw written after last. An empty range
  // gives a count of 0 and no records.
  const int n = std::max(0, last - first + 1);
  std::string out = numField(static_cast<float>(n)) + "\r\n";
  if (kind != DrawFileKind::superloto) {
    const int numbers = numbersPerRecord(kind);
    // No line end is added after the numbers, not even after the last one, while the
    // Loto+Superloto layout below ends each number with one. The delivered files are compared byte
    // for byte with this output, so neither form can change freely.
    for (int i = first; i <= last; ++i) {
      const DrawRecord& d = history.draw(i);
      out += textLine(d.day) + textLine(d.date);
      for (int j = 1; j <= numbers; ++j) out += numField(d.balls[static_cast<std::size_t>(j)]);
    }
    return out;
  }
  for (int i = first; i <= last; ++i) {
    // The second-draw rule goes by the place in the file, since readers count from its start.
    const int fileIndex = i - first + 1;
    const DrawRecord& d = history.draw(i);
    out += textLine(d.day) + textLine(d.date);
    for (int j = 1; j <= 6; ++j) out += numField(d.balls[static_cast<std::size_t>(j)]) + "\r\n";
    // The readers take the next record as this one's second draw, after the
    // count too: the last counted draw's second draw then sits at last + 1.
    if (fileIndex >= secondDrawStart && isSecondDrawDay(d.day) && i < drawCapacity) {
      // i may step past last here. With last at 1766 on a LUNDI, the count says 1766 and draw 1767
      // is still written, with five numbers. The capacity test above keeps the index inside the
      // table.
      ++i;
      const DrawRecord& s = history.draw(i);
      out += textLine(s.day) + textLine(s.date);
      for (int j = 1; j <= 5; ++j) out += numField(s.balls[static_cast<std::size_t>(j)]) + "\r\n";
    }
  }
  return out;
}

bool secondDrawFollows(const DrawHistory& history, int i) {
  // Records below 1766 never have one; from there, walk as the readers do.
  for (int k = secondDrawStart; k <= i; ++k) {
    if (!isSecondDrawDay(history.draw(k).day)) continue;
    if (k == i) return true;
    ++k;
  }
  return false;
}

namespace {

std::string drawLabel(const DrawHistory& history, int i) {
  const DrawRecord& d = history.draw(i);
  return "tirage " + std::to_string(i) + " (" + d.day + " " + d.date + ")";
}


std::string recordText(const DrawRecord& d, int numbers) {
  std::string t = d.day + " " + d.date;
  for (int j = 1; j <= numbers; ++j) t += numText(d.balls[static_cast<std::size_t>(j)]);
  return t;
}

}  // namespace

Status checkReadsBack(const std::string& bytes, const DrawHistory& history, DrawFileKind kind, int first,
                      int last, const std::string& fileName) {
  auto refuse = [&](const std::string& what) {
    return errorStatus(ErrorKind::badData, "Sauvegarde non réalisée : relu après écriture, le fichier " + fileName +
                                               " ne redonne pas les tirages en mémoire (" + what +
                                               "). L'ancien fichier est conservé.");
  };
  auto back = std::make_unique<DrawHistory>();
  DrawFileRead read;
  // `whole` also covers what follows the records, while read.status covers the reading alone. The
  // tests below go from the count to the reading to the rest of the file, so the message names the
  // first thing that went wrong.
  const Status whole = checkWholeDrawFile(bytes, kind, fileName, *back, read);
  const int count = last - first + 1;
  if (read.announced != count || read.held != count) {
    return refuse(read.status.ok() ? "il annonce " + std::to_string(read.announced) + " tirages au lieu de " +
                                         std::to_string(count)
                                   : read.status.message);
  }
  // A reading error after the counted records is about the second draw the
  // last one owes.
  if (!read.status.ok()) {
    return refuse("le " + drawLabel(history, last) + " n'a pas de second tirage lisible après lui : " +
                  read.status.message);
  }
  if (!whole.ok()) return refuse(whole.message);
  const int numbers = numbersPerRecord(kind);
  // A second draw past the count is compared too, since the load keeps it and the next save writes
  // it again.
  const int end = last + (read.secondAfterCount ? 1 : 0);
  for (int i = first; i <= end; ++i) {
    const DrawRecord& want = history.draw(i);
    // The copy starts at 1 whatever the range: for a recent Euro file, draw 379 in memory is
    // compared with draw 1.
    const DrawRecord& got = back->draw(i - first + 1);
    bool same = want.day == got.day && want.date == got.date;
    // Numbers must match exactly. A second draw is read with a zero chance number, so one that has
    // another value in memory is caught here, as the file does not carry it.
    for (int j = 1; j <= numbers; ++j) same = same && want.balls[static_cast<std::size_t>(j)] == got.balls[static_cast<std::size_t>(j)];
    if (!same) {
      return refuse("le " + drawLabel(history, i) + " serait relu « " + recordText(got, numbers) + " »");
    }
  }
  return okStatus();
}

Status checkSecondDrawRule(const DrawHistory& history) {
  auto refuse = [](const std::string& what) {
    return errorStatus(ErrorKind::badData,
                       "Sauvegarde refusée : " + what +
                           ". Le fichier " + superlotoFileName + " ne serait plus relu à l'identique.");
  };
  for (int i = 1; i <= history.drawCount; ++i) {
    const DrawRecord& d = history.draw(i);
    // Second draws are jumped over at the end of the loop, so a zero chance number met here
    // belongs to a record that no main draw announces.
    if (d.balls[6] == 0) {
      return refuse("le " + drawLabel(history, i) + " est un second tirage sans tirage principal");
    }
    if (i < secondDrawStart || !isSecondDrawDay(d.day)) continue;
    // The last slot of the table has no place for a second draw after it, and draw(i + 1) below
    // must not be asked for.
    if (i + 1 > drawCapacity) {
      return refuse("le " + drawLabel(history, i) + " n'est pas suivi de son second tirage");
    }
    // The last counted draw's second draw may sit after the count.
    const DrawRecord& s = history.draw(i + 1);
    // With 1766 on a LUNDI, 1767 must also be a LUNDI and have no chance number. Otherwise a
    // reader would take an independent draw as the second one and read five numbers instead of
    // six.
    if (s.balls[6] != 0 || s.day != d.day) {
      return refuse("le " + drawLabel(history, i) + " n'est pas suivi de son second tirage");
    }
    ++i;
  }
  return okStatus();
}

Status saveGameDraws(const std::filesystem::path& folder, const GameParams& params,
                     const DrawHistory& history, SaveBaseline* baseline) {
  // Just four combinations of the flags name a game. Any other ends with noGame before a file is
  // touched.
  const bool e2004 = params.isEuro2004 == 1, euro = params.isEuro == 1;
  const bool lotoOnly = params.isLotoOnly == 1, superloto = params.isSuperloto == 1;
  const char* name = nullptr;
  DrawFileKind kind = DrawFileKind::euro;
  int first = 1;
  if (e2004 && euro && !lotoOnly && !superloto) {
    name = euroFileName;
    // Only the recent part of the merged history is written: with 1947 draws, first is 379 and the
    // file gets 1569.
    first = euroMergeOffset + 1;
  } else if (!e2004 && euro && !lotoOnly && !superloto) {
    name = euroFileName;
  } else if (!e2004 && !euro && lotoOnly && !superloto) {
    name = lotoFileName;
    kind = DrawFileKind::loto;
  } else if (!e2004 && !euro && !lotoOnly && superloto) {
    name = superlotoFileName;
    kind = DrawFileKind::superloto;
  } else {
    return errorStatus(ErrorKind::noGame, "Aucun jeu chargé : rien n'est sauvegardé.");
  }
  const int last = std::min(history.drawCount, drawCapacity);
  const int count = last - first + 1;
  if (baseline != nullptr) {
    // Done before the test for an empty range: after a refused merge the range is empty too, and
    // the user should read the real reason. Without a baseline neither this check nor the
    // comparison with the disk takes place.
    if (Status s = checkBaseline(*baseline, count, name); !s) return s;
  }
  if (count < 1) {
    return errorStatus(ErrorKind::badData, std::string("Sauvegarde refusée : aucun tirage à écrire dans ") +
                                               name + ".");
  }
  const std::string bytes = formatDrawFile(history, kind, first, last);
  // The old file keeps its place unless what reached the disk reads back as
  // the history in memory.
  const Status written = writeFileAtomic(folder / name, bytes, [&](const std::filesystem::path& temporary) {
    // The bytes are read from the disk again; checking the text in memory would not show a faulty
    // write.
    const std::optional<std::string> back = readWholeFile(temporary);
    if (!back) {
      return errorStatus(ErrorKind::writeFailed,
                         std::string("Écriture impossible de ") + name + " : le fichier écrit ne se relit pas.");
    }
    return checkReadsBack(*back, history, kind, first, last, name);
  }, baseline != nullptr ? &baseline->content : nullptr);
  const std::string kept = " Il n'est pas modifié ; les tirages restent en mémoire.";
  // These two results are reworded to say that the draws stay in memory. Other errors, such as a
  // refusal by the check, are returned with their own message.
  if (written.kind == ErrorKind::changed) {
    return errorStatus(ErrorKind::changed, std::string("Sauvegarde refusée : le fichier ") + name +
                                               " a changé depuis son chargement (un autre programme ou une autre "
                                               "fenêtre de Numidor l'a remplacé)." + kept);
  }
  if (written.kind == ErrorKind::readOnly) {
    return errorStatus(ErrorKind::readOnly,
                       std::string("Sauvegarde refusée : le fichier ") + name + " est en lecture seule." + kept);
  }
  // The bytes just written become the new baseline, with no deletions pending. Without this, a
  // second save in the same session would compare the disk with the old content and be refused as
  // changed.
  if (written.ok() && baseline != nullptr) *baseline = SaveBaseline{count, true, false, 0, 0, ReadContent{true, bytes}};
  return written;
}

// ---- calculators and resultview ----------------------------------------------

CalcDrawHistory loadCalcDraws(const GameFlags& flags, CalcLoaderVariant variant,
                              const std::filesystem::path& folder) {
  const bool pairgap = variant == CalcLoaderVariant::pairgap;
  const int capacity = pairgap ? pairgapDrawCapacity : drawCapacity;
  CalcDrawHistory h;

  // The tests below go in order of precedence, so the first flag that fits decides. With none set,
  // the source stays the merged Euro history.
  enum class Source { merged, euro, superloto, loto } source = Source::merged;
  if (flags.isEuro2004 == 1) {
    source = Source::merged;
    h.gameWord = "Euro";
  } else if (flags.isEuro == 1) {
    source = Source::euro;
    h.gameWord = "Euro";
  } else if (flags.isSuperloto == 1 && !(pairgap && flags.isLotoOnly == 1)) {
    source = Source::superloto;
    h.gameWord = pairgap ? "loto_Superloto" : "loto";
  } else if (flags.isLotoOnly == 1) {
    source = Source::loto;
    h.gameWord = "loto";
  }
  h.numberMax = (source == Source::superloto || source == Source::loto) ? 49 : 50;

  auto store = [&h](int index, RawRecord<int32_t>&& rec) {
    const auto row = static_cast<std::size_t>(index);
    // The three tables grow together and keep one length, so a row valid in one is valid in the
    // others. Row 0 exists but holds no draw.
    if (h.drawNumbers.size() <= row) {
      h.drawNumbers.resize(row + 1);
      h.drawDay.resize(row + 1);
      h.drawDate.resize(row + 1);
    }
    h.drawNumbers[row] = rec.balls;
    h.drawDay[row] = std::move(rec.day);
    h.drawDate[row] = std::move(rec.date);
  };
  auto readFile = [&](const char* name, DrawFileKind kind, int firstIndex, int& held) {
    held = 0;
    ReadContent content;
    if (Status s = readDrawFileBytes(folder / name, name, content); !s) return s;
    ItemReader reader(std::move(content.bytes), ItemPolicy::calculator);
    DrawFileRead read = readRecords<int32_t>(reader, kind, firstIndex, capacity, pairgap, name, store);
    // A whole file counts as held in full; pairgap's records past the count
    // stay in the tables above drawCount.
    held = read.status.ok() ? read.announced : read.held;
    return std::move(read.status);
  };

  int count = 0;
  switch (source) {
    case Source::euro:
      h.status = readFile(euroFileName, DrawFileKind::euro, 1, count);
      break;
    case Source::loto:
      h.status = readFile(lotoFileName, DrawFileKind::loto, 1, count);
      break;
    case Source::superloto:
      h.status = readFile(superlotoFileName, DrawFileKind::superloto, 1, count);
      break;
    case Source::merged: {
      int older = 0;
      h.status = readFile(euro2004FileName, DrawFileKind::euro, 1, older);
      count = std::min(older, euroMergeOffset);
      // The same length rule as in loadGameDraws: with another number of older draws, the recent
      // ones would not start at the right row.
      if (h.status.ok() && older != euroMergeOffset) {
        h.status = badEuro2004(older);
        // The extra records of the refused file are not part of any history.
        const auto rows = std::min(h.drawNumbers.size(), static_cast<std::size_t>(count) + 1);
        h.drawNumbers.resize(rows);
        h.drawDay.resize(rows);
        h.drawDate.resize(rows);
      }
      if (h.status.ok()) {
        int recent = 0;
        h.status = readFile(euroFileName, DrawFileKind::euro, euroMergeOffset + 1, recent);
        count = euroMergeOffset + recent;
      }
      break;
    }
  }
  h.drawCount = count;
  const auto rows = static_cast<std::size_t>(count) + 1;
  // Guarantees that rows 0 to drawCount exist even after a failed read. Longer tables are not cut,
  // so records stored past the count stay reachable.
  if (h.drawNumbers.size() < rows) {
    h.drawNumbers.resize(rows);
    h.drawDay.resize(rows);
    h.drawDate.resize(rows);
  }
  return h;
}

}  // namespace numidor
