#include "platform/core/Debug.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace rx {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> console;
  std::vector<std::string> captured;
  bool consoleEnabled = true;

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
  s.captured.emplace_back(message);
  s.logger->log(level, "{}", message);
}

}  // namespace

void Debug::Log(std::string_view message) { Write(spdlog::level::info, message); }
void Debug::LogWarning(std::string_view message) { Write(spdlog::level::warn, message); }
void Debug::LogError(std::string_view message) { Write(spdlog::level::err, message); }

bool Debug::OpenLogFile(const std::string& path) {
  try {
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    State().logger->sinks().push_back(file);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    LogWarning(std::string("cannot open log file ") + path + ": " + e.what());
    return false;
  }
}

void Debug::SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  if (enabled == s.consoleEnabled) return;
  s.consoleEnabled = enabled;
  s.console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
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
