#pragma once
// Plain records that scene components hold in arrays: route data of a level (stations, passengers,
// junctions, crossings), door leaves of a carriage, menu pages and environments. Public fields, no
// behaviour; their values are level content set by the scene builders. References to scene objects are
// Refs, so a record whose object has gone reads null instead of dangling.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class Collider;
class TrackChangeHandler;
class OnTriggerFunctionalities;
class SkyMaterial;

struct LevelInfo {
  int _LevelNo = 0;           // level number
  int _LevelSec = 0;          // time allowed, seconds
  int _LevelStop = 0;         // station stops still to make (counted down in play)
  int _LevelMinRewards = 0;   // XP for three stars
  int _LevelMaxRewards = 0;   // coin reward for three stars
};

struct CharacterInfo {
  Ref<GameObject> _Character;  // a passenger figure
  Vec3 _InitialPosition{0.0f};  // its start position, recorded when an endless pattern starts
};

struct StationCharacterInfo {
  std::vector<CharacterInfo> _characterInStation;  // passengers waiting at this station
  Ref<Collider> _StationTrigger;                   // the station's stop trigger
  // Deactivated, with the trigger disabled, once the station has been served.
  Ref<GameObject> _StationStopPoint;
  Ref<GameObject> _StationRoadBlocker;
};

struct StationCharacter {
  Ref<GameObject> _Character;
  bool isStationObjectOnLeftSide = false;  // the figure waits on the left side of the train
};

struct LeaveCharacters {
  Template _Character;          // builds a figure that gets off
  bool isLeftSide = false;      // it leaves by the left doors
  Ref<GameObject> _EndPoint;    // where it walks to
};

struct StationInfo {
  Ref<Collider> _StationTrigger;
  Ref<GameObject> _StationStopPoint;
  Ref<GameObject> _StationRoadBlocker;
};

struct TrackInfo {
  Ref<TrackChangeHandler> trackChanger;  // the junction's switch
  Ref<GameObject> startCollider;         // the junction's entry trigger object
};

struct RoadCrossingInfo {
  Ref<GameObject> hornCollider;               // the horn trigger before the crossing
  Ref<OnTriggerFunctionalities> onTrigger;    // the crossing's gate logic
};

struct CrowdCrossingInfo {
  Ref<GameObject> hornCollider;
};

// The four door leaves of one carriage: left-front, left-back, right-front, right-back.
struct Doors {
  Ref<GameObject> _DoorLF;
  Ref<GameObject> _DoorLB;
  Ref<GameObject> _DoorRF;
  Ref<GameObject> _DoorRB;
};

struct UIObject {
  std::string objectName;
  int ID = 0;                // page id; several objects may share one
  Ref<GameObject> _object;   // the page
};

struct EnvironmentInfo {
  Ref<GameObject> environmentObject;
  Ref<GameObject> particleEffect;
  std::shared_ptr<SkyMaterial> skyBox;  // the sky look, an asset shared like textures and sprites
};

}  // namespace rx
