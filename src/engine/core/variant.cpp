/*
 * Implements a Variant that holds a value of one of several types, and Array and Dictionary as
 * handles on storage that copies share until one of them changes. A method that changes items in
 * place calls detach() first, which clones the storage if another handle holds it; reading methods
 * skip this and take a null handle as empty. A Dictionary keeps its entries in the order they were
 * added and finds keys through Variant's == and, once it is large, its hash(). The typed readers
 * fall back to a default or an empty value on a wrong type, and both text forms come from one
 * recursive writer.
 */
#include "engine/core/variant.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/text.h"

namespace vellicor::engine {

// The storage behind an Array handle. Several handles may point at one ArrayData, so it may be
// changed only through a handle that has just detached.
struct ArrayData {
  std::vector<Variant> items;
};

// Small dictionaries search their entries; larger ones keep a hash index.
// Records of a few dozen keys are the common case, and scanning their text
// keys costs less than hashing a key and allocating an index node for each
// entry, so the index starts only past INDEX_THRESHOLD entries.
// The index is rebuilt after an erase (erases are rare in records).
struct DictionaryData {
  // find_index, rebuild_index and push must agree on this limit: with 32 entries the index is
  // empty and not consulted, with 33 it must cover them all.
  static constexpr size_t INDEX_THRESHOLD = 32;
  // First allocation of the entries: most records have a few keys.
  static constexpr size_t FIRST_CAPACITY = 4;
  std::vector<Dictionary::Entry> entries;
  // Maps a key to its position in `entries`. Positions, unlike pointers, stay right when detach()
  // copies the whole struct, but an erase shifts them.
  std::unordered_map<Variant, size_t, VariantHasher> index;

  // Gives the position of the key in `entries`, or -1 when it is absent.
  int64_t find_index(const Variant& key) const {
    if (entries.size() <= INDEX_THRESHOLD) {
      if (const std::string* text = key.string_ptr()) {
        // A text key equals only a text of the same characters.
        for (size_t i = 0; i < entries.size(); ++i) {
          const std::string* k = entries[i].first.string_ptr();
          if (k && *k == *text) return int64_t(i);
        }
        return -1;
      }
      // Other keys are compared with Variant's ==, so the key 1 finds an entry stored under 1.0.
      for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first == key) return int64_t(i);
      return -1;
    }
    auto it = index.find(key);
    return it == index.end() ? -1 : int64_t(it->second);
  }
  // Clearing comes before the size check, so a dictionary that shrinks from 33 entries to 32 is
  // left with no stale positions. push builds the index again if it grows back.
  void rebuild_index() {
    index.clear();
    if (entries.size() <= INDEX_THRESHOLD) return;
    index.reserve(entries.size() * 2);
    for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
  }
  // Appends without looking for a duplicate, so the caller must already have had -1 from
  // find_index for this key.
  void push(Variant key, Variant value) {
    if (entries.capacity() == 0) entries.reserve(FIRST_CAPACITY);
    entries.emplace_back(std::move(key), std::move(value));
    // Entry 33 indexes all entries at once, and later ones add only themselves. The key is read
    // back from `entries` because the parameter has been moved from.
    if (entries.size() == INDEX_THRESHOLD + 1)
      rebuild_index();
    else if (entries.size() > INDEX_THRESHOLD + 1)
      index.emplace(entries.back().first, entries.size() - 1);
  }
};

namespace {
// One lasting Nil, so that the const Array::operator[] can return a reference even for an index
// out of range.
const Variant& nil_variant() {
  static const Variant nil;
  return nil;
}
}  // namespace

// ---- Array -------------------------------------------------------------

Array::Array(std::initializer_list<Variant> items) {
  d_ = std::make_shared<ArrayData>();
  d_->items.assign(items.begin(), items.end());
}

// Makes this handle the only owner of non-null storage. A sole owner copies nothing; if two
// handles share the storage, this one gets a clone and the other keeps the old items. Pointers and
// references taken before a clone still lead to the old storage.
void Array::detach() {
  if (!d_)
    d_ = std::make_shared<ArrayData>();
  else if (d_.use_count() > 1)
    d_ = std::make_shared<ArrayData>(*d_);
}

