/*
 * Fixes the number of every member and, further down, pairs each enumeration with a table of its
 * members' identifiers. A new member needs two edits: its value in the enumeration and an entry at
 * the same place in the EnumNames table. NameOf, ToString and FromName search those tables from
 * first to last. The table sizes are deduced, so a forgotten entry still compiles; NameOf then
 * returns an empty view and ToString the bare number. Values are written out so that inserting or
 * moving a member does not shift the others.
 */
#pragma once
// Every enumeration of the game, with the values its stored and scene data rely on. All are 32-bit.
// The names of the members (NameOf, ToString, FromName in EnumNames.h) are the identifiers below.
#include <array>
#include <cstdint>

#include "state/EnumNames.h"

namespace rx {

// State of the level being played (the level controller's state machine).
enum class eGAME_STATE : std::int32_t {
  // Zero is a real state, so a zero-initialised eGAME_STATE reads as InitialDelay and not as None,
  // which is 15.
  InitialDelay = 0,
  StartStation = 1,
  MiddleStation = 2,
  LastStation = 3,
  // eCURRENT_SCENE has a GamePlay too, with value 3; a bare number must be cast to the enumeration
  // it came from.
  GamePlay = 4,
  LevelComplete = 5,
  LevelFailed = 6,
  Pause = 7,
  Station = 8,
  Crash = 9,
  Instruction = 10,
  ExitPopUp = 11,
  Share = 12,
  Rate = 13,
  Tutorial = 14,
  None = 15,
};

// Kind of scene now shown.
enum class eCURRENT_SCENE : std::int32_t {
  // Not a build position: Menu is 0 here, while AdManager loads its menu scene by index 1.
  Menu = 0,
  TrainSelection = 1,
  LevelSelection = 2,
  GamePlay = 3,
};

// Views of the driving camera.
enum class e_CAMERA_MODE : std::int32_t {
  InitialView = 0,
  FreeDoorView = 1,
  FreeHandView = 2,
  DriverView = 3,
  StationView = 4,
  CrashView = 5,
  LevelCompleteView = 6,
  BridgeView_1 = 7,
  TrainFullView = 8,
  FrontView = 9,
  OnPlaceView = 10,
};

// Tutorial steps.
enum class e_INSTRUCTION_STATE : std::int32_t {
  NoInstruction = 0,
  // This spelling is also the name in the table, so FromName finds the step by "Accelration" and
  // by no other form.
  Accelration = 1,
  Break = 2,
  CameraButton = 3,
  CameraFreeHandMode = 4,
  CameraDriverMode = 5,
  Horn = 6,
  ChangeDirection_Left = 7,
  ChangeDirection_Right = 8,
  Speed = 9,
  XpPoints = 10,
  TimeForLevels = 11,
  SpeedLimit = 12,
  // Stands apart from ChangeDirection_Left (7) and ChangeDirection_Right (8), so a range test over
  // 7 to 8 does not include it.
  ChangeDirection = 13,
  Signals = 14,
  Reverse = 15,
};

// Kind of a tutorial trigger volume.
enum class e_INSTRUCTION_TRIGGER : std::int32_t {
  // Zero names a real trigger here; the absence of one is NoTrigger, 6. A field must be set to
  // NoTrigger explicitly, as zero-initialising it gives SpeedTrigger.
  SpeedTrigger = 0,
  ChangeDirectionLeft_Trigger = 1,
  ChangeDirectionRight_Trigger = 2,
  HornTrigger = 3,
  StationStopTrigger = 4,
  AITrainSignalTrigger = 5,
  NoTrigger = 6,
};

// Kind of a track trigger volume.
enum class eTRIGGER_STATE : std::int32_t {
  // Unlike e_INSTRUCTION_TRIGGER, zero does mean no trigger here.
  None = 0,
  SpeedLimiter = 1,
  Horn = 2,
  HornGateClose = 3,
  DirectionChangeEnable = 4,
  StationStop = 5,
  // Not next to DirectionChangeEnable (4), because StationStop takes 5. The on and off members of
  // the camera, snow and rain groups are neighbours, so "value plus one" works for those and fails
  // here.
  DirectionChangeDisable = 6,
  AITrainStart = 7,
  AICarStart = 8,
  TrainSignalAlert = 9,
  TrainSignalAlertExit = 10,
  LeftTrainStationTrigger = 11,
  RightTrainStationTrigger = 12,
  StaticCameraEntry = 13,
  StaticCameraExit = 14,
  TunnelStaticCameraEntry = 15,
  TunnelStaticCameraExit = 16,
  AICharacterStart = 17,
  MenuCameraChanger = 18,
  SnowEffectOn = 19,
  SnowEffectOff = 20,
  RainEffectOn = 21,
  RainEffectOff = 22,
  // The MP pair, 23 and 24, lies far from TrainSignalAlert and TrainSignalAlertExit, 9 and 10.
  // Code that handles both pairs alike has to name all four members.
  TrainSignalAlertMP = 23,
  TrainSignalAlertExitMP = 24,
};

// Which swipe a junction asks for.
enum class eDIRECTION_TO_CHANGE : std::int32_t {
  None = 0,
  // Left is 1 here but 2 in eMOVE_MODE and eMovementDirection, so a cast between them would turn
  // Left into Down.
  Left = 1,
  Right = 2,
};

// Signal aspect.
enum class e_TRAIN_SIGNAL : std::int32_t {
  // The numbers run Red, Green, Yellow, so comparing them with < or > does not rank the aspects
  // from stop to go.
  Red = 0,
  Green = 1,
  Yellow = 2,
};

// Order in which endless track patterns are chosen.
enum class ePATTERN_GENERATION : std::int32_t {
  Random = 0,
  Queue = 1,
};

// Application pages: the keys of GameStates, used by the menus.
enum class GAME_STATE : std::int32_t {
  // Differs from eGAME_STATE only by the prefix, and the numbers disagree: 5 is MODE_SELECTION
  // here and LevelComplete there. Value 7 is a pause in both, which can hide a mix-up.
  MAIN_MENU = 0,
  LOADING_PAGE = 1,
  STORE_PAGE = 2,
  SETTINGS_PAGE = 3,
  TRAIN_SELECTION = 4,
  MODE_SELECTION = 5,
  INGAME = 6,
  PAUSE_PAGE = 7,
  LEVEL_FAIL = 8,
  LEVEL_COMPLETE = 9,
};

// Kinds of sound clip. SoundController addresses its clips through its own fields, not through these.
enum class SOUND_CLIP : std::int32_t {
  SD_MENU_BG = 0,
  SD_PLAY_BG = 1,
  SD_BUTTON = 2,
  SD_WATER_MENU = 3,
  SD_COIN = 4,
  SD_BTN_CLICK = 5,
  SD_OBSTACLE = 6,
  SD_BUY = 7,
  SD_BRAKE = 8,
  // Separate from SD_LEVEL_FAIL, 14; likewise SD_BUTTON (2) and SD_BTN_CLICK (5) are two members.
  SD_FAIL = 9,
  SD_PAGE_SWIPE = 10,
  SD_ENGINE = 11,
  SD_WATER_IMPACT = 12,
  SD_WIN = 13,
  SD_LEVEL_FAIL = 14,
  SD_LOADING_PAGE = 15,
  SD_DEACCL = 16,
  SD_ACCL = 17,
};

// Pop-ups of the level-selection page (there is no member 3).
enum class e_POPUP_STATE : std::int32_t {
  Levels = 0,
  LevelDetails = 1,
  UnlockUsingStarsPopUp = 2,
  // The value after 2 is 4. Closing the gap would make Shop 3 and ratepop 4, and a stored 4 would
  // then open the wrong pop-up.
  Shop = 4,
  ratepop = 5,
  None = 6,
};

// State of the train-selection page.
enum class e_TRAINSELECTIONPAGE_sSTATE : std::int32_t {
  // As the zero value, this is what a zero-initialised page state holds; ButtonEnabled has to be
  // set on purpose.
  Animating = 0,
  ButtonEnabled = 1,
};

// Achievements.
enum class eACHIEVEMENTSTAG : std::int32_t {
  Unlock_Level_6 = 0,
  Unlock_Level_11 = 1,
  Unlock_Level_16 = 2,
  Unlock_Level_21 = 3,
  Unlock_Level_26 = 4,
  Unlock_Level_31 = 5,
  Unlock_AllTrains = 6,
  Complete_All_Levels_With_3_Stars = 7,
  Collect_50_Stars = 8,
  Collect_100_Stars = 9,
};

// Events of a tweened path motion.
enum class TWEEN_EVENT : std::int32_t {
  ON_COMPLETE = 0,
  LOOP = 1,
  ONCE = 2,
  REMOVE = 3,
};

// Axis of a scaling effect component.
enum class CURRENT_AXIS : std::int32_t {
  // The values follow the x, y, z order from zero.
  X_AXIS = 0,
  Y_AXIS = 1,
  Z_AXIS = 2,
};

// Direction of a sliding UI effect component.
enum class eMOVE_MODE : std::int32_t {
  // Opposite directions differ only in the lowest bit: Up 0 and Down 1, Left 2 and Right 3.
  // Reordering the members would break that pairing.
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
};

// Direction of a button animation.
enum class eMovementDirection : std::int32_t {
  // The same four names and numbers as eMOVE_MODE, yet a type of its own: scoped enumerations do
  // not convert to each other without a cast.
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
};

// Mode of a fade effect component.
enum class eFADE_MODE : std::int32_t {
  FadeIn = 0,
  // The small first letter is part of the name, so FromName("FadeOut") returns nothing while
  // "fadeOut" returns 1.
  fadeOut = 1,
};

// Member names, in value order.
template <>
struct EnumNames<eGAME_STATE> {
  // The element type and the count, 16 here, are deduced from the entries. They must all be of one
  // type, so an entry of another enumeration among them does not compile.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(eGAME_STATE, InitialDelay),
      RX_ENUM_ENTRY(eGAME_STATE, StartStation),
      RX_ENUM_ENTRY(eGAME_STATE, MiddleStation),
      RX_ENUM_ENTRY(eGAME_STATE, LastStation),
      RX_ENUM_ENTRY(eGAME_STATE, GamePlay),
      RX_ENUM_ENTRY(eGAME_STATE, LevelComplete),
      RX_ENUM_ENTRY(eGAME_STATE, LevelFailed),
      RX_ENUM_ENTRY(eGAME_STATE, Pause),
      RX_ENUM_ENTRY(eGAME_STATE, Station),
      RX_ENUM_ENTRY(eGAME_STATE, Crash),
      RX_ENUM_ENTRY(eGAME_STATE, Instruction),
      RX_ENUM_ENTRY(eGAME_STATE, ExitPopUp),
      RX_ENUM_ENTRY(eGAME_STATE, Share),
      RX_ENUM_ENTRY(eGAME_STATE, Rate),
      RX_ENUM_ENTRY(eGAME_STATE, Tutorial),
      RX_ENUM_ENTRY(eGAME_STATE, None),
  };
};

