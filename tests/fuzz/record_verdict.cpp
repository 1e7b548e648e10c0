/*
 * Decides whether a stored text is a record by parsing it into a small value tree and then
 * checking the shape of that tree. The text must first be well-formed UTF-8; a recursive-descent
 * reader then walks it once, byte by byte, with one shared position, and never evaluates anything.
 * Reading faults travel as exceptions, which the entry function at the end turns into verdicts.
 * The shape checks run only on a fully read tree, and they ignore members they do not ask for.
 */
#include "record_verdict.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace fuzz {

namespace {

// Records nest three levels deep; past this depth the engine's call-depth limit may end the
// script's recursive reader before the text does, so the outcome there is not judged.
constexpr int kJudgedDepth = 200;
// The engine converts exponents of up to about this many digits (1e-10000000 reads as 0,
// 1e-66666666 throws).
constexpr size_t kEngineExponentDigits = 7;

// One node of the tree. The type says which of the other fields holds anything; a boolean keeps
// only its type, since no shape check asks which of the two it was.
struct Value {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject } type = Type::kNull;
  double number = 0;
  std::string text;
  std::vector<Value> items;
  std::map<std::string, Value> members;  // the later of two equal keys wins
};

// Unreadable ends in kNotRecord and TooDeep in kUnsure, so throwing the wrong one changes what the
// fuzzers report as a fault.
struct Unreadable {};
struct TooDeep {};

