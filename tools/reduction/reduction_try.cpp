// reduction_try: one long search for one section of a reduction-system
// file, at a size the caller picks, for systems invariant under a chosen
// permutation group (or none). Several may run at once on one data folder:
// each stores a system only when it is smaller than the file's, under a
// lock.
//
//   reduction_try <data folder> <g> <m> <N> <group> <units> <moves> <failures> <seed> [t0 t1] [fixed blocks]
//   reduction_try groups <N>      lists the named groups for N numbers
//   reduction_try store <data folder> <g> <m> <N> <blocks file>
//                                 stores a system found elsewhere, checked,
//                                 less the blocks it does not need
// group: "none"; "cyc:L:K", K cycles of L numbers, the others fixed; or a
// group name as reduction_gen prints it ("affine 27:1", "line 23 PSL").
// units: orbits that move, started at random (0: the file's own system,
// less its weakest block, without a group; "file:<path>": the blocks in
// that file, five numbers a line, the same way); fixed blocks ("1.2.3.4.5")
// add their orbits, which never move; "design:V:<group>" adds, as fixed
// blocks, a design on numbers 1..V (blocks holding every g numbers once)
// found by exact search among the systems invariant under <group>. The search anneals with `moves`
// moves from t0 to t1 (per block image; default 0.3 and 0.05); each cover
// found loses its weakest orbit and the search goes on, until `failures`
// repairs in a row fail. The seed fixes every random draw.
// "need:<path>" searches, without a group, for blocks holding every set of
// numbers listed in that file (one set a line, all of one size j): enough
// when every m numbers hold one of those sets and j <= g; each system
// found is checked and pruned as by store before it is stored.
// "weighted:<tenure>" searches without a group by weighted local search
// instead of annealing (`moves` steps a round, t0 and t1 unused).
// "guide:<lambda>:<path>" anneals, without a group, on the section's own
// cost plus lambda (fading to 0 over each round) times the sets of the need
// file at <path> no block holds (see guided_search.h); "guide:0:" without one.
// A group named "join:<group>" searches instead, on N - 1 numbers, for
// 4-number blocks meeting every m - 1 numbers in g - 1 (invariant under
// <group>); each one found, joined to number N and added to the file's
// system of N - 1 numbers, is a system of N numbers.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/reduction/cover_search.h"
#include "tools/reduction/guided_search.h"
#include "tools/reduction/groups.h"
#include "tools/reduction/orbit_cover.h"
#include "tools/reduction/reduction_io.h"

using namespace reduction;

