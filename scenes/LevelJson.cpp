/*
 * Turns JSON text into a document tree and gives callers typed, range-checked access to its
 * fields, collecting every problem as a message with file and JSON path instead of stopping at the
 * first bad field. Load reads the file and hands its text to Parse, which drives PathSax through
 * the library's event parser; the first problem found there ends the parse. Afterwards the Read
 * functions look a field up with Field, check it, and write the caller's variable only when the
 * value is good. The text helpers at the end serve the messages, so that numbers appear much as
 * the file wrote them.
 */
#include "scenes/LevelJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>

namespace rx {

namespace {

// Line and column (both from 1) of a byte offset, for syntax errors.
void LineAndColumn(const std::string& text, size_t offset, size_t& line, size_t& column) {
  line = 1;
  column = 1;
  // Counts bytes, not characters, so a two-byte UTF-8 letter moves the column by two. An offset
  // past the end stops at the end of the text.
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// Builds the document as the library's own parser does, but knows at every step the JSON path of the
// value being read, so that what the library cannot hold (a number beyond a double's range) and what
// the game will not hold (a huge string or list, deep nesting) is reported where it stands.
class PathSax {
 public:
  // The reader, text and root are held by reference and must outlive the parse. Every handler
  // below returns false to make the library stop, and by then the error has been recorded.
  PathSax(ContentReader& reader, const std::string& text, Json& root) : reader_(reader), text_(text), root_(root) {}

  bool null() { return Value(Json(nullptr)); }
  bool boolean(bool b) { return Value(Json(b)); }
  bool number_integer(Json::number_integer_t v) { return Value(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(Json(v)); }
  bool string(Json::string_t& s) {
    // Checked before the string is moved into the tree. The path still names this value, because
    // the enclosing frame's count has not been raised yet.
    if (s.size() > kMaxStringBytes) return TooLong(Path(), "a string", s.size());
    return Value(Json(std::move(s)));
  }
  bool binary(Json::binary_t&) { return Value(Json(nullptr)); }  // not produced from JSON text
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(Json::string_t& k) {
    // The path is that of the enclosing object, since the key itself is what is too long to print.
    if (k.size() > kMaxStringBytes) return TooLong(Path(false), "a key", k.size());
    // A key arrives only inside an open object, so the stack has a frame here. The key waits in it
    // until Place stores the value that follows.
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }

  // A template because the library passes different exception types here, one for syntax errors
  // and one for numbers out of range. Id 406 is its number overflow.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& lastToken, const Exception& e) {
    // The library counts the byte after the offending character, or the end of a number too large;
    // point at that character, or at the number's start.
    const size_t back = e.id == 406 ? lastToken.size() : 1;
    size_t line = 0;
    size_t column = 0;
    // For a number 1e400 in bytes 10 to 14, the position is 15 and the token 5 long, which gives
    // offset 10. The comparison keeps the unsigned subtraction from wrapping at the start of the
    // text.
    LineAndColumn(text_, position > back ? position - back : 0, line, column);
    const std::string where = "line " + std::to_string(line) + ", column " + std::to_string(column);
    const std::string path = Path();
    if (e.id == 406) {
      // A number that overflows a double ("1e400"); what the file wrote, not what it would become.
      reader_.Error(path, "the number " + lastToken + " is too large (at most " +
                              FormatNumber(std::numeric_limits<double>::max()) + " either way; " + where + ")");
      return false;
    }
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] parse error at line …:" prefix.
    if (size_t colon = what.find("syntax error"); colon != std::string::npos) what = what.substr(colon);
    // The library's token runs from the last good one; what was read of the bad value follows the
    // last separator.
    const size_t cut = lastToken.find_last_of(" \t\r\n:,[");
    // With a last token of "at": N the cut falls after the space and leaves N, which the prefixes
    // below recognise.
    const std::string bad = cut == std::string::npos ? lastToken : lastToken.substr(cut + 1);
    std::string hint;
    // Lower-case n is listed only as "na", because a bare n may be the start of a mistyped null,
    // which should not get this hint.
    for (const char* start : {"N", "I", "-I", "na", "i", "-i", "-N", "-n"}) {
      if (bad.rfind(start, 0) == 0) hint = "; NaN and Infinity are not numbers in JSON";
    }
    reader_.Error(path.empty() ? where : where + ", in " + path, "not valid JSON (" + what + hint + ")");
    return false;
  }

 private:
  // One object or list that is still open. The container pointer aims into the tree being built
  // and stays valid because only the innermost container grows; an outer one takes its next entry
  // after the inner frames are popped.
  struct Frame {
    Json* container = nullptr;
    std::string key;   // of the member being read, in an object
    size_t count = 0;  // entries so far
  };

  // The path of the value about to be read ("stations[1].at"), or with `next` false of the innermost
  // list or object being read ("stations").
  std::string Path(bool next = true) const {
    // For the "at" of a second station the frames are the root with key "stations", the list with
    // count 2 and the station with key "at". The list is not the last frame, so its index is 2 -
    // 1, giving stations[1].at.
    std::string path;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      const bool last = i + 1 == stack_.size();
      if (last && !next) break;
      // An open list's entry being read is its last; the next one comes after it.
      path = f.container->is_object() ? ContentReader::Join(path, f.key.c_str())
                                      : ContentReader::Index(path, last ? f.count : f.count - 1);
    }
    return path;
  }