// The specialisation is what makes the enumeration satisfy NamedEnum; without it, a NameOf or
// ToString call on eCURRENT_SCENE would not compile.
template <>
struct EnumNames<eCURRENT_SCENE> {
  static constexpr std::array entries{
      RX_ENUM_ENTRY(eCURRENT_SCENE, Menu),
      RX_ENUM_ENTRY(eCURRENT_SCENE, TrainSelection),
      RX_ENUM_ENTRY(eCURRENT_SCENE, LevelSelection),
      RX_ENUM_ENTRY(eCURRENT_SCENE, GamePlay),
  };
};

template <>
struct EnumNames<e_CAMERA_MODE> {
  // The table ends at 10, so ToString of a value cast from 11 gives "11" and NameOf gives an empty
  // view.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(e_CAMERA_MODE, InitialView),
      RX_ENUM_ENTRY(e_CAMERA_MODE, FreeDoorView),
      RX_ENUM_ENTRY(e_CAMERA_MODE, FreeHandView),
      RX_ENUM_ENTRY(e_CAMERA_MODE, DriverView),
      RX_ENUM_ENTRY(e_CAMERA_MODE, StationView),
      RX_ENUM_ENTRY(e_CAMERA_MODE, CrashView),
      RX_ENUM_ENTRY(e_CAMERA_MODE, LevelCompleteView),
      RX_ENUM_ENTRY(e_CAMERA_MODE, BridgeView_1),
      RX_ENUM_ENTRY(e_CAMERA_MODE, TrainFullView),
      RX_ENUM_ENTRY(e_CAMERA_MODE, FrontView),
      RX_ENUM_ENTRY(e_CAMERA_MODE, OnPlaceView),
  };
};