int64_t Array::size() const {
  return d_ ? int64_t(d_->items.size()) : 0;
}
void Array::clear() {
  if (d_) {
    detach();
    d_->items.clear();
  }
}
// A negative count is taken as 0, and added places hold Nil.
void Array::resize(int64_t n) {
  detach();
  d_->items.resize(size_t(std::max<int64_t>(0, n)));
}
// Detaching comes first because a cloned vector need not keep spare capacity, so room reserved
// before the clone could be lost.
void Array::reserve(int64_t n) {
  detach();
  d_->items.reserve(size_t(std::max<int64_t>(0, n)));
}
void Array::push_back(Variant v) {
  detach();
  d_->items.push_back(std::move(v));
}
void Array::append(Variant v) {
  push_back(std::move(v));
}
void Array::append_array(const Array& other) {
  if (other.is_empty()) return;
  Array copy = other;  // safe when other is *this
  detach();
  d_->items.insert(d_->items.end(), copy.begin(), copy.end());
}
// The index is clamped, not rejected: with 3 items, -1 inserts at the front and 10 appends.
void Array::insert(int64_t index, Variant v) {
  detach();
  index = std::clamp<int64_t>(index, 0, size());
  d_->items.insert(d_->items.begin() + index, std::move(v));
}
void Array::remove_at(int64_t index) {
  if (index < 0 || index >= size()) return;
  detach();
  d_->items.erase(d_->items.begin() + index);
}
// Removes only the first equal item. When there is none, find gives -1, which remove_at ignores.
void Array::erase(const Variant& v) {
  remove_at(find(v));
}
// An empty array gives Nil, which looks the same as a stored Nil, so check is_empty() where that
// matters. detach() must come before the move, or the item would be taken out of storage that
// other handles still read.
Variant Array::pop_back() {
  if (is_empty()) return {};
  detach();
  Variant v = std::move(d_->items.back());
  d_->items.pop_back();
  return v;
}
// Moves the remaining items down by one place, so the cost grows with the length, unlike pop_back.
Variant Array::pop_front() {
  if (is_empty()) return {};
  detach();
  Variant v = std::move(d_->items.front());
  d_->items.erase(d_->items.begin());
  return v;
}
const Variant& Array::operator[](int64_t i) const {
  if (i < 0 || i >= size()) return nil_variant();
  return d_->items[size_t(i)];
}
// The index must be in range, as this form neither grows the array nor falls back to Nil. Do not
// hold the reference while the Array is copied: a later write through it would not detach and
// would show in both.
Variant& Array::operator[](int64_t i) {
  assert(i >= 0 && i < size());
  detach();
  return d_->items[size_t(i)];
}
Variant Array::get(int64_t i) const {
  return (*this)[i];
}
// An index out of range is ignored; set does not extend the array.
void Array::set(int64_t i, Variant v) {
  if (i < 0 || i >= size()) return;
  detach();
  d_->items[size_t(i)] = std::move(v);
}
bool Array::has(const Variant& v) const {
  return find(v) >= 0;
}
// Matches by Variant's ==, so looking for 1 also stops at 1.0. A null handle has size 0, so the
// loop does not reach d_.
int64_t Array::find(const Variant& v) const {
  for (int64_t i = 0; i < size(); ++i)
    if (d_->items[size_t(i)] == v) return i;
  return -1;
}
int64_t Array::count(const Variant& v) const {
  int64_t n = 0;
  for (const Variant& x : *this) n += x == v ? 1 : 0;
  return n;
}
// Takes items from b up to but not including e. The end is clamped to at least b, so with 5 items
// slice(3, 1) becomes 3 to 3 and is empty; negative positions count as 0, not from the end.
Array Array::slice(int64_t b, int64_t e) const {
  Array out;
  b = std::clamp<int64_t>(b, 0, size());
  e = std::clamp<int64_t>(e, b, size());
  for (int64_t i = b; i < e; ++i) out.push_back(d_->items[size_t(i)]);
  return out;
}
void Array::reverse() {
  if (size() < 2) return;
  detach();
  std::reverse(d_->items.begin(), d_->items.end());
}
// The sort is stable: items that `less` puts neither before the other keep their order. `less`
// must be a strict weak ordering, so it has to return false for equal items.
void Array::sort_custom(const std::function<bool(const Variant&, const Variant&)>& less) {
  if (size() < 2) return;
  detach();
  std::stable_sort(d_->items.begin(), d_->items.end(), less);
}
const Variant* Array::begin() const {
  return d_ ? d_->items.data() : nullptr;
}
const Variant* Array::end() const {
  return d_ ? d_->items.data() + d_->items.size() : nullptr;
}
// Mutable iteration detaches even if nothing is written. Whichever of begin() and end() runs first
// does the clone and the second finds a sole owner, so both pointers belong to the same storage.
Variant* Array::begin() {
  if (!d_) return nullptr;
  detach();
  return d_->items.data();
}
Variant* Array::end() {
  if (!d_) return nullptr;
  detach();
  return d_->items.data() + d_->items.size();
}
// A null handle equals an allocated but empty one, since both have size 0 and the loop compares
// nothing. Handles on the same storage are equal without a look at the items.
bool Array::operator==(const Array& o) const {
  if (size() != o.size()) return false;
  if (d_ == o.d_) return true;
  for (int64_t i = 0; i < size(); ++i)
    if (!(d_->items[size_t(i)] == o.d_->items[size_t(i)])) return false;
  return true;
}

