/*
 * Finds the best combination by walking pool positions depth first and skipping subtrees whose
 * bound cannot win. presenceSearch turns draws and pool into bit sets in a Job and lists the
 * tasks; Workers then take tasks from one atomic counter until none is left. They share the
 * PresenceBest, whose key both prunes subtrees and settles ties. The Job's tables are complete
 * before the first Worker starts and are only read afterwards, so they need no lock.
 */
#include "calculators/presencecalc/presence_search.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <thread>

namespace numidor::calc {

// The key is compared again under the lock because another thread may have raised it since the
// caller's worthVisiting. An equal key means the same presence in the same task, where the
// combination met first stays.
void PresenceBest::offer(int32_t presence, uint32_t task, std::span<const int32_t> combo) {
  if (presence <= 0) return;
  const uint64_t key = keyOf(presence, task);
  std::lock_guard lock(mutex_);
  if (key <= key_.load(std::memory_order_relaxed)) return;
  best_.combo.assign(combo.begin(), combo.end());
  best_.presence = presence;
  key_.store(key, std::memory_order_relaxed);
}

// Copies under the lock, so a reader never sees the numbers of one combination with the presence
// of another.
PresenceFound PresenceBest::snapshot() const {
  std::lock_guard lock(mutex_);
  return best_;
}

std::string presenceEntryText(const PresenceFound& found) {
  if (found.combo.empty()) return {};
  std::string text;
  for (int32_t n : found.combo) text += std::to_string(n) + " ";
  return text + "  S=" + std::to_string(found.presence);
}

namespace {

constexpr int maxNumber = 63;
constexpr int taskDepthLimit = 2;
// Counts are published in batches to keep threads off the shared counter; the stop flag is looked
// at on the same beat.
constexpr uint64_t flushEvery = 1 << 16;

// A draw's main numbers as sets: layer l holds the numbers it has at least
// l + 1 times (one layer for clean data; damaged data may repeat a number,
// which a slot-by-slot count counts twice).
struct DrawMask {
  std::array<uint64_t, 5> layer{};
  int layers = 1;
};

DrawMask maskOf(const MainNumbers& d) {
  DrawMask m;
  std::array<int, maxNumber + 1> seen{};
  for (int32_t n : d) {
    // A number outside 1 to 63 gets no bit and so can never be a hit; it would also index past
    // seen.
    if (n < 1 || n > maxNumber) continue;
    const int times = seen[n]++;
    // For 7 7 9 1 2, layer 0 holds 1 2 7 9 and layer 1 holds 7, so a combination with 7 scores two
    // hits for it.
    m.layer[times] |= uint64_t{1} << n;
    m.layers = std::max(m.layers, times + 1);
  }
  return m;
}

struct Job {
  std::vector<DrawMask> draws;  // newest first
  std::vector<uint64_t> bits;   // bit of pool position q
  std::vector<uint64_t> ahead;  // numbers at pool positions q.. (q = 0..p)
  std::vector<std::array<int, taskDepthLimit>> tasks;
  std::vector<std::vector<uint64_t>> choose;  // choose[n][r] = C(n, r)
  std::atomic<std::size_t> nextTask{0};
  const std::vector<int32_t>* pool = nullptr;
  int p = 0;
  int k = 0;
  int m = 0;
  int taskDepth = 0;
  SearchMonitor* monitor = nullptr;
  PresenceBest* best = nullptr;
};

class Worker {
 public:
  explicit Worker(Job& job) : job_(job), d_(static_cast<int32_t>(job.draws.size())) {}

  void run() {
    for (;;) {
      if (stopped()) break;
      const std::size_t t = job_.nextTask.fetch_add(1, std::memory_order_relaxed);
      if (t >= job_.tasks.size()) break;
      runTask(static_cast<uint32_t>(t));
    }
    flush();
  }

 private:
  bool stopped() const { return job_.monitor && job_.monitor->stop.load(std::memory_order_relaxed); }

