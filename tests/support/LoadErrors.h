#pragma once
// Checks on the error lists of the content readers, whose every message starts with the file and the
// path of the broken value ("levels/level02.json: route.pieces[3].length: ...").
#include <string>
#include <string_view>
#include <vector>

namespace rx::test {

// True when one of the errors starts with "<file>: <path>: " and names the problem somewhere after.
inline bool NamesFilePathProblem(const std::vector<std::string>& errors, std::string_view file, std::string_view path,
                                 std::string_view problem) {
  std::string start;
  start.append(file).append(": ").append(path).append(": ");
  for (const std::string& e : errors) {
    if (e.starts_with(start) && e.find(problem, start.size()) != std::string::npos) return true;
  }
  return false;
}

// All errors on one line each, for a failure message.
inline std::string ErrorList(const std::vector<std::string>& errors) {
  if (errors.empty()) return "no errors";
  std::string all;
  for (const std::string& e : errors) all.append("\n  ").append(e);
  return all;
}

}  // namespace rx::test
