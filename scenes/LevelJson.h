#pragma once
// Reading the game's content files (levels, trains, themes) into plain definition structs.
//
// A ContentReader collects every problem of one file as a line
//     "<file>: <path>: <what is wrong>"
// where <path> names the place in the file's own terms ("stations[1].at", "route.pieces[0].radius"),
// so that whoever edits the file finds the spot without a debugger. Reading never throws and never
// stops at the first problem: a broken file reports everything wrong with it at once.
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace rx {

using Json = nlohmann::json;

enum class Need { Optional, Required };

class ContentReader {
 public:
  explicit ContentReader(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  const std::vector<std::string>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  size_t errorCount() const { return errors_.size(); }

  // Records "<file>: <path>: <problem>" ("<file>: <problem>" for an empty path).
  void Error(const std::string& path, const std::string& problem);

  // Reads and parses the whole file; a missing file or a syntax error is recorded (with its line and
  // column) and false returned.
  bool Load(Json& out);
  // Parses `text` as the file's content.
  bool Parse(const std::string& text, Json& out);

  // Field readers on a JSON object at `path`. An absent optional field leaves `out` as it is (the
  // struct's default) and returns false; an absent required field is recorded as missing. A field of
  // the wrong type is recorded and leaves `out` unchanged. True when `out` was set.
  bool Read(const Json& object, const std::string& path, const char* key, float& out, Need need = Need::Optional);
  bool Read(const Json& object, const std::string& path, const char* key, int& out, Need need = Need::Optional);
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
  // wrong type, recorded).
  const Json* Array(const Json& object, const std::string& path, const char* key, Need need = Need::Optional);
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

  std::string file_;
  std::vector<std::string> errors_;
};

// "#rrggbb" / "#rrggbbaa" to a colour; false for anything else.
bool ParseColour(const std::string& text, Vec4& out);

// A number for messages: whole numbers without decimals, others with up to two.
std::string FormatNumber(double value);

}  // namespace rx
