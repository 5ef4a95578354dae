#include "rules/pf2e_resistance_assignment.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace vellicor {

namespace {

// Packet sets: one word when every packet that any candidate names fits in
// 64 bits (the usual case), else a list of words.
struct WideBits {
  std::vector<uint64_t> w;
  bool operator<(const WideBits& o) const { return w < o.w; }
};

inline bool intersects(uint64_t a, uint64_t b) {
  return (a & b) != 0;
}
inline uint64_t unite(uint64_t a, uint64_t b) {
  return a | b;
}
inline uint64_t restrict_to(uint64_t a, uint64_t mask) {
  return a & mask;
}

inline bool intersects(const WideBits& a, const WideBits& b) {
  for (size_t i = 0; i < a.w.size(); ++i)
    if (a.w[i] & b.w[i]) return true;
  return false;
}
inline WideBits unite(const WideBits& a, const WideBits& b) {
  WideBits r = a;
  for (size_t i = 0; i < r.w.size(); ++i) r.w[i] |= b.w[i];
  return r;
}
inline WideBits restrict_to(const WideBits& a, const WideBits& mask) {
  WideBits r = a;
  for (size_t i = 0; i < r.w.size(); ++i) r.w[i] &= mask.w[i];
  return r;
}

inline int64_t free_count(uint64_t used, uint64_t within) {
  return __builtin_popcountll(within & ~used);
}
inline int64_t free_count(const WideBits& used, const WideBits& within) {
  int64_t n = 0;
  for (size_t i = 0; i < within.w.size(); ++i) n += __builtin_popcountll(within.w[i] & ~used.w[i]);
  return n;
}

template <typename Bits>
using MemoMap = std::conditional_t<std::is_same_v<Bits, uint64_t>,
                                   std::unordered_map<uint64_t, std::pair<int64_t, int>>,
                                   std::map<WideBits, std::pair<int64_t, int>>>;

// Products of (candidates + 1) up to this are searched without a memo: for
// the few entries of ordinary creatures the plain recursion is cheaper than
// any table.
constexpr int64_t PLAIN_SEARCH_LIMIT = 512;

template <typename Bits>
class Search {
 public:
  Search(const std::vector<std::vector<ResistanceCandidate>>& candidates,
         std::vector<std::vector<Bits>> masks, std::vector<Bits> future, Bits empty, bool memo)
      : candidates_(candidates),
        masks_(std::move(masks)),
        future_(std::move(future)),
        empty_(std::move(empty)),
        use_memo_(memo),
        memo_(candidates.size()),
        suffix_sum_(candidates.size() + 1, 0),
        suffix_max_(candidates.size() + 1, 0) {
    for (size_t i = candidates.size(); i-- > 0;) {
      int64_t top = 0;
      for (const ResistanceCandidate& c : candidates[i]) top = std::max(top, c.reduction);
      suffix_sum_[i] = suffix_sum_[i + 1] + top;
      suffix_max_[i] = std::max(suffix_max_[i + 1], top);
    }
  }

  ResistanceAssignment run() {
    ResistanceAssignment out;
    out.chosen.assign(candidates_.size(), -1);
    Bits used = empty_;
    out.total = best(0, used).first;
    out.steps = steps_;
    // Replay the recorded choices from the top.
    for (size_t i = 0; i < candidates_.size(); ++i) {
      int c = best(i, used).second;
      out.chosen[i] = c;
      if (c >= 0) used = unite(used, masks_[i][size_t(c)]);
    }
    return out;
  }

 private:
  using Result = std::pair<int64_t, int>;  // best total of entries i.., choice of entry i

  // No assignment of entries i.. with `used` taken can exceed this: each
  // entry gives at most its largest reduction, and each pick needs a free
  // packet of its own.
  int64_t upper_bound(size_t i, const Bits& used) const {
    if (i >= candidates_.size()) return 0;
    return std::min(suffix_sum_[i], suffix_max_[i] * free_count(used, future_[i]));
  }
  static constexpr size_t LEAVE_OUT = size_t(-1);

  // One call of the recursion: entry i with the used packets `key`; `next`
  // is the candidate to try next (LEAVE_OUT before the leave-out call), and
  // `waiting` says that a sub-search for `next` is under way.
  struct Frame {
    size_t i;
    Bits key;
    Result result{0, -1};
    size_t next = LEAVE_OUT;
    bool waiting = false;
  };

