// Variant, Array and Dictionary: the dynamic values that cross module borders
// as records (options, results, state snapshots).
//
// Array and Dictionary have value semantics: a copy is independent of the
// original (copy-on-write underneath, so copies are cheap until one side is
// changed). Object references inside them are shared, not copied.
// Dictionary keeps insertion order. An int and a float of the same value are
// equal, also as dictionary keys.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {

// Base of reference-counted objects a Variant can hold.
class Object {
 public:
  virtual ~Object() = default;
  virtual std::string get_class_name() const { return "Object"; }
};
using ObjectRef = std::shared_ptr<Object>;

class Variant;
struct ArrayData;
struct DictionaryData;

class Array {
 public:
  Array() = default;
  Array(std::initializer_list<Variant> items);

  int64_t size() const;
  bool is_empty() const { return size() == 0; }
  bool empty() const { return size() == 0; }
  void clear();
  void resize(int64_t n);
  void reserve(int64_t n);
  void push_back(Variant v);
  void append(Variant v);
  void append_array(const Array& other);
  void insert(int64_t index, Variant v);
  void remove_at(int64_t index);
  void erase(const Variant& v);  // first equal element
  Variant pop_back();
  Variant pop_front();
  const Variant& operator[](int64_t i) const;
  Variant& operator[](int64_t i);
  // Out of range reads as nil.
  Variant get(int64_t i) const;
  void set(int64_t i, Variant v);
  const Variant& front() const { return (*this)[0]; }
  const Variant& back() const { return (*this)[size() - 1]; }
  bool has(const Variant& v) const;
  int64_t find(const Variant& v) const;
  int64_t count(const Variant& v) const;
  Array slice(int64_t begin, int64_t end) const;
  Array duplicate() const { return *this; }
  void reverse();
  // Stable sort with the given less-than.
  void sort_custom(const std::function<bool(const Variant&, const Variant&)>& less);

  const Variant* begin() const;
  const Variant* end() const;
  Variant* begin();
  Variant* end();

  bool operator==(const Array& o) const;

 private:
  void detach();
  std::shared_ptr<ArrayData> d_;
};

class Dictionary {
 public:
  using Entry = std::pair<Variant, Variant>;

  Dictionary() = default;
  Dictionary(std::initializer_list<Entry> entries);

  int64_t size() const;
  bool is_empty() const { return size() == 0; }
  bool empty() const { return size() == 0; }
  void clear();
  bool has(const Variant& key) const;
  bool contains(const Variant& key) const { return has(key); }
  // The value for key, or `def` where there is none.
  Variant get(const Variant& key, const Variant& def) const;
  Variant get(const Variant& key) const;
  // Pointer to the stored value or null; valid until the next change.
  const Variant* find(const Variant& key) const;
  void set(const Variant& key, Variant value);
  // The same, taking over a temporary key instead of copying it.
  void set(Variant&& key, Variant value);
  // Inserts nil when absent, like a map.
  Variant& operator[](const Variant& key);
  bool erase(const Variant& key);
  // Copies every entry of `other`; existing keys keep their value unless `overwrite`.
  void merge(const Dictionary& other, bool overwrite = false);
  Array keys() const;
  Array values() const;
  Dictionary duplicate() const { return *this; }

  // Typed reads: a missing key or a value of another type reads as the default.
  // get_float also takes an int; get_int takes a float only when it is whole.
  bool get_bool(const Variant& key, bool def = false) const;
  int64_t get_int(const Variant& key, int64_t def = 0) const;
  double get_float(const Variant& key, double def = 0.0) const;
  std::string get_string(const Variant& key, const std::string& def = "") const;
  Vector2 get_vector2(const Variant& key, Vector2 def = {}) const;
  Vector2i get_vector2i(const Variant& key, Vector2i def = {}) const;
  Vector3 get_vector3(const Variant& key, Vector3 def = {}) const;
  Rect2 get_rect2(const Variant& key, Rect2 def = {}) const;
  Rect2i get_rect2i(const Variant& key, Rect2i def = {}) const;
  Color get_color(const Variant& key, Color def = {}) const;
  Array get_array(const Variant& key, const Array& def = {}) const;
  Dictionary get_dict(const Variant& key, const Dictionary& def = {}) const;
  ObjectRef get_object(const Variant& key) const;

  const Entry* begin() const;
  const Entry* end() const;

  // Order-insensitive: same keys with equal values.
  bool operator==(const Dictionary& o) const;

