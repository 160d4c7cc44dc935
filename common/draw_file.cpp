#include "common/draw_file.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "common/items.h"
#include "common/num_text.h"

namespace numidor {

int numbersPerRecord(DrawFileKind kind) { return kind == DrawFileKind::euro ? 7 : 6; }

bool isSecondDrawDay(const std::string& day) {
  return day == "LUNDI" || day == "MERCREDI" || day == "SAMEDI";
}

Status appendDraw(DrawHistory& history, const DrawRecord& draw) {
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

std::string capacityMessage(const std::string& fileName, int capacity) {
  return "Le fichier " + fileName + " dépasse la capacité de " + std::to_string(capacity) +
         " tirages : la lecture s'arrête au tirage " + std::to_string(capacity) + ".";
}

std::string shortMessage(const std::string& fileName, int held, int count) {
  return "Le fichier " + fileName + " s'arrête après " + std::to_string(held) +
         " enregistrements alors qu'il en annonce " + std::to_string(count) + ".";
}

// Reads the count and the records of one draw file; record k of the file goes
// to table index firstIndex + k - 1 through store(index, record). `held` is
// the number of records within the count that were read whole; a record read
// in part is never stored. With pairgapOrder (Loto+Superloto only) records 1
// to 1765 are read before the count is looked at, as pairgap does.
template <typename Num, typename Store>
Status readRecords(ItemReader& r, DrawFileKind kind, int firstIndex, int capacity,
                   bool pairgapOrder, const std::string& fileName, int& count, int& held,
                   Store store) {
  held = 0;
  count = toInt(static_cast<double>(readNum<Num>(r)));
  if (r.pastEnd()) {
    count = 0;
    return errorStatus(ErrorKind::pastEnd, "Le fichier " + fileName + " est vide.");
  }
  if (!r.lastNumberValid()) {
    count = 0;
    return errorStatus(ErrorKind::badData, "Le fichier " + fileName +
                                               " ne commence pas par le nombre de tirages.");
  }
  count = std::max(count, 0);
  const bool superloto = kind == DrawFileKind::superloto;

  // One record of `numbers` numbers at file index k; false when it cannot be
  // stored whole (status then says why, unless the record lies past the count).
  Status status;
  auto readOne = [&](int k, int numbers, bool& secondDay) -> bool {
    const int index = firstIndex + k - 1;
    if (index > capacity) {
      status = errorStatus(ErrorKind::capacity, capacityMessage(fileName, capacity));
      return false;
    }
    RawRecord<Num> rec;
    rec.day = r.readText();
    rec.date = r.readText();
    bool numeric = true;
    for (int j = 1; j <= numbers; ++j) {
      rec.balls[static_cast<std::size_t>(j)] = readNum<Num>(r);
      numeric = numeric && r.lastNumberValid();
    }
    if (r.pastEnd()) {
      if (k <= count) status = errorStatus(ErrorKind::pastEnd, shortMessage(fileName, held, count));
      return false;
    }
    if (!numeric) {
      // A missing or extra item shifts everything after it: stop here.
      if (k <= count) {
        status = errorStatus(ErrorKind::badData,
                             "Le fichier " + fileName + " est mal formé à l'enregistrement " +
                                 std::to_string(k) + " (ligne " + std::to_string(r.lineNumber()) +
                                 ") : un numéro manque ou n'est pas un nombre.");
      }
      return false;
    }
    secondDay = isSecondDrawDay(rec.day);
    store(index, std::move(rec));
    if (k <= count) held = k;
    return true;
  };

  const int perRecord = numbersPerRecord(kind);
  int k = 1;
  bool secondDay = false;
  if (superloto && pairgapOrder) {
    for (; k < secondDrawStart; ++k) {
      if (!readOne(k, perRecord, secondDay)) return status;
    }
  }
  for (; k <= count; ++k) {
    if (!readOne(k, perRecord, secondDay)) return status;
    if (superloto && k >= secondDrawStart && secondDay) {
      // The second draw follows at once, even past the count.
      ++k;
      bool ignored = false;
      if (!readOne(k, 5, ignored)) {
        if (status.ok()) {
          status = errorStatus(ErrorKind::pastEnd,
                               "Le fichier " + fileName + " se termine sans le second tirage du " +
                                   "dernier enregistrement " + std::to_string(k - 1) + ".");
        }
        return status;
      }
    }
  }
  return status;
}

Status fileMissing(const std::string& fileName) {
  return errorStatus(ErrorKind::fileNotFound, "Fichier introuvable : " + fileName);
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

Status readDrawRecords(std::string bytes, DrawFileKind kind, DrawHistory& history,
                       int firstIndex, int& count, const std::string& fileName) {
  DrawFileEnd end;
  return readDrawRecords(std::move(bytes), kind, history, firstIndex, count, fileName, end);
}

Status readDrawRecords(std::string bytes, DrawFileKind kind, DrawHistory& history,
                       int firstIndex, int& count, const std::string& fileName, DrawFileEnd& end) {
  ItemReader reader(std::move(bytes), ItemPolicy::numidor);
  int announced = 0;
  int held = 0;
  const Status status = readRecords<float>(
      reader, kind, firstIndex, drawCapacity, false, fileName, announced, held,
      [&](int index, RawRecord<float>&& rec) {
        DrawRecord& d = history.draw(index);
        d.day = std::move(rec.day);
        d.date = std::move(rec.date);
        d.balls = rec.balls;
      });
  count = held;
  end.lastNumber = reader.lastNumberText();
  end.lastNumberClosed = reader.lastNumberClosed();
  end.onlyBlankLinesAfter = reader.atEnd();
  return status;
}

namespace {

Status loadOne(const std::filesystem::path& folder, const char* name, DrawFileKind kind,
               DrawHistory& history, int firstIndex, int& count) {
  count = 0;
  auto bytes = readWholeFile(folder / name);
  if (!bytes) return fileMissing(name);
  return readDrawRecords(std::move(*bytes), kind, history, firstIndex, count, name);
}

}  // namespace

Status loadGameDraws(const std::filesystem::path& folder, Game game, DrawHistory& history) {
  history = DrawHistory{};
  int count = 0;
  Status status;
  switch (game) {
    case Game::none:
      return okStatus();
    case Game::loto:
      status = loadOne(folder, lotoFileName, DrawFileKind::loto, history, 1, count);
      break;
    case Game::superloto:
      status = loadOne(folder, superlotoFileName, DrawFileKind::superloto, history, 1, count);
      break;
    case Game::euro:
      status = loadOne(folder, euroFileName, DrawFileKind::euro, history, 1, count);
      break;
    case Game::euro2004: {
      int older = 0;
      status = loadOne(folder, euro2004FileName, DrawFileKind::euro, history, 1, older);
      count = std::min(older, euroMergeOffset);
      if (status.ok() && older != euroMergeOffset) status = badEuro2004(older);
      if (status.ok()) {
        int recent = 0;
        status = loadOne(folder, euroFileName, DrawFileKind::euro, history, euroMergeOffset + 1,
                         recent);
        count = euroMergeOffset + recent;
      }
      break;
    }
  }
  // Forget whatever was read past the draws actually held (a second draw past
  // the count, the extra records of a refused first file).
  for (int i = count + 1; i <= drawCapacity; ++i) history.draw(i) = DrawRecord{};
  history.drawCount = count;
  return status;
}

std::string formatDrawFile(const DrawHistory& history, DrawFileKind kind, int first, int last) {
  const int n = std::max(0, last - first + 1);
  std::string out = numField(static_cast<float>(n)) + "\r\n";
  if (kind != DrawFileKind::superloto) {
    const int numbers = numbersPerRecord(kind);
    for (int i = first; i <= last; ++i) {
      const DrawRecord& d = history.draw(i);
      out += d.day + "\r\n" + d.date + "\r\n";
      for (int j = 1; j <= numbers; ++j) out += numField(d.balls[static_cast<std::size_t>(j)]);
    }
    return out;
  }
  for (int i = first; i <= last; ++i) {
    const int fileIndex = i - first + 1;
    const DrawRecord& d = history.draw(i);
    out += d.day + "\r\n" + d.date + "\r\n";
    for (int j = 1; j <= 6; ++j) out += numField(d.balls[static_cast<std::size_t>(j)]) + "\r\n";
    if (fileIndex >= secondDrawStart && isSecondDrawDay(d.day) && i < last) {
      ++i;
      const DrawRecord& s = history.draw(i);
      out += s.day + "\r\n" + s.date + "\r\n";
      for (int j = 1; j <= 5; ++j) out += numField(s.balls[static_cast<std::size_t>(j)]) + "\r\n";
    }
  }
  return out;
}

namespace {

std::string drawLabel(const DrawHistory& history, int i) {
  const DrawRecord& d = history.draw(i);
  return "tirage " + std::to_string(i) + " (" + d.day + " " + d.date + ")";
}

}  // namespace

Status checkSecondDrawRule(const DrawHistory& history) {
  auto refuse = [](const std::string& what) {
    return errorStatus(ErrorKind::badData,
                       "Sauvegarde refusée : " + what +
                           ". Le fichier " + superlotoFileName + " ne serait plus relu à l'identique.");
  };
  for (int i = 1; i <= history.drawCount; ++i) {
    const DrawRecord& d = history.draw(i);
    if (d.balls[6] == 0) {
      return refuse("le " + drawLabel(history, i) + " est un second tirage sans tirage principal");
    }
    if (i < secondDrawStart || !isSecondDrawDay(d.day)) continue;
    if (i == history.drawCount) {
      return refuse("le " + drawLabel(history, i) + " n'est pas suivi de son second tirage");
    }
    const DrawRecord& s = history.draw(i + 1);
    if (s.balls[6] != 0 || s.day != d.day) {
      return refuse("le " + drawLabel(history, i) + " n'est pas suivi de son second tirage");
    }
    ++i;
  }
  return okStatus();
}

Status saveGameDraws(const std::filesystem::path& folder, const GameParams& params,
                     const DrawHistory& history) {
  const bool e2004 = params.isEuro2004 == 1, euro = params.isEuro == 1;
  const bool lotoOnly = params.isLotoOnly == 1, superloto = params.isSuperloto == 1;
  const char* name = nullptr;
  DrawFileKind kind = DrawFileKind::euro;
  int first = 1;
  if (e2004 && euro && !lotoOnly && !superloto) {
    name = euroFileName;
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
  if (last - first + 1 < 1) {
    return errorStatus(ErrorKind::badData, std::string("Sauvegarde refusée : aucun tirage à écrire dans ") +
                                               name + ".");
  }
  if (kind == DrawFileKind::superloto) {
    if (Status s = checkSecondDrawRule(history); !s) return s;
  }
  return writeFileAtomic(folder / name, formatDrawFile(history, kind, first, last));
}

// ---- calculators and resultview ----------------------------------------------

CalcDrawHistory loadCalcDraws(const GameFlags& flags, CalcLoaderVariant variant,
                              const std::filesystem::path& folder) {
  const bool pairgap = variant == CalcLoaderVariant::pairgap;
  const int capacity = pairgap ? pairgapDrawCapacity : drawCapacity;
  CalcDrawHistory h;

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
    auto bytes = readWholeFile(folder / name);
    if (!bytes) return fileMissing(name);
    ItemReader reader(std::move(*bytes), ItemPolicy::calculator);
    int count = 0;
    Status s = readRecords<int32_t>(reader, kind, firstIndex, capacity, pairgap, name, count,
                                    held, store);
    // A whole file counts as held in full; pairgap's records past the count
    // stay in the tables above drawCount.
    if (s.ok()) held = count;
    return s;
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
  if (h.drawNumbers.size() < rows) {
    h.drawNumbers.resize(rows);
    h.drawDay.resize(rows);
    h.drawDate.resize(rows);
  }
  return h;
}

}  // namespace numidor