namespace {

bool groupNamed(int n, const std::string& name, std::vector<Perm>& out) {
  if (name == "none") {
    out.clear();
    return true;
  }
  if (name.rfind("cyc:", 0) == 0) {
    const int length = std::atoi(name.c_str() + 4);
    const std::size_t colon = name.find(':', 4);
    const int count = colon == std::string::npos ? 1 : std::atoi(name.c_str() + colon + 1);
    if (length < 2 || count < 1 || length * count > n) return false;
    out = cyclicGroup(n, length, count);
    return true;
  }
  for (const Group& g : groupsFor(n, 1LL << 40, 0, 200000)) {
    if (g.name.substr(0, g.name.find(" (")) == name) {
      out = g.elements;
      return true;
    }
  }
  return false;
}

Mask parseBlock(const std::string& text, int n, int k) {
  Mask b = 0;
  for (std::size_t at = 0; at < text.size();) {
    const int x = std::atoi(text.c_str() + at);
    if (x < 1 || x > n) return 0;
    b |= Mask(1) << (x - 1);
    at = text.find('.', at);
    if (at == std::string::npos) break;
    ++at;
  }
  return __builtin_popcount(b) == k ? b : 0;
}

// Checks blocks against the section's guarantee, drops those the others
// make useless (removing one only makes the rest more needed, so one pass
// from the end suffices) and stores them when smaller than the file's.
bool storeChecked(const char* folder, int g, int m, int n, const std::vector<Mask>& blocks, std::size_t& kept,
                  std::int64_t& left) {
  CoverSearch check(n, kBlock, g, m);
  check.setUnits(blocks);
  if (check.uncovered() == 0) {
    for (std::size_t u = check.units().size(); u-- > 0;) check.removeIfRedundant(u);
  }
  kept = check.blocks().size();
  left = check.uncovered();
  return left == 0 && storeIfSmaller(folder, g, m, n, check.blocks());
}

// Sets of numbers 1..n, one a line, all of one size: that size, or 0 (with
// a message) when a line holds anything else.
int readSets(const char* path, int n, std::vector<Mask>& sets) {
  std::FILE* in = std::fopen(path, "r");
  if (in == nullptr) {
    std::perror(path);
    return 0;
  }
  int size = 0;
  bool whole = true;
  char line[256];
  while (whole && std::fgets(line, sizeof line, in) != nullptr) {
    Mask set = 0;
    int count = 0;
    char* at = line;
    for (char* end = nullptr;; at = end) {
      const long x = std::strtol(at, &end, 10);
      if (end == at) break;
      whole = whole && x >= 1 && x <= n && (set & Mask(1) << (x - 1)) == 0;
      if (whole) set |= Mask(1) << (x - 1), ++count;
    }
    while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
    whole = whole && *at == '\0';
    if (count == 0) continue;
    if (size == 0) size = count;
    whole = whole && count == size;
    sets.push_back(set);
  }
  std::fclose(in);
  if (!whole || size == 0) {
    std::fprintf(stderr, "reduction_try: %s does not list sets of one size in 1..%d\n", path, n);
    return 0;
  }
  return size;
}

// Blocks of numbers 1..n from a text file, five numbers a line.
bool readBlocks(const char* path, int n, std::vector<Mask>& blocks) {
  const int size = readSets(path, n, blocks);
  if (size != 0 && size != kBlock) std::fprintf(stderr, "reduction_try: %s holds sets of %d numbers, not blocks\n", path, size);
  return size == kBlock;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "groups") {
    // The groups by name, with their orders, for N numbers.
    const int n = std::atoi(argv[2]);
    for (const Group& g : groupsFor(n, 1LL << 40, 0, 200000)) std::printf("%s\n", g.name.c_str());
    return 0;
  }
  if (argc == 7 && std::string(argv[1]) == "store") {
    // A system found elsewhere: stored when it keeps the guarantee and is
    // smaller than the file's.
    const int g = std::atoi(argv[3]), m = std::atoi(argv[4]), n = std::atoi(argv[5]);
    if (g < 2 || m < g || m > 5 || n < 6 || n > 30) return 2;
    std::vector<Mask> blocks;
    if (!readBlocks(argv[6], n, blocks)) return 1;
    std::size_t kept = 0;
    std::int64_t left = 0;
    const bool stored = storeChecked(argv[2], g, m, n, blocks, kept, left);
    std::printf("%s N=%d: %zu blocks, %lld left uncovered%s\n", fileName(g, m).c_str(), n, kept,
                static_cast<long long>(left), stored ? " (stored)" : "");
    return 0;
  }
  if (argc < 10) {
    std::fprintf(stderr,
                 "usage: reduction_try <data folder> <g> <m> <N> <group> <units> <moves> <failures> <seed> [t0 t1] "
                 "[fixed blocks]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int g = std::atoi(argv[2]), m = std::atoi(argv[3]), n = std::atoi(argv[4]);
  const std::string groupName = argv[5];
  // units "file:<path>": start from the blocks in that file instead.
  const std::string unitsArg = argv[6];
  const bool fromBlocks = unitsArg.rfind("file:", 0) == 0;
  const int units = fromBlocks ? 0 : std::atoi(argv[6]);
  const auto moves = static_cast<std::uint64_t>(std::atoll(argv[7]));
  const int failures = std::atoi(argv[8]);
  const auto seed = static_cast<std::uint64_t>(std::atoll(argv[9]));
  double t0 = 0.3, t1 = 0.05;
  int next = 10;
  if (argc >= 12 && std::string(argv[10]).find('.') != std::string::npos && std::string(argv[10]).size() < 8) {
    t0 = std::atof(argv[10]);
    t1 = std::atof(argv[11]);
    next = 12;
  }
  if (g < 2 || m < g || m > 5 || n < 6 || n > 30 || units < 0) {
    std::fprintf(stderr, "reduction_try: bad section or size\n");
    return 2;
  }
  // A join searches the smaller blocks on one number fewer.
  const bool join = groupName.rfind("join:", 0) == 0;
  const int k = join ? kBlock - 1 : kBlock, on = join ? n - 1 : n;
  const int cg = join ? g - 1 : g, cm = join ? m - 1 : m;
  // The file's system of N - 1 numbers for a join, of N for a start from the file.
  std::vector<Mask> loaded;
  // Units 0: start from the file's own system, one orbit fewer.
  const bool fromFile = units == 0;
  const bool weighted = groupName.rfind("weighted:", 0) == 0;
  const std::uint64_t tenure = weighted ? static_cast<std::uint64_t>(std::atoll(groupName.c_str() + 9)) : 0;
  const bool need = groupName.rfind("need:", 0) == 0;
  std::vector<Mask> needSets;
  const int needSize = need ? readSets(groupName.c_str() + 5, n, needSets) : 0;
  const bool guided = groupName.rfind("guide:", 0) == 0;
  const double lambda = guided ? std::atof(groupName.c_str() + 6) : 0;
  const std::size_t guideAt = groupName.find(':', 6);
  std::vector<Mask> guideSets;
  if (guided && (guideAt == std::string::npos || g >= m ||
                 (guideAt + 1 < groupName.size() && readSets(groupName.c_str() + guideAt + 1, n, guideSets) != g))) {
    std::fprintf(stderr, "reduction_try: guide:<lambda>:<file of g-sets>, for a lotto section\n");
    return 2;
  }
  if (need && (needSize == 0 || needSize > g || fromFile)) {
    std::fprintf(stderr, "reduction_try: need sets of at most g numbers and a start other than the file's\n");
    return 2;
  }
  if (fromFile && (join || (groupName != "none" && !weighted && !guided))) {
    std::fprintf(stderr, "reduction_try: only a search without a group starts from the file\n");
    return 2;
  }
  if (fromBlocks) {
    if (!readBlocks(unitsArg.c_str() + 5, n, loaded)) return 1;
  } else if (join || fromFile) {
    numidor::reducers::ReductionFile file;
    const numidor::Status st = numidor::reducers::loadReductionFile(folder, g, m, file);
    if (!st.ok()) {
      std::fprintf(stderr, "reduction_try: %s\n", st.message.c_str());
      return 1;
    }
    loaded = masksOf(file.systems[static_cast<std::size_t>(join ? n - 1 : n)]);
  }
  std::vector<Perm> group;
  if (!groupNamed(on, join ? groupName.substr(5) : weighted || need || guided ? "none" : groupName, group)) {
    std::fprintf(stderr, "reduction_try: no group \"%s\" for %d numbers\n", groupName.c_str(), n);
    return 2;
  }
  std::vector<Mask> reps;
  for (int i = next; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("design:", 0) == 0) {
      const int v = std::atoi(arg.c_str() + 7);
      const std::size_t colon = arg.find(':', 7);
      std::vector<Perm> designGroup;
      if (v < k || v > on || colon == std::string::npos || !groupNamed(v, arg.substr(colon + 1), designGroup)) {
        std::fprintf(stderr, "reduction_try: bad design %s\n", arg.c_str());
        return 2;
      }
      const std::vector<Mask> design = OrbitCover(v, k, cg, cg, designGroup).exact(100000000);
      if (design.empty()) {
        std::fprintf(stderr, "reduction_try: no design found for %s\n", arg.c_str());
        return 1;
      }
      reps.insert(reps.end(), design.begin(), design.end());
      continue;
    }
    const Mask b = parseBlock(arg, on, k);
    if (b == 0) {
      std::fprintf(stderr, "reduction_try: bad block %s\n", argv[i]);
      return 2;
    }
    reps.push_back(b);
  }
  const std::size_t frozen = reps.size();
  Rng rng(seed * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>((g * 10 + m) * 100 + n));
  const std::vector<Mask> start = randomUnits(rng, on, k, static_cast<std::size_t>(units));
  reps.insert(reps.end(), start.begin(), start.end());
  if (fromFile) reps.insert(reps.end(), loaded.begin(), loaded.end());
  // Rounds of the search: each cover found is stored (with `check`, checked
  // against the section's guarantee and pruned first: a need search did not
  // count it, a guided one leaves blocks to prune), the weakest unit goes and
  // the search goes on, until `failures` rounds in a row find none.
  const std::string name = fileName(g, m);
  const auto rounds = [&](auto&& round, auto&& found, auto&& drop, auto&& size, auto&& left, bool check) {
    std::size_t best = 0;
    for (int failed = 0; failed < failures;) {
      if (round()) {
        const std::vector<Mask> blocks = found();
        bool stored = false;
        if (check) {
          std::int64_t bare = 0;
          stored = storeChecked(folder.c_str(), g, m, n, blocks, best, bare);
        } else {
          best = blocks.size();
          stored = storeIfSmaller(folder, g, m, n, blocks);
        }
        std::printf("%s N=%d %s seed %llu: %zu blocks%s\n", name.c_str(), n, groupName.c_str(),
                    static_cast<unsigned long long>(seed), best, stored ? " (stored)" : "");
        failed = 0;
        drop();
      } else {
        ++failed;
        std::printf("%s N=%d %s seed %llu: %zu units, %lld left uncovered\n", name.c_str(), n, groupName.c_str(),
                    static_cast<unsigned long long>(seed), size(), static_cast<long long>(left()));
      }
      std::fflush(stdout);
    }
    std::printf("%s N=%d %s seed %llu: done, smallest %zu\n", name.c_str(), n, groupName.c_str(),
                static_cast<unsigned long long>(seed), best);
  };
  if (guided) {
    if (frozen != 0) {
      std::fprintf(stderr, "reduction_try: a guided search has no fixed blocks\n");
      return 2;
    }
    GuidedSearch s(n, k, g, m);
    s.guide(guideSets);
    s.setBlocks(reps);
    if (fromFile) s.dropWeakest(rng);
    rounds([&] { return s.anneal(rng, moves, t0, t1, lambda); }, [&] { return s.blocks(); },
           [&] { s.dropWeakest(rng); }, [&] { return s.blocks().size(); }, [&] { return s.uncovered(); }, true);
    return 0;
  }
  CoverSearch s(on, k, need ? needSize : cg, need ? needSize : cm, group);
  if (need) s.require(needSets);
  s.setUnits(reps, frozen);
  if (fromFile) s.dropWeakestUnit(rng);
  rounds([&] { return weighted ? s.weighted(rng, moves, tenure) : s.anneal(rng, moves, t0, t1); },
         [&] {
           std::vector<Mask> blocks = s.blocks();
           if (join) {
             for (Mask& b : blocks) b |= Mask(1) << (n - 1);
             blocks.insert(blocks.end(), loaded.begin(), loaded.end());
           }
           return blocks;
         },
         [&] { s.dropWeakestUnit(rng); }, [&] { return s.units().size(); }, [&] { return s.uncovered(); }, need);
  return 0;
}