bool ValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int more = 0;
    unsigned min = 0, code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + more and must lie inside the text: E2 82 alone has i
    // = 0, more = 2 and size 2, so it is refused before the loop reads past the end.
    if (i + more >= text.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The minimum turns away overlong forms: C0 80 decodes to 0, below 0x80. Surrogates are
    // refused too, such as ED A0 80, which gives 0xD800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  // A number whose exponent the engine's own conversion refuses (it throws a RangeError) where
  // the value is plainly 0 or infinite; such a text is not judged.
  bool beyond_engine() const { return beyond_engine_; }

  // Space may follow the value, but any other leftover makes the whole text unreadable, so "({})
  // x" fails although its start reads well.
  Value ReadWhole() {
    Value value = ReadValue(0);
    SkipSpace();
    if (pos_ != text_.size()) throw Unreadable();
    return value;
  }

 private:
  // A text may hold a real zero byte, so '\0' alone does not prove the end; AtEnd() does.
  char At() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  static bool NameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  static bool Hex(char c) { return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

  void SkipSpace() {
    while (!AtEnd() && (At() == ' ' || At() == '\t' || At() == '\r' || At() == '\n')) ++pos_;
  }
  void Expect(char c) {
    SkipSpace();
    if (AtEnd() || At() != c) throw Unreadable();
    ++pos_;
  }

  // Parentheses count as a level just as arrays and objects do. The depth is checked before the
  // next character is looked at, so a text that goes too deep is unsure even if it would break off
  // right there.
  Value ReadValue(int depth) {
    if (depth > kJudgedDepth) throw TooDeep();
    SkipSpace();
    if (AtEnd()) throw Unreadable();
    const char c = At();
    if (c == '(') {
      ++pos_;
      Value inner = ReadValue(depth + 1);
      Expect(')');
      return inner;
    }
    if (c == '{') return ReadObject(depth);
    if (c == '[') return ReadArray(depth);
    if (c == '"' || c == '\'') {
      Value value;
      value.type = Value::Type::kString;
      value.text = ReadString();
      return value;
    }
    if (c == '-' || c == '.' || Digit(c)) return ReadNumber();
    if (NameStart(c)) {
      // Only three words are values. Any other, such as the start of "probe()" or NaN, falls
      // through to the throw below.
      const std::string word = ReadName();
      Value value;
      if (word == "null") return value;
      if (word == "true" || word == "false") {
        value.type = Value::Type::kBool;
        return value;
      }
    }
    throw Unreadable();
  }

  std::string ReadName() {
    const size_t start = pos_;
    while (!AtEnd() && (NameStart(At()) || Digit(At()))) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  size_t Digits() {
    const size_t start = pos_;
    while (!AtEnd() && Digit(At())) ++pos_;
    return pos_ - start;
  }

  // Digits are needed on at least one side of the point and always after it: "-.5" and "01" read,
  // "1." and "-" do not.
  Value ReadNumber() {
    const size_t start = pos_;
    if (At() == '-') ++pos_;
    const size_t whole = Digits();
    size_t fraction = 0;
    if (At() == '.') {
      ++pos_;
      fraction = Digits();
      if (fraction == 0) throw Unreadable();
    }
    if (whole == 0 && fraction == 0) throw Unreadable();
    if (At() == 'e' || At() == 'E') {
      ++pos_;
      if (At() == '+' || At() == '-') ++pos_;
      while (At() == '0' && !AtEnd()) ++pos_;
      const size_t significant = Digits();
      // Leading zeros were skipped above, so no significant digits can still be a valid exponent:
      // "1e00" ends on '0' and passes, while "1e" and "1e+" end on another character and are
      // refused.
      if (significant == 0 && text_[pos_ - 1] != '0') throw Unreadable();
      // Only a flag is set and reading goes on, because a later syntax or shape fault must still
      // give kNotRecord.
      if (significant > kEngineExponentDigits) beyond_engine_ = true;
    }
    Value value;
    value.type = Value::Type::kNumber;
    // An overflow such as 1e999 becomes infinity here, which FiniteNumber later turns away.
    value.number = std::strtod(text_.substr(start, pos_ - start).c_str(), nullptr);
    return value;
  }

  // Escapes the record's names could be spelt with decode to themselves; any other character is
  // kept as its bytes, which can equal no name.
  std::string ReadString() {
    const char quote = At();
    ++pos_;
    std::string out;
    for (;;) {
      if (AtEnd()) throw Unreadable();
      const char c = At();
      if (c == quote) {
        ++pos_;
        return out;
      }
      if (c != '\\') {
        out += c;
        ++pos_;
        continue;
      }
      if (pos_ + 1 >= text_.size()) throw Unreadable();
      const char e = text_[pos_ + 1];
      pos_ += 2;
      const size_t width = e == 'u' ? 4 : (e == 'x' ? 2 : 0);
      bool hex = width > 0 && pos_ + width <= text_.size();
      for (size_t k = 0; hex && k < width; ++k) hex = Hex(text_[pos_ + k]);
      if (hex) {
        const unsigned long code = std::strtoul(text_.substr(pos_, width).c_str(), nullptr, 16);
        out +=
            code < 0x80 ? std::string(1, static_cast<char>(code)) : "\x01" + std::to_string(code);
        pos_ += width;
      } else {
        out += e;
      }
    }
  }

  // Starts on the opening brace. A name is compared after its escapes are decoded, so
  // "\x5f_proto__" is refused like the plain spelling. After a comma another name must follow,
  // which rules out "{a:1,}".
  Value ReadObject(int depth) {
    ++pos_;
    Value object;
    object.type = Value::Type::kObject;
    SkipSpace();
    if (At() == '}' && !AtEnd()) {
      ++pos_;
      return object;
    }
    for (;;) {
      SkipSpace();
      if (AtEnd()) throw Unreadable();
      std::string name;
      if (At() == '"' || At() == '\'') {
        name = ReadString();
      } else if (NameStart(At())) {
        name = ReadName();
      } else {
        throw Unreadable();
      }
      // The script refuses this one name: assigning it would set the object's prototype.
      if (name == "__proto__") throw Unreadable();
      Expect(':');
      object.members[name] = ReadValue(depth + 1);
      SkipSpace();
      if (AtEnd()) throw Unreadable();
      const char c = text_[pos_++];
      if (c == '}') return object;
      if (c != ',') throw Unreadable();
    }
  }

  Value ReadArray(int depth) {
    ++pos_;
    Value array;
    array.type = Value::Type::kArray;
    SkipSpace();
    if (At() == ']' && !AtEnd()) {
      ++pos_;
      return array;
    }
    for (;;) {
      // A value is required after each comma, so "[1,]" and "[1,,2]" are unreadable.
      array.items.push_back(ReadValue(depth + 1));
      SkipSpace();
      if (AtEnd()) throw Unreadable();
      const char c = text_[pos_++];
      if (c == ']') return array;
      if (c != ',') throw Unreadable();
    }
  }

  // Held by reference, so the text must outlive the reader.
  const std::string& text_;
  size_t pos_ = 0;
  bool beyond_engine_ = false;
};

// Null means that the member is absent or the value is no object; a member written as null gives a
// real pointer. The pointer leads into the tree and is good only while that tree lives.
const Value* Member(const Value& object, const std::string& name) {
  if (object.type != Value::Type::kObject) return nullptr;
  auto found = object.members.find(name);
  return found == object.members.end() ? nullptr : &found->second;
}

bool FiniteNumber(const Value* value) {
  return value != nullptr && value->type == Value::Type::kNumber && std::isfinite(value->number);
}

// A non-empty list of ease entries {n, s, f}: n a finite number or null, s and f finite numbers.
bool EaseList(const Value* list) {
  if (list == nullptr || list->type != Value::Type::kArray || list->items.empty()) return false;
  for (const Value& entry : list->items) {
    const Value* n = Member(entry, "n");
    if (n == nullptr || !(n->type == Value::Type::kNull || FiniteNumber(n))) return false;
    if (!FiniteNumber(Member(entry, "s")) || !FiniteNumber(Member(entry, "f"))) return false;
  }
  return true;
}

// Two ease lists and two interpolation types, which may be any value.
bool Sides(const Value& value) {
  return EaseList(Member(value, "outE")) && EaseList(Member(value, "inE")) &&
         Member(value, "outT") != nullptr && Member(value, "inT") != nullptr;
}

// With mode "key" the two sides sit on the record itself; with "segs" each entry of a non-empty
// list carries its own.
bool Record(const Value& value) {
  const Value* mode = Member(value, "mode");
  if (mode == nullptr || mode->type != Value::Type::kString) return false;
  if (mode->text == "key") return Sides(value);
  if (mode->text != "segs") return false;
  const Value* segs = Member(value, "segs");
  if (segs == nullptr || segs->type != Value::Type::kArray || segs->items.empty()) return false;
  for (const Value& segment : segs->items) {
    if (!Sides(segment)) return false;
  }
  return true;
}

}  // namespace

Verdict JudgeRecordText(const std::string& text) {
  if (!ValidUtf8(text)) return Verdict::kUnsure;
  try {
    Reader reader(text);
    if (!Record(reader.ReadWhole())) return Verdict::kNotRecord;
    // The flag counts only once the shape is right. As an s value, 1e-99999999 reads as 0 and
    // leaves the verdict unsure, while 1e99999999 is infinite and has already failed the shape.
    return reader.beyond_engine() ? Verdict::kUnsure : Verdict::kRecord;
  } catch (const Unreadable&) {
    return Verdict::kNotRecord;
  } catch (const TooDeep&) {
    return Verdict::kUnsure;
  }
}

}  // namespace fuzz
