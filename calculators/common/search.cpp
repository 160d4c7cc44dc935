#include "calculators/common/search.h"

#include <algorithm>
#include <array>
#include <thread>

#include "calculators/common/leaf_score.h"

namespace numidor::calc {

void SearchMonitor::publishKept(uint64_t numbers, int32_t score) {
  std::lock_guard lock(mutex_);
  hasKept_ = true;
  keptNumbers_ = numbers;
  keptScore_ = score;
}

bool SearchMonitor::lastKept(uint64_t& numbers, int32_t& score) const {
  std::lock_guard lock(mutex_);
  numbers = keptNumbers_;
  score = keptScore_;
  return hasKept_;
}

double combinationCount(int n, int k) {
  if (k < 0 || n < k) return 0;
  // Pascal's triangle: sums of exact integers stay exact below 2^53 (C(50, 25) is).
  std::vector<double> row(static_cast<std::size_t>(k) + 1, 0);
  row[0] = 1;
  for (int i = 1; i <= n; ++i) {
    for (int j = std::min(i, k); j >= 1; --j) row[j] += row[j - 1];
  }
  return row[k];
}

int threadCount(int threads) {
  if (threads > 0) return threads;
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : static_cast<int>(hw);
}

namespace {

constexpr int comboSizeLimit = 63;
constexpr int taskDepthLimit = 3;
constexpr int orderShift = 40;            // order = task << 40 | place in the task
constexpr uint64_t publishEvery = 1 << 14;

struct Job {
  const DrawSets* sets;
  const std::vector<int32_t>* pool;
  int k;
  int m;                                    // 2..5
  std::vector<std::array<int, taskDepthLimit>> tasks;
  int taskDepth;
  std::atomic<std::size_t> nextTask{0};
  SearchMonitor* monitor;
};

class Worker {
 public:
  Worker(Job& job, KeptTable& table)
      : job_(job), table_(table), sets_(*job.sets), pool_(*job.pool),
        p_(static_cast<int>(pool_.size())), k_(job.k), words_(sets_.words()),
        planes_(job.k + 1, sets_.words()), exact_(countPattern(job.m)),
        below_(countPattern(job.m - 1)), a_(static_cast<std::size_t>(words_)),
        u_(static_cast<std::size_t>(words_)), rows_(static_cast<std::size_t>(p_)),
        scores_(static_cast<std::size_t>(p_)) {
    fusedLastLevel_ = true;
    for (int32_t n : pool_) fusedLastLevel_ = fusedLastLevel_ && sets_.repeats(n) <= 1;
  }

  uint64_t run() {
    for (;;) {
      if (stopped()) break;
      const std::size_t t = job_.nextTask.fetch_add(1, std::memory_order_relaxed);
      if (t >= job_.tasks.size()) break;
      orderBase_ = static_cast<uint64_t>(t) << orderShift;
      place_ = 0;
      HitPlanes h0 = planes_.at(0);
      std::fill_n(h0.p0, 3 * static_cast<std::size_t>(words_), 0);
      masks_[0] = 0;
      for (int j = 0; j < job_.taskDepth; ++j) push(j, job_.tasks[t][j]);
      descend(job_.taskDepth);
    }
    flush();
    return visited_;
  }

 private:
  bool stopped() const {
    return job_.monitor && job_.monitor->stop.load(std::memory_order_relaxed);
  }

  // Puts pool position q at depth j (planes of depth j + 1 then hold it).
  void push(int j, int q) {
    pos_[j] = q;
    addNumberFrom(planes_.at(j), planes_.at(j + 1), sets_, pool_[q]);
    masks_[j + 1] = masks_[j] | (uint64_t{1} << pool_[q]);
  }

  void descend(int depth) {
    if (depth == k_ - 1) {
      leaves(depth);
      return;
    }
    const int first = depth == 0 ? 0 : pos_[depth - 1] + 1;
    const int last = p_ - (k_ - depth);
    // The level above the leaves goes straight from its parent's planes to the
    // leaves' masks (clean data only: repeats need the planes themselves).
    const bool fused = depth == k_ - 2 && fusedLastLevel_;
    for (int q = first; q <= last; ++q) {
      if (fused) {
        pos_[depth] = q;
        masks_[depth + 1] = masks_[depth] | (uint64_t{1} << pool_[q]);
        const HitPlanes h = planes_.at(depth);
        nodeMasks(h.p0, h.p1, h.p2, sets_.holding(pool_[q]), words_, exact_.x,
                  below_.none ? nullptr : below_.x, a_.data(), u_.data());
        scoreAndOffer(depth + 1);
      } else {
        push(depth, q);
        descend(depth + 1);
      }
      if (stop_) return;
    }
  }

