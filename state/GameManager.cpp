#include "state/GameManager.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "state/GameStates.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "state/TrainListObserver.h"

namespace rx {

namespace {
constexpr std::string_view kOwned = "1";
constexpr std::string_view kLocked = "0";
}  // namespace

GameManager* GameManager::Instance() { return instance_.Get(); }

void GameManager::Awake() {
  // The lookup finds the oldest live manager; a manager kept from an earlier scene comes before any
  // that a newly built scene holds.
  GameManager* recorded = instance_.Get();
  if (recorded && recorded != this) {
    Destroy(gameObject());
    return;
  }
  instance_.Set(this);
  DontDestroyOnLoad(gameObject());

  Ref<GameManager> self(this);
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [self] {
    if (GameManager* manager = self.get()) manager->MainMenu();
  });
  GetFromStoredPrefs();
  Screen::SetSleepTimeout(-1);
}

void GameManager::SetToStoredPrefs() {
  if (PlayerPrefs::GetInt(ProgressKeys::kPlayerPref) != 0) return;
  PlayerPrefs::SetInt(ProgressKeys::kTotalCoinsAvaliable, kFirstRunCoins);
  PlayerPrefs::SetInt(ProgressKeys::kPlayerPref, kFirstRunDone);
}

void GameManager::GetFromStoredPrefs() {
  SetToStoredPrefs();
  // The list has its own presence test: a store that lost "PlayerPref" but kept "TRAINS" gets fresh
  // coins and keeps its trains.
  if (PlayerPrefs::HasKey(ProgressKeys::kTRAINS)) {
    GetCurrentValueFromDB();
  } else {
    SetInitialValueToStoredPref();
  }
  totalCoins = PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable);
}

void GameManager::SetInitialValueToStoredPref() {
  TRAINS.clear();
  for (int i = 0; i < GlobalVariables::iTotalTrainsAvalaiable; ++i) {
    TRAINS.emplace_back(i == 0 ? kOwned : kLocked);
  }
  WriteTrainList();
}

void GameManager::GetCurrentValueFromDB() {
  TRAINS.clear();
  currentTrainIDs.clear();
  if (PlayerPrefs::HasKey(ProgressKeys::kTRAINS)) {
    currentTrainIDs = DecodeTrainList(PlayerPrefs::GetString(ProgressKeys::kTRAINS));
    TRAINS = currentTrainIDs;
  }
  KeepTrainListWhole();
}

void GameManager::SetCurrentValueToDB(int pIndex, GAME_STATE _gState) {
  if (_gState != GAME_STATE::TRAIN_SELECTION) return;
  if (!IsTrainIndex(pIndex)) {
    Debug::LogWarning(fmt::format("No train {} to mark as owned", pIndex));
    return;
  }
  KeepTrainListWhole();
  TRAINS[static_cast<size_t>(pIndex)] = kOwned;
  WriteTrainList();
  Checkpoint();
  if (TrainListObserver* page = FindObjectOfType<TrainListObserver>()) page->ResetData();
}

void GameManager::RequestToBuyTrain(int buyCost, int _trainID, GAME_STATE _gState) {
  // Only the train-selection page sells trains; refusing here keeps the coins of a caller that would
  // otherwise pay for a train that SetCurrentValueToDB then declines to mark.
  if (_gState != GAME_STATE::TRAIN_SELECTION || !IsTrainIndex(_trainID) || buyCost < 0) {
    Debug::LogWarning(fmt::format("Train {} can't be bought for {} from page {}", _trainID, buyCost, ToString(_gState)));
    return;
  }
  // A train already owned is never paid for again: a second tap on Buy that arrives after the first
  // purchase (the page acts on a tap a moment after it) finds the train owned and changes nothing.
  KeepTrainListWhole();
  if (IsTrainOwned(_trainID)) {
    Debug::Log(fmt::format("Train {} is owned already; nothing to pay", _trainID));
    return;
  }
  int balance = PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable);
  if (balance < buyCost) {
    Debug::Log(fmt::format("Not enough coins for train {}: {} of {}", _trainID, balance, buyCost));
    return;
  }
  totalCoins = PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable);
  totalCoins -= buyCost;
  PlayerPrefs::SetInt(ProgressKeys::kTotalCoinsAvaliable, totalCoins);
  SetCurrentValueToDB(_trainID, _gState);
}

void GameManager::RequestToUnlockTrain(int _trainID, GAME_STATE _gState) { SetCurrentValueToDB(_trainID, _gState); }

void GameManager::MainMenu() {}

int GameManager::SaturatedCoins(int balance, int amount) {
  const std::int64_t sum = std::int64_t{balance} + amount;
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kMaxCoins));
}

int GameManager::AddCoins(int amount) {
  const int balance = SaturatedCoins(PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable), amount);
  PlayerPrefs::SetInt(ProgressKeys::kTotalCoinsAvaliable, balance);
  return balance;
}

void GameManager::Checkpoint() {
  if (Store* store = PlayerPrefs::CurrentStore()) store->RefreshBackup();
}

bool GameManager::IsTrainOwned(int index) const {
  return index >= 0 && static_cast<size_t>(index) < TRAINS.size() && TRAINS[static_cast<size_t>(index)] == kOwned;
}

std::string GameManager::EncodeTrainList(const std::vector<std::string>& flags) {
  std::string text;
  for (const std::string& flag : flags) {
    text += flag;
    text += '#';
  }
  while (!text.empty() && text.back() == '#') text.pop_back();
  return text;
}

std::vector<std::string> GameManager::DecodeTrainList(std::string_view text) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  while (true) {
    size_t end = text.find('#', begin);
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(begin));
      return pieces;
    }
    pieces.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
}

void GameManager::KeepTrainListWhole() {
  TRAINS.resize(static_cast<size_t>(std::max(0, GlobalVariables::iTotalTrainsAvalaiable)), std::string(kLocked));
  for (std::string& flag : TRAINS) {
    if (flag != kOwned) flag = kLocked;
  }
}

void GameManager::WriteTrainList() {
  KeepTrainListWhole();
  allTrainIDs = EncodeTrainList(TRAINS);
  PlayerPrefs::SetString(ProgressKeys::kTRAINS, allTrainIDs);
}

bool GameManager::IsTrainIndex(int index) { return index >= 0 && index < GlobalVariables::iTotalTrainsAvalaiable; }

}  // namespace rx
