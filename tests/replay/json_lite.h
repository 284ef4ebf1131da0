// SPDX-License-Identifier: MIT
// Just enough JSON to read the replay trace back: objects keep their key order.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace json {

// Turns JSON text into a tree of values by recursive descent. Parse wraps the text in a Parser,
// whose ParseValue looks at one character and hands over to the reader for that kind; arrays and
// objects call ParseValue again for their members. The readers share one cursor, pos_, and each
// leaves it just past what it accepted. The first failure returns false through every level, and
// the result may then be half filled.
struct Value {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // String: the text; Number: the digits as written
  std::vector<Value> items;
  // keys[i] names items[i], so the two lists must grow together; an array leaves this one empty.
  std::vector<std::string> keys;  // Object: member names in order, values in items

  const Value* Find(const std::string& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
  // A missing key gives a shared Null value instead of failing, so lookups can be chained:
  // v["a"]["b"] is Null even when "a" is absent. The index form below throws std::out_of_range
  // instead.
  const Value& operator[](const std::string& key) const {
    static const Value none;
    const Value* v = Find(key);
    return v != nullptr ? *v : none;
  }
  const Value& operator[](size_t i) const { return items.at(i); }
  int64_t Int() const { return static_cast<int64_t>(number); }
  std::vector<std::string> Keys() const { return keys; }
};

class Parser {
 public:
  explicit Parser(const std::string& text) : s_(text) {}

  // Parses one whole value; false on any syntax error or trailing text.
  bool Parse(Value& out) {
    if (!ParseValue(out)) return false;
    SkipSpace();
    return pos_ == s_.size();
  }

 private:
  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' ||
                                s_[pos_] == '\r'))
      ++pos_;
  }
  bool Literal(const char* word) {
    const std::string w = word;
    if (s_.compare(pos_, w.size(), w) != 0) return false;
    pos_ += w.size();
    return true;
  }
  bool ParseValue(Value& out) {
    SkipSpace();
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '{') return ParseObject(out);
    if (c == '[') return ParseArray(out);
    if (c == '"') {
      out.kind = Value::String;
      return ParseString(out.text);
    }
    if (c == 't' || c == 'f') {
      out.kind = Value::Bool;
      out.boolean = c == 't';
      return Literal(c == 't' ? "true" : "false");
    }
    if (c == 'n') {
      out.kind = Value::Null;
      return Literal("null");
    }
    return ParseNumber(out);
  }
  bool ParseNumber(Value& out) {
    const size_t start = pos_;
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    // Gathers characters loosely and lets strtod judge them: "1-2" is taken whole, strtod stops at
    // the second sign, and the end check refuses it.
    while (pos_ < s_.size() && std::string("0123456789.eE+-").find(s_[pos_]) != std::string::npos)
      ++pos_;
    if (pos_ == start) return false;
    out.kind = Value::Number;
    out.text = s_.substr(start, pos_ - start);
    char* end = nullptr;
    out.number = std::strtod(out.text.c_str(), &end);
    return end != nullptr && *end == '\0';
  }
  bool ParseString(std::string& out) {
    ++pos_;  // opening quote
    out.clear();
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') return true;
      // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
      // would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return false;
      const char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (pos_ + 4 > s_.size()) return false;
          const unsigned long code = std::strtoul(s_.substr(pos_, 4).c_str(), nullptr, 16);
          pos_ += 4;
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  bool ParseArray(Value& out) {
    out.kind = Value::Array;
    ++pos_;
    SkipSpace();
    // The empty array is settled here because the loop demands a value on each pass, which also
    // makes it refuse "[1,]".
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      Value item;
      if (!ParseValue(item)) return false;
      out.items.push_back(std::move(item));
      SkipSpace();
      if (pos_ >= s_.size()) return false;
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] == ']') {
        ++pos_;
        return true;
      }
      return false;
    }
  }
  bool ParseObject(Value& out) {
    out.kind = Value::Object;
    ++pos_;
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    while (true) {
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_] != '"') return false;
      std::string key;
      if (!ParseString(key)) return false;
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return false;
      ++pos_;
      Value value;
      if (!ParseValue(value)) return false;
      // Stored only once the value has parsed, keeping both lists the same length. Duplicate keys
      // are all kept, and Find returns the first.
      out.keys.push_back(std::move(key));
      out.items.push_back(std::move(value));
      SkipSpace();
      if (pos_ >= s_.size()) return false;
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] == '}') {
        ++pos_;
        return true;
      }
      return false;
    }
  }

  // Held by reference: the text must outlive the Parser.
  const std::string& s_;
  size_t pos_ = 0;
};

// Pass a fresh Value, since arrays and objects append to the items already there.
inline bool Parse(const std::string& text, Value& out) { return Parser(text).Parse(out); }

}  // namespace json
