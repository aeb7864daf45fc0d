// railexpress: the game. See AppOptions.h for the command line and Program.h for the frame loop.
#include <iostream>

#include "app/AppOptions.h"
#include "app/Program.h"

int main(int argc, char** argv) {
  rx::app::AppOptions options;
  if (int code = rx::app::ParseCommandLine(argc, argv, options, std::cout, std::cerr); code >= 0) return code;
  return rx::app::RunGame(options);
}
