#include "calculators/common/search.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <mutex>
#include <optional>
#include <thread>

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
  // The CPUs this process may run on (taskset, a container's cpuset), not all
  // the machine's; a larger set for machines past the default 1024 CPUs.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    const bool read = sched_getaffinity(0, size, set) == 0;
    const int error = errno;
    const int count = read ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (count > 0) return count;
    if (read || error != EINVAL) break;
  }
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : static_cast<int>(hw);
}

int searchThreads(int threads, int poolSize, int comboSize, int drawCount) {
  if (threads > 0) return threads;
  // Below this many combination-vectors (a combination's score over 512
  // draws; 2e7 is about 20 ms on one thread) starting threads, filling a
  // table each and merging them costs more than it saves: measured, 2 or 8
  // threads were no faster than 1 up to k = 6 from 36 numbers over 2575 draws.
  constexpr double sharedWork = 2e7;
  const double vectors = (drawCount + 511) / 512;
  if (combinationCount(poolSize, comboSize) * vectors < sharedWork) return 1;
  return threadCount(0);
}

namespace {

constexpr int comboSizeLimit = 63;
constexpr int taskDepthLimit = 3;
constexpr int orderShift = 40;            // order = task << 40 | place in the task
constexpr uint64_t publishEvery = 1 << 14;

// What every thread's table has taken, as a count by score, and the bar it
// sets for all of them: once `capacity` combinations have a goodness of at
// least B, a combination below B can end in no table's share of the result,
// so no thread needs to offer it. (Each thread's own table only knows its own
// offers and would keep taking what others have already beaten.)
class SharedBar {
 public:
  SharedBar(const KeepRule& rule, int drawCount)
      : capacity_(static_cast<uint64_t>(std::max(rule.capacity, 0))), lower_(rule.better == Better::lower),
        counts_(static_cast<std::size_t>(drawCount) + 1, 0), bar_(KeptTable(rule).bar()) {}

  int64_t bar() const { return bar_.load(std::memory_order_relaxed); }

  // Adds the scores of combinations that entered a table.
  void add(const std::vector<int32_t>& scores) {
    std::lock_guard lock(mutex_);
    int64_t bar = bar_.load(std::memory_order_relaxed);
    for (int32_t s : scores) {
      if (s < 0 || static_cast<std::size_t>(s) >= counts_.size()) continue;
      ++counts_[static_cast<std::size_t>(s)];
      if (goodness(s) >= bar) ++above_;
    }
    while (above_ - countAt(bar) >= capacity_ && capacity_ > 0) above_ -= countAt(bar++);
    bar_.store(bar, std::memory_order_relaxed);
  }

 private:
  int64_t goodness(int32_t s) const { return lower_ ? -int64_t{s} : s; }
  uint64_t countAt(int64_t g) const {
    const int64_t s = lower_ ? -g : g;
    return s >= 0 && s < static_cast<int64_t>(counts_.size()) ? counts_[static_cast<std::size_t>(s)] : 0;
  }

  const uint64_t capacity_;
  const bool lower_;
  std::mutex mutex_;
  std::vector<uint64_t> counts_;  // by score
  uint64_t above_ = 0;            // combinations counted with a goodness of at least the bar
  std::atomic<int64_t> bar_;
};

struct Job {
  const DrawSets* sets;
  const std::vector<int32_t>* pool;
  const uint64_t* rows;  // the pool's draw sets in pool order, `stride` words apart
  int stride;
  int k;
  int m;                 // 2..5
  // The last two numbers are one kernel call, unless a pool number stands
  // twice in a draw (damaged data: its layers are added one by one) or k < 2.
  bool fused;
  ScoreKernel score;
  PushKernel push;
  LastTwoKernel lastTwo;
  std::vector<std::array<int, taskDepthLimit>> tasks;
  int taskDepth;
  std::atomic<std::size_t> nextTask{0};
  SearchMonitor* monitor;
  SharedBar* shared;  // null with one thread
};

class Worker {
 public:
  Worker(Job& job, KeptTable& table)
      : job_(job), table_(table), sets_(*job.sets), pool_(*job.pool),
        p_(static_cast<int>(pool_.size())), k_(job.k), stride_(job.stride),
        planes_(static_cast<std::size_t>(job.k + 1) * 3 * job.stride),
        scratch_(static_cast<std::size_t>(2 * job.stride)),
        candidates_(static_cast<std::size_t>(p_) * (p_ - 1) / 2 + 1) {
    if (!job.fused) {
      rowPointers_.resize(static_cast<std::size_t>(p_));
      scores_.resize(static_cast<std::size_t>(p_));
    }
  }

