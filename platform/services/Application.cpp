#include "platform/services/Application.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/core/Debug.h"

namespace rx {

namespace {

bool gRecordOnly = false;
std::vector<std::string> gOpened;
bool gQuit = false;
Application::ClipboardWriter gClipboard = nullptr;
std::vector<std::string> gClipboardTexts;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The opener's full path, looked up in PATH before forking: after fork only async-signal-safe calls
// are allowed, and execv (unlike execvp) is one of them. Only absolute entries count: an empty or
// relative one ("", ".", "bin") names the current folder, whatever program happens to lie there.
std::string FindOpener() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;
    std::string candidate = std::string(dir) + "/xdg-open";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Runs `opener url` detached: the child forks the opener and exits at once, so the game reaps it
// straight away and the opener, orphaned, never becomes a zombie of the game.
bool Launch(const std::string& opener, const std::string& url) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      // Nothing but the standard streams reaches the opener, even a descriptor some library opened
      // without close-on-exec (the folder lock and the log file are close-on-exec already).
      ::close_range(3, ~0U, 0);
      char* const argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
      execv(opener.c_str(), argv);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool Application::IsOpenableURL(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty()) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    Debug::LogWarning("OpenURL: refused address \"" + std::string(url) + "\"");
    return false;
  }
  if (gRecordOnly) {
    gOpened.emplace_back(url);
    return true;
  }
  const std::string opener = FindOpener();
  if (opener.empty()) {
    Debug::LogWarning("OpenURL: no xdg-open to open " + std::string(url));
    return false;
  }
  if (!Launch(opener, std::string(url))) {
    Debug::LogWarning("OpenURL: could not start xdg-open for " + std::string(url));
    return false;
  }
  gOpened.emplace_back(url);
  return true;
}

void Application::SetRecordOnly(bool recordOnly) { gRecordOnly = recordOnly; }
bool Application::recordOnly() { return gRecordOnly; }
const std::vector<std::string>& Application::OpenedURLs() { return gOpened; }
void Application::ClearOpenedURLs() { gOpened.clear(); }

bool Application::SetClipboardText(std::string_view text) {
  if (gRecordOnly) {
    gClipboardTexts.emplace_back(text);
    return true;
  }
  if (!gClipboard) {
    Debug::LogWarning("SetClipboardText: no clipboard in this run");
    return false;
  }
  if (!gClipboard(std::string(text))) {
    Debug::LogWarning("SetClipboardText: the clipboard refused the text");
    return false;
  }
  gClipboardTexts.emplace_back(text);
  return true;
}

void Application::InstallClipboard(ClipboardWriter writer) { gClipboard = writer; }
const std::vector<std::string>& Application::ClipboardTexts() { return gClipboardTexts; }
void Application::ClearClipboardTexts() { gClipboardTexts.clear(); }

void Application::Quit() {
  Debug::Log("Quit requested");
  gQuit = true;
}

bool Application::quitRequested() { return gQuit; }

void Application::ClearQuit() { gQuit = false; }

}  // namespace rx
