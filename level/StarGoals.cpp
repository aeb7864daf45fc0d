/*
 * Copies the three distance thresholds into the text lines once, at Start, relying on LevelData
 * having computed them in Awake; unset lines are skipped.
 */
#include "level/StarGoals.h"

#include <string>

#include "level/LevelData.h"
#include "platform/ui/Text.h"

namespace rx {

void StarGoals::Start() {
  LevelData* data = LevelData::Instance();
  if (!data) return;
  const int required[3] = {data->mi_XPRequired1, data->mi_XPRequired2, data->mi_XPRequired3};
  for (size_t i = 0; i < goals.size(); ++i) {
    if (Text* t = goals[i].get()) t->text = std::to_string(required[i]) + " Km";
  }
}

}  // namespace rx