template <>
struct EnumNames<e_INSTRUCTION_STATE> {
  // Sixteen entries for the values 0 to 15 without a gap, so here an entry's position equals its
  // value.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, NoInstruction),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, Accelration),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, Break),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, CameraButton),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, CameraFreeHandMode),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, CameraDriverMode),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, Horn),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, ChangeDirection_Left),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, ChangeDirection_Right),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, Speed),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, XpPoints),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, TimeForLevels),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, SpeedLimit),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, ChangeDirection),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, Signals),
      RX_ENUM_ENTRY(e_INSTRUCTION_STATE, Reverse),
  };
};

template <>
struct EnumNames<e_INSTRUCTION_TRIGGER> {
  // NoTrigger has an entry like the rest, so code that walks AllMembers meets it too and must skip
  // it if only real triggers are wanted.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(e_INSTRUCTION_TRIGGER, SpeedTrigger),
      RX_ENUM_ENTRY(e_INSTRUCTION_TRIGGER, ChangeDirectionLeft_Trigger),
      RX_ENUM_ENTRY(e_INSTRUCTION_TRIGGER, ChangeDirectionRight_Trigger),
      RX_ENUM_ENTRY(e_INSTRUCTION_TRIGGER, HornTrigger),
      RX_ENUM_ENTRY(e_INSTRUCTION_TRIGGER, StationStopTrigger),
      RX_ENUM_ENTRY(e_INSTRUCTION_TRIGGER, AITrainSignalTrigger),
      RX_ENUM_ENTRY(e_INSTRUCTION_TRIGGER, NoTrigger),
  };
};