  uint64_t run() {
    for (;;) {
      if (stopped()) break;
      const std::size_t t = job_.nextTask.fetch_add(1, std::memory_order_relaxed);
      if (t >= job_.tasks.size()) break;
      orderBase_ = static_cast<uint64_t>(t) << orderShift;
      place_ = 0;
      std::fill_n(planes_.data(), 3 * static_cast<std::size_t>(stride_), 0);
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

  uint64_t* planesAt(int depth) { return planes_.data() + static_cast<std::size_t>(depth) * 3 * stride_; }
  HitPlanes hitPlanes(int depth) {
    uint64_t* base = planesAt(depth);
    return {base, base + stride_, base + 2 * stride_};
  }
  const uint64_t* row(int q) const { return job_.rows + static_cast<std::size_t>(q) * stride_; }

  // Puts pool position q at depth j (planes of depth j + 1 then hold it).
  void push(int j, int q) {
    pos_[j] = q;
    job_.push(planesAt(j), planesAt(j + 1), row(q), stride_);
    const int n = pool_[q];
    if (!job_.fused) {
      for (int t = 2; t <= sets_.repeats(n); ++t) addHits(hitPlanes(j + 1), sets_.holding(n, t), sets_.words());
    }
    masks_[j + 1] = masks_[j] | (uint64_t{1} << n);
  }

  void descend(int depth) {
    if (job_.fused && depth == k_ - 2) {
      lastTwo(depth);
      return;
    }
    if (!job_.fused && depth == k_ - 1) {
      leaves(depth);
      return;
    }
    const int first = depth == 0 ? 0 : pos_[depth - 1] + 1;
    const int last = p_ - (k_ - depth);
    for (int q = first; q <= last; ++q) {
      push(depth, q);
      descend(depth + 1);
      if (stop_) return;
    }
  }

  // Every combination completing the k - 2 numbers of `depth`: one kernel
  // call, then the offers of the scores that reached the table's bar.
  void lastTwo(int depth) {
    const int from = depth == 0 ? 0 : pos_[depth - 1] + 1;
    const LastTwoTask task{planesAt(depth), job_.rows, scratch_.data(), stride_, from, p_, job_.m,
                           std::max(table_.bar(), sharedBar_), lower_};
    const int found = job_.lastTwo(task, candidates_.data());
    for (int i = 0; i < found; ++i) {
      const LeafCandidate& c = candidates_[static_cast<std::size_t>(i)];
      offer(masks_[depth] | (uint64_t{1} << pool_[c.q]) | (uint64_t{1} << pool_[c.r]), c.score,
            orderBase_ | (place_ + c.place));
    }
    share();
    const uint64_t n = static_cast<uint64_t>(p_ - from);
    advance(n * (n - 1) / 2);
  }

  // The combinations completing the k - 1 numbers of `depth`, number by number.
  void leaves(int depth) {
    const int first = depth == 0 ? 0 : pos_[depth - 1] + 1;
    const int count = p_ - first;
    if (count <= 0) return;
    const HitPlanes h = hitPlanes(depth);
    const CountPattern exact = countPattern(job_.m), below = countPattern(job_.m - 1);
    uint64_t* a = scratch_.data();
    uint64_t* u = a + stride_;
    for (int w = 0; w < sets_.words(); ++w) {
      a[w] = matchWord(h, w, exact);
      u[w] = a[w] | matchWord(h, w, below);
    }
    for (int i = 0; i < count; ++i) rowPointers_[i] = row(first + i);
    job_.score(a, u, sets_.words(), rowPointers_.data(), count, scores_.data());
    for (int i = 0; i < count; ++i) {
      const int n = pool_[first + i];
      const int32_t score = sets_.repeats(n) > 1 ? heavyScore(depth, n) : scores_[i];
      offer(masks_[depth] | (uint64_t{1} << n), score, orderBase_ | (place_ + i));
    }
    share();
    advance(static_cast<uint64_t>(count));
  }

  // A number that some draw holds twice: add it layer by layer.
  int32_t heavyScore(int depth, int n) {
    const std::size_t level = static_cast<std::size_t>(3) * stride_;
    std::copy_n(planesAt(depth), level, planesAt(k_));
    const HitPlanes h = hitPlanes(k_);
    addNumber(h, sets_, n);
    int32_t s = 0;
    for (int w = 0; w < sets_.words(); ++w) s += __builtin_popcountll(exactlyWord(h, w, job_.m));
    return s;
  }

  void offer(uint64_t set, int32_t score, uint64_t order) {
    if ((lower_ ? -int64_t{score} : score) < sharedBar_ || !table_.offer(set, score, order)) return;
    lastSet_ = set;
    lastScore_ = score;
    kept_ = true;
    if (job_.shared) entered_.push_back(score);
  }

  // Tells the other threads what entered (a batch at a time: the lock is
  // shared), and learns their bar.
  void share() {
    if (!job_.shared) return;
    if (entered_.size() >= shareBatch_) {
      job_.shared->add(entered_);
      entered_.clear();
    }
    sharedBar_ = job_.shared->bar();
  }

  void advance(uint64_t combinations) {
    place_ += combinations;
    visited_ += combinations;
    if (visited_ - published_ >= publishEvery) flush();
    if (stopped()) stop_ = true;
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
  int stride_;
  AlignedWords planes_;   // depths 0..k: p0, p1, p2 rows each (depth k: scratch for damaged data)
  AlignedWords scratch_;
  std::vector<LeafCandidate> candidates_;
  std::vector<const uint64_t*> rowPointers_;
  std::vector<int32_t> scores_;
  std::vector<int32_t> entered_;  // scores that entered since the last share()
  bool lower_ = table_.rule().better == Better::lower;
  int64_t sharedBar_ = INT64_MIN;
  // Scores a thread adds to the shared bar at once: the bar cannot rise before
  // a table's worth has entered anyway.
  std::size_t shareBatch_ = std::clamp<std::size_t>(static_cast<std::size_t>(table_.rule().capacity) / 16, 1, 256);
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
  // Distinct numbers 1..63 (so at most 63 of them: the kernels number the pool's positions in 16 bits).
  uint64_t seen = 0;
  bool poolFits = true;
  for (int32_t n : task.pool) {
    poolFits = poolFits && n >= 1 && n <= comboSizeLimit && !(seen & (uint64_t{1} << n));
    if (poolFits) seen |= uint64_t{1} << n;
  }
  if (k < 1 || k > comboSizeLimit || p < k || !poolFits) {
    result.rows = KeptTable(task.rule).rows();
    return result;
  }
  // No draw in the interval, or a level no draw can match: nothing to count.
  if (task.draws.empty() || task.presenceRank < 2 || task.presenceRank > 5) {
    return zeroScoreSearch(task, monitor);
  }
  const int numberMax = std::bit_width(seen) - 1;
  const DrawSets sets(task.draws, numberMax);
  const int stride = strideFor(sets.words());
  AlignedWords rows(static_cast<std::size_t>(p) * stride);
  bool repeats = false;
  for (int q = 0; q < p; ++q) {
    std::copy_n(sets.holding(task.pool[q]), sets.words(), rows.data() + static_cast<std::size_t>(q) * stride);
    repeats = repeats || sets.repeats(task.pool[q]) > 1;
  }

  Job job;
  job.sets = &sets;
  job.pool = &task.pool;
  job.rows = rows.data();
  job.stride = stride;
  job.k = k;
  job.m = task.presenceRank;
  job.fused = !repeats && k >= 2;
  job.score = scoreKernel(task.kernel);
  job.push = pushKernel(task.kernel, stride);
  job.lastTwo = lastTwoKernel(task.kernel, stride);
  job.taskDepth = std::min(taskDepthLimit, k - (job.fused ? 2 : 1));
  job.monitor = monitor;
  listTasks(p, k, job.taskDepth, job.tasks);

  const int threads = std::min(searchThreads(task.threads, p, k, sets.drawCount()),
                               static_cast<int>(job.tasks.size()));
  // Each thread fills its own table and lists its rows; the calling thread is one of them.
  const std::size_t count = static_cast<std::size_t>(std::max(threads, 1));
  // With one thread its own table's bar is the whole bar.
  std::optional<SharedBar> shared;
  job.shared = count > 1 ? &shared.emplace(task.rule, sets.drawCount()) : nullptr;
  std::vector<std::vector<KeptRow>> held(count);
  std::vector<uint64_t> visited(count, 0);
  const auto work = [&](std::size_t i) {
    KeptTable table(task.rule);
    visited[i] = Worker(job, table).run();
    held[i] = table.heldRows();
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < count; ++i) helpers.emplace_back(work, i);
  work(0);
  for (std::thread& t : helpers) t.join();
  for (uint64_t v : visited) result.visited += v;
  result.stopped = monitor && monitor->stop.load();
  result.rows = KeptTable::merge(held, task.rule);
  return result;
}

}  // namespace numidor::calc
