/*
 * Keeps one process-wide log state that each logged line passes through: the line is stored in an
 * in-memory capture, then handed to a spdlog logger that feeds stderr and, while one is open, a
 * rotating file. The three log calls differ only in level and share one write path. Console
 * switches change the level of the stderr sink alone, so the capture and the file are unaffected.
 * Opening a file first closes the previous one, so at most one file sink is attached.
 */
#include "platform/core/Debug.h"

#include <fcntl.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace rx {
namespace {

// The log file: written line by line straight to the descriptor, rotated by size, and opened
// close-on-exec (spdlog's own file sinks use fopen, whose descriptor a started browser would inherit).
// "<path>" is the newest file, then "<path>.1" and so on up to kLogFilesKept files in all.
class RotatingLogFile final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // A file that is already full from an earlier run is rotated at once, so appending never starts
  // beyond the limit.
  explicit RotatingLogFile(std::string path) : path_(std::move(path)) {
    Open();
    if (size_ >= Debug::kLogFileBytes) Rotate();
  }
  ~RotatingLogFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  const std::string& path() const { return path_; }

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    // Rotates before the write that would cross the limit: with 1048500 bytes used, a 100-byte
    // line would reach 1048600, above 1048576, so it opens the new file. An empty file is exempt,
    // so a single line longer than the limit is still written whole.
    if (size_ > 0 && size_ + line.size() > Debug::kLogFileBytes) Rotate();
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0 && fd_ >= 0) {
      // write may accept only part of the line, so the loop moves on by what was taken and retries
      // when a signal interrupts it.
      const ssize_t n = ::write(fd_, data, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // a full disk costs log lines, never the game
      data += n;
      left -= static_cast<std::size_t>(n);
      size_ += static_cast<std::uint64_t>(n);
    }
  }
  // Nothing is buffered in this class, so there is nothing to flush.
  void flush_() override {}

 private:
  void Open() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw spdlog::spdlog_ex("cannot open " + path_, errno);
    struct stat st {};
    // O_APPEND continues an existing file, so the count starts from its current size.
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  }
  std::string Numbered(int n) const { return n == 0 ? path_ : path_ + "." + std::to_string(n); }
  // Drops the oldest file, moves each other one up a number and starts a new, empty "<path>".
  void Rotate() {
    ::close(fd_);
    fd_ = -1;
    std::remove(Numbered(Debug::kLogFilesKept - 1).c_str());
    // Goes from the highest number down so no rename overwrites a file still to be moved: with
    // three files, ".2" is removed, ".1" becomes ".2", then the plain path becomes ".1".
    for (int n = Debug::kLogFilesKept - 2; n >= 0; --n) std::rename(Numbered(n).c_str(), Numbered(n + 1).c_str());
    try {
      Open();
    } catch (const spdlog::spdlog_ex&) {
      fd_ = -1;  // lines are dropped until the next open; the console still shows warnings
    }
  }

  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> console;
  std::shared_ptr<RotatingLogFile> file;
  std::vector<std::string> captured;
  bool consoleEnabled = true;
  // The level to use while the console is on; it is remembered while the console is off.
  spdlog::level::level_enum consoleLevel = spdlog::level::trace;

  LogState() {
    console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    logger = std::make_shared<spdlog::logger>("railexpress", console);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(spdlog::level::level_enum level, std::string_view message) {
  LogState& s = State();
  // Captured before the logger applies its levels, so a silenced console does not hide lines from
  // the capture.
  s.captured.emplace_back(message);
  // The message is passed as an argument, so braces in it are not read as format fields.
  s.logger->log(level, "{}", message);
}

}  // namespace

void Debug::Log(std::string_view message) { Write(spdlog::level::info, message); }
void Debug::LogWarning(std::string_view message) { Write(spdlog::level::warn, message); }
void Debug::LogError(std::string_view message) { Write(spdlog::level::err, message); }

bool Debug::OpenLogFile(const std::string& path) {
  CloseLogFile();
  try {
    auto file = std::make_shared<RotatingLogFile>(path);
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    State().file = file;
    State().logger->sinks().push_back(file);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    // The previous file is already closed here, so this warning reaches only the console and the
    // capture.
    LogWarning(std::string("cannot open log file ") + path + ": " + e.what());
    return false;
  }
}

void Debug::CloseLogFile() {
  LogState& s = State();
  if (!s.file) return;
  auto& sinks = s.logger->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
  s.file.reset();
}

std::string Debug::LogFilePath() { return State().file ? State().file->path() : std::string(); }

void Debug::SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  if (enabled == s.consoleEnabled) return;
  s.consoleEnabled = enabled;
  // Only the sink's level changes; it stays attached to the logger.
  s.console->set_level(enabled ? s.consoleLevel : spdlog::level::off);
}

void Debug::SetConsoleVerbose(bool verbose) {
  LogState& s = State();
  s.consoleLevel = verbose ? spdlog::level::trace : spdlog::level::warn;
  // While the console is off the new level is just stored, and SetConsoleEnabled(true) applies it.
  if (s.consoleEnabled) s.console->set_level(s.consoleLevel);
}

const std::vector<std::string>& Debug::Captured() { return State().captured; }
void Debug::ClearCapture() { State().captured.clear(); }

int Debug::CountContaining(std::string_view text) {
  int n = 0;
  for (const auto& line : State().captured) {
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace rx