  // Puts `v` where the next value goes; the place it took, or null when the container is full.
  Json* Place(Json&& v) {
    // An empty stack means this is the document's outermost value, which may be a plain number or
    // string as well as an object.
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = stack_.back();
    // Tested before the count is raised, so exactly kMaxListEntries entries fit. Objects are
    // limited in the same way as lists.
    if (f.count >= kMaxListEntries) {
      reader_.Error(Path(false), "holds more than " + FormatNumber(kMaxListEntries) + " entries; at most " +
                                     FormatNumber(kMaxListEntries));
      return nullptr;
    }
    ++f.count;
    if (f.container->is_object()) {
      // A key that appears twice in one object lands in the same slot, so the later value replaces
      // the earlier one, yet both count towards the limit.
      Json& slot = (*f.container)[f.key];
      slot = std::move(v);
      return &slot;
    }
    f.container->push_back(std::move(v));
    return &f.container->back();
  }

  bool Value(Json&& v) { return Place(std::move(v)) != nullptr; }

  bool Open(Json&& empty) {
    // Comes before Place so that the path in the message is that of the value that would go too
    // deep, and nothing is added to the tree for it.
    if (stack_.size() >= kMaxNesting) {
      reader_.Error(Path(), "lists and objects nested more than " + FormatNumber(kMaxNesting) + " deep");
      return false;
    }
    Json* container = Place(std::move(empty));
    if (!container) return false;
    // The frame points at the container where it now lies in the tree, not at the temporary passed
    // in, so later entries go straight into the document.
    stack_.push_back({container, {}, 0});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  bool TooLong(const std::string& path, const char* what, size_t bytes) {
    reader_.Error(path, std::string(what) + " of " + FormatNumber(bytes) + " bytes; at most " +
                            FormatNumber(kMaxStringBytes));
    return false;
  }

  ContentReader& reader_;
  const std::string& text_;
  Json& root_;
  // Open containers from the outermost to the innermost; its size is the nesting depth.
  std::vector<Frame> stack_;
};

// Shortest text that reads back as `value` ("0.1", "1e-30"), in JSON's way of writing exponents.
template <class T>
std::string ShortestText(T value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // If the conversion failed the range is empty and so is the text.
  std::string s(buffer, ec == std::errc() ? end : buffer);
  // "1e+308" and "3e+09" as "1e308" and "3e9".
  if (size_t e = s.find('e'); e != std::string::npos) {
    size_t digits = e + 1;
    if (digits < s.size() && s[digits] == '+') s.erase(digits, 1);
    // Steps over the minus so that only leading zeros are removed: "1e-05" becomes "1e-5". The
    // loop below keeps the last digit even if it is a zero.
    if (digits < s.size() && s[digits] == '-') ++digits;
    while (digits + 1 < s.size() && s[digits] == '0') s.erase(digits, 1);
  }
  return s;
}

// Whole values below wholeLimit are written out in full, so 2.0e9 reads 2000000000 and not 2e9.
// The limit also keeps the cast to long long in range, and NaN and the infinities must be sorted
// out before it.
template <class T>
std::string FormatFloating(T value, T wholeLimit) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (std::floor(value) == value && std::fabs(value) < wholeLimit) {
    return std::to_string(static_cast<long long>(value));
  }
  return ShortestText(value);
}

// The value 0 to 15 of a hex digit in either case, or -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void ContentReader::Error(const std::string& path, const std::string& problem) {
  // An empty path marks a problem with the file as a whole and leaves out the middle part of the
  // message.
  errors_.push_back(path.empty() ? file_ + ": " + problem : file_ + ": " + path + ": " + problem);
}

