/*
 * The constructor walks the table from script to language, feature and lookup, and keeps just the
 * offsets of usable pair subtables, in lookup order. pair() then searches the raw bytes at each
 * call: pair_in() finds the left glyph through coverage_index(), then the right one in a sorted
 * list or by the classes from class_of(). Numbers are read big-endian through u16(), which gives 0
 * past the end, so a count that lies outside the table reads as empty.
 */
#include "engine/render/gpos_kerning.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vellicor::engine {

namespace {

constexpr uint16_t LOOKUP_PAIR = 2;
constexpr uint16_t LOOKUP_EXTENSION = 9;
constexpr uint16_t VALUE_X_ADVANCE = 0x0004;
// A lookup list longer than this is no font we drew.
constexpr int MAX_LOOKUPS = 4096;

// Bytes of a value record of this format: two per field present.
uint32_t value_size(uint16_t format) {
  return 2u * uint32_t(std::popcount(unsigned(format & 0xff)));
}

// Where XAdvance sits in a value record (after XPlacement and YPlacement).
uint32_t x_advance_at(uint16_t format) {
  // Format 0x0005 has XPlacement but no YPlacement, so its advance is at byte 2 of a 4-byte
  // record.
  return 2u * uint32_t(std::popcount(unsigned(format & 0x3)));
}

}  // namespace

bool GposKerning::in_range(uint32_t offset, uint32_t size) const {
  // Summed in 64 bits, since a 32-bit sum near the top of the range would wrap round and pass.
  return uint64_t(offset) + size <= table_.size();
}

uint16_t GposKerning::u16(uint32_t at) const {
  if (!in_range(at, 2)) return 0;
  return uint16_t((table_[at] << 8) | table_[at + 1]);
}

GposKerning::GposKerning(std::vector<uint8_t> table) : table_(std::move(table)) {
  // An early return here leaves subtables_ empty, and pair() then gives 0 for every pair.
  if (!in_range(0, 10) || u16(0) != 1) return;
  const uint32_t scripts = u16(4), features = u16(6), lookups = u16(8);
  if (scripts == 0 || features == 0 || lookups == 0) return;

  // The kern features of one script's default language: Latin, else the
  // default script, else the first script that has any. Taking every
  // script's would apply a face's Latin kerning twice where two scripts
  // list separate copies of it.
  auto kern_lookups_of = [&](uint32_t script) {
    std::vector<int> out;
    // An offset of 0 means the script has no default language; the empty result sends the search
    // on to the next script.
    const uint32_t lang = u16(script) ? script + u16(script) : 0;
    if (!lang) return out;
    const uint16_t count = u16(lang + 4);
    for (uint16_t i = 0; i < count; ++i) {
      const uint16_t feature_index = u16(lang + 6 + 2u * i);
      if (feature_index >= u16(features)) continue;
      const uint32_t record = features + 2 + 6u * feature_index;
      if (!in_range(record, 6) || std::memcmp(&table_[record], "kern", 4) != 0) continue;
      const uint32_t feature = features + u16(record + 4);
      const uint16_t n = u16(feature + 2);
      for (uint16_t k = 0; k < n; ++k) out.push_back(u16(feature + 4 + 2u * k));
    }
    return out;
  };
  std::vector<int> chosen;
  const uint16_t script_count = u16(scripts);
  for (const char* want : {"latn", "DFLT", ""}) {
    for (uint16_t i = 0; i < script_count && chosen.empty(); ++i) {
      const uint32_t record = scripts + 2 + 6u * i;
      if (!in_range(record, 6)) break;
      if (*want && std::memcmp(&table_[record], want, 4) != 0) continue;
      chosen = kern_lookups_of(scripts + u16(record + 4));
    }
    if (!chosen.empty()) break;
  }

  // Lookups apply in the lookup list's order, each once.
  std::sort(chosen.begin(), chosen.end());
  // The sorted order also keeps one lookup's subtables side by side in subtables_, which pair()
  // needs to skip the rest of a lookup after a match.
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  const uint16_t lookup_count = u16(lookups);
  for (int index : chosen) {
    if (index >= lookup_count || index >= MAX_LOOKUPS) continue;
    const uint32_t lookup = lookups + u16(lookups + 2 + 2u * uint32_t(index));
    const uint16_t type = u16(lookup);
    if (type != LOOKUP_PAIR && type != LOOKUP_EXTENSION) continue;
    const uint16_t count = u16(lookup + 4);
    for (uint16_t s = 0; s < count; ++s) {
      uint32_t sub = lookup + u16(lookup + 6 + 2u * s);
      if (type == LOOKUP_EXTENSION) {
        if (u16(sub) != 1 || u16(sub + 2) != LOOKUP_PAIR || !in_range(sub, 8)) continue;
        // The extension's offset has 32 bits and counts from the extension subtable itself, not
        // from the lookup, so `sub` must still be the extension's start when it is added.
        const uint32_t ext = (uint32_t(u16(sub + 4)) << 16) | u16(sub + 6);
        if (uint64_t(sub) + ext > table_.size()) continue;
        sub += ext;
      }
      const uint16_t format = u16(sub);
      if ((format == 1 || format == 2) && in_range(sub, 10)) subtables_.push_back({sub, index});
    }
  }
}