  // The draws (newest first) are passed while each reaches presenceRank; the
  // first that cannot, even with `need` more numbers among `rest`, bounds the
  // run. The numbers missing from draws whose candidates do not overlap add up:
  // each draw needs its shortfall minus the candidates it shares with the draws
  // before it, from numbers that none of those could use.
  int32_t bound(uint64_t combo, uint64_t rest, int need) const {
    // Returns the index of the first draw that cannot be reached, which equals the presence since
    // draws are newest first. Example with m = 2, need = 2 and no hits yet: a draw offering {1, 2}
    // requires 2 numbers and claims both; the next, offering {2, 3}, shares one and requires 1
    // more. That makes 3 > 2, so the bound is 1.
    const int m = job_.m;
    int required = 0;
    uint64_t claimed = 0;
    for (int32_t t = 0; t < d_; ++t) {
      const DrawMask& d = job_.draws[t];
      int hits = __builtin_popcountll(d.layer[0] & combo);
      if (d.layers == 1) {
        if (hits >= m) continue;
        const uint64_t cand = d.layer[0] & rest;
        const int missing = m - hits;
        if (missing > need || __builtin_popcountll(cand) < missing) return t;
        required += std::max(0, missing - __builtin_popcountll(cand & claimed));
        if (required > need) return t;
        claimed |= cand;
      } else {
        // A repeated number gives several hits: only the plain count holds.
        for (int l = 1; l < d.layers; ++l) hits += __builtin_popcountll(d.layer[l] & combo);
        if (hits >= m) continue;
        int more = 0;
        for (int l = 0; l < d.layers; ++l) more += __builtin_popcountll(d.layer[l] & rest);
        if (hits + more < m) return t;
        // Claims its candidates without adding to required. Claiming more can only lower what
        // later draws add, so the bound never falls below the true presence.
        claimed |= d.layer[0] & rest;
      }
    }
    return d_;
  }

  void runTask(uint32_t task) {
    const auto& prefix = job_.tasks[task];
    const int depth = job_.taskDepth;
    uint64_t combo = 0;
    for (int j = 0; j < depth; ++j) {
      const int q = prefix[j];
      pos_[j] = q;
      combo |= job_.bits[q];
      if (!job_.best->worthVisiting(bound(combo, job_.ahead[q + 1], job_.k - j - 1), task)) {
        const int last = prefix[depth - 1];
        // Counts this task's combinations only, even when the cut came at the first position: the
        // other tasks with that position settle their own. With p = 22, k = 7 and prefix 0 1 that
        // is C(20, 5) = 15504.
        settle(job_.choose[job_.p - last - 1][job_.k - depth]);
        return;
      }
    }
    descend(depth, depth == 0 ? 0 : prefix[depth - 1] + 1, combo, task);
  }

  void descend(int j, int from, uint64_t combo, uint32_t task) {
    const int k = job_.k;
    const int need = k - j - 1;
    // The last position that still leaves enough of the pool for the numbers to come.
    const int last = job_.p - (k - j);
    for (int q = from; q <= last; ++q) {
      const uint64_t with = combo | job_.bits[q];
      pos_[j] = q;
      if (need == 0) {
        // With nothing left to choose the bound is the exact presence.
        const int32_t presence = bound(with, 0, 0);
        settle(1);
        if (job_.best->worthVisiting(presence, task)) offer(presence, task);
        continue;
      }
      if (!job_.best->worthVisiting(bound(with, job_.ahead[q + 1], need), task)) {
        settle(job_.choose[job_.p - q - 1][need]);
        continue;
      }
      descend(j + 1, q + 1, with, task);
      // Tested on the way back up, so a row of last positions is finished before a stop unwinds
      // the recursion.
      if (stop_) return;
    }
  }

  void offer(int32_t presence, uint32_t task) {
    std::array<int32_t, maxNumber> combo{};
    for (int j = 0; j < job_.k; ++j) combo[j] = (*job_.pool)[static_cast<std::size_t>(pos_[j])];
    job_.best->offer(presence, task,
                     std::span<const int32_t>(combo.data(), static_cast<std::size_t>(job_.k)));
  }

