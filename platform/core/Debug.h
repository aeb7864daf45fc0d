#pragma once
// Diagnostic log of the game: stderr and, once OpenLogFile is called, a log file. Lines never reach the
// player; tests and the scenario runner read them back through the capture.
#include <string>
#include <string_view>
#include <vector>

namespace rx {

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);

  // Adds a log file sink (appends). Returns false, and logs why, when the file cannot be opened.
  static bool OpenLogFile(const std::string& path);
  // Silences stderr output (the capture and any log file still receive every line).
  static void SetConsoleEnabled(bool enabled);

  // Every line logged since the last ClearCapture, oldest first, without level prefixes.
  static const std::vector<std::string>& Captured();
  static void ClearCapture();
  // How many captured lines contain `text`.
  static int CountContaining(std::string_view text);
};

}  // namespace rx
