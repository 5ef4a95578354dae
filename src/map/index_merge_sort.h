// Stable merge sort of the indices 0..n−1 under a caller's less-than.
//
// The terrain orders its candidates by a score where nearly equal scores
// (|a − b| < 0.00001 × max(1, |a|)) count as equal and fall back to a second
// key. Such a relation is not transitive (a ≈ b and b ≈ c without a ≈ c), so
// it is no strict weak ordering and std::sort or std::stable_sort with it
// would be undefined behaviour. A merge sort is defined for any comparator:
// it only asks about the pairs it merges, and its result follows from those
// answers alone, so the terrain's orders are the same on every build. An
// element of the right run moves ahead only when less(right, left) holds, so
// elements the comparator cannot tell apart keep their original order.
#pragma once

#include <cstddef>
#include <vector>

namespace vellicor {

namespace detail {

template <typename Less>
void merge_sort_range(std::vector<size_t>& items, std::vector<size_t>& buffer, size_t lo, size_t hi,
                      Less& less) {
  if (hi - lo < 2) return;
  const size_t mid = lo + (hi - lo) / 2;
  merge_sort_range(items, buffer, lo, mid, less);
  merge_sort_range(items, buffer, mid, hi, less);
  size_t left = lo;
  size_t right = mid;
  size_t out = lo;
  while (left < mid && right < hi) {
    if (less(items[right], items[left])) {
      buffer[out++] = items[right++];
    } else {
      buffer[out++] = items[left++];
    }
  }
  while (left < mid) buffer[out++] = items[left++];
  while (right < hi) buffer[out++] = items[right++];
  for (size_t i = lo; i < hi; ++i) items[i] = buffer[i];
}

}  // namespace detail

// less(a, b) receives two indices and says whether element a goes before b.
template <typename Less>
std::vector<size_t> merge_sorted_indices(size_t count, Less less) {
  std::vector<size_t> items(count);
  for (size_t i = 0; i < count; ++i) items[i] = i;
  std::vector<size_t> buffer(count);
  detail::merge_sort_range(items, buffer, 0, count, less);
  return items;
}

}  // namespace vellicor
