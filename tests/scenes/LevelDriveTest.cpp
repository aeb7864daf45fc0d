// Every level can be driven: a careful driver boards at the start station, keeps to the limits, blows
// the horn at the crossings, stops in every station zone and reaches the last station within the
// level's time, with the XP for at least two stars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <filesystem>

#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelData.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelRoute.h"
#include "state/GlobalVariables.h"
#include "tests/support/LevelRunFixture.h"
#include "train/TrainBreakScript.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalHandler.h"

namespace rx {
namespace {

// Deceleration the driver plans with (units/s²): below what the brake gives, so stops are early.
constexpr float kPlannedBraking = 1.1f;

// Plays a level the way a careful player would, one frame at a time.
class CarefulDriver {
 public:
  explicit CarefulDriver(const LevelDef& level) : level_(level), route_(level.route) {}

  // Engine centre along the route (the route's pieces are the rails "Rail_1", "Rail_2", …).
  float Position() const {
    TrainMovementScript* train = TrainMovementScript::Instance();
    RailTrain* rail = train ? train->GetComponent<RailTrain>() : nullptr;
    RailSegment* seg = rail ? rail->SegmentAt(0.0f) : nullptr;
    if (!seg) return 0.0f;
    const std::string& name = seg->gameObject()->name;
    if (name.rfind("Rail_", 0) != 0) return -1.0f;  // off the route
    const size_t piece = static_cast<size_t>(std::stoi(name.substr(5)) - 1);
    return route_.pieceStart(piece) + static_cast<float>(rail->DistanceOnSegmentAt(0.0f));
  }

  void Frame() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    TrainMovementScript* train = TrainMovementScript::Instance();
    if (gpm && GlobalVariables::mGameState == eGAME_STATE::Instruction) {
      // A lesson volume's message (level 1 teaches even a player who finished the tutorial): confirm it.
      gpm->OnButtonClick("InsOkButton");
      return;
    }
    if (!gpm || !train || GlobalVariables::mGameState != eGAME_STATE::GamePlay) {
      Release();
      return;
    }
    if (gpm->mb_HornEnabled) gpm->OnHornClick();
    const float d = Position();
    const float s = train->m_fTrainSpeed;
    // The read-out rounds down (a speed of 0 still rolls at up to 2.2 units/s); plan with the wheels.
    const float v = train->_WheelRigidBodys.empty() ? 0.0f : glm::length(train->_WheelRigidBodys[0]->velocity);
    // The speed to keep: the limit in force and every lower limit whose sign is coming up.
    float allowed = std::min(static_cast<float>(train->m_iSpeedLimiterValue), train->_fMaxSpeedOfTrain);
    for (const SpeedLimitDef& l : level_.speedLimits) {
      if (l.at <= d || static_cast<float>(l.limit) >= s) continue;
      float vl = std::sqrt(5.0f * static_cast<float>(l.limit));
      if (l.at - d < (v * v - vl * vl) / (2.0f * kPlannedBraking) + 25.0f) allowed = std::min(allowed, static_cast<float>(l.limit));
    }
    // The next station's stop: the engine's centre a little past the platform's middle.
    const StationDef& next = level_.stations[std::min(stationsServed_ + 1, level_.stations.size() - 1)];
    float stopAt = next.at + next.platformLength * 0.15f;
    // A junction offered where the route takes the diverging way: swipe towards it.
    if (gpm->mDirectionToChange != eDIRECTION_TO_CHANGE::None) {
      for (const JunctionDef& j : level_.junctions) {
        if (j.at > d && j.at - d < kJunctionOfferLead + 20.0f && j.route == JunctionWay::Diverging) {
          gpm->ChangeAIDirection(gpm->mDirectionToChange);
        }
      }
    }
    // A guarded crossing ahead whose signal is not green: stop short of the signal.
    // The signals are built with the level: gathered once (inactive ones too), not searched each frame.
    if (!signalsGathered_) {
      for (TrainSignalHandler* signal : FindObjectsOfType<TrainSignalHandler>(true)) signals_.emplace_back(signal);
      signalsGathered_ = true;
    }
    for (const Ref<TrainSignalHandler>& ref : signals_) {
      TrainSignalHandler* signal = ref.get();
      if (!signal || !signal->gameObject()->activeInHierarchy()) continue;
      if (signal->mCurrentSignal == e_TRAIN_SIGNAL::Green) continue;
      for (const SignalDef& g : level_.signals) {
        const float hold = g.at - kSignalExitLead - 16.0f;
        if (signal->gameObject()->name == "TrainSignalAlert_" + std::to_string(&g - level_.signals.data() + 1) && d < hold + 4.0f &&
            hold < stopAt) {
          stopAt = hold;
        }
      }
    }
    const float left = stopAt - d;
    const bool mustBrake = left < v * v / (2.0f * kPlannedBraking) + 6.0f || s > allowed + 6.0f;
    if (mustBrake && v > 0.2f) {
      Brake();
      return;
    }
    Release();
    // Creep the last metres at a walking pace; otherwise cruise just under the limit.
    float target = left < 40.0f ? 12.0f : allowed - 4.0f;
    // Full power while well below it (the torque builds up slowly), then just the cap.
    float throttle = s < target - 10.0f ? 1.0f : std::clamp(target / train->_fMaxSpeedOfTrain, 0.0f, 1.0f);
    if (left < 3.0f) throttle = 0.0f;
    if (gpm->_gAccelSlider) gpm->_gAccelSlider->SetValue(throttle);
  }

