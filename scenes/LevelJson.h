#pragma once
// Reading the game's content files (levels, trains, themes) into plain definition structs.
//
// A ContentReader collects every problem of one file as a line
//     "<file>: <path>: <what is wrong>"
// where <path> names the place in the file's own terms ("stations[1].at", "route.pieces[0].radius"),
// so that whoever edits the file finds the spot without a debugger. Reading never throws and never
// stops at the first problem: a broken file reports everything wrong with it at once.
//
// Whatever a file holds, reading it stays within the limits below, and every number that reaches a
// definition struct is finite and within the bounds its field gives: a damaged or hostile file is a
// message, never a crash or a game grown past its memory.
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace rx {

using Json = nlohmann::json;

enum class Need { Optional, Required };

// The largest content file read (bytes). The game's own files are a few kilobytes.
inline constexpr size_t kMaxContentFileBytes = 1 << 20;
// The most entries one list or object may hold, unless its reader allows fewer.
inline constexpr size_t kMaxListEntries = 1000;
// The longest string or key (bytes).
inline constexpr size_t kMaxStringBytes = 1000;
// The deepest nesting of lists and objects. The game's files nest four deep.
inline constexpr size_t kMaxNesting = 32;

// The inclusive range a number field accepts; `why` says what it keeps ("a gentle curve") and is
// shown in the message when a value falls outside.
struct Range {
  double lo = 0.0;
  double hi = 0.0;
  const char* why = nullptr;
};

class ContentReader {
 public:
  explicit ContentReader(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  const std::vector<std::string>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  size_t errorCount() const { return errors_.size(); }

  // Records "<file>: <path>: <problem>" ("<file>: <problem>" for an empty path).
  void Error(const std::string& path, const std::string& problem);

  // Reads the whole file into `text`; a missing file or one larger than kMaxContentFileBytes is
  // recorded and false returned.
  bool ReadText(std::string& text);
  // Reads and parses the whole file; see ReadText and Parse.
  bool Load(Json& out);
  // Parses `text` as the file's content. A syntax error is recorded with its line and column and the
  // JSON path it interrupts; so is a number beyond a double's range ("1e400"), a string longer than
  // kMaxStringBytes, a list or object of more than kMaxListEntries entries and nesting deeper than
  // kMaxNesting. False then, and `out` is left unusable.
  bool Parse(const std::string& text, Json& out);

  // Field readers on a JSON object at `path`. An absent optional field leaves `out` as it is (the
  // struct's default) and returns false; an absent required field is recorded as missing. A field of
  // the wrong type or out of range is recorded and leaves `out` unchanged. True when `out` was set.
  //
  // A number read into a float or an int is always finite and fits its type (an int lies within
  // ±2,000,000,000); with `range` it also lies within them. Fields read without bounds are checked by
  // their reader right after.
  bool Read(const Json& object, const std::string& path, const char* key, float& out, Need need = Need::Optional);
  bool Read(const Json& object, const std::string& path, const char* key, float& out, Range range,
            Need need = Need::Optional);
  bool Read(const Json& object, const std::string& path, const char* key, int& out, Need need = Need::Optional);
  bool Read(const Json& object, const std::string& path, const char* key, int& out, Range range,
            Need need = Need::Optional);
  bool Read(const Json& object, const std::string& path, const char* key, bool& out, Need need = Need::Optional);
  bool Read(const Json& object, const std::string& path, const char* key, std::string& out,
            Need need = Need::Optional);
  // A colour written "#rrggbb" or "#rrggbbaa".
  bool ReadColour(const Json& object, const std::string& path, const char* key, Vec4& out,
                  Need need = Need::Optional);
  // A list of colours; an empty list counts as absent.
  bool ReadColours(const Json& object, const std::string& path, const char* key, std::vector<Vec4>& out,
                   Need need = Need::Optional);
  bool ReadStrings(const Json& object, const std::string& path, const char* key, std::vector<std::string>& out,
                   Need need = Need::Optional);

  // The array or object under `key`, or null (absent, recorded as missing when required, or of the
  // wrong type, recorded). A list of more than `most` entries is recorded and null returned.
  const Json* Array(const Json& object, const std::string& path, const char* key, Need need = Need::Optional,
                    size_t most = kMaxListEntries);
  const Json* Object(const Json& object, const std::string& path, const char* key, Need need = Need::Optional);

  // True when `value` (at `path`) is a JSON object; records the problem otherwise.
  bool ExpectObject(const Json& value, const std::string& path);
  // Records every key of `object` that is not in `known`, so a misspelt field does not pass silently
  // with its default.
  void CheckKeys(const Json& object, const std::string& path, std::initializer_list<const char*> known);

  // Paths: Join("stations[1]", "at") is "stations[1].at"; Index("stations", 1) is "stations[1]".
  static std::string Join(const std::string& path, const char* key);
  static std::string Index(const std::string& path, size_t index);
  // "a string", "a number", "an array" … for messages.
  static std::string Describe(const Json& value);

 private:
  const Json* Field(const Json& object, const std::string& path, const char* key, Need need);
  // The number at `v` as a double, or false with the problem recorded (not a number, or outside
  // `range`). `whole` asks for a whole number.
  bool Number(const Json& v, const std::string& path, Range range, bool whole, double& out);

  std::string file_;
  std::vector<std::string> errors_;
};

// "#rrggbb" / "#rrggbbaa" to a colour; false for anything else.
bool ParseColour(const std::string& text, Vec4& out);

// A number for messages, exactly as the game holds it: whole numbers in full ("3000000000"), others
// in the shortest form that reads back to the same value ("0.1", "1e308", "1e-30").
std::string FormatNumber(double value);
std::string FormatNumber(float value);
template <std::integral T>
std::string FormatNumber(T value) {
  return std::to_string(value);
}
// A JSON number as the file wrote it: integers of any size in full, others as FormatNumber(double).
std::string FormatJsonNumber(const Json& value);

}  // namespace rx
