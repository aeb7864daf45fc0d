/*
 * Turns the text of a scenario line into questions for the running game and judges the answers. A
 * line is cut into words, a word is read as a literal or a query, and a query, an operator and a
 * literal make a condition. Query kinds and global fields are resolved while parsing, so an
 * unknown one is reported before anything is evaluated. Evaluate then reads the live game at each
 * call and hands back a JSON value for Holds to compare. The table of global fields is built once
 * and shared by `set` and by the `global:` queries.
 */
#include "app/ScenarioQueries.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/EnumNames.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

namespace rx::app {

// ---- Words and literals ---------------------------------------------------------------------------

bool SplitWords(std::string_view line, std::vector<Word>& out, std::string& error) {
  out.clear();
  Word word;
  bool inWord = false;
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuotes) {
      // Inside quotes a backslash escapes just a quote or another backslash; before any other
      // character it is kept as text, so "a\b" stays a\b. Outside quotes it is an ordinary
      // character.
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word.text += line[++i];
      } else if (c == '"') {
        inQuotes = false;
      } else {
        word.text += c;
      }
      continue;
    }
    // A # ends the line even in the middle of a word: `frames 5#more` gives the words frames and
    // 5. The word begun before it is still stored after the loop.
    if (c == '#') break;
    // The carriage return counts as a blank so that lines ending in CR LF do not carry it into
    // their last word.
    if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) out.push_back(std::move(word));
      // The word was moved from, so it is rebuilt here; this also clears `quoted`, which would
      // otherwise leak into the next word.
      word = Word{};
      inWord = false;
      continue;
    }
    // Set before the quote is looked at, so that "" yields a word with empty text instead of no
    // word. A quote may also open midway: log:"mid station" becomes the single word log:mid
    // station, marked as quoted.
    inWord = true;
    if (c == '"') {
      inQuotes = true;
      word.quoted = true;
    } else {
      word.text += c;
    }
  }
  if (inQuotes) {
    error = "unterminated quote";
    return false;
  }
  if (inWord) out.push_back(std::move(word));
  return true;
}