bool ContentReader::ReadText(std::string& text) {
  // Binary mode keeps the bytes as they are on disk, so the size limit and the error positions
  // count the same bytes.
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    Error("", "cannot open the file");
    return false;
  }
  // One byte more than allowed tells a file that is too large without reading all of it.
  text.resize(kMaxContentFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer ends the read early; gcount tells how much arrived, and the
  // unused rest is cut off.
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxContentFileBytes) {
    Error("", "the file is larger than " + FormatNumber(kMaxContentFileBytes) + " bytes");
    return false;
  }
  return true;
}

bool ContentReader::Load(Json& out) {
  std::string text;
  return ReadText(text) && Parse(text, out);
}

bool ContentReader::Parse(const std::string& text, Json& out) {
  // Repeated here because text can reach Parse without passing through ReadText.
  if (text.size() > kMaxContentFileBytes) {
    Error("", "the file is larger than " + FormatNumber(kMaxContentFileBytes) + " bytes");
    return false;
  }
  // Built apart from the caller's document and moved over only after a complete parse, so a
  // failure leaves `out` as it was.
  Json root;
  PathSax sax(*this, text, root);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text, &sax);
  } catch (const Json::exception& e) {
    // The parser reports through the handler; whatever still escapes it is this file's fault too.
    Error("", std::string("not readable as JSON (") + e.what() + ")");
    return false;
  }
  if (!parsed) return false;
  out = std::move(root);
  return true;
}

std::string ContentReader::Join(const std::string& path, const char* key) {
  return path.empty() ? std::string(key) : path + "." + key;
}

// Indices count from 0, as in stations[0] for the first station.
std::string ContentReader::Index(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

std::string ContentReader::Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("a true/false value (") + (value.get<bool>() ? "true" : "false") + ")";
    case Json::value_t::string: {
      std::string s = value.get<std::string>();
      // Up to 24 bytes are shown whole; a longer string is cut to 21 plus three dots, so it takes
      // 24 as well.
      if (s.size() > 24) s = s.substr(0, 21) + "...";
      return "a string (\"" + s + "\")";
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number (" + FormatJsonNumber(value) + ")";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "something unreadable";
  }
}

bool ContentReader::ExpectObject(const Json& value, const std::string& path) {
  if (value.is_object()) return true;
  Error(path, "expected an object { … }, found " + Describe(value));
  return false;
}

const Json* ContentReader::Field(const Json& object, const std::string& path, const char* key, Need need) {
  // Silent on purpose of the callers' messages: a value that is no object is for ExpectObject or
  // Object to report, and a complaint for each field would only repeat it.
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end()) {
    if (need == Need::Required) Error(Join(path, key), "missing field");
    return nullptr;
  }
  // Points into the document, so it is valid only while that lives unchanged. A field written as
  // null counts as present and then fails the caller's type check.
  return &*it;
}