template <>
struct EnumNames<eTRIGGER_STATE> {
  // The longest table, with 25 entries. The search is linear, so the last member's name is found
  // at the 25th comparison.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(eTRIGGER_STATE, None),
      RX_ENUM_ENTRY(eTRIGGER_STATE, SpeedLimiter),
      RX_ENUM_ENTRY(eTRIGGER_STATE, Horn),
      RX_ENUM_ENTRY(eTRIGGER_STATE, HornGateClose),
      RX_ENUM_ENTRY(eTRIGGER_STATE, DirectionChangeEnable),
      RX_ENUM_ENTRY(eTRIGGER_STATE, StationStop),
      RX_ENUM_ENTRY(eTRIGGER_STATE, DirectionChangeDisable),
      RX_ENUM_ENTRY(eTRIGGER_STATE, AITrainStart),
      RX_ENUM_ENTRY(eTRIGGER_STATE, AICarStart),
      RX_ENUM_ENTRY(eTRIGGER_STATE, TrainSignalAlert),
      RX_ENUM_ENTRY(eTRIGGER_STATE, TrainSignalAlertExit),
      RX_ENUM_ENTRY(eTRIGGER_STATE, LeftTrainStationTrigger),
      RX_ENUM_ENTRY(eTRIGGER_STATE, RightTrainStationTrigger),
      RX_ENUM_ENTRY(eTRIGGER_STATE, StaticCameraEntry),
      RX_ENUM_ENTRY(eTRIGGER_STATE, StaticCameraExit),
      RX_ENUM_ENTRY(eTRIGGER_STATE, TunnelStaticCameraEntry),
      RX_ENUM_ENTRY(eTRIGGER_STATE, TunnelStaticCameraExit),
      RX_ENUM_ENTRY(eTRIGGER_STATE, AICharacterStart),
      RX_ENUM_ENTRY(eTRIGGER_STATE, MenuCameraChanger),
      RX_ENUM_ENTRY(eTRIGGER_STATE, SnowEffectOn),
      RX_ENUM_ENTRY(eTRIGGER_STATE, SnowEffectOff),
      RX_ENUM_ENTRY(eTRIGGER_STATE, RainEffectOn),
      RX_ENUM_ENTRY(eTRIGGER_STATE, RainEffectOff),
      RX_ENUM_ENTRY(eTRIGGER_STATE, TrainSignalAlertMP),
      RX_ENUM_ENTRY(eTRIGGER_STATE, TrainSignalAlertExitMP),
  };
};