// ---- Dictionary --------------------------------------------------------

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
  if (entries.size() == 0) return;
  detach();
  d_->entries.reserve(entries.size());
  for (const Entry& e : entries) set(e.first, e.second);
}

void Dictionary::detach() {
  if (!d_)
    d_ = std::make_shared<DictionaryData>();
  else if (d_.use_count() > 1)
    d_ = std::make_shared<DictionaryData>(*d_);
}

int64_t Dictionary::size() const {
  return d_ ? int64_t(d_->entries.size()) : 0;
}
// Letting go of the storage leaves other holders untouched and needs no clone; the next write
// allocates afresh.
void Dictionary::clear() {
  if (!d_) return;
  d_.reset();
}
bool Dictionary::has(const Variant& key) const {
  return d_ && d_->find_index(key) >= 0;
}
// Null means that the key is absent, while a stored Nil gives a pointer to it. The pointer is good
// only until the dictionary changes, as a push may move the entries and an erase shifts them.
const Variant* Dictionary::find(const Variant& key) const {
  if (!d_) return nullptr;
  int64_t i = d_->find_index(key);
  return i < 0 ? nullptr : &d_->entries[size_t(i)].second;
}
Variant Dictionary::get(const Variant& key, const Variant& def) const {
  const Variant* v = find(key);
  return v ? *v : def;
}
Variant Dictionary::get(const Variant& key) const {
  const Variant* v = find(key);
  return v ? *v : Variant();
}
// An existing entry keeps its place and its stored key; only the value changes. Setting 1.0 where
// the key 1 exists leaves the key as the int 1.
void Dictionary::set(const Variant& key, Variant value) {
  detach();
  int64_t i = d_->find_index(key);
  if (i >= 0)
    d_->entries[size_t(i)].second = std::move(value);
  else
    d_->push(key, std::move(value));
}
// The key is moved only after find_index has read it, and only when a new entry is needed.
void Dictionary::set(Variant&& key, Variant value) {
  detach();
  int64_t i = d_->find_index(key);
  if (i >= 0)
    d_->entries[size_t(i)].second = std::move(value);
  else
    d_->push(std::move(key), std::move(value));
}
// A missing key is added with Nil, so even a read through this operator can grow the dictionary;
// use find or get to look without adding. The reference lasts only until the next change to the
// entries.
Variant& Dictionary::operator[](const Variant& key) {
  detach();
  int64_t i = d_->find_index(key);
  if (i < 0) {
    d_->push(key, Variant());
    i = int64_t(d_->entries.size()) - 1;
  }
  return d_->entries[size_t(i)].second;
}
// The search runs before detach(), so an absent key costs no clone. The position stays right
// afterwards because a clone keeps the order of the entries.
bool Dictionary::erase(const Variant& key) {
  if (!d_) return false;
  int64_t i = d_->find_index(key);
  if (i < 0) return false;
  detach();
  d_->entries.erase(d_->entries.begin() + i);
  d_->rebuild_index();
  return true;
}
// Without `overwrite`, keys already here keep their values, and new keys are appended in the order
// of `other`. The local copy keeps the source entries alive and unchanged while set writes, even
// when a dictionary is merged into itself.
void Dictionary::merge(const Dictionary& other, bool overwrite) {
  Dictionary copy = other;
  for (const Entry& e : copy)
    if (overwrite || !has(e.first)) set(e.first, e.second);
}
Array Dictionary::keys() const {
  Array out;
  out.reserve(size());
  for (const Entry& e : *this) out.push_back(e.first);
  return out;
}
Array Dictionary::values() const {
  Array out;
  out.reserve(size());
  for (const Entry& e : *this) out.push_back(e.second);
  return out;
}

