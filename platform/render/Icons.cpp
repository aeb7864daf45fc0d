/*
 * Hands out one process-wide atlas, constructed when it is first asked for.
 */
#include "platform/render/Icons.h"

namespace rx {

IconAtlas& Icons::atlas() {
  static IconAtlas atlas;
  return atlas;
}

}  // namespace rx