  void settle(uint64_t count) {
    settled_ += count;
    if (settled_ - published_ >= flushEvery) {
      flush();
      if (stopped()) stop_ = true;
    }
  }

  // Adds only what was settled since the previous call; run() calls it once more at the end so the
  // remainder is counted too.
  void flush() {
    if (job_.monitor) job_.monitor->visited.fetch_add(settled_ - published_, std::memory_order_relaxed);
    published_ = settled_;
  }

  Job& job_;
  int32_t d_;
  std::array<int, maxNumber> pos_{};
  uint64_t settled_ = 0;
  uint64_t published_ = 0;
  bool stop_ = false;
};

}  // namespace

PresenceFound presenceSearch(const PresenceSpec& request, SearchMonitor* monitor, PresenceBest* best) {
  PresenceBest local;
  if (!best) best = &local;
  const int p = static_cast<int>(request.pool.size());
  const int k = request.comboSize;
  if (k < 1 || k > maxNumber || p < k) return best->snapshot();

  Job job;
  job.pool = &request.pool;
  job.p = p;
  job.k = k;
  job.m = request.presenceRank;
  job.monitor = monitor;
  job.best = best;
  job.draws.reserve(request.draws.size());
  for (auto it = request.draws.rbegin(); it != request.draws.rend(); ++it) job.draws.push_back(maskOf(*it));
  job.bits.resize(static_cast<std::size_t>(p));
  job.ahead.assign(static_cast<std::size_t>(p) + 1, 0);
  // Goes backwards because ahead[q] builds on ahead[q + 1]; the extra last entry is the empty set.
  for (int q = p - 1; q >= 0; --q) {
    const int32_t n = request.pool[q];
    job.bits[q] = (n >= 1 && n <= maxNumber) ? uint64_t{1} << n : 0;
    job.ahead[q] = job.ahead[q + 1] | job.bits[q];
  }
  job.choose.assign(static_cast<std::size_t>(p) + 1,
                    std::vector<uint64_t>(static_cast<std::size_t>(k) + 1, 0));
  // Pascal's rule. Entries with r > n stay 0, and row 0 skips the inner loop, so n - 1 is never
  // negative.
  for (int n = 0; n <= p; ++n) {
    job.choose[n][0] = 1;
    for (int r = 1; r <= std::min(n, k); ++r) {
      job.choose[n][r] = job.choose[n - 1][r - 1] + job.choose[n - 1][r];
    }
  }
  // Tasks: the first positions of the enumeration, in its order.
  job.taskDepth = std::min(taskDepthLimit, k - 1);
  std::array<int, taskDepthLimit> cur{};
  auto list = [&](auto&& self, int j, int from) -> void {
    if (j == job.taskDepth) {
      job.tasks.push_back(cur);
      return;
    }
    for (int q = from; q <= p - (k - j); ++q) {
      cur[j] = q;
      self(self, j + 1, q + 1);
    }
  };
  list(list, 0, 0);

  const int threads = std::min<int>(threadCount(request.threads), static_cast<int>(job.tasks.size()));
  if (threads <= 1) {
    Worker(job).run();
  } else {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // Waits out the helper delay and starts the other threads only if the calling thread is still
    // working by then.
    std::thread starter([&] {
      {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, request.helperDelay, [&] { return done; })) return;
      }
      std::vector<std::thread> helpers;
      for (int i = 1; i < threads; ++i) helpers.emplace_back([&job] { Worker(job).run(); });
      for (std::thread& t : helpers) t.join();
    });
    Worker(job).run();
    {
      std::lock_guard lock(mutex);
      // Set under the mutex, so the starter cannot miss it between testing done and going to
      // sleep.
      done = true;
    }
    finished.notify_all();
    // The starter joins its helpers before it ends, so no thread still uses job when it goes out
    // of scope.
    starter.join();
  }
  return best->snapshot();
}

}  // namespace numidor::calc
