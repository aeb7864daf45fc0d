#pragma once
// Platform services the game asks of the device: opening a web address in the desktop's browser (the
// store page, the developer page, the social pages), putting a text on the clipboard (a desktop's way
// of sharing the game's address), and leaving the game.
//
// OpenURL accepts only http and https addresses without spaces or control characters. The address is
// handed to `xdg-open` (the first one found in an absolute PATH entry) as one argument of a new process
// (fork and exec, never a shell) that inherits nothing but the standard streams, so nothing in it is
// ever interpreted; the call returns at once and does not wait for the browser. With recording
// on (tests, headless runs) accepted addresses are only recorded.
#include <string>
#include <string_view>
#include <vector>

namespace rx {

class Application {
 public:
  Application() = delete;

  // Opens `url`; false (and a log line) when the address is refused or the opener cannot be started.
  static bool OpenURL(std::string_view url);

  // Whether OpenURL would accept `url`: "http://" or "https://" (any letter case) followed by at least
  // one character, and no whitespace or control characters anywhere.
  static bool IsOpenableURL(std::string_view url);

  // Recording instead of opening, and the addresses accepted since the last clear, oldest first.
  static void SetRecordOnly(bool recordOnly);
  static bool recordOnly();
  static const std::vector<std::string>& OpenedURLs();
  static void ClearOpenedURLs();

  // Puts `text` on the clipboard through the installed writer (the window backend installs one when
  // its window opens); false when none is installed or it fails. With recording on the text is only
  // recorded. Accepted texts are kept, oldest first, until cleared.
  using ClipboardWriter = bool (*)(const std::string& text);
  static bool SetClipboardText(std::string_view text);
  static void InstallClipboard(ClipboardWriter writer);
  static const std::vector<std::string>& ClipboardTexts();
  static void ClearClipboardTexts();

  // Asks the program to end after the current frame (a player's "quit"). The main loop reads the
  // request; ClearQuit forgets it (tests).
  static void Quit();
  static bool quitRequested();
  static void ClearQuit();
};

}  // namespace rx
