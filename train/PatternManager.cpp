#include "train/PatternManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/GamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderSettings.h"
#include "state/GlobalVariables.h"
#include "train/PatternScript.h"
#include "train/WorldRecentre.h"

namespace rx {
namespace {

// The random choice never moves the section under the train or the one behind it.
constexpr int kFewestSections = 3;
// The weather draw: 0 … 99, an effect only above 50 (49 chances in 100).
constexpr int kWeatherDrawMax = 99;
constexpr int kNoWeatherUpTo = 50;

void ArmChainingVolume(PatternScript* pattern) {
  Transform* volume = pattern ? pattern->nextPatternGenerate.get() : nullptr;
  if (!volume) return;
  if (BoxCollider* box = volume->gameObject()->GetComponent<BoxCollider>()) box->SetEnabled(true);
}

}  // namespace

PatternManager* PatternManager::Instance() { return _instance.Get(); }

PatternScript* PatternManager::PatternAt(int id) const {
  if (id < 0 || id >= static_cast<int>(Patterns.size())) return nullptr;
  return Patterns[static_cast<size_t>(id)].get();
}

void PatternManager::Start() {
  startPatternID = kStartPattern;
  ShowSkyAndLights(startPatternID);
  for (int id = 0; id < static_cast<int>(Patterns.size()); ++id) {
    if (id == startPatternID) continue;
    if (PatternScript* pattern = PatternAt(id)) pattern->transform()->SetPosition(kParkedPosition);
  }
  nextPatternId = previousPatternId = startPatternID;
  inPlace_ = {startPatternID};
  GamePlayManager* level = GamePlayManager::Instance();
  if (!level || !level->isTutorialMode) ArmChainingVolume(PatternAt(startPatternID));
  if (static_cast<int>(Patterns.size()) < kFewestSections) {
    Debug::LogError("PatternManager: the endless track needs at least " + std::to_string(kFewestSections) +
                    " sections, it has " + std::to_string(Patterns.size()));
  }
}

void PatternManager::ShowSkyAndLights(int id) {
  shown_ = id;
  if (id >= 0 && id < static_cast<int>(skyboxes.size()) && skyboxes[static_cast<size_t>(id)]) {
    RenderSettings::Current().skybox = skyboxes[static_cast<size_t>(id)];
  }
  for (const Ref<GameObject>& rig : lights) {
    if (GameObject* go = rig) go->SetActive(false);
  }
  if (id >= 0 && id < static_cast<int>(lights.size())) {
    if (GameObject* go = lights[static_cast<size_t>(id)]) go->SetActive(true);
  }
}

bool PatternManager::ShownSectionIsDark() const {
  return shown_ >= 0 && shown_ < static_cast<int>(darkSections.size()) && darkSections[static_cast<size_t>(shown_)];
}

void PatternManager::SetToNextPattern() {
  const int count = static_cast<int>(Patterns.size());
  if (count < kFewestSections) {
    // Too few sections to choose from without moving the track under the train: the chain ends here.
    Debug::LogError("PatternManager: no section to chain, the track has only " + std::to_string(count));
    return;
  }
  if (startTrack && sectionsPlaced_ >= 1) startTrack->SetActive(false);
  if (PatternsGeneration == ePATTERN_GENERATION::Random) {
    const int c = currentPatternId;
    const int n = nextPatternId;
    currentPatternId = n;
    previousPatternId = c;
    int r = 0;
    do {
      r = Random::Range(0, count - 1);
      randonNum = r;
    } while (r == c || r == n);
    nextPatternId = r;
    JoinAfter(nextPatternId, currentPatternId);
    OnRequestToResetTrack();
    RequestToEnableEffect(currentPatternId, false);
  } else {
    previousPatternId = nextPatternId;
    ++nextPatternId;
    if (nextPatternId >= count) {
      nextPatternId = 0;
      ++LapCount;
    }
    JoinAfter(nextPatternId, previousPatternId);
    OnRequestToResetTrack();
    // In queue order the section just entered (previousPatternId here) is the one under the train, so
    // the switches and the station read the right section; its weather is drawn as in random order.
    currentPatternId = previousPatternId;
    RequestToEnableEffect(currentPatternId, false);
  }
  ++sectionsPlaced_;
  Debug::Log("PatternManager: section " + std::to_string(nextPatternId) + " joins section " +
             std::to_string(currentPatternId));
  RecentreIfFar();
}

void PatternManager::JoinAfter(int id, int at) {
  PatternScript* pattern = PatternAt(id);
  PatternScript* before = PatternAt(at);
  if (!pattern) return;
  if (before && before->head) pattern->transform()->SetPosition(before->head->position());
  ArmChainingVolume(pattern);
  // Sections are placed in driving order, so the last three placed are the one ahead, the one under
  // the train and the one its tail may still be on.
  inPlace_.push_back(id);
  if (inPlace_.size() > kInPlace) inPlace_.erase(inPlace_.begin());
}

void PatternManager::OnRequestToResetTrack() {
  if (PatternScript* pattern = PatternAt(nextPatternId)) pattern->ResetToInitialState();
}

void PatternManager::RequestToEnableEffect(int _currentPattern, bool isTunnelEnter) {
  for (const Ref<GameObject>& effect : particles) {
    if (GameObject* go = effect) go->SetActive(false);
  }
  const int draw = Random::Range(0, kWeatherDrawMax);
  if (draw <= kNoWeatherUpTo || isTunnelEnter) return;
  size_t element = 0;
  switch (_currentPattern) {
    case 0:
    case 1:
    case 3: element = 1; break;
    case 2: element = 0; break;
    default: return;
  }
  if (element < particles.size()) {
    if (GameObject* go = particles[element]) go->SetActive(true);
  }
}

void PatternManager::RecentreIfFar() {
  PatternScript* current = PatternAt(currentPatternId);
  if (!current) return;
  // Boarding passengers walk to door points fixed in the world; a stop is never moved under them.
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  const Vec3 origin = current->transform()->position();
  if (std::fabs(origin.x) <= recentreDistance && std::fabs(origin.z) <= recentreDistance) return;
  // Sections out of the chain wait out of sight; one left behind the train where it was driven goes
  // there now, rather than where the world moves back to.
  std::vector<GameObject*> stay;
  for (int id = 0; id < static_cast<int>(Patterns.size()); ++id) {
    if (std::find(inPlace_.begin(), inPlace_.end(), id) != inPlace_.end()) continue;
    PatternScript* pattern = PatternAt(id);
    if (!pattern) continue;
    if (pattern->transform()->position() != kParkedPosition) pattern->transform()->SetPosition(kParkedPosition);
    stay.push_back(pattern->gameObject());
  }
  // Only sideways and along: the sections end at the height they start, so heights stay put.
  WorldRecentre::Shift(Vec3(-origin.x, 0.0f, -origin.z), stay);
  ++recentreCount_;
}

}  // namespace rx