// The typed getters use `def` in two cases: the key is absent, or its value does not read as the
// wanted type. A caller who must tell these apart needs find.
bool Dictionary::get_bool(const Variant& key, bool def) const {
  const Variant* v = find(key);
  return v ? v->as_bool(def) : def;
}
// A real counts only if it is whole: a stored 2.0 gives 2, a stored 2.5 gives `def`.
int64_t Dictionary::get_int(const Variant& key, int64_t def) const {
  const Variant* v = find(key);
  return v ? v->as_int(def) : def;
}
double Dictionary::get_float(const Variant& key, double def) const {
  const Variant* v = find(key);
  return v ? v->as_float(def) : def;
}
std::string Dictionary::get_string(const Variant& key, const std::string& def) const {
  const Variant* v = find(key);
  return v ? v->as_string(def) : def;
}
Vector2 Dictionary::get_vector2(const Variant& key, Vector2 def) const {
  const Variant* v = find(key);
  return v ? v->as_vector2(def) : def;
}
Vector2i Dictionary::get_vector2i(const Variant& key, Vector2i def) const {
  const Variant* v = find(key);
  return v ? v->as_vector2i(def) : def;
}
Vector3 Dictionary::get_vector3(const Variant& key, Vector3 def) const {
  const Variant* v = find(key);
  return v ? v->as_vector3(def) : def;
}
Rect2 Dictionary::get_rect2(const Variant& key, Rect2 def) const {
  const Variant* v = find(key);
  return v ? v->as_rect2(def) : def;
}
Rect2i Dictionary::get_rect2i(const Variant& key, Rect2i def) const {
  const Variant* v = find(key);
  return v ? v->as_rect2i(def) : def;
}
Color Dictionary::get_color(const Variant& key, Color def) const {
  const Variant* v = find(key);
  return v ? v->as_color(def) : def;
}
// The value is not converted: anything but an array gives `def`, even a single item that could
// have been wrapped in one.
Array Dictionary::get_array(const Variant& key, const Array& def) const {
  const Variant* v = find(key);
  return v && v->is_array() ? *v->array_ptr() : def;
}
Dictionary Dictionary::get_dict(const Variant& key, const Dictionary& def) const {
  const Variant* v = find(key);
  return v && v->is_dictionary() ? *v->dict_ptr() : def;
}
ObjectRef Dictionary::get_object(const Variant& key) const {
  const Variant* v = find(key);
  return v ? v->as_object() : nullptr;
}
const Dictionary::Entry* Dictionary::begin() const {
  return d_ ? d_->entries.data() : nullptr;
}
const Dictionary::Entry* Dictionary::end() const {
  return d_ ? d_->entries.data() + d_->entries.size() : nullptr;
}
// Order does not count. Keys are unique within a dictionary, so equal sizes and a match in `o` for
// every key here are enough, with no second pass the other way.
bool Dictionary::operator==(const Dictionary& o) const {
  if (size() != o.size()) return false;
  if (d_ == o.d_) return true;
  for (const Entry& e : *this) {
    const Variant* other = o.find(e.first);
    if (!other || !(*other == e.second)) return false;
  }
  return true;
}

// ---- Variant -----------------------------------------------------------

