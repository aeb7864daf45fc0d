#pragma once
// The persistent manager of saved progress: writes the first-run defaults, owns the list of owned
// trains and carries out the purchase of a train with coins. Any scene may hold one so that it can be
// started on its own; the first one created lives until the process ends and every later one destroys
// itself.
//
// The train list always holds GlobalVariables::iTotalTrainsAvalaiable (25) flags, each "1" (owned) or
// "0" (locked). A damaged stored list is read leniently: a flag that is missing, or anything but "1",
// counts as not owned. The stored string is left as it is until ownership next changes; it is then
// written back whole, 25 flags, never shortened.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "state/Enums.h"

namespace rx {

class GameManager : public Behaviour {
 public:
  static constexpr int kFirstRunCoins = 2500;
  static constexpr int kFirstRunDone = -1;  // value of "PlayerPref" once the defaults are written

  // The decoded train list, element i for train i; what the train-selection page reads.
  std::vector<std::string> TRAINS;
  // A copy of the coin balance, loaded when the manager starts and at every purchase. The store stays
  // the authority: other writers of coins write the store.
  int totalCoins = 0;
  // Working copies: the last encoded list and the pieces of the last decoded one.
  std::string allTrainIDs;
  std::vector<std::string> currentTrainIDs;
  // Cleared by the station stop once passengers have started boarding; nothing in the game reads it.
  static inline bool isCharaterAnimationEnable = true;

  // The manager; when none is recorded yet, the first in the loaded scenes. Null when there is none
  // (callers that may run before any manager exists check for that).
  static GameManager* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() {
    isCharaterAnimationEnable = true;
    instance_ = {};
  }

  // Keeps the first manager (alive across scene loads), destroys a later one, registers MainMenu,
  // loads the stored progress and keeps the screen from sleeping while the game runs.
  void Awake() override;

  // First-run defaults: when "PlayerPref" reads 0, 2500 coins and then "PlayerPref" = -1.
  void SetToStoredPrefs();
  // The defaults above, then the train list (read, or created when "TRAINS" is absent), then the coins.
  void GetFromStoredPrefs();
  // The first-run train list (train 0 owned) into TRAINS and the store.
  void SetInitialValueToStoredPref();
  // Reads "TRAINS" into TRAINS (25 flags, see above).
  void GetCurrentValueFromDB();
  // Marks train `pIndex` owned and writes the list, only from the train-selection page
  // (`_gState` TRAIN_SELECTION); then the loaded train-selection page refreshes.
  void SetCurrentValueToDB(int pIndex, GAME_STATE _gState);
  // Buys train `_trainID` for `buyCost` coins; refused silently (a log line only) when the balance is
  // short, and when the train is owned already (a train is paid for once). Nothing is charged unless
  // the train can be marked owned.
  void RequestToBuyTrain(int buyCost, int _trainID, GAME_STATE _gState);
  // Marks the train owned without payment (video and share unlocks).
  void RequestToUnlockTrain(int _trainID, GAME_STATE _gState);
  // Registered for the main-menu page; has nothing to do.
  void MainMenu();

  // The coin balance is a signed 32-bit key that is never negative: sums of coins stop at 0 and at
  // kMaxCoins rather than wrapping round (a large reward would otherwise turn the balance negative).
  static constexpr int kMaxCoins = 2147483647;
  // `balance` + `amount`, held to 0 … kMaxCoins.
  static int SaturatedCoins(int balance, int amount);
  // Adds `amount` to "sTotalCoinsAvaliable" in the store, saturating as above; returns the new balance.
  // Every increase of the stored balance goes through here.
  static int AddCoins(int amount);
  // Marks the saved progress as a good point to come back to: the store's backup is refreshed, so a
  // store damaged later is restored with everything up to here. Called once a level's results are
  // written and after a train is bought or unlocked.
  static void Checkpoint();

  // Whether TRAINS marks train `index` as owned; false for an index outside the list.
  bool IsTrainOwned(int index) const;

  // Each element followed by "#", then the trailing "#" characters removed.
  static std::string EncodeTrainList(const std::vector<std::string>& flags);
  // Split at every "#"; an empty piece is an element of its own ("" gives one empty element).
  static std::vector<std::string> DecodeTrainList(std::string_view text);

 private:
  // Brings TRAINS to exactly one "1"/"0" flag per train.
  void KeepTrainListWhole();
  void WriteTrainList();
  static bool IsTrainIndex(int index);

  static inline InstanceCache<GameManager> instance_;
};

}  // namespace rx
