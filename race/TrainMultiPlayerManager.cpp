/*
 * Takes a race scene from the opponent search to the start of play. Awake sets race mode and picks
 * a track variant; Start launches SearchForAI, which draws the rival's train, shows the portraits,
 * calls InitAI and ends the countdown with ReleaseTrains. A second route, driven by the scene's
 * controls through repeated and delayed calls, reaches the same InitAI, whose isAIEnabled check
 * lets just one computer train be made. The order matters: randomTrain is drawn before InitAI uses
 * it, and InitAI sets the level and speed table that ApplySpeedToAI reads.
 */
#include "race/TrainMultiPlayerManager.h"

#include <algorithm>
#include <string>

#include "effects/PointerHandler.h"
#include "level/GamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "state/GlobalVariables.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainMovementScript.h"

namespace rx {
namespace {

// The line grows by " ." each second and starts again past this length.
constexpr size_t kSearchLineLength = 16;
// The timed search (RequestToSearching) grows it by "." and starts again past this length.
constexpr size_t kTimedSearchLineLength = 12;
constexpr float kTimedSearchFirst = 1.0f;
constexpr float kTimedSearchEvery = 0.5f;
// The page of the menu scene a race returns to: mode selection.
constexpr int kModeSelectionPage = 3;

}  // namespace

TrainMultiPlayerManager* TrainMultiPlayerManager::Instance() { return _instance.Get(); }

void TrainMultiPlayerManager::Awake() {
  // The scene is a race from its start: a crash before the opponent exists is no single-player crash.
  GlobalVariables::isMultiPlayerMode = true;
  // The range includes both ends, hence size - 1; with no variants the draw is skipped, since its
  // upper end would be -1.
  if (!levels.empty()) SetLevel(Random::Range(0, static_cast<int>(levels.size()) - 1));
}

void TrainMultiPlayerManager::Start() { StartCoroutine(SearchForAI()); }

void TrainMultiPlayerManager::OnPlayerTrainSpawned(GameObject& train, GameObject* /*engine*/) { newPlayerObject = &train; }

// Hides all variants before showing the chosen one, so an index out of range leaves none visible.
// Empty entries are passed over.
void TrainMultiPlayerManager::SetLevel(int index) {
  Debug::Log("--setLevel" + std::to_string(index));
  for (const Ref<GameObject>& level : levels) {
    if (GameObject* go = level) go->SetActive(false);
  }
  if (index >= 0 && index < static_cast<int>(levels.size())) {
    if (GameObject* go = levels[static_cast<size_t>(index)]) go->SetActive(true);
  }
}

// Maps the drawn element to a train id. With ids {4, 7} and randomTrain 1 the result is 7; with an
// empty or too short list the index itself serves as the id.
int TrainMultiPlayerManager::OpponentTrainId() const {
  if (randomTrain >= 0 && randomTrain < static_cast<int>(multiPlayerTrainIds.size())) {
    return multiPlayerTrainIds[static_cast<size_t>(randomTrain)];
  }
  return randomTrain;
}

// Portrait and name are handled separately, so an id that has one but not the other still shows
// what exists. A negative id changes nothing.
void TrainMultiPlayerManager::ShowPortrait(Image* image, Text* name, int trainId) {
  if (trainId < 0) return;
  const auto id = static_cast<size_t>(trainId);
  if (image && id < playerRefImgs.size()) {
    image->sprite = playerRefImgs[id];
    image->color = id < playerRefColors.size() ? playerRefColors[id] : Vec4(1.0f);
  }
  if (name && id < trainNames.size()) name->text = trainNames[id];
}

Routine TrainMultiPlayerManager::SearchForAI() {
  if (GameObject* panel = countDownPanel) panel->SetActive(false);
  const int searchSeconds = Random::Range(kMinSearchSeconds, kMaxSearchSeconds);
  Debug::Log("delay::" + std::to_string(searchSeconds));
  if (Text* line = searchingTxt) line->text = "Searching";
  // Drawn once, before the wait, so that the portrait shown later and the train InitAI creates
  // agree. An empty list still gives 0, which InitAI then rejects with an error.
  randomTrain = Random::Range(0, std::max(0, static_cast<int>(_DiffMultiPlayerTrains.size()) - 1));
  ShowPortrait(player1, player1Name, GlobalVariables::i_CurrentTrainSelected);

  for (int i = 0; i < searchSeconds; ++i) {
    if (Text* line = searchingTxt) {
      line->text += " .";
      // "Searching" has 9 characters and each step adds 2: 11, 13, 15, then 17 passes the limit of
      // 16 and the line starts again. At most three dots are seen.
      if (line->text.size() > kSearchLineLength) line->text = "Searching";
    }
    co_await WaitForSeconds{1.0f};
  }

  ShowPortrait(player2, player2Name, OpponentTrainId());
  co_await WaitForSeconds{1.0f};

  if (GameObject* panel = searchPanel) panel->SetActive(false);
  if (GameObject* panel = countDownPanel) panel->SetActive(true);
  InitAI();
  // The countdown is watched from behind the player's train, the rival beside it.
  if (GamePlayManager* level = _GamePlayManager) level->SetCameraBasedOnTag(0);

  // Runs c = 3, 2, 1, 0. The release comes before the wait, so the trains start as "Go" appears;
  // the break comes after it, so "Go" stays up for a second before the canvas is switched off.
  for (int c = 3;; --c) {
    if (Text* text = countDownTxt) text->text = c > 0 ? std::to_string(c) : "Go";
    if (c <= 0) ReleaseTrains();
    co_await WaitForSeconds{1.0f};
    if (c <= 0) break;
  }
  if (Canvas* canvas = multiplayerUICanvas) canvas->SetEnabled(false);
}

void TrainMultiPlayerManager::ReleaseTrains() {
  // Both trains stood until now; they get their controls in the same frame.
  if (GamePlayManager* level = _GamePlayManager) {
    level->StartGamePlayAfterInitialCameraPos();
    level->SetCameraBasedOnTag(0);
  }
  ApplySpeedToAI();
}

// Every early return below leaves isAIEnabled false, so the race handlers stay idle and a later
// call may try again.
void TrainMultiPlayerManager::InitAI() {
  if (isAIEnabled) return;
  // Replaces the defaults of the member, where level 2 would give 1.0 instead of 0.8. Index 0 only
  // pads the table, as the levels chosen here start at 1.
  inteligenceSpeeds = {0.5f, 0.6f, 0.8f, 1.0f, 1.0f};
  GlobalVariables::isMultiPlayerMode = true;
  inteligenceLevel = fixedIntelligence >= 1 && fixedIntelligence <= 4 ? fixedIntelligence : Random::Range(1, 4);
  Debug::Log("--inteligenceLvl::" + std::to_string(inteligenceLevel));

  if (randomTrain < 0 || randomTrain >= static_cast<int>(_DiffMultiPlayerTrains.size()) ||
      !_DiffMultiPlayerTrains[static_cast<size_t>(randomTrain)]) {
    Debug::LogError("TrainMultiPlayerManager: no train for the computer (" + std::to_string(randomTrain) + ")");
    return;
  }
  // Placed at its start point facing along its line (the rails carry it from there).
  const Vec3 at = Opponent ? Opponent->position() : Vec3(0.0f);
  const Quat facing = Opponent ? Opponent->rotation() : QuatIdentity();
  GameObject* train = Instantiate(_DiffMultiPlayerTrains[static_cast<size_t>(randomTrain)], at, facing);
  newPlayerObject2 = train;
  if (!train) return;
  train->name = "AIPlayer";
  train->tag = "TrainDriver";
  // Marked before isAIEnabled is set: the handlers act from that flag on and tell the two trains
  // apart by isAI.
  if (auto* race = train->GetComponent<TrainCollisionMultiPlayerHandler>()) race->isAI = true;
  isAIEnabled = true;

  if (PointerHandler* pointer = PointerHandler::Instance()) {
    pointer->_opponent = train;
    pointer->StartToProcess();
  }
}

// Level 2 writes 0.8 to the level controller. Without a controller, or with a level outside the
// table, the earlier value stays.
void TrainMultiPlayerManager::ApplySpeedToAI() {
  GamePlayManager* level = _GamePlayManager;
  if (!level || inteligenceLevel < 0 || inteligenceLevel >= static_cast<int>(inteligenceSpeeds.size())) return;
  level->f_DiffInSpeed_AI = inteligenceSpeeds[static_cast<size_t>(inteligenceLevel)];
}

// Finds the switch by the identity of its offer volume and stops at the first match. A volume that
// is not in the list does nothing.
void TrainMultiPlayerManager::ThrowOpponentSwitch(GameObject* offerVolume) {
  for (const TrackInfo& info : opponentTrackChange) {
    if (info.startCollider.get() != offerVolume) continue;
    if (TrackChangeHandler* junction = info.trackChanger) {
      junction->OnChangeTrackClick();
      // Its direction marker (the switch's first child) goes, as the player's does.
      if (junction->transform()->childCount() > 0) junction->transform()->GetChild(0)->gameObject()->SetActive(false);
    }
    return;
  }
}

// ---- Operations for the scene's controls ----------------------------------------------------------

void TrainMultiPlayerManager::RequestToSearching() {
  if (Text* line = searchingTxt) line->text = "Searching";
  InvokeRepeating(&TrainMultiPlayerManager::searchingProgress, kTimedSearchFirst, kTimedSearchEvery);
}

void TrainMultiPlayerManager::searchingProgress() {
  --searchingTime;
  if (searchingTime < 0) {
    searchingTime = 10;
    Debug::Log("--Cancel searching... Introduce Ai Here..");
    InitAI();
    CancelInvoke(&TrainMultiPlayerManager::searchingProgress);
    return;
  }
  if (Text* line = searchingTxt) {
    line->text += ".";
    if (line->text.size() > kTimedSearchLineLength) line->text = "Searching";
  }
}

void TrainMultiPlayerManager::RequestToStartRace() { Invoke(&TrainMultiPlayerManager::RequestToStartGame, 1.0f); }

void TrainMultiPlayerManager::RequestToStartGame() {
  Debug::Log("RequestToStartGame");
  // Stops a timed search that is still running, so that it cannot create a computer train after
  // the start.
  CancelInvoke(&TrainMultiPlayerManager::searchingProgress);
  // The computer's train counts only once InitAI has completed; a missing train is a null entry
  // and is skipped.
  for (GameObject* train : {newPlayerObject.get(), isAIEnabled ? newPlayerObject2.get() : nullptr}) {
    if (!train) continue;
    if (auto* movement = train->GetComponent<TrainMovementScript>()) movement->SetEnabled(true);
  }
  if (Behaviour* follow = _smoothFollow) follow->SetEnabled(true);
  if (GamePlayManager* level = _GamePlayManager) level->gameObject()->SetActive(true);
  if (PointerHandler* pointer = PointerHandler::Instance()) pointer->StartToProcess();
}

void TrainMultiPlayerManager::RequestToDisconnect() { StartCoroutine(Disconnect()); }

Routine TrainMultiPlayerManager::Disconnect() {
  co_await NextFrame{};
  // Set before the load, so that the page is already chosen when the menu scene starts. The time
  // scale is put back to 1 so that a changed one is not carried over from the race.
  GlobalVariables::iMenuEnableIndex = kModeSelectionPage;
  Time::SetTimeScale(1.0f);
  SceneManager::LoadScene("GameUI");
}

}  // namespace rx