  void StationServed() { ++stationsServed_; }

 private:
  void Brake() {
    if (braking_) return;
    if (TrainBreakScript* brake = TrainBreakScript::Instance()) brake->UseBreak();
    braking_ = true;
  }
  void Release() {
    if (!braking_) return;
    if (TrainBreakScript* brake = TrainBreakScript::Instance()) brake->PostBreak();
    braking_ = false;
  }

  const LevelDef& level_;
  LevelRoute route_;
  size_t stationsServed_ = 0;
  std::vector<Ref<TrainSignalHandler>> signals_;
  bool signalsGathered_ = false;
  bool braking_ = false;
};

class LevelDriveTest : public test::LevelRunFixture {};

TEST_F(LevelDriveTest, EveryLevelCanBeDrivenToItsLastStationInTime) {
  for (int n = 1; n <= 30; ++n) {
    if (!std::filesystem::exists(DataPath("levels/" + LevelFileName(n)))) continue;
#ifdef RX_LEVEL_SAMPLE
    // Under the sanitizers a level drives some forty times slower: a night level with footpaths stands
    // for all (the ordinary run drives every level; the autoplay drives the tutorial and the last one
    // under the sanitizers too).
    if (n != 9) continue;
#endif
    SCOPED_TRACE("level " + std::to_string(n));
    LevelLoad load = LoadGameLevel(n);
    ASSERT_TRUE(load.ok());
    const LevelDef& def = *load.level;
    // The opening camera sweep, then the doors at the start station.
    StartLevelUnderWay(n);
    ASSERT_FALSE(HasFatalFailure());

    CarefulDriver driver(def);
    int stops = 0;
    const int maxFrames = static_cast<int>(static_cast<float>(def.time + 60) / test::kFrame);
    eGAME_STATE last = GlobalVariables::mGameState;
    const bool trace = std::getenv("RX_DRIVE_TRACE") != nullptr;
    for (int i = 0; i < maxFrames; ++i) {
      if (trace && i % 300 == 0) {
        TrainMovementScript* t = TrainMovementScript::Instance();
        std::cout << "t=" << i / 60 << " d=" << driver.Position() << " s=" << (t ? t->m_fTrainSpeed : -1)
                  << " limit=" << (t ? t->m_iSpeedLimiterValue : -1) << " state=" << static_cast<int>(GlobalVariables::mGameState)
                  << " brake=" << GamePlayManager::Instance()->mb_IsBreak << " thr=" << GamePlayManager::Instance()->f_DiffInSpeed << "\n";
      }
      driver.Frame();
      StepFrames(1);
      eGAME_STATE state = GlobalVariables::mGameState;
      if (state != last && (state == eGAME_STATE::MiddleStation || state == eGAME_STATE::LastStation)) {
        ++stops;
        driver.StationServed();
      }
      last = state;
      if (state == eGAME_STATE::LevelComplete || state == eGAME_STATE::LevelFailed) break;
    }
    GameTimerHandler* timer = GameTimerHandler::Instance();
    GamePlayManager* gpm = GamePlayManager::Instance();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(gpm, nullptr);
    std::cout << "level " << n << ": " << stops << " stops, " << timer->mf_LevelCompleteTimer << " s left, XP "
              << gpm->mi_XPPoint << " (three stars at " << def.xpTarget << ")\n";
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    EXPECT_EQ(stops, def.stops);
    EXPECT_GT(timer->mf_LevelCompleteTimer, 0.0f);
    EXPECT_GE(gpm->mi_XPPoint, LevelData::Instance()->mi_XPRequired2);
  }
}

}  // namespace
}  // namespace rx
