#pragma once
// Diagnostic log of the game: stderr and, once OpenLogFile is called, a log file. Lines never reach the
// player; tests and the scenario runner read them back through the capture.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rx {

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);

  // The log file is rotated before it would grow past kLogFileBytes; kLogFilesKept files are kept in
  // all ("<path>", "<path>.1", "<path>.2"), the oldest dropped at each rotation.
  static constexpr std::uint64_t kLogFileBytes = 1024 * 1024;
  static constexpr int kLogFilesKept = 3;

  // Sends every line to the file at `path` as well (appending, mode 0600, close-on-exec), in place of
  // any log file opened before. Returns false, and logs why, when the file cannot be opened.
  static bool OpenLogFile(const std::string& path);
  // Stops writing to the log file; its path afterwards is empty.
  static void CloseLogFile();
  static std::string LogFilePath();
  // Silences stderr output (the capture and any log file still receive every line).
  static void SetConsoleEnabled(bool enabled);
  // What stderr shows while enabled: every line (the default), or only warnings and errors.
  static void SetConsoleVerbose(bool verbose);

  // Every line logged since the last ClearCapture, oldest first, without level prefixes.
  static const std::vector<std::string>& Captured();
  static void ClearCapture();
  // How many captured lines contain `text`.
  static int CountContaining(std::string_view text);
};

}  // namespace rx
