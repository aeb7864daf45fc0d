// railexpress: the game. See AppOptions.h for the command line and Program.h for the frame loop.
#include <iostream>
#include <memory>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/Program.h"
#include "app/ScenarioRunner.h"

int main(int argc, char** argv) {
  rx::app::AppOptions options;
  if (int code = rx::app::ParseCommandLine(argc, argv, options, std::cout, std::cerr); code >= 0) return code;
  // A scripted or autoplayed run keeps its progress apart from the player's (a fresh folder, gone
  // after the run) unless --save-dir names one.
  std::unique_ptr<rx::app::ScratchSaveDir> scratch;
  if ((!options.script.empty() || !options.autoplay.empty()) && options.saveDir.empty()) {
    scratch = std::make_unique<rx::app::ScratchSaveDir>();
    options.saveDir = scratch->path();
  }
  rx::app::Program program(options);
  if (int code = program.Start(); code >= 0) return code;
  if (!options.script.empty()) return rx::app::RunScriptFile(program, options.script);
  if (!options.autoplay.empty()) return rx::app::RunAutoplay(program, options.autoplay);
  return program.Run();
}