// What a float and an int can hold: a number read into either never overflows it.
constexpr Range kFloatRange{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
constexpr Range kIntRange{-2.0e9, 2.0e9};

// Checks type, finiteness, wholeness and range in that order, reports the first that fails, and
// sets `out` only when all pass.
bool ContentReader::Number(const Json& v, const std::string& path, Range range, bool whole, double& out) {
  if (!v.is_number()) {
    Error(path, std::string(whole ? "expected a whole number" : "expected a number") + ", found " + Describe(v));
    return false;
  }
  const double d = v.get<double>();
  if (!std::isfinite(d)) {
    Error(path, "expected a finite number, found " + FormatJsonNumber(v));
    return false;
  }
  // Judged by value and not by spelling, so 3.0 and 1e3 pass as whole numbers while 3.5 does not.
  if (whole && std::floor(d) != d) {
    Error(path, "expected a whole number, found " + FormatJsonNumber(v));
    return false;
  }
  // Integers are compared as written, so that 2^63 - 1 is not taken for 2^63.
  bool inside = d >= range.lo && d <= range.hi;
  if (v.is_number_integer() && inside) {
    // The library's integer test is true for unsigned values too, so the unsigned type is asked
    // for first; above 2^63 - 1 the signed type could not hold the value.
    const auto i = v.is_number_unsigned() ? static_cast<long double>(v.get<Json::number_unsigned_t>())
                                          : static_cast<long double>(v.get<Json::number_integer_t>());
    inside = i >= static_cast<long double>(range.lo) && i <= static_cast<long double>(range.hi);
  }
  if (!inside) {
    Error(path, "must be between " + FormatNumber(range.lo) + " and " + FormatNumber(range.hi) +
                    (range.why ? std::string(" (") + range.why + ")" : std::string()) + ", found " +
                    FormatJsonNumber(v));
    return false;
  }
  out = d;
  return true;
}

// As in the other Read functions, false means either an absent field or a bad value. Both leave
// `out` untouched, so a default set beforehand stands; only a recorded error tells them apart.
bool ContentReader::Read(const Json& object, const std::string& path, const char* key, float& out, Need need) {
  return Read(object, path, key, out, kFloatRange, need);
}

bool ContentReader::Read(const Json& object, const std::string& path, const char* key, float& out, Range range,
                         Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return false;
  // Narrows the caller's range to what a float holds, so the cast below cannot overflow. A message
  // about the range then shows the narrowed limits.
  range.lo = std::max(range.lo, kFloatRange.lo);
  range.hi = std::min(range.hi, kFloatRange.hi);
  double d = 0.0;
  if (!Number(*v, Join(path, key), range, false, d)) return false;
  out = static_cast<float>(d);
  return true;
}

bool ContentReader::Read(const Json& object, const std::string& path, const char* key, int& out, Need need) {
  return Read(object, path, key, out, kIntRange, need);
}

bool ContentReader::Read(const Json& object, const std::string& path, const char* key, int& out, Range range,
                         Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return false;
  // The same narrowing for int. As Number also insists on a whole value, the cast below loses
  // nothing.
  range.lo = std::max(range.lo, kIntRange.lo);
  range.hi = std::min(range.hi, kIntRange.hi);
  double d = 0.0;
  if (!Number(*v, Join(path, key), range, true, d)) return false;
  out = static_cast<int>(d);
  return true;
}

bool ContentReader::Read(const Json& object, const std::string& path, const char* key, bool& out, Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return false;
  // No conversion takes place: 0, 1 and "true" in quotes are all reported.
  if (!v->is_boolean()) {
    Error(Join(path, key), "expected true or false, found " + Describe(*v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool ContentReader::Read(const Json& object, const std::string& path, const char* key, std::string& out,
                         Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return false;
  if (!v->is_string()) {
    Error(Join(path, key), "expected a string, found " + Describe(*v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool ContentReader::ReadColour(const Json& object, const std::string& path, const char* key, Vec4& out,
                               Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return false;
  Vec4 c;
  // The type test must come first, because get would throw on a value that is not a string.
  if (!v->is_string() || !ParseColour(v->get<std::string>(), c)) {
    Error(Join(path, key), "expected a colour like \"#88aaff\", found " + Describe(*v));
    return false;
  }
  out = c;
  return true;
}

bool ContentReader::ReadColours(const Json& object, const std::string& path, const char* key,
                                std::vector<Vec4>& out, Need need) {
  const Json* list = Array(object, path, key, need);
  if (!list) return false;
  std::string listPath = Join(path, key);
  // An empty optional list counts as not given and keeps the caller's colours without a message;
  // an empty required one is an error.
  if (list->empty()) {
    if (need == Need::Required) Error(listPath, "needs at least one colour");
    return false;
  }
  std::vector<Vec4> colours;
  // The loop goes on after a bad entry so that one run reports all of them, but the list is handed
  // over only if every entry was good.
  bool good = true;
  for (size_t i = 0; i < list->size(); ++i) {
    Vec4 c;
    const Json& item = (*list)[i];
    if (!item.is_string() || !ParseColour(item.get<std::string>(), c)) {
      Error(Index(listPath, i), "expected a colour like \"#88aaff\", found " + Describe(item));
      good = false;
      continue;
    }
    colours.push_back(c);
  }
  if (!good) return false;
  out = std::move(colours);
  return true;
}

bool ContentReader::ReadStrings(const Json& object, const std::string& path, const char* key,
                                std::vector<std::string>& out, Need need) {
  const Json* list = Array(object, path, key, need);
  if (!list) return false;
  std::string listPath = Join(path, key);
  std::vector<std::string> items;
  bool good = true;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& item = (*list)[i];
    if (!item.is_string()) {
      Error(Index(listPath, i), "expected a string, found " + Describe(item));
      good = false;
      continue;
    }
    items.push_back(item.get<std::string>());
  }
  // Unlike ReadColours, an empty list is accepted here: it returns true and clears what `out`
  // held.
  if (!good) return false;
  out = std::move(items);
  return true;
}

const Json* ContentReader::Array(const Json& object, const std::string& path, const char* key, Need need,
                                 size_t most) {
  const Json* v = Field(object, path, key, need);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Error(Join(path, key), "expected a list [ … ], found " + Describe(*v));
    return nullptr;
  }
  // The limit is inclusive, and a list over it is refused whole, not shortened.
  if (v->size() > most) {
    Error(Join(path, key), "holds " + FormatNumber(v->size()) + " entries; at most " + FormatNumber(most));
    return nullptr;
  }
  return v;
}

const Json* ContentReader::Object(const Json& object, const std::string& path, const char* key, Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return nullptr;
  if (!v->is_object()) {
    Error(Join(path, key), "expected an object { … }, found " + Describe(*v));
    return nullptr;
  }
  return v;
}

// Catches misspelt keys. Without it a mistyped optional field would look absent and its default
// would apply with no message.
void ContentReader::CheckKeys(const Json& object, const std::string& path, std::initializer_list<const char*> known) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool found = false;
    for (const char* k : known) {
      if (it.key() == k) {
        found = true;
        break;
      }
    }
    if (found) continue;
    std::string list;
    for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    Error(Join(path, it.key().c_str()), "unknown field (known here: " + list + ")");
  }
}

bool ParseColour(const std::string& text, Vec4& out) {
  // Accepts # with six or eight hex digits. The length is tested first, so text[0] is not touched
  // in an empty string.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // The fourth channel, alpha, stays at 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  // Each step reads the two digits after position i: for 7 characters i is 0, 2, 4, for 9 also 6.
  // In "#88aaff" the first pair is 8 * 16 + 8 = 136, and 136 / 255 is about 0.533.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]);
    int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::string FormatNumber(double value) {
  // Every whole number below 2^53 is held exactly.
  return FormatFloating(value, 9007199254740992.0);
}

std::string FormatNumber(float value) {
  // Every whole number below 2^24 is held exactly.
  return FormatFloating(value, 16777216.0f);
}

std::string FormatJsonNumber(const Json& value) {
  // Integers are printed from their own type and not through a double, so 9223372036854775807
  // keeps all its digits. Unsigned goes first because the integer test below accepts it too.
  if (value.is_number_unsigned()) return std::to_string(value.get<Json::number_unsigned_t>());
  if (value.is_number_integer()) return std::to_string(value.get<Json::number_integer_t>());
  if (value.is_number_float()) return FormatNumber(value.get<double>());
  return value.dump();
}

}  // namespace rx