  // The combinations completing the k - 1 numbers of `depth`.
  void leaves(int depth) {
    const int first = depth == 0 ? 0 : pos_[depth - 1] + 1;
    const int count = p_ - first;
    if (count <= 0) return;
    const HitPlanes h = planes_.at(depth);
    for (int w = 0; w < words_; ++w) {
      a_[w] = matchWord(h, w, exact_);
      u_[w] = a_[w] | matchWord(h, w, below_);
    }
    scoreAndOffer(depth);
  }

  // Exact-match scores of the leaves of `depth` from a_ and u_, then the offers.
  void scoreAndOffer(int depth) {
    const int first = depth == 0 ? 0 : pos_[depth - 1] + 1;
    const int count = p_ - first;
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) rows_[i] = sets_.holding(pool_[first + i]);
    scoreLeaves(a_.data(), u_.data(), words_, rows_.data(), count, scores_.data());
    if (!fusedLastLevel_) {
      for (int i = 0; i < count; ++i) {
        const int n = pool_[first + i];
        if (sets_.repeats(n) > 1) scores_[i] = heavyScore(depth, n);
      }
    }
    offer(depth, first, count);
  }

  void offer(int depth, int first, int count) {
    for (int i = 0; i < count; ++i) {
      const int32_t score = scores_[i];
      if (table_.accepts(score)) {
        const uint64_t set = masks_[depth] | (uint64_t{1} << pool_[first + i]);
        table_.offer(set, score, orderBase_ | (place_ + i));
        lastSet_ = set;
        lastScore_ = score;
        kept_ = true;
      }
    }
    place_ += static_cast<uint64_t>(count);
    visited_ += static_cast<uint64_t>(count);
    if (visited_ - published_ >= publishEvery) flush();
    if (stopped()) stop_ = true;
  }

  // A number that some draw holds twice: add it layer by layer.
  int32_t heavyScore(int depth, int n) {
    planes_.copyDown(depth);
    const HitPlanes h = planes_.at(depth + 1);
    addNumber(h, sets_, n);
    int32_t s = 0;
    for (int w = 0; w < words_; ++w) s += __builtin_popcountll(exactlyWord(h, w, job_.m));
    return s;
  }

  void flush() {
    if (!job_.monitor) return;
    job_.monitor->visited.fetch_add(visited_ - published_, std::memory_order_relaxed);
    published_ = visited_;
    if (kept_) job_.monitor->publishKept(lastSet_, lastScore_);
    kept_ = false;
  }