  // The plain recursion, run on a stack of its own so that a record with
  // thousands of entries cannot exhaust the thread's stack. A call that the
  // memo or the end of the entries answers sets `value` and pushes nothing.
  Result best(size_t i0, const Bits& used0) {
    std::vector<Frame> stack;
    Result value{0, -1};
    auto call = [&](size_t i, const Bits& used) {
      if (i == candidates_.size()) {
        value = {0, -1};
        return;
      }
      Bits key = restrict_to(used, future_[i]);
      if (use_memo_) {
        auto it = memo_[i].find(key);
        if (it != memo_[i].end()) {
          value = it->second;
          return;
        }
      }
      stack.push_back(Frame{i, std::move(key)});
    };
    call(i0, used0);
    while (!stack.empty()) {
      Frame& f = stack.back();
      const std::vector<ResistanceCandidate>& list = candidates_[f.i];
      if (f.waiting) {
        // `value` holds the sub-search just finished.
        f.waiting = false;
        if (f.next == LEAVE_OUT) {
          f.result = {value.first, -1};
          f.next = 0;
        } else {
          int64_t total = list[f.next].reduction + value.first;
          if (total > f.result.first) f.result = {total, int(f.next)};
          ++f.next;
        }
      }
      if (f.next == LEAVE_OUT) {
        f.waiting = true;
        Bits key = f.key;
        call(f.i + 1, key);  // may move the frames: `f` is not used again this round
        continue;
      }
      while (f.next < list.size()) {
        ++steps_;
        const Bits& m = masks_[f.i][f.next];
        // A candidate is searched only when it could be strictly greater:
        // pruning the others leaves every choice, tie-breaks included, as
        // the plain recursion makes it.
        if (!intersects(f.key, m) &&
            list[f.next].reduction + upper_bound(f.i + 1, unite(f.key, m)) > f.result.first)
          break;
        ++f.next;
      }
      if (f.next < list.size()) {
        f.waiting = true;
        Bits key = unite(f.key, masks_[f.i][f.next]);
        call(f.i + 1, key);
        continue;
      }
      value = f.result;
      if (use_memo_) memo_[f.i].emplace(std::move(f.key), f.result);
      stack.pop_back();
    }
    return value;
  }

  const std::vector<std::vector<ResistanceCandidate>>& candidates_;
  std::vector<std::vector<Bits>> masks_;
  std::vector<Bits> future_;  // packets named by candidates of entries i and later
  Bits empty_;
  bool use_memo_;
  std::vector<MemoMap<Bits>> memo_;
  std::vector<int64_t> suffix_sum_;  // sum of each later entry's largest reduction
  std::vector<int64_t> suffix_max_;  // the largest reduction of any later entry
  int64_t steps_ = 0;
};

// The plain recursion for the small searches of ordinary creatures, with
// packet indices as bits and no tables, so it allocates nothing.
// Each entry has at least one candidate, so a product of (candidates + 1)
// within PLAIN_SEARCH_LIMIT means at most 9 entries.
class PlainSearch {
 public:
  static constexpr size_t MAX_ENTRIES = 9;

  // True when the entries (given by their candidates' end indices) are few
  // enough for this search.
  static bool fits(const uint32_t* entry_ends, size_t entry_count) {
    if (entry_count > MAX_ENTRIES) return false;
    int64_t product = 1;
    uint32_t begin = 0;
    for (size_t i = 0; i < entry_count; ++i) {
      product =
          std::min<int64_t>(product * int64_t(entry_ends[i] - begin + 1), PLAIN_SEARCH_LIMIT + 1);
      begin = entry_ends[i];
    }
    return product <= PLAIN_SEARCH_LIMIT;
  }

  PlainSearch(const uint64_t* masks, const int64_t* reductions, const uint32_t* entry_ends,
              size_t entry_count)
      : masks_(masks), reductions_(reductions), ends_(entry_ends), count_(entry_count) {}

  int64_t run(int* chosen) { return best(0, 0, 0, chosen); }
  int64_t steps() const { return steps_; }

 private:
  // Best total of entries i.., its choices written to chosen[i..].
  int64_t best(size_t i, uint32_t begin, uint64_t used, int* chosen) {
    if (i == count_) return 0;
    const uint32_t end = ends_[i];
    int64_t result = best(i + 1, end, used, chosen);
    chosen[i] = -1;
    int trial[MAX_ENTRIES];
    for (uint32_t k = begin; k < end; ++k) {
      ++steps_;
      const uint64_t m = masks_[k];
      if (used & m) continue;
      int64_t total = reductions_[k] + best(i + 1, end, used | m, trial);
      if (total > result) {
        result = total;
        chosen[i] = int(k - begin);
        for (size_t j = i + 1; j < count_; ++j) chosen[j] = trial[j];
      }
    }
    return result;
  }

