#pragma once
// The level timer on the HUD's countdown text: shows the seconds left as mm:ss, flashes between the
// base and alert colours once a second during the last five seconds, and fails the level when the time
// runs out. It counts only while isTimmerUpdate is set; the level controller starts and stops it
// (play start, tutorial end, station stops). It counts on scaled time, so a pause stops it.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class Text;

class GameTimerHandler : public Behaviour {
 public:
  // Seconds left. The level controller sets it from the level's time at start; the endless mode keeps
  // the value the scene builder gave it.
  float mf_LevelCompleteTimer = 0.0f;
  bool isTimmerUpdate = false;
  int min = 0;
  int sec = 0;
  Vec4 BaseColor{1, 1, 1, 1};
  Vec4 AlertColor{1, 0, 0, 1};
  // Set exactly while 5 or fewer seconds are left.
  bool isColorChange = false;
  // Which colour the next flash step shows: 0 alert, 1 base.
  int colorVal = 0;
  float _fColorChnageTime = 1.0f;
  // Starts full, so the first alert colour shows in the first frame of the last five seconds.
  float _fColorChnageTimeCu = 1.0f;

  // The countdown text; the text on the timer's own object when the builder leaves it empty.
  Ref<Text> timerText;

  static GameTimerHandler* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { instance_ = {}; }

  void Awake() override;
  void Start() override;
  void Update() override;

  // Sets the seconds left (whole seconds) and shows them.
  void UpdateTime(int seconds);

 private:
  // Recomputes min and sec from the seconds left (rounded up) and writes "mm:ss".
  void ShowTime();

  static inline InstanceCache<GameTimerHandler> instance_;
};

}  // namespace rx
