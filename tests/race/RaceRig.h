#pragma once
// A race on two straight lines for the race's components: the level controller in race mode, the race
// manager (its search not running, the computer's train already there unless a test wants otherwise),
// the brake button the computer's brake goes through, and two trains side by side:
// - the player's on the line along +Z at x = 0, the computer's on a second line at x = kLineGap;
// - either a rolling train (no drive, it rolls at the speed a test gives it) or a driven one (a
//   TrainMovementScript on the computer's throttle), each with the race handler on its root.
// Volumes "across both lines" cover both tracks, as a race signal's or the finish do.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "race/TrainMultiPlayerManager.h"
#include "tests/train/TrainRig.h"
#include "train/TrainBreakScript.h"
#include "train/TrainSignalHandler.h"

namespace rx::test {

inline constexpr float kLineGap = 10.0f;

class RaceRig : public TrainRig {
 protected:
  // The level controller in race mode, the brake button and the race manager (not searching).
  void MakeRace(int intelligence = 3) {
    level = MakeLevel();
    level->isRaceScene = true;
    {
      BuildScope build;
      Make("Halt")->AddComponent<TrainBreakScript>();
      race = Make("TrainMultiPlayerManager")->AddComponent<TrainMultiPlayerManager>();
      race->SetEnabled(false);  // no search: the tests set the race up themselves
      race->_GamePlayManager = level;
      race->inteligenceLevel = intelligence;
      race->inteligenceSpeeds = {0.5f, 0.6f, 0.8f, 1.0f, 1.0f};
    }
    playerLine = MakeRail();
    computerLine = MakeStraight("ComputerRail", Vec3(kLineGap, 0.0f, 0.0f), Vec3(kLineGap, 0.0f, 4000.0f));
    StepFrames(1);
  }

  // The race under way: the computer's train exists, the level is driven.
  void Go() {
    race->isAIEnabled = true;
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  }

  // A rolling race train with its engine's middle `distance` along its line.
  TrainParts RollingRaceTrain(bool computer, double distance, double speed = 0.0) {
    TrainParts t = MakeRollingTrain(computer ? computerLine : playerLine, distance, speed);
    BuildScope build;
    t.root->name = computer ? "AIPlayer" : "PlayerTrain";
    t.root->AddComponent<TrainCollisionMultiPlayerHandler>()->isAI = computer;
    return t;
  }

  // The computer's driven train (one coach) on its line, on the computer's throttle.
  TrainParts DrivenComputerTrain(double distance) {
    TrainDef def;
    def.coachCount = 1;
    rail = computerLine;
    TrainParts t = MakeTrain(def, distance);
    BuildScope build;
    t.root->name = "AIPlayer";
    auto* handler = t.root->AddComponent<TrainCollisionMultiPlayerHandler>();
    handler->isAI = true;
    handler->_trainMovementScript = t.movement;
    return t;
  }

  // A box over both lines from z0 to z1: a trigger of `kind`, or a solid collider tagged `tag`.
  Volume AcrossBoth(eTRIGGER_STATE kind, float z0, float z1, const std::string& name = "Volume") {
    return MakeVolume(kind, Vec3(kLineGap * 0.5f, kBodyHeight, 0.5f * (z0 + z1)), Vec3(kLineGap + 8.0f, 6.0f, z1 - z0), name);
  }
  GameObject* SolidAcrossBoth(const std::string& tag, float z, const std::string& name) {
    BuildScope build;
    GameObject* go = Make(name);
    go->tag = tag;
    go->transform()->SetPosition(Vec3(kLineGap * 0.5f, kBodyHeight, z));
    go->AddComponent<BoxCollider>()->size = Vec3(kLineGap + 8.0f, 6.0f, 1.0f);
    return go;
  }
  // A solid box tagged `tag` on one line only.
  GameObject* SolidOn(bool computerLine, const std::string& tag, float z, const std::string& name) {
    BuildScope build;
    GameObject* go = Make(name);
    go->tag = tag;
    go->transform()->SetPosition(Vec3(computerLine ? kLineGap : 0.0f, kBodyHeight, z));
    go->AddComponent<BoxCollider>()->size = Vec3(4.0f, 6.0f, 1.0f);
    return go;
  }

  // A race signal: its alert volume over both lines (with the signal) and its exit volume.
  struct RaceSignal {
    TrainSignalHandler* signal = nullptr;
    Volume alert;
    Volume exit;
  };
  RaceSignal MakeRaceSignal(float alertZ, float exitZ, float redSeconds) {
    RaceSignal s;
    s.alert = AcrossBoth(eTRIGGER_STATE::TrainSignalAlertMP, alertZ, alertZ + 4.0f, "RaceSignal");
    s.exit = AcrossBoth(eTRIGGER_STATE::TrainSignalAlertExitMP, exitZ, exitZ + 4.0f, "RaceSignalExit");
    BuildScope build;
    s.signal = s.alert.go->AddComponent<TrainSignalHandler>();
    s.signal->mCurrentSignal = e_TRAIN_SIGNAL::Green;
    s.signal->SignalEffect = {Make("RedEffect"), Make("GreenEffect")};
    s.signal->mg_signalRed = Make("RedLamp");
    s.signal->mg_signalGreen = Make("GreenLamp");
    s.signal->_trainAlertEntryCollider = s.alert.box;
    s.signal->_trainAlertExitCollider = s.exit.box;
    s.signal->multiplayerSignalTime = redSeconds;
    return s;
  }

  TrainMultiPlayerManager* race = nullptr;
  RailSegment* playerLine = nullptr;
  RailSegment* computerLine = nullptr;
};

}  // namespace rx::test