int GposKerning::coverage_index(uint32_t offset, uint32_t glyph) const {
  const uint16_t format = u16(offset), count = u16(offset + 2);
  if (format == 1) {
    int lo = 0, hi = int(count) - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const uint16_t g = u16(offset + 4 + 2u * uint32_t(mid));
      // Past the end u16() gives 0, which would pass for glyph 0, so a match counts only when its
      // bytes are in the table.
      if (g == glyph) return in_range(offset + 4 + 2u * uint32_t(mid), 2) ? mid : -1;
      if (g < glyph)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
  } else if (format == 2) {
    int lo = 0, hi = int(count) - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const uint32_t r = offset + 4 + 6u * uint32_t(mid);
      if (!in_range(r, 6)) return -1;
      // A range holds its first glyph's coverage index: with glyphs 10 to 14 starting at index 3,
      // glyph 12 has index 5.
      const uint16_t start = u16(r), end = u16(r + 2);
      if (glyph < start)
        hi = mid - 1;
      else if (glyph > end)
        lo = mid + 1;
      else
        return int(u16(r + 4)) + int(glyph - start);
    }
  }
  return -1;
}

// A glyph that is not listed belongs to class 0, which is a class with its own row and column in
// the pair matrix, so 0 is an answer and not a failure.
int GposKerning::class_of(uint32_t offset, uint32_t glyph) const {
  const uint16_t format = u16(offset);
  if (format == 1) {
    const uint16_t start = u16(offset + 2), count = u16(offset + 4);
    if (glyph < start || glyph - start >= count) return 0;
    return u16(offset + 6 + 2u * (glyph - start));
  }
  if (format == 2) {
    int lo = 0, hi = int(u16(offset + 2)) - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const uint32_t r = offset + 4 + 6u * uint32_t(mid);
      if (!in_range(r, 6)) return 0;
      const uint16_t start = u16(r), end = u16(r + 2);
      if (glyph < start)
        hi = mid - 1;
      else if (glyph > end)
        lo = mid + 1;
      else
        return u16(r + 4);
    }
  }
  return 0;
}

// True ends the search of this lookup, even when the adjustment found is 0; false leaves `value`
// alone and lets the lookup's next subtable try.
bool GposKerning::pair_in(const Subtable& s, uint32_t left, uint32_t right, int32_t& value) const {
  const uint32_t sub = s.offset;
  const int covered = coverage_index(sub + u16(sub + 2), left);
  if (covered < 0) return false;
  const uint16_t format1 = u16(sub + 4), format2 = u16(sub + 6);
  const uint32_t size1 = value_size(format1), size2 = value_size(format2);
  auto advance_at = [&](uint64_t record) {
    // A first record without XAdvance gives 0, though the pair still counts as found. The stored
    // number is signed: 0xFFCE is -50.
    if (!(format1 & VALUE_X_ADVANCE) || record + size1 > table_.size()) return int32_t(0);
    return int32_t(int16_t(u16(uint32_t(record) + x_advance_at(format1))));
  };
  if (u16(sub) == 1) {
    if (covered >= u16(sub + 8)) return false;
    const uint32_t set = sub + u16(sub + 10 + 2u * uint32_t(covered));
    // One entry is the second glyph's id and both value records; the second record is not used but
    // must be stepped over.
    const uint32_t stride = 2 + size1 + size2;
    int lo = 0, hi = int(u16(set)) - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const uint32_t r = set + 2 + stride * uint32_t(mid);
      if (!in_range(r, stride)) return false;
      const uint16_t second = u16(r);
      if (second == right) {
        value = advance_at(r + 2);
        return true;
      }
      if (second < right)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
    return false;  // the next subtable of the lookup may have the pair
  }
  const uint32_t class1 = uint32_t(class_of(sub + u16(sub + 8), left));
  const uint32_t class2 = uint32_t(class_of(sub + u16(sub + 10), right));
  const uint16_t class1_count = u16(sub + 12), class2_count = u16(sub + 14);
  if (class1 >= class1_count || class2 >= class2_count) return false;
  // The matrix goes row by row: class1 2 and class2 3 with five second classes is record 13, so
  // with 2 bytes a record it starts at byte 16 + 26 = 42 of the subtable.
  value = advance_at(sub + 16 + (uint64_t(class1) * class2_count + class2) * (size1 + size2));
  return true;
}

int32_t GposKerning::pair(uint32_t left, uint32_t right) const {
  int32_t total = 0;
  int done_lookup = -1;
  for (const Subtable& s : subtables_) {
    // The first subtable that has the pair decides for its lookup, while different lookups add up:
    // -40 and 10 give -30.
    if (s.lookup == done_lookup) continue;
    int32_t v = 0;
    if (pair_in(s, left, right, v)) {
      total += v;
      done_lookup = s.lookup;
    }
  }
  return total;
}

}  // namespace vellicor::engine
