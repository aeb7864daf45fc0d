#pragma once
// The race manager, one per race scene ("Multiplayer_Scenes"). When created it shows the race track
// variant of the scene (SetLevel), and from its first frame it plays the opponent search: a few seconds
// of "Searching . . .", the opponent's portrait, then the computer's train is created with a random
// intelligence level and a countdown 3, 2, 1, "Go" runs. At "Go" both trains are released together:
// play begins for the player and the computer's throttle is set from its intelligence level. Until then
// both stand (the level controller keeps the race out of GamePlay), and the scene is in race mode from
// its start.
//
// Intelligence levels 1 to 4 drive at 0.6, 0.8, 1.0 and 1.0 of the computer train's top speed; levels 1
// and 2 may also miss a junction (TrainCollisionMultiPlayerHandler). The race itself is decided by the
// race handlers and reported through the level controller's result operations.
//
// Timeline with a search time of n seconds (n drawn from 5 to 9): n dotted lines, the opponent's
// portrait for 1 s, then 3, 2, 1 one second each and "Go" at n + 4 s, when the trains start; the search
// screen goes 1 s later.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "state/RouteRecords.h"
#include "train/PlayerTrainListener.h"

namespace rx {

class Canvas;
class GamePlayManager;
class Image;
class Text;
class Transform;
struct Sprite;

class TrainMultiPlayerManager : public PlayerTrainListener {
 public:
  // ---- Scene content ----
  // The trains the computer may drive (race train templates).
  std::vector<Template> _DiffMultiPlayerTrains;
  int InstantiateType = 0;
  // The player's train (set when the spawner has placed it) and the computer's (InitAI).
  Ref<GameObject> newPlayerObject;
  Ref<GameObject> newPlayerObject2;
  // Start points: the player's train stands at Player; the computer's train is created at Opponent.
  Ref<Transform> Player;
  Ref<Transform> Opponent;
  // The driving camera component.
  Ref<Behaviour> _smoothFollow;
  Ref<GamePlayManager> _GamePlayManager;
  // The search and countdown screen.
  Ref<Canvas> multiplayerUICanvas;
  bool isMasterOnRoom = false;
  // The "Searching" line.
  Ref<Text> searchingTxt;
  // Countdown of the timed search (RequestToSearching).
  int searchingTime = 30;
  // Computer throttle by intelligence level (index = level); InitAI sets the table it uses.
  std::array<float, 5> inteligenceSpeeds{0.5f, 0.7f, 1.0f, 1.0f, 1.0f};
  int inteligenceLevel = 0;
  Ref<Text> infoTxt;
  // Portraits of the player's and of the computer's train.
  Ref<Image> player1;
  Ref<Image> player2;
  // The two panels of the search screen.
  Ref<GameObject> searchPanel;
  Ref<GameObject> countDownPanel;
  // Train portraits, indexed by train id.
  std::vector<std::shared_ptr<Sprite>> playerRefImgs;
  // The race track variants; exactly one is active.
  std::vector<Ref<GameObject>> levels;
  // Set once the computer's train exists; the race handlers act only then.
  bool isAIEnabled = false;
  // Index of the computer's train in _DiffMultiPlayerTrains.
  int randomTrain = 0;

  // ---- Our own scene content ----
  // The countdown panel's text (3, 2, 1, "Go").
  Ref<Text> countDownTxt;
  // The names under the portraits, and the trains' names by train id.
  Ref<Text> player1Name;
  Ref<Text> player2Name;
  std::vector<std::string> trainNames;
  // The portraits' tints by train id (the trains' colours); white when missing.
  std::vector<Vec4> playerRefColors;
  // The train id of each element of _DiffMultiPlayerTrains (its portrait and name); empty when the
  // elements are the trains in id order.
  std::vector<int> multiPlayerTrainIds;
  // The computer's own line's switches, each with its offer volume (TrackInfo::startCollider).
  std::vector<TrackInfo> opponentTrackChange;
  // The track variant's number and name (for the result and the log).
  int trackNumber = 0;
  std::string trackName;
  // When 1 … 4, InitAI takes this intelligence level instead of drawing one (a run of races at one
  // level, for measuring).
  int fixedIntelligence = 0;

  // The track chosen on the race-selection page (1 …), 0 for none: the race scene's builder then draws
  // one. Kept until another is chosen.
  static inline int chosenTrack = 0;

  // Search time of SearchForAI, drawn from these (seconds).
  static constexpr int kMinSearchSeconds = 5;
  static constexpr int kMaxSearchSeconds = 9;

  static TrainMultiPlayerManager* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() {
    chosenTrack = 0;
    _instance = {};
  }

  void Awake() override;
  void Start() override;
  void OnPlayerTrainSpawned(GameObject& train, GameObject* engine) override;

  // Shows variant `index` of `levels` and hides the others.
  void SetLevel(int index);
  // Creates the computer's train at Opponent and starts the route pointer's opponent marker.
  void InitAI();
  // The computer's throttle from its intelligence level.
  void ApplySpeedToAI();
  // The computer throws its own line's switch whose offer volume is `offerVolume`.
  void ThrowOpponentSwitch(GameObject* offerVolume);

  // Operations for the scene's controls.
  void RequestToSearching();
  void RequestToStartRace();
  // Leaves the race for the menu scene's mode-selection page.
  void RequestToDisconnect();

  // The computer's train's id (its portrait and name).
  int OpponentTrainId() const;

 private:
  Routine SearchForAI();
  void searchingProgress();
  void RequestToStartGame();
  Routine Disconnect();
  // "Go": play begins and the computer's throttle is set, both in the same frame.
  void ReleaseTrains();
  void ShowPortrait(Image* image, Text* name, int trainId);

  static inline InstanceCache<TrainMultiPlayerManager> _instance;
};

}  // namespace rx
