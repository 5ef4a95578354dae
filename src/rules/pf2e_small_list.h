// A list of plain values that keeps its first N items in place and moves to
// the heap only past them. The rules' inner steps work on a handful of
// packets, entries and labels, and a heap list per step cost more than the
// step itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace vellicor::rules {

template <typename T, size_t N>
class SmallList {
  static_assert(std::is_trivially_copyable_v<T>, "items are copied as plain bytes");

 public:
  SmallList() = default;
  SmallList(size_t n, const T& fill) { resize(n, fill); }
  // Items point into the list itself, so it stays where it was made.
  SmallList(const SmallList&) = delete;
  SmallList& operator=(const SmallList&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }

  void clear() { size_ = 0; }
  void reserve(size_t n) {
    if (n > capacity_) grow_to(n);
  }
  void resize(size_t n, const T& fill = T()) {
    reserve(n);
    for (size_t i = size_; i < n; ++i) data_[i] = fill;
    size_ = n;
  }
  void push_back(const T& v) {
    if (size_ == capacity_) grow_to(capacity_ * 2);
    data_[size_++] = v;
  }

 private:
  void grow_to(size_t n) {
    std::vector<T> bigger(std::max(n, capacity_ * 2));
    std::copy(data_, data_ + size_, bigger.begin());
    heap_ = std::move(bigger);
    data_ = heap_.data();
    capacity_ = heap_.size();
  }

  T inline_[N];
  T* data_ = inline_;
  size_t size_ = 0;
  size_t capacity_ = N;
  std::vector<T> heap_;
};

}  // namespace vellicor::rules
