#pragma once
// The race scene "Multiplayer_Scenes": one of the race tracks in data/races/raceNN.json built as a
// level scene with its second line (BuildLevelScene, RaceTrack.h), the race manager, and the search
// and countdown screen over it:
//
//   "MultiplayerCanvas"  the search screen: "SearchPanel" (the two portraits "Player1Portrait" and
//                        "Player2Portrait" with the trains' names, the "SearchingText" line and the
//                        "LeaveRace" button, bound to TrainMultiPlayerManager::RequestToDisconnect) and
//                        "CountDownPanel" (its "CountDownText" shows 3, 2, 1, "Go")
//
// The track is the one chosen on the race-selection page (TrainMultiPlayerManager::chosenTrack), or one
// drawn at random when none was chosen. The result pop-ups read "RACE WON" and "RACE LOST"; their
// "RACES" button ("RaceMenu") leaves the race the way RequestToDisconnect does.
//
// The computer drives one of the trains close to the player's in top speed (within 12 %, the player's
// own among them), so the intelligence level decides the race more than the trains do.
#include <vector>

#include "platform/core/Engine.h"
#include "scenes/LevelBuilder.h"
#include "scenes/TrainCatalog.h"

namespace rx {

inline constexpr const char* kRaceSceneName = "Multiplayer_Scenes";

// Race train templates, indexed by train id: a train template with the race handler on its root.
std::vector<Template> MakeRaceTrainTemplates(const TrainCatalog& trains);
// The train ids the computer may drive against the player's train `playerTrain`.
std::vector<int> OpponentTrainPool(const TrainCatalog& trains, int playerTrain);

// The numbers of the race tracks present in data/races, in order.
std::vector<int> RaceTrackNumbers();
// Reads and validates race track `number`.
LevelLoad LoadRaceTrack(int number);

// The builder of "Multiplayer_Scenes". False when the track could not be built (its error page shows).
bool BuildRaceScene();
// What the last BuildRaceScene met: the track built (level) or its problems.
const LevelBuildReport& LastRaceBuild();

// Registers "Multiplayer_Scenes" when at least one race track exists.
void RegisterRaceScene();

}  // namespace rx