template <>
struct EnumNames<eDIRECTION_TO_CHANGE> {
  // Names are unique only within one table: "None" is also a member of eGAME_STATE, eTRIGGER_STATE
  // and e_POPUP_STATE, with the values 15, 0 and 6. A log line with the name alone does not tell
  // which is meant.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(eDIRECTION_TO_CHANGE, None),
      RX_ENUM_ENTRY(eDIRECTION_TO_CHANGE, Left),
      RX_ENUM_ENTRY(eDIRECTION_TO_CHANGE, Right),
  };
};

template <>
struct EnumNames<e_TRAIN_SIGNAL> {
  // The match is exact: FromName("Green") gives the member with value 1, and "green" gives
  // nothing.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(e_TRAIN_SIGNAL, Red),
      RX_ENUM_ENTRY(e_TRAIN_SIGNAL, Green),
      RX_ENUM_ENTRY(e_TRAIN_SIGNAL, Yellow),
  };
};

template <>
struct EnumNames<ePATTERN_GENERATION> {
  static constexpr std::array entries{
      RX_ENUM_ENTRY(ePATTERN_GENERATION, Random),
      RX_ENUM_ENTRY(ePATTERN_GENERATION, Queue),
  };
};

template <>
struct EnumNames<GAME_STATE> {
  // These names are in capitals, so "PAUSE_PAGE" is found here and "Pause" only in the eGAME_STATE
  // table.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(GAME_STATE, MAIN_MENU),
      RX_ENUM_ENTRY(GAME_STATE, LOADING_PAGE),
      RX_ENUM_ENTRY(GAME_STATE, STORE_PAGE),
      RX_ENUM_ENTRY(GAME_STATE, SETTINGS_PAGE),
      RX_ENUM_ENTRY(GAME_STATE, TRAIN_SELECTION),
      RX_ENUM_ENTRY(GAME_STATE, MODE_SELECTION),
      RX_ENUM_ENTRY(GAME_STATE, INGAME),
      RX_ENUM_ENTRY(GAME_STATE, PAUSE_PAGE),
      RX_ENUM_ENTRY(GAME_STATE, LEVEL_FAIL),
      RX_ENUM_ENTRY(GAME_STATE, LEVEL_COMPLETE),
  };
};

template <>
struct EnumNames<SOUND_CLIP> {
  // The SD_ prefix belongs to each name; FromName("SD_COIN") finds a member and FromName("COIN")
  // does not.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(SOUND_CLIP, SD_MENU_BG),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_PLAY_BG),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_BUTTON),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_WATER_MENU),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_COIN),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_BTN_CLICK),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_OBSTACLE),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_BUY),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_BRAKE),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_FAIL),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_PAGE_SWIPE),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_ENGINE),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_WATER_IMPACT),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_WIN),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_LEVEL_FAIL),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_LOADING_PAGE),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_DEACCL),
      RX_ENUM_ENTRY(SOUND_CLIP, SD_ACCL),
  };
};

