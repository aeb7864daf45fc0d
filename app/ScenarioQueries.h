#pragma once
// The vocabulary of scenario scripts: how a line splits into words, the literals a script writes, the
// queries it can read from the running game, the conditions of `until` and `expect`, and the table of
// GlobalVariables fields that `set` and `global:FIELD` reach by name.
//
// Words are separated by blanks; double quotes keep blanks inside a word (`log:"mid station"`,
// `"Station Reached"`), with \" and \\ inside quotes; `#` outside quotes ends the line.
//
// Query values are JSON values: `scene`, `state`, `camera`, `instruction`, `direction` and `text:NAME`
// are strings (enumerations by member name); `speed`, `limit`, `xp`, `stars`, `coins`, `timer`,
// `timescale` and `log:TEXT` are numbers; `active:NAME` and `shown:NAME` are booleans; `pref:KEY` is
// the stored integer or string, or null when the key is absent; `global:FIELD` has the field's type.
// A query about the level (speed, xp, timer …) is null in a scene without the component it reads.
// `active:NAME` holds when an object of that name is active in the hierarchy with its UI parts (text,
// image, button or slider, canvas) switched on; `shown:NAME` when, besides, every canvas above it is
// enabled. So a disabled text or image reads as neither active nor shown, as a player sees it. Both are false when no object has the name;
// `text:` needs an object with a Text.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rx {
class Engine;
class GameObject;
}

namespace rx::app {

using Json = nlohmann::json;

// Exit codes of a script run.
inline constexpr int kScriptOk = 0;
inline constexpr int kScriptFailed = 1;  // an expect or until did not hold
inline constexpr int kScriptError = 2;   // the script itself is wrong (syntax, names)

// A problem found while running a line; the runner adds the file and line number.
struct ScenarioError : std::runtime_error {
  ScenarioError(int exitCode, const std::string& message) : std::runtime_error(message), code(exitCode) {}
  int code;
};

struct Word {
  std::string text;     // without its quotes
  bool quoted = false;  // some part of it was quoted: it is a string, never a number or a keyword
};

// Splits one line into words. False, with `error` set, on an unterminated quote.
bool SplitWords(std::string_view line, std::vector<Word>& out, std::string& error);

// A value written in a script: a number, true, false, null, or a string (quoted, or any other word).
struct Literal {
  std::string text;  // as written, without quotes
  Json value;

  static Literal From(const Word& word);
  bool isNumber() const { return value.is_number(); }
};

// One field of GlobalVariables, by its own name.
struct GlobalField {
  enum class Type { Int, Bool, String, Enum };
  std::string name;
  Type type = Type::Int;
  std::vector<std::string> members;  // Enum: the member names in value order
  std::function<Json()> get;
  std::function<void(const Json&)> set;  // with a value that Check accepted

  // The value `literal` stands for as this field's type; an error message when it fits none.
  std::optional<Json> Check(const Literal& literal, std::string& error) const;
};

// Every GlobalVariables field, in declaration order.
const std::vector<GlobalField>& GlobalFields();
const GlobalField* FindGlobalField(std::string_view name);

class Query {
 public:
  enum class Kind {
    Scene, State, Camera, Speed, Limit, Xp, Stars, Coins, Timer, TimeScale, Instruction, Direction,
    Pref, Text, Active, Shown, Global, Log,
  };

  // Parses "speed", "pref:KEY", "global:iCurrentLevel" … False, with `error` set, for an unknown one.
  static bool Parse(const std::string& text, Query& out, std::string& error);

  // The value now. Throws ScenarioError (a script error) when `text:` names no object with a Text.
  Json Evaluate(Engine& engine) const;

  // Member names when the value is an enumeration (state, camera …), else null.
  const std::vector<std::string>* members() const;
  const std::string& text() const { return text_; }
  Kind kind() const { return kind_; }

 private:
  Kind kind_ = Kind::Scene;
  std::string text_;  // as written, the key of its value in `print`
  std::string arg_;   // KEY, NAME, FIELD or TEXT
  const GlobalField* field_ = nullptr;
};

// QUERY OP VALUE.
class Condition {
 public:
  enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

  // From the three words. False, with `error` set, for an unknown query or operator, an ordering
  // against something that is not a number, or an enumeration member that does not exist.
  static bool Parse(const Word& query, const Word& op, const Word& value, Condition& out, std::string& error);

  bool Holds(const Json& value) const;
  const Query& query() const { return query_; }
  // "speed >= 40"
  std::string Describe() const;

 private:
  Query query_;
  Op op_ = Op::Eq;
  Literal literal_;
};

// Whether every text, image, button, slider and canvas on the object is switched on.
bool UiPartsSwitchedOn(const GameObject* go);

// A value as a script shows it: JSON, with floats rounded to 1/1000.
std::string ShowValue(const Json& value);

}  // namespace rx::app