const char* Variant::type_name(Type t) {
  switch (t) {
    case Type::NIL:
      return "Nil";
    case Type::BOOL:
      return "bool";
    case Type::INT:
      return "int";
    case Type::FLOAT:
      return "float";
    case Type::STRING:
      return "String";
    case Type::VECTOR2:
      return "Vector2";
    case Type::VECTOR2I:
      return "Vector2i";
    case Type::VECTOR3:
      return "Vector3";
    case Type::RECT2:
      return "Rect2";
    case Type::RECT2I:
      return "Rect2i";
    case Type::COLOR:
      return "Color";
    case Type::ARRAY:
      return "Array";
    case Type::DICTIONARY:
      return "Dictionary";
    case Type::OBJECT:
      return "Object";
  }
  return "?";
}

// Reads a stored bool and nothing else, so the int 1 gives `def`; booleanize is the one that
// judges other types.
bool Variant::as_bool(bool def) const {
  const bool* b = std::get_if<bool>(&v_);
  return b ? *b : def;
}
int64_t Variant::as_int(int64_t def) const {
  if (const int64_t* i = std::get_if<int64_t>(&v_)) return *i;
  if (const double* f = std::get_if<double>(&v_)) {
    // Only a whole, representable real reads as an int.
    if (std::isfinite(*f) && std::floor(*f) == *f && *f >= -9.2e18 && *f <= 9.2e18)
      return int64_t(*f);
  }
  return def;
}
// An int is widened to double, which is exact up to 2^53 in size; larger ones may be rounded.
double Variant::as_float(double def) const {
  if (const double* f = std::get_if<double>(&v_)) return *f;
  if (const int64_t* i = std::get_if<int64_t>(&v_)) return double(*i);
  return def;
}
// Does not turn other types into text: the int 5 gives `def`. stringify does that.
std::string Variant::as_string(const std::string& def) const {
  const std::string* s = std::get_if<std::string>(&v_);
  return s ? *s : def;
}
// Integer vectors widen to real ones, but as_vector2i does not go the other way, since fractions
// would be lost.
Vector2 Variant::as_vector2(Vector2 def) const {
  if (const Vector2* v = std::get_if<Vector2>(&v_)) return *v;
  if (const Vector2i* v = std::get_if<Vector2i>(&v_)) return v->to_vector2();
  return def;
}
Vector2i Variant::as_vector2i(Vector2i def) const {
  if (const Vector2i* v = std::get_if<Vector2i>(&v_)) return *v;
  return def;
}
Vector3 Variant::as_vector3(Vector3 def) const {
  const Vector3* v = std::get_if<Vector3>(&v_);
  return v ? *v : def;
}
Rect2 Variant::as_rect2(Rect2 def) const {
  const Rect2* v = std::get_if<Rect2>(&v_);
  return v ? *v : def;
}
Rect2i Variant::as_rect2i(Rect2i def) const {
  const Rect2i* v = std::get_if<Rect2i>(&v_);
  return v ? *v : def;
}
Color Variant::as_color(Color def) const {
  const Color* v = std::get_if<Color>(&v_);
  return v ? *v : def;
}
Array Variant::as_array() const {
  const Array* a = std::get_if<Array>(&v_);
  return a ? *a : Array();
}
Dictionary Variant::as_dict() const {
  const Dictionary* d = std::get_if<Dictionary>(&v_);
  return d ? *d : Dictionary();
}
ObjectRef Variant::as_object() const {
  const ObjectRef* o = std::get_if<ObjectRef>(&v_);
  return o ? *o : nullptr;
}

// Judges a value of any type: zero, empty text, empty containers, Nil and a null object are false.
bool Variant::booleanize() const {
  switch (type()) {
    case Type::NIL:
      return false;
    case Type::BOOL:
      return std::get<bool>(v_);
    case Type::INT:
      return std::get<int64_t>(v_) != 0;
    case Type::FLOAT:
      return std::get<double>(v_) != 0.0;
    case Type::STRING:
      return !std::get<std::string>(v_).empty();
    case Type::ARRAY:
      return !std::get<Array>(v_).is_empty();
    case Type::DICTIONARY:
      return !std::get<Dictionary>(v_).is_empty();
    case Type::OBJECT:
      return std::get<ObjectRef>(v_) != nullptr;
    // Vectors, rects and colours are true whatever they hold, even when every part is zero.
    default:
      return true;
  }
}