template <>
struct EnumNames<e_POPUP_STATE> {
  // Position and value part company here: the entry at index 3 is Shop, whose value is 4. Code
  // that walks the table must read entry.value and not use the index.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(e_POPUP_STATE, Levels),
      RX_ENUM_ENTRY(e_POPUP_STATE, LevelDetails),
      RX_ENUM_ENTRY(e_POPUP_STATE, UnlockUsingStarsPopUp),
      RX_ENUM_ENTRY(e_POPUP_STATE, Shop),
      RX_ENUM_ENTRY(e_POPUP_STATE, ratepop),
      RX_ENUM_ENTRY(e_POPUP_STATE, None),
  };
};

template <>
struct EnumNames<e_TRAINSELECTIONPAGE_sSTATE> {
  static constexpr std::array entries{
      RX_ENUM_ENTRY(e_TRAINSELECTIONPAGE_sSTATE, Animating),
      RX_ENUM_ENTRY(e_TRAINSELECTIONPAGE_sSTATE, ButtonEnabled),
  };
};

// Achievements::Key builds its storage key from this table. A tag without an entry would get the
// bare key "Achievement_", and two such tags would share one earned mark.
template <>
struct EnumNames<eACHIEVEMENTSTAG> {
  static constexpr std::array entries{
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Unlock_Level_6),
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Unlock_Level_11),
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Unlock_Level_16),
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Unlock_Level_21),
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Unlock_Level_26),
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Unlock_Level_31),
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Unlock_AllTrains),
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Complete_All_Levels_With_3_Stars),
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Collect_50_Stars),
      RX_ENUM_ENTRY(eACHIEVEMENTSTAG, Collect_100_Stars),
  };
};

template <>
struct EnumNames<TWEEN_EVENT> {
  // ONCE is looked up whole, so it is not confused with ON_COMPLETE, which begins with the same
  // two letters.
  static constexpr std::array entries{
      RX_ENUM_ENTRY(TWEEN_EVENT, ON_COMPLETE),
      RX_ENUM_ENTRY(TWEEN_EVENT, LOOP),
      RX_ENUM_ENTRY(TWEEN_EVENT, ONCE),
      RX_ENUM_ENTRY(TWEEN_EVENT, REMOVE),
  };
};

template <>
struct EnumNames<CURRENT_AXIS> {
  static constexpr std::array entries{
      RX_ENUM_ENTRY(CURRENT_AXIS, X_AXIS),
      RX_ENUM_ENTRY(CURRENT_AXIS, Y_AXIS),
      RX_ENUM_ENTRY(CURRENT_AXIS, Z_AXIS),
  };
};

template <>
struct EnumNames<eMOVE_MODE> {
  static constexpr std::array entries{
      RX_ENUM_ENTRY(eMOVE_MODE, Up),
      RX_ENUM_ENTRY(eMOVE_MODE, Down),
      RX_ENUM_ENTRY(eMOVE_MODE, Left),
      RX_ENUM_ENTRY(eMOVE_MODE, Right),
  };
};

// Needed although eMOVE_MODE lists the same names, because a table serves only the enumeration it
// is specialised for.
template <>
struct EnumNames<eMovementDirection> {
  static constexpr std::array entries{
      RX_ENUM_ENTRY(eMovementDirection, Up),
      RX_ENUM_ENTRY(eMovementDirection, Down),
      RX_ENUM_ENTRY(eMovementDirection, Left),
      RX_ENUM_ENTRY(eMovementDirection, Right),
  };
};

template <>
struct EnumNames<eFADE_MODE> {
  static constexpr std::array entries{
      RX_ENUM_ENTRY(eFADE_MODE, FadeIn),
      RX_ENUM_ENTRY(eFADE_MODE, fadeOut),
  };
};

}  // namespace rx