 private:
  void detach();
  std::shared_ptr<DictionaryData> d_;
};

class Variant {
 public:
  enum class Type {
    NIL,
    BOOL,
    INT,
    FLOAT,
    STRING,
    VECTOR2,
    VECTOR2I,
    VECTOR3,
    RECT2,
    RECT2I,
    COLOR,
    ARRAY,
    DICTIONARY,
    OBJECT,
  };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(bool b) : v_(b) {}
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Variant(T i)
      : v_(static_cast<int64_t>(i)) {}
  template <typename T>
  requires std::is_floating_point_v<T> Variant(T f) : v_(static_cast<double>(f)) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(Vector2 v) : v_(v) {}
  Variant(Vector2i v) : v_(v) {}
  Variant(Vector3 v) : v_(v) {}
  Variant(Rect2 v) : v_(v) {}
  Variant(Rect2i v) : v_(v) {}
  Variant(Color v) : v_(v) {}
  Variant(Array v) : v_(std::move(v)) {}
  Variant(Dictionary v) : v_(std::move(v)) {}
  Variant(ObjectRef o) : v_(std::move(o)) {}
  template <typename T>
  requires std::is_base_of_v<Object, T> Variant(std::shared_ptr<T> o)
      : v_(ObjectRef(std::move(o))) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  static const char* type_name(Type t);
  bool is_nil() const { return type() == Type::NIL; }
  bool is_bool() const { return type() == Type::BOOL; }
  bool is_int() const { return type() == Type::INT; }
  bool is_float() const { return type() == Type::FLOAT; }
  bool is_number() const { return is_int() || is_float(); }
  bool is_string() const { return type() == Type::STRING; }
  bool is_array() const { return type() == Type::ARRAY; }
  bool is_dictionary() const { return type() == Type::DICTIONARY; }
  bool is_object() const { return type() == Type::OBJECT; }

  // Strict reads: the value when it has that type, else the default.
  // as_float also takes an int; as_int takes a float only when it is whole.
  bool as_bool(bool def = false) const;
  int64_t as_int(int64_t def = 0) const;
  double as_float(double def = 0.0) const;
  std::string as_string(const std::string& def = "") const;
  Vector2 as_vector2(Vector2 def = {}) const;
  Vector2i as_vector2i(Vector2i def = {}) const;
  Vector3 as_vector3(Vector3 def = {}) const;
  Rect2 as_rect2(Rect2 def = {}) const;
  Rect2i as_rect2i(Rect2i def = {}) const;
  Color as_color(Color def = {}) const;
  Array as_array() const;
  Dictionary as_dict() const;
  ObjectRef as_object() const;
  template <typename T>
  std::shared_ptr<T> as() const {
    return std::dynamic_pointer_cast<T>(as_object());
  }

  // References into the stored value (nullptr when the type differs).
  const std::string* string_ptr() const { return std::get_if<std::string>(&v_); }
  const Array* array_ptr() const { return std::get_if<Array>(&v_); }
  const Dictionary* dict_ptr() const { return std::get_if<Dictionary>(&v_); }
  Array* array_ptr() { return std::get_if<Array>(&v_); }
  Dictionary* dict_ptr() { return std::get_if<Dictionary>(&v_); }

  // Truthiness: nil, false, 0, 0.0, "" and empty containers are false.
  bool booleanize() const;

  // Canonical text: dictionaries in insertion order, strings quoted inside
  // containers, floats in their shortest exact form (always with '.' or 'e').
  std::string to_string() const;
  // Like to_string, but a top-level string is written bare.
  std::string stringify() const;

  bool operator==(const Variant& o) const;
  size_t hash() const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector2i, Vector3,
               Rect2, Rect2i, Color, Array, Dictionary, ObjectRef>
      v_;
};

struct VariantHasher {
  size_t operator()(const Variant& v) const { return v.hash(); }
};

// Shortest text that reads back to the same double ("1.0", "0.1", "1e+300", "nan", "inf").
std::string format_real(double v);

// Conversions between typed vectors and Arrays, for records.
Array to_array(const std::vector<Vector2>& points);
Array to_array(const std::vector<double>& values);
Array to_array(const std::vector<int64_t>& values);
Array to_array(const std::vector<std::string>& values);
std::vector<Vector2> to_vector2_list(const Array& a);
std::vector<double> to_float_list(const Array& a);
std::vector<int64_t> to_int_list(const Array& a);
std::vector<std::string> to_string_list(const Array& a);

}  // namespace vellicor::engine