// Two ints are compared as ints because a double cannot tell large neighbours apart:
// 9007199254740993 and 9007199254740992 would become equal. An int and a real meet as doubles, so
// 1 equals 1.0. Otherwise the stored types must match, and a Vector2 never equals a Vector2i.
bool Variant::operator==(const Variant& o) const {
  if (is_number() && o.is_number()) {
    if (is_int() && o.is_int()) return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
    return as_float() == o.as_float();
  }
  return v_ == o.v_;
}

namespace {
// Folds v into h so that order matters, which keeps (1, 2) and (2, 1) from sharing a hash by
// design, as a plain sum would make them.
size_t mix(size_t h, size_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
size_t hash_float(double d) {
  if (d == 0.0) d = 0.0;  // -0 and +0 are equal
  return std::hash<double>()(d);
}
}  // namespace

size_t Variant::hash() const {
  switch (type()) {
    case Type::NIL:
      return 0;
    case Type::BOOL:
      return std::get<bool>(v_) ? 1 : 2;
    // Ints hash as the double of the same value so 1 and 1.0 meet in one bucket.
    case Type::INT:
      return hash_float(double(std::get<int64_t>(v_)));
    case Type::FLOAT:
      return hash_float(std::get<double>(v_));
    case Type::STRING:
      return std::hash<std::string>()(std::get<std::string>(v_));
    case Type::VECTOR2: {
      auto v = std::get<Vector2>(v_);
      return mix(hash_float(v.x), hash_float(v.y));
    }
    case Type::VECTOR2I: {
      auto v = std::get<Vector2i>(v_);
      return mix(std::hash<int64_t>()(v.x), std::hash<int64_t>()(v.y));
    }
    case Type::VECTOR3: {
      auto v = std::get<Vector3>(v_);
      return mix(mix(hash_float(v.x), hash_float(v.y)), hash_float(v.z));
    }
    // An object is hashed by its address, not by its content, so changing its fields does not
    // alter the hash.
    case Type::OBJECT:
      return std::hash<const void*>()(std::get<ObjectRef>(v_).get());
    // Each item adds its own hash(), so [1] and [1.0], which compare equal, also hash alike.
    case Type::ARRAY: {
      size_t h = 7;
      for (const Variant& x : std::get<Array>(v_)) h = mix(h, x.hash());
      return h;
    }
    default:
      return mix(size_t(type()), std::hash<std::string>()(to_string()));
  }
}

std::string format_real(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  // Without a precision, std::to_chars writes the shortest text that reads back as the same
  // double, so 0.1 stays "0.1". It also ignores the locale.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  // Marks a whole real as a real: 3 becomes "3.0", which keeps it apart from the int 3. Text with
  // an exponent, such as "1e+22", is left alone.
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

namespace {
void write_text(const Variant& v, std::string& out, bool top);

void write_vec(std::string& out, std::initializer_list<double> parts) {
  out += '(';
  bool first = true;
  for (double p : parts) {
    if (!first) out += ", ";
    first = false;
    out += format_real(p);
  }
  out += ')';
}

// Appends the text of v to `out`. `top` affects strings only: they are written bare when true and
// quoted when false. Nested values are written with false, so ["a, b"] and ["a", "b"] stay
// distinct.
void write_text(const Variant& v, std::string& out, bool top) {
  switch (v.type()) {
    case Variant::Type::NIL:
      out += "null";
      break;
    case Variant::Type::BOOL:
      out += v.as_bool() ? "true" : "false";
      break;
    case Variant::Type::INT:
      out += std::to_string(v.as_int());
      break;
    case Variant::Type::FLOAT:
      out += format_real(v.as_float());
      break;
    case Variant::Type::STRING:
      if (top)
        out += *v.string_ptr();
      else
        out += quote_string(*v.string_ptr());
      break;
    case Variant::Type::VECTOR2: {
      Vector2 p = v.as_vector2();
      write_vec(out, {p.x, p.y});
      break;
    }
    case Variant::Type::VECTOR2I: {
      Vector2i p = v.as_vector2i();
      // Written with std::to_string because write_vec takes doubles and would print 1 as "1.0".
      out += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
      break;
    }
    case Variant::Type::VECTOR3: {
      Vector3 p = v.as_vector3();
      write_vec(out, {p.x, p.y, p.z});
      break;
    }
    case Variant::Type::RECT2: {
      Rect2 r = v.as_rect2();
      write_vec(out, {r.position.x, r.position.y, r.size.x, r.size.y});
      break;
    }
    case Variant::Type::RECT2I: {
      Rect2i r = v.as_rect2i();
      out += "(" + std::to_string(r.position.x) + ", " + std::to_string(r.position.y) + ", " +
             std::to_string(r.size.x) + ", " + std::to_string(r.size.y) + ")";
      break;
    }
    case Variant::Type::COLOR: {
      Color c = v.as_color();
      write_vec(out, {c.r, c.g, c.b, c.a});
      break;
    }
    case Variant::Type::ARRAY: {
      out += '[';
      bool first = true;
      for (const Variant& x : *v.array_ptr()) {
        if (!first) out += ", ";
        first = false;
        write_text(x, out, false);
      }
      out += ']';
      break;
    }
    case Variant::Type::DICTIONARY: {
      out += '{';
      bool first = true;
      // Entries appear in stored order, so two dictionaries that compare equal can give different
      // text.
      for (const auto& [k, x] : *v.dict_ptr()) {
        if (!first) out += ", ";
        first = false;
        write_text(k, out, false);
        out += ": ";
        write_text(x, out, false);
      }
      out += '}';
      break;
    }
    case Variant::Type::OBJECT: {
      ObjectRef o = v.as_object();
      out += o ? "<" + o->get_class_name() + ">" : "<null>";
      break;
    }
  }
}
}  // namespace

// A string comes out quoted and escaped here, even when it is the whole value.
std::string Variant::to_string() const {
  std::string out;
  write_text(*this, out, false);
  return out;
}

// Differs from to_string only for a Variant that is itself a string, which comes out as it is;
// strings inside an array or dictionary are still quoted.
std::string Variant::stringify() const {
  std::string out;
  write_text(*this, out, true);
  return out;
}

// ---- typed lists -------------------------------------------------------

Array to_array(const std::vector<Vector2>& points) {
  Array a;
  a.reserve(int64_t(points.size()));
  for (Vector2 p : points) a.push_back(p);
  return a;
}
Array to_array(const std::vector<double>& values) {
  Array a;
  a.reserve(int64_t(values.size()));
  for (double v : values) a.push_back(v);
  return a;
}
Array to_array(const std::vector<int64_t>& values) {
  Array a;
  a.reserve(int64_t(values.size()));
  for (int64_t v : values) a.push_back(v);
  return a;
}
Array to_array(const std::vector<std::string>& values) {
  Array a;
  a.reserve(int64_t(values.size()));
  for (const std::string& v : values) a.push_back(v);
  return a;
}
// An item that is not a vector is not skipped but becomes the default of as_vector2. The list
// therefore has the length of the array and positions match; the other list readers below work the
// same way.
std::vector<Vector2> to_vector2_list(const Array& a) {
  std::vector<Vector2> out;
  out.reserve(size_t(a.size()));
  for (const Variant& v : a) out.push_back(v.as_vector2());
  return out;
}
std::vector<double> to_float_list(const Array& a) {
  std::vector<double> out;
  out.reserve(size_t(a.size()));
  for (const Variant& v : a) out.push_back(v.as_float());
  return out;
}
// Reals pass only when whole, by the rule of as_int, so 2.5 becomes the default and is not
// truncated.
std::vector<int64_t> to_int_list(const Array& a) {
  std::vector<int64_t> out;
  out.reserve(size_t(a.size()));
  for (const Variant& v : a) out.push_back(v.as_int());
  return out;
}
// Numbers are not written out as text here; an item that is not a string becomes the default of
// as_string.
std::vector<std::string> to_string_list(const Array& a) {
  std::vector<std::string> out;
  out.reserve(size_t(a.size()));
  for (const Variant& v : a) out.push_back(v.as_string());
  return out;
}

}  // namespace vellicor::engine