  Job& job_;
  KeptTable& table_;
  const DrawSets& sets_;
  const std::vector<int32_t>& pool_;
  int p_;
  int k_;
  int words_;
  PlaneStack planes_;
  CountPattern exact_;
  CountPattern below_;
  bool fusedLastLevel_ = false;
  std::vector<uint64_t> a_;
  std::vector<uint64_t> u_;
  std::vector<const uint64_t*> rows_;
  std::vector<int32_t> scores_;
  std::array<int, comboSizeLimit + 1> pos_{};
  std::array<uint64_t, comboSizeLimit + 2> masks_{};
  uint64_t orderBase_ = 0;
  uint64_t place_ = 0;
  uint64_t visited_ = 0;
  uint64_t published_ = 0;
  uint64_t lastSet_ = 0;
  int32_t lastScore_ = 0;
  bool kept_ = false;
  bool stop_ = false;
};

// Every increasing prefix of `depth` pool positions that some combination starts with.
void listTasks(int p, int k, int depth, std::vector<std::array<int, taskDepthLimit>>& tasks) {
  std::array<int, taskDepthLimit> cur{};
  auto rec = [&](auto&& self, int j, int from) -> void {
    if (j == depth) {
      tasks.push_back(cur);
      return;
    }
    for (int q = from; q <= p - (k - j); ++q) {
      cur[j] = q;
      self(self, j + 1, q + 1);
    }
  };
  rec(rec, 0, 0);
}

// Every score is 0, so the table ends as the rule treats equal scores: it
// keeps nothing when 0 does not enter, else the last `capacity` combinations
// (the first ones when the earlier wins ties). Only those are offered, in
// enumeration order: no draw is looked at and no other combination visited.
SearchResult zeroScoreSearch(const SearchSpec& task, SearchMonitor* monitor) {
  const int p = static_cast<int>(task.pool.size());
  const int k = task.comboSize;
  KeptTable table(task.rule);
  std::vector<std::vector<int>> kept;  // pool positions, in the order met
  if (table.accepts(0)) {
    const bool fromEnd = task.rule.laterWinsTies;
    std::vector<int> pos(static_cast<std::size_t>(k));
    auto at = [&pos](int j) -> int& { return pos[static_cast<std::size_t>(j)]; };
    for (int j = 0; j < k; ++j) at(j) = fromEnd ? p - k + j : j;
    while (static_cast<int>(kept.size()) < task.rule.capacity) {
      kept.push_back(pos);
      // Step to the combination before (fromEnd) or after this one; stop at the end.
      int j = k - 1;
      if (fromEnd) {
        while (j >= 0 && at(j) == (j == 0 ? 0 : at(j - 1) + 1)) --j;
        if (j < 0) break;
        --at(j);
        for (int i = j + 1; i < k; ++i) at(i) = p - k + i;
      } else {
        while (j >= 0 && at(j) == p - k + j) --j;
        if (j < 0) break;
        ++at(j);
        for (int i = j + 1; i < k; ++i) at(i) = at(i - 1) + 1;
      }
    }
    if (fromEnd) std::reverse(kept.begin(), kept.end());
  }
  uint64_t order = 0;
  uint64_t last = 0;
  for (const std::vector<int>& combo : kept) {
    uint64_t set = 0;
    for (int q : combo) set |= uint64_t{1} << task.pool[static_cast<std::size_t>(q)];
    table.offer(set, 0, order++);
    last = set;
  }
  SearchResult result;
  result.rows = table.rows();
  result.visited = static_cast<uint64_t>(combinationCount(p, k));
  if (monitor) {
    monitor->visited.store(result.visited);
    if (!kept.empty()) monitor->publishKept(last, 0);
    result.stopped = monitor->stop.load();
  }
  return result;
}

}  // namespace

SearchResult searchCombinations(const SearchSpec& task, SearchMonitor* monitor) {
  SearchResult result;
  const int p = static_cast<int>(task.pool.size());
  const int k = task.comboSize;
  const bool poolFits = std::all_of(task.pool.begin(), task.pool.end(),
                                    [](int32_t n) { return n >= 1 && n <= comboSizeLimit; });
  if (k < 1 || k > comboSizeLimit || p < k || !poolFits) {
    result.rows = KeptTable(task.rule).rows();
    return result;
  }
  // No draw in the interval, or a level no draw can match: nothing to count.
  if (task.draws.empty() || task.presenceRank < 2 || task.presenceRank > 5) {
    return zeroScoreSearch(task, monitor);
  }
  int numberMax = 0;
  for (int32_t n : task.pool) numberMax = std::max(numberMax, static_cast<int>(n));
  const DrawSets sets(task.draws, numberMax);

  Job job;
  job.sets = &sets;
  job.pool = &task.pool;
  job.k = k;
  job.m = task.presenceRank;
  job.taskDepth = std::min(taskDepthLimit, k - 1);
  job.monitor = monitor;
  listTasks(p, k, job.taskDepth, job.tasks);

  const int threads = std::min<int>(threadCount(task.threads), static_cast<int>(job.tasks.size()));
  std::vector<KeptTable> tables(static_cast<std::size_t>(std::max(threads, 1)), KeptTable(task.rule));
  std::vector<uint64_t> visited(tables.size(), 0);
  if (tables.size() == 1) {
    visited[0] = Worker(job, tables[0]).run();
  } else {
    std::vector<std::thread> pool;
    for (std::size_t i = 0; i < tables.size(); ++i) {
      pool.emplace_back([&, i] { visited[i] = Worker(job, tables[i]).run(); });
    }
    for (std::thread& t : pool) t.join();
  }
  for (uint64_t v : visited) result.visited += v;
  result.stopped = monitor && monitor->stop.load();
  result.rows = tables.size() == 1 ? tables[0].rows() : KeptTable::merge(tables);
  return result;
}

}  // namespace numidor::calc
