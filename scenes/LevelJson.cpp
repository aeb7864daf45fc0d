#include "scenes/LevelJson.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace rx {

namespace {

// Line and column (both from 1) of a byte offset, for syntax errors.
void LineAndColumn(const std::string& text, size_t offset, size_t& line, size_t& column) {
  line = 1;
  column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void ContentReader::Error(const std::string& path, const std::string& problem) {
  errors_.push_back(path.empty() ? file_ + ": " + problem : file_ + ": " + path + ": " + problem);
}

bool ContentReader::Load(Json& out) {
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    Error("", "cannot open the file");
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), out);
}

bool ContentReader::Parse(const std::string& text, Json& out) {
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    // nlohmann reports the byte after the offending token; point at the token itself.
    size_t line = 0;
    size_t column = 0;
    LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] parse error at line …:" prefix.
    if (size_t colon = what.find("syntax error"); colon != std::string::npos) what = what.substr(colon);
    Error("line " + std::to_string(line) + ", column " + std::to_string(column), "not valid JSON (" + what + ")");
    return false;
  }
}

std::string ContentReader::Join(const std::string& path, const char* key) {
  return path.empty() ? std::string(key) : path + "." + key;
}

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
      if (s.size() > 24) s = s.substr(0, 21) + "...";
      return "a string (\"" + s + "\")";
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number (" + FormatNumber(value.get<double>()) + ")";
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
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end()) {
    if (need == Need::Required) Error(Join(path, key), "missing field");
    return nullptr;
  }
  return &*it;
}

bool ContentReader::Read(const Json& object, const std::string& path, const char* key, float& out, Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return false;
  if (!v->is_number()) {
    Error(Join(path, key), "expected a number, found " + Describe(*v));
    return false;
  }
  out = v->get<float>();
  return true;
}

bool ContentReader::Read(const Json& object, const std::string& path, const char* key, int& out, Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return false;
  if (!v->is_number()) {
    Error(Join(path, key), "expected a whole number, found " + Describe(*v));
    return false;
  }
  double d = v->get<double>();
  if (std::floor(d) != d || std::fabs(d) > 2.0e9) {
    Error(Join(path, key), "expected a whole number, found " + FormatNumber(d));
    return false;
  }
  out = static_cast<int>(d);
  return true;
}

bool ContentReader::Read(const Json& object, const std::string& path, const char* key, bool& out, Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return false;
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
  if (list->empty()) {
    if (need == Need::Required) Error(listPath, "needs at least one colour");
    return false;
  }
  std::vector<Vec4> colours;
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
  if (!good) return false;
  out = std::move(items);
  return true;
}

const Json* ContentReader::Array(const Json& object, const std::string& path, const char* key, Need need) {
  const Json* v = Field(object, path, key, need);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Error(Join(path, key), "expected a list [ … ], found " + Describe(*v));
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
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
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
  if (std::floor(value) == value && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace rx
