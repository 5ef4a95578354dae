// Pair kerning read from an OpenType GPOS table: the pair-adjustment lookups
// of the "kern" feature. FreeType reads only the old `kern` table, and the
// game's two faces keep their kerning in GPOS alone.
//
// Only the first glyph's horizontal advance change is used (what kerning
// is in horizontal text). Every offset is checked against the table's size,
// so a damaged font gives no kerning rather than a bad read.
#pragma once

#include <cstdint>
#include <vector>

namespace vellicor::engine {

class GposKerning {
 public:
  // The raw GPOS table. Empty, malformed or kerning-less tables give an
  // object whose pairs are all 0.
  explicit GposKerning(std::vector<uint8_t> table);

  bool is_empty() const { return subtables_.empty(); }
  // The advance change after `left` when `right` follows, in font units.
  int32_t pair(uint32_t left, uint32_t right) const;

 private:
  struct Subtable {
    uint32_t offset;  // of the PairPos subtable within the table
    int lookup;       // the lookup it belongs to: one adjustment per lookup
  };
  bool pair_in(const Subtable& s, uint32_t left, uint32_t right, int32_t& value) const;
  int coverage_index(uint32_t offset, uint32_t glyph) const;
  int class_of(uint32_t offset, uint32_t glyph) const;
  bool in_range(uint32_t offset, uint32_t size) const;
  uint16_t u16(uint32_t at) const;

  std::vector<uint8_t> table_;
  std::vector<Subtable> subtables_;
};

}  // namespace vellicor::engine
