// The resistance assignment step of damage resolution, on its own so that its
// search can be checked and counted: each entry picks at most one of its
// candidate packet groups, no packet serves two picks, and the sum of the
// picked reductions is as large as possible.
//
// Tie-breaks: entries are searched in order; for entry i the assignment that
// leaves i out is taken first, then each candidate in order replaces the
// best only when its total is strictly greater. So an entry is used only
// when it strictly raises the total, and the first best group wins.
//
// The plain recursion explores the product over entries of (candidates + 1)
// and a record with many broad entries ("all", "physical") made it
// exponential. The result of a sub-search depends only on the entry index
// and on which still-relevant packets are used, so sub-searches are memoised
// on exactly that; and a candidate whose reduction plus an upper bound of
// the later entries cannot be strictly greater than the best so far is not
// searched. Both leave every choice as the plain recursion makes it. The
// search keeps its own stack, so any number of entries is safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellicor {

struct ResistanceCandidate {
  std::vector<int> packets;  // packet indices, ascending
  int64_t reduction = 0;     // above 0
};

struct ResistanceAssignment {
  // Per entry, the index of the chosen candidate, or -1.
  std::vector<int> chosen;
  int64_t total = 0;
  // Candidate evaluations made; what the memo bounds.
  int64_t steps = 0;
};

// `candidates[i]` are entry i's candidates in group order; packet indices are
// below `packet_count`.
ResistanceAssignment assign_resistances(
    const std::vector<std::vector<ResistanceCandidate>>& candidates, int packet_count);

// The same choice for the few entries of ordinary damage, with no lists
// built: candidate k has the packet set `masks[k]` (bit p for packet p) and
// `reductions[k]`, and entry i's candidates are k in [entry_ends[i - 1],
// entry_ends[i]) (from 0 for the first entry). Writes each entry's choice,
// within its own candidates or -1, to `chosen` and returns the total; false
// (nothing written) when the search is past the small size, for
// assign_resistances to take.
bool assign_small_resistances(const uint64_t* masks, const int64_t* reductions,
                              const uint32_t* entry_ends, size_t entry_count, int* chosen,
                              int64_t& total);

}  // namespace vellicor