  const uint64_t* masks_;  // every candidate's packets, entry by entry
  const int64_t* reductions_;
  const uint32_t* ends_;
  size_t count_;
  int64_t steps_ = 0;
};

// The packets of every candidate as one bit set each, when every index is
// below 64; false otherwise.
bool small_masks(const std::vector<std::vector<ResistanceCandidate>>& candidates, int packet_count,
                 std::vector<uint64_t>& masks) {
  for (const auto& list : candidates) {
    for (const ResistanceCandidate& c : list) {
      uint64_t m = 0;
      for (int p : c.packets) {
        if (p < 0 || p >= packet_count) continue;
        if (p >= 64) return false;
        m |= uint64_t(1) << p;
      }
      masks.push_back(m);
    }
  }
  return true;
}

}  // namespace

ResistanceAssignment assign_resistances(
    const std::vector<std::vector<ResistanceCandidate>>& candidates, int packet_count) {
  const size_t n = candidates.size();
  int64_t plain_product = 1;
  size_t candidate_count = 0;
  for (const auto& list : candidates) {
    plain_product =
        std::min<int64_t>(plain_product * int64_t(list.size() + 1), PLAIN_SEARCH_LIMIT + 1);
    candidate_count += list.size();
  }
  if (plain_product <= PLAIN_SEARCH_LIMIT && n <= PlainSearch::MAX_ENTRIES) {
    std::vector<uint64_t> masks;
    masks.reserve(candidate_count);
    if (small_masks(candidates, packet_count, masks)) {
      std::vector<int64_t> reductions;
      reductions.reserve(candidate_count);
      uint32_t ends[PlainSearch::MAX_ENTRIES];
      for (size_t i = 0; i < n; ++i) {
        for (const ResistanceCandidate& c : candidates[i]) reductions.push_back(c.reduction);
        ends[i] = uint32_t(reductions.size());
      }
      int chosen[PlainSearch::MAX_ENTRIES];
      PlainSearch search(masks.data(), reductions.data(), ends, n);
      ResistanceAssignment out;
      out.total = search.run(chosen);
      out.chosen.assign(chosen, chosen + n);
      out.steps = search.steps();
      return out;
    }
  }
  // Only packets that some candidate names take part; number them densely.
  std::vector<int> dense(size_t(std::max(packet_count, 0)), -1);
  int relevant = 0;
  int64_t product = 1;
  for (const auto& list : candidates) {
    for (const ResistanceCandidate& c : list)
      for (int p : c.packets)
        if (p >= 0 && p < packet_count && dense[size_t(p)] < 0) dense[size_t(p)] = relevant++;
    product = std::min<int64_t>(product * int64_t(list.size() + 1), PLAIN_SEARCH_LIMIT + 1);
  }
  bool memo = product > PLAIN_SEARCH_LIMIT;

  auto build = [&](auto empty, auto set_bit) {
    using Bits = decltype(empty);
    std::vector<std::vector<Bits>> masks(n);
    for (size_t i = 0; i < n; ++i) {
      for (const ResistanceCandidate& c : candidates[i]) {
        Bits m = empty;
        for (int p : c.packets)
          if (p >= 0 && p < packet_count) set_bit(m, dense[size_t(p)]);
        masks[i].push_back(m);
      }
    }
    std::vector<Bits> future(n + 1, empty);
    for (size_t i = n; i-- > 0;) {
      future[i] = future[i + 1];
      for (const Bits& m : masks[i]) future[i] = unite(future[i], m);
    }
    return Search<Bits>(candidates, std::move(masks), std::move(future), empty, memo).run();
  };

  if (relevant <= 64)
    return build(uint64_t(0), [](uint64_t& m, int bit) { m |= uint64_t(1) << bit; });
  WideBits empty;
  empty.w.assign(size_t((relevant + 63) / 64), 0);
  return build(empty,
               [](WideBits& m, int bit) { m.w[size_t(bit / 64)] |= uint64_t(1) << (bit % 64); });
}

bool assign_small_resistances(const uint64_t* masks, const int64_t* reductions,
                              const uint32_t* entry_ends, size_t entry_count, int* chosen,
                              int64_t& total) {
  if (!PlainSearch::fits(entry_ends, entry_count)) return false;
  total = PlainSearch(masks, reductions, entry_ends, entry_count).run(chosen);
  return true;
}

}  // namespace vellicor