namespace {

// Succeeds only when the whole text is a finite number. The end check refuses 12abc, and isfinite
// refuses inf and nan, which from_chars would accept. The plus sign is skipped by hand because
// from_chars does not take one.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* begin = s.data();
  if (*begin == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Whole decimal text only: 5.0 and 1e3 stop at the first character that is no digit and are
// refused, as are values beyond 64 bits. A leading plus is refused too.
bool ParseInt(const std::string& s, std::int64_t& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Stores whole values as integers so that 40.0 is written as 40. The bound lies just under 2^53,
// up to which a double holds every whole number exactly; larger values, fractions and NaN stay
// floating point.
Json NumberJson(double v) {
  if (std::nearbyint(v) == v && std::fabs(v) < 9.0e15) return Json(static_cast<std::int64_t>(v));
  return Json(v);
}

}  // namespace

Literal Literal::From(const Word& word) {
  Literal l;
  l.text = word.text;
  double number = 0.0;
  // Quoting is tested first, so "true", "null" and "42" in quotes stay strings. The unquoted word
  // is then tried as a keyword, then as a number, and what fits neither becomes a string. The text
  // is kept in every case because string queries and enumerations compare against it.
  if (word.quoted) {
    l.value = word.text;
  } else if (word.text == "true" || word.text == "false") {
    l.value = word.text == "true";
  } else if (word.text == "null") {
    l.value = nullptr;
  } else if (ParseNumber(word.text, number)) {
    l.value = NumberJson(number);
  } else {
    l.value = word.text;
  }
  return l;
}

std::string ShowValue(const Json& value) {
  if (value.is_number_float()) {
    // Rounding works in thousandths: 12.34567 becomes 12345.67, then 12346, then 12.346. A value
    // such as 39.9999 rounds to 40 and is shown without a decimal point. Conditions compare the
    // unrounded value, so what is shown can differ slightly from what was tested.
    const double rounded = std::round(value.get<double>() * 1000.0) / 1000.0;
    return NumberJson(rounded).dump();
  }
  return value.dump();
}

// ---- GlobalVariables by name ----------------------------------------------------------------------

std::optional<Json> GlobalField::Check(const Literal& literal, std::string& error) const {
  switch (type) {
    case Type::Int: {
      std::int64_t v = 0;
      // The type test refuses a quoted "5", and the second parse works on the text so that 5.0 is
      // refused although its value was already stored as the integer 5. The range test protects
      // the narrowing to 32 bits in the setter of IntField.
      if (!literal.value.is_number() || !ParseInt(literal.text, v) || v < INT32_MIN || v > INT32_MAX) {
        error = name + " wants a whole number (got '" + literal.text + "')";
        return std::nullopt;
      }
      return Json(v);
    }
    case Type::Bool:
      if (!literal.value.is_boolean()) {
        error = name + " wants true or false (got '" + literal.text + "')";
        return std::nullopt;
      }
      return literal.value;
    // Any literal fits a string field, and its text is taken rather than its value, so 007 stays
    // 007 instead of turning into 7.
    case Type::String: return Json(literal.text);
    case Type::Enum:
      for (const std::string& m : members) {
        // Members match by exact spelling, including case. Quotes make no difference, since the
        // text is compared.
        if (m == literal.text) return Json(literal.text);
      }
      {
        std::string list;
        for (const std::string& m : members) list += (list.empty() ? "" : ", ") + m;
        error = name + " has no member '" + literal.text + "' (members: " + list + ")";
      }
      return std::nullopt;
  }
  return std::nullopt;
}

namespace {

// Copies the names in the order AllMembers gives them, which is also the order shown in error
// messages.
template <NamedEnum E>
std::vector<std::string> MemberNames() {
  std::vector<std::string> names;
  for (const auto& entry : AllMembers<E>()) names.emplace_back(entry.name);
  return names;
}

// The lambdas capture the variable that `ref` refers to, not the parameter itself, so they stay
// valid after this function returns for as long as that variable lives. The getter therefore gives
// the current value at each call, not the one at the time the table was built.
GlobalField IntField(std::string name, std::int32_t& ref) {
  GlobalField f;
  f.name = std::move(name);
  f.type = GlobalField::Type::Int;
  f.get = [&ref] { return Json(ref); };
  // Relies on Check having limited the value to 32 bits; the cast itself tests nothing.
  f.set = [&ref](const Json& v) { ref = static_cast<std::int32_t>(v.get<std::int64_t>()); };
  return f;
}

GlobalField BoolField(std::string name, bool& ref) {
  GlobalField f;
  f.name = std::move(name);
  f.type = GlobalField::Type::Bool;
  f.get = [&ref] { return Json(ref); };
  f.set = [&ref](const Json& v) { ref = v.get<bool>(); };
  return f;
}

GlobalField StringField(std::string name, std::string& ref) {
  GlobalField f;
  f.name = std::move(name);
  f.type = GlobalField::Type::String;
  f.get = [&ref] { return Json(ref); };
  f.set = [&ref](const Json& v) { ref = v.get<std::string>(); };
  return f;
}

// Enumerations pass through JSON as member names in both directions, so scripts do not depend on
// their numeric values.
template <NamedEnum E>
GlobalField EnumField(std::string name, E& ref) {
  GlobalField f;
  f.name = std::move(name);
  f.type = GlobalField::Type::Enum;
  f.members = MemberNames<E>();
  f.get = [&ref] { return Json(ToString(ref)); };
  f.set = [&ref](const Json& v) {
    // A name that matches no member leaves the variable unchanged. Check refuses such names
    // earlier, with a message listing the members.
    if (auto e = FromName<E>(v.get<std::string>())) ref = *e;
  };
  return f;
}

// Each row ties the name used in scripts to one variable, and a field without a row cannot be
// reached by `set` or `global:`. The strings are matched exactly, so changing one breaks the
// scripts that use it, even where the spelling looks odd.
std::vector<GlobalField> MakeGlobalFields() {
  using G = GlobalVariables;
  std::vector<GlobalField> f;
  f.push_back(EnumField("mGameState", G::mGameState));
  f.push_back(EnumField("mCurrentScene", G::mCurrentScene));
  f.push_back(EnumField("mCameraMode", G::mCameraMode));
  f.push_back(EnumField("mInsTrigger", G::mInsTrigger));
  f.push_back(EnumField("mInsState", G::mInsState));
  f.push_back(EnumField("mInsSubState", G::mInsSubState));
  f.push_back(StringField("sSceneToBeLoaded", G::sSceneToBeLoaded));
  f.push_back(StringField("sSoundsString", G::sSoundsString));
  f.push_back(StringField("sTotalUnlockedLevels", G::sTotalUnlockedLevels));
  f.push_back(IntField("iNextLevelToUnlock", G::iNextLevelToUnlock));
  f.push_back(IntField("iCurrentLevel", G::iCurrentLevel));
  f.push_back(IntField("iTotalLevels", G::iTotalLevels));
  f.push_back(IntField("iTotalTrainsAvalaiable", G::iTotalTrainsAvalaiable));
  f.push_back(IntField("i_CurrentTrainSelected", G::i_CurrentTrainSelected));
  f.push_back(IntField("iMenuEnableIndex", G::iMenuEnableIndex));
  f.push_back(BoolField("isMultiPlayerMode", G::isMultiPlayerMode));
  f.push_back(BoolField("isEndlessMode", G::isEndlessMode));
  f.push_back(BoolField("isSinglePlayerMode", G::isSinglePlayerMode));
  f.push_back(StringField("sTotalStarsGained", G::sTotalStarsGained));
  f.push_back(StringField("sStarsGainedInEachLevel", G::sStarsGainedInEachLevel));
  f.push_back(StringField("loadScene", G::loadScene));
  f.push_back(IntField("iRequiredCoinsForLevel6", G::iRequiredCoinsForLevel6));
  f.push_back(IntField("iRequiredCoinsForLevel11", G::iRequiredCoinsForLevel11));
  f.push_back(IntField("iRequiredCoinsForLevel16", G::iRequiredCoinsForLevel16));
  f.push_back(IntField("iRequiredCoinsForLevel21", G::iRequiredCoinsForLevel21));
  f.push_back(IntField("iRequiredCoinsForLevel26", G::iRequiredCoinsForLevel26));
  f.push_back(IntField("iRequiredCoinsForLevel31", G::iRequiredCoinsForLevel31));
  f.push_back(IntField("iRequiredCoinsForLevel36", G::iRequiredCoinsForLevel36));
  f.push_back(IntField("iRequiredCoinsForLevel41", G::iRequiredCoinsForLevel41));
  f.push_back(IntField("iRequiredCoinsForLevel46", G::iRequiredCoinsForLevel46));
  f.push_back(IntField("iRequiredStarsForLevel6", G::iRequiredStarsForLevel6));
  f.push_back(IntField("iRequiredStarsForLevel11", G::iRequiredStarsForLevel11));
  f.push_back(IntField("iRequiredStarsForLevel16", G::iRequiredStarsForLevel16));
  f.push_back(IntField("iRequiredStarsForLevel21", G::iRequiredStarsForLevel21));
  f.push_back(IntField("iRequiredStarsForLevel26", G::iRequiredStarsForLevel26));
  f.push_back(IntField("iRequiredStarsForLevel31", G::iRequiredStarsForLevel31));
  f.push_back(IntField("iRequiredStarsForLevel36", G::iRequiredStarsForLevel36));
  f.push_back(IntField("iRequiredStarsForLevel41", G::iRequiredStarsForLevel41));
  f.push_back(IntField("iRequiredStarsForLevel46", G::iRequiredStarsForLevel46));
  f.push_back(StringField("_sRatingString", G::_sRatingString));
  f.push_back(StringField("_sRatingCancel", G::_sRatingCancel));
  return f;
}

}  // namespace

// Built on the first call and not changed afterwards. That matters because FindGlobalField hands
// out addresses of its elements, which queries and parsed `set` commands keep.
const std::vector<GlobalField>& GlobalFields() {
  static const std::vector<GlobalField> fields = MakeGlobalFields();
  return fields;
}

// Exact, case-sensitive search; null when no row has the name. The pointer belongs to the table
// and must not be deleted.
const GlobalField* FindGlobalField(std::string_view name) {
  for (const GlobalField& f : GlobalFields()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// ---- Queries --------------------------------------------------------------------------------------

namespace {

struct PlainQuery {
  const char* name;
  Query::Kind kind;
};
// These names must equal the whole query text, so `speed:` or `speeds` does not match `speed`.
constexpr PlainQuery kPlainQueries[] = {
    {"scene", Query::Kind::Scene},       {"state", Query::Kind::State},
    {"camera", Query::Kind::Camera},     {"speed", Query::Kind::Speed},
    {"limit", Query::Kind::Limit},       {"xp", Query::Kind::Xp},
    {"stars", Query::Kind::Stars},       {"coins", Query::Kind::Coins},
    {"timer", Query::Kind::Timer},       {"timescale", Query::Kind::TimeScale},
    {"instruction", Query::Kind::Instruction}, {"direction", Query::Kind::Direction},
};
struct PrefixQuery {
  const char* prefix;
  Query::Kind kind;
};
// The colon is part of the prefix, so a bare `pref` is an unknown query. No prefix here begins
// another, so the order of the rows does not affect the result.
constexpr PrefixQuery kPrefixQueries[] = {
    {"pref:", Query::Kind::Pref},     {"text:", Query::Kind::Text}, {"active:", Query::Kind::Active},
    {"shown:", Query::Kind::Shown},   {"global:", Query::Kind::Global}, {"log:", Query::Kind::Log},
};

// Kept in a static because Query::members returns the address of the list; a temporary would be
// gone when the caller reads it. The three functions below do the same for their enumerations.
const std::vector<std::string>& StateMembers() {
  static const auto m = MemberNames<eGAME_STATE>();
  return m;
}
const std::vector<std::string>& CameraMembers() {
  static const auto m = MemberNames<e_CAMERA_MODE>();
  return m;
}
const std::vector<std::string>& InstructionMembers() {
  static const auto m = MemberNames<e_INSTRUCTION_STATE>();
  return m;
}
const std::vector<std::string>& DirectionMembers() {
  static const auto m = MemberNames<eDIRECTION_TO_CHANGE>();
  return m;
}

// Objects named `name`, live ones only, in scene order.
std::vector<GameObject*> Named(Engine& engine, const std::string& name) {
  std::vector<GameObject*> out;
  for (const auto& go : engine.objects()) {
    if (go->name == name && !go->pendingDestroy()) out.push_back(go.get());
  }
  return out;
}

}  // namespace

bool UiPartsSwitchedOn(const GameObject* go) {
  // Looks only at graphics, selectables and canvases: a disabled script of another kind does not
  // count. An object without any UI part gives true, so `active:` works for 3D objects as well.
  for (const Behaviour* b : go->GetComponents<Behaviour>()) {
    const bool uiPart = dynamic_cast<const Graphic*>(b) || dynamic_cast<const Selectable*>(b) ||
                        dynamic_cast<const Canvas*>(b);
    if (uiPart && !b->enabled()) return false;
  }
  return true;
}

namespace {

}  // namespace

bool Query::Parse(const std::string& text, Query& out, std::string& error) {
  // Starts from a fresh query so that no argument or field from an earlier parse remains. After a
  // failure `out` may be partly filled and should not be evaluated.
  out = Query{};
  out.text_ = text;
  for (const PlainQuery& q : kPlainQueries) {
    if (text == q.name) {
      out.kind_ = q.kind;
      return true;
    }
  }
  for (const PrefixQuery& q : kPrefixQueries) {
    const std::string_view prefix = q.prefix;
    if (text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0) {
      out.kind_ = q.kind;
      // Everything after the prefix is the argument, further colons included: `log:a:b` looks for
      // a:b.
      out.arg_ = text.substr(prefix.size());
      if (out.arg_.empty()) {
        error = "query '" + text + "' needs a name after the colon";
        return false;
      }
      if (q.kind == Kind::Global) {
        // The field is looked up once, here. Evaluate and members use the pointer without a null
        // test, which holds because this branch refuses an unknown name.
        out.field_ = FindGlobalField(out.arg_);
        if (!out.field_) {
          error = "unknown global '" + out.arg_ + "'";
          return false;
        }
      }
      return true;
    }
  }
  error = "unknown query '" + text + "'";
  return false;
}

// Lets Condition::Parse check a value against the possible members before the script runs. Null
// means that the query's values are not a fixed set of names.
const std::vector<std::string>* Query::members() const {
  switch (kind_) {
    case Kind::State: return &StateMembers();
    case Kind::Camera: return &CameraMembers();
    case Kind::Instruction: return &InstructionMembers();
    case Kind::Direction: return &DirectionMembers();
    case Kind::Global: return field_->type == GlobalField::Type::Enum ? &field_->members : nullptr;
    default: return nullptr;
  }
}

Json Query::Evaluate(Engine& engine) const {
  GamePlayManager* level = nullptr;
  // These four kinds read through `level` in the switch below without testing it, so a new kind
  // that uses the level manager must be added to this test too.
  if (kind_ == Kind::Xp || kind_ == Kind::Stars || kind_ == Kind::Coins || kind_ == Kind::Direction) {
    level = GamePlayManager::Instance();
    if (!level) return nullptr;
  }
  switch (kind_) {
    case Kind::Scene: return engine.activeSceneName();
    case Kind::State: return ToString(GlobalVariables::mGameState);
    case Kind::Camera: return ToString(GlobalVariables::mCameraMode);
    case Kind::Instruction: return ToString(GlobalVariables::mInsState);
    case Kind::Speed: {
      TrainMovementScript* train = TrainMovementScript::Instance();
      return train ? NumberJson(train->m_fTrainSpeed) : Json(nullptr);
    }
    case Kind::Limit: {
      TrainMovementScript* train = TrainMovementScript::Instance();
      return train ? Json(train->m_iSpeedLimiterValue) : Json(nullptr);
    }
    case Kind::Xp: return level->mi_XPPoint;
    case Kind::Stars: return level->unlockedStars;
    case Kind::Coins: return level->InGameCoins;
    case Kind::Direction: return ToString(level->mDirectionToChange);
    case Kind::Timer: {
      GameTimerHandler* timer = GameTimerHandler::Instance();
      return timer ? Json(static_cast<double>(timer->mf_LevelCompleteTimer)) : Json(nullptr);
    }
    case Kind::TimeScale: return NumberJson(Time::timeScale());
    case Kind::Pref: {
      // An absent key must be caught first: both reads below would return their defaults, and the
      // key would pass for a string.
      if (!PlayerPrefs::HasKey(arg_)) return nullptr;
      // An integer reads back the same whatever the default; a string gives the default both times.
      const int low = PlayerPrefs::GetInt(arg_, INT_MIN);
      if (low == PlayerPrefs::GetInt(arg_, INT_MAX)) return low;
      return PlayerPrefs::GetString(arg_);
    }
    case Kind::Text: {
      std::vector<GameObject*> named = Named(engine, arg_);
      if (named.empty()) throw ScenarioError(kScriptError, "no object named '" + arg_ + "'");
      // The one on screen when there is one, else the first active, else the first at all.
      GameObject* pick = nullptr;
      // FindShown may give null, and there may be no event system at all; the loop then takes the
      // first active object. The test of `pick` in the loop keeps a shown object from being
      // replaced.
      if (auto* events = engine.FindSystem<EventSystem>()) pick = events->FindShown(arg_);
      for (GameObject* go : named) {
        if (!pick && go->activeInHierarchy()) pick = go;
      }
      if (!pick) pick = named.front();
      Text* text = pick->GetComponent<Text>();
      if (!text) throw ScenarioError(kScriptError, "object '" + arg_ + "' has no text");
      return text->text;
    }
    case Kind::Active:
      // Several objects may share the name, and one that qualifies is enough. With none the loop
      // does not run and the answer is false, unlike `text:`, which throws.
      for (GameObject* go : Named(engine, arg_)) {
        if (go->activeInHierarchy() && UiPartsSwitchedOn(go)) return true;
      }
      return false;
    case Kind::Shown:
      for (GameObject* go : Named(engine, arg_)) {
        if (EventSystem::IsShown(go) && UiPartsSwitchedOn(go)) return true;
      }
      return false;
    case Kind::Global: return field_->get();
    case Kind::Log: return Debug::CountContaining(arg_);
  }
  return nullptr;
}

// ---- Conditions -----------------------------------------------------------------------------------

namespace {

struct OpName {
  const char* text;
  Condition::Op op;
};
constexpr OpName kOps[] = {
    {"==", Condition::Op::Eq}, {"!=", Condition::Op::Ne}, {"<", Condition::Op::Lt},
    {"<=", Condition::Op::Le}, {">", Condition::Op::Gt},  {">=", Condition::Op::Ge},
};

const char* OpText(Condition::Op op) {
  for (const OpName& o : kOps) {
    if (o.op == op) return o.text;
  }
  return "?";
}

}  // namespace

// Works in order: query, operator, literal, then the rules that depend on both sides. `state >= 3`
// passes the number test and is refused by the enumeration test, while `speed >= fast` already
// fails the number test.
bool Condition::Parse(const Word& query, const Word& op, const Word& value, Condition& out, std::string& error) {
  out = Condition{};
  if (!Query::Parse(query.text, out.query_, error)) return false;
  bool known = false;
  for (const OpName& o : kOps) {
    // A quoted operator is not recognised, in line with the rule that quoted words are plain
    // strings.
    if (!op.quoted && op.text == o.text) {
      out.op_ = o.op;
      known = true;
    }
  }
  if (!known) {
    error = "unknown operator '" + op.text + "' (use == != < <= > >=)";
    return false;
  }
  out.literal_ = Literal::From(value);
  const bool ordering = out.op_ != Op::Eq && out.op_ != Op::Ne;
  if (ordering && !out.literal_.isNumber()) {
    error = std::string("'") + OpText(out.op_) + "' compares numbers (got '" + value.text + "')";
    return false;
  }
  if (const std::vector<std::string>* members = out.query_.members()) {
    if (ordering) {
      error = "'" + query.text + "' is compared with == or != only";
      return false;
    }
    bool member = false;
    // Compares the literal's text, so a member spelled like a number or a keyword would still
    // match.
    for (const std::string& m : *members) member = member || m == out.literal_.text;
    if (!member) {
      std::string list;
      for (const std::string& m : *members) list += (list.empty() ? "" : ", ") + m;
      error = "'" + value.text + "' is not a value of " + query.text + " (values: " + list + ")";
      return false;
    }
  }
  return true;
}

bool Condition::Holds(const Json& value) const {
  const Json& lit = literal_.value;
  if (op_ == Op::Eq || op_ == Op::Ne) {
    bool equal = false;
    // Both sides are compared as doubles, so the integer 40 equals 40.0. There is no tolerance, so
    // == on a fractional value needs an exact match.
    if (value.is_number() && lit.is_number()) {
      equal = value.get<double>() == lit.get<double>();
    } else if (value.is_string()) {
      // A string query compares with the word as written, so `text:SpeedText == 42` works.
      equal = value.get<std::string>() == literal_.text;
    } else if (value.is_boolean() && lit.is_boolean()) {
      equal = value.get<bool>() == lit.get<bool>();
    } else {
      // Values of different types land here and are unequal unless both are null. The integer
      // preference 5 therefore does not equal "5" in quotes.
      equal = value.is_null() && lit.is_null();
    }
    // Turns equality into the answer for both operators. A null value is unequal to any number, so
    // `speed != 0` holds in a scene without a train.
    return (op_ == Op::Eq) == equal;
  }
  // An ordering on null or a string is false whichever way it points, so `until speed >= 0` waits
  // for a train to exist. Parse has already made sure that the literal is a number.
  if (!value.is_number()) return false;
  const double a = value.get<double>();
  const double b = lit.get<double>();
  switch (op_) {
    case Op::Lt: return a < b;
    case Op::Le: return a <= b;
    case Op::Gt: return a > b;
    case Op::Ge: return a >= b;
    default: return false;
  }
}

std::string Condition::Describe() const {
  // An empty or spaced literal is shown in quotes so that its extent can be seen in the message.
  const bool needsQuotes = literal_.text.empty() || literal_.text.find(' ') != std::string::npos;
  return query_.text() + " " + OpText(op_) + " " + (needsQuotes ? "\"" + literal_.text + "\"" : literal_.text);
}

}  // namespace rx::app
