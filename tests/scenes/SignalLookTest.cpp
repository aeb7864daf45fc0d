// Signals for every eye: the palettes keep their aspects apart and clear of every theme's scenery
// under normal and colour-blind vision, and each aspect's lamps form a bar of its own shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "level/AudioCoach.h"
#include "level/GamePlayManager.h"
#include "level/GameStatics.h"
#include "level/SignalPalette.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelTheme.h"
#include "scenes/SignalHeads.h"
#include "tests/support/GameFixture.h"
#include "train/TrainSignalHandler.h"

namespace rx {
namespace {

// ---- Colour measures ----

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Dichromat simulation on linear RGB (Machado, Oliveira and Fernandes 2009, full severity).
enum class Vision { Normal, Protan, Deutan, Tritan };
using Matrix = std::array<std::array<float, 3>, 3>;
// Each inner row gives one output channel as weights of the input's red, green and blue. The
// weights of a row sum to 1 within rounding (0.152286 + 1.052583 - 0.204868 here), so greys and
// white come through unchanged; a mistyped coefficient would tint them.
const Matrix kProtan{{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
const Matrix kDeutan{{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
const Matrix kTritan{{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};

// Converts to linear light first, because the matrices only hold there, and drops alpha. Normal
// vision has no matrix and returns the linear colour as it is.
Vec3 Seen(const Vec4& srgb, Vision v) {
  Vec3 l(Linear(srgb.r), Linear(srgb.g), Linear(srgb.b));
  const Matrix* m = v == Vision::Protan ? &kProtan : v == Vision::Deutan ? &kDeutan : v == Vision::Tritan ? &kTritan : nullptr;
  if (!m) return l;
  Vec3 out;
  // Negative weights and weights above 1 can push a channel out of range: pure green seen by a
  // protan gives red 1.052583 and blue -0.048116, which become 1 and 0.
  for (int i = 0; i < 3; ++i) out[i] = std::clamp((*m)[i][0] * l.r + (*m)[i][1] * l.g + (*m)[i][2] * l.b, 0.0f, 1.0f);
  return out;
}

// CIELAB (D65) of a linear RGB colour.
Vec3 Lab(const Vec3& l) {
  // Dividing by the white point brings x, y and z to about 1 for white (0.4124 + 0.3576 + 0.1805 =
  // 0.9505 before the division), so white lands on L = 100 with a and b near 0.
  const float x = (0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f;
  const float y = 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
  const float z = (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f;
  // The cube root is too steep near black, so a straight line takes over there. The two meet at
  // the threshold: both give about 0.2069 at t = 0.008856. At t = 0 the line gives 16/116, which
  // makes L exactly 0 for black.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return Vec3(116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z)));
}

// Plain Euclidean distance in Lab, with both colours put through the same vision first. Black
// against white scores about 100, which gives a scale for the limits of 40 and 8 used below.
float DeltaE(const Vec4& a, const Vec4& b, Vision v) { return glm::length(Lab(Seen(a, v)) - Lab(Seen(b, v))); }

float Luminance(const Vec4& c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float ContrastRatio(const Vec4& a, const Vec4& b) {
  // The 0.05 keeps the divisor above zero for black and caps the ratio at 1.05 / 0.05 = 21. Taking
  // the larger over the smaller makes the order of the arguments irrelevant.
  const float la = Luminance(a) + 0.05f, lb = Luminance(b) + 0.05f;
  return std::max(la, lb) / std::min(la, lb);
}

// ---- The scenery ----

struct SceneryColour {
  std::string where;
  Vec4 colour;
};

// Appends to `out` without clearing it, so several themes can be gathered in one list. The label
// built from `name` and `what` is what a failing check prints. A colour added to ThemeDef is only
// checked against the lamps once it is listed here as well.
void AddLook(const ThemeDef& t, const std::string& name, std::vector<SceneryColour>& out) {
  auto add = [&](const std::string& what, const Vec4& c) { out.push_back({name + " " + what, c}); };
  auto addAll = [&](const std::string& what, const std::vector<Vec4>& cs) {
    for (const Vec4& c : cs) add(what, c);
  };
  add("sky zenith", t.skyZenith);
  add("sky horizon", t.skyHorizon);
  add("sky ground", t.skyGround);
  add("fog", t.fogColor);
  add("ground", t.ground);
  addAll("ground patch", t.groundPatches);
  addAll("hill", t.hills);
  add("ballast", t.ballast);
  add("sleeper", t.sleeper);
  add("rail", t.rail);
  add("trunk", t.trunk);
  addAll("leaves", t.leaves);
  addAll("wall", t.walls);
  addAll("roof", t.roofs);
  // Water and shore colours count only where the theme has water; otherwise an unused colour could
  // fail a palette.
  if (t.water) {
    add("water", t.waterColor);
    add("shore", t.shore);
  }
  add("platform", t.platform);
  add("shelter", t.shelter);
}

// Every colour the levels' and the endless sections' themes paint their scenery with, by day and at
// night (lights are not scenery: the sun's and the ambient colours are left out).
std::vector<SceneryColour> AllScenery() {
  std::vector<SceneryColour> out;
  for (const char* file : {"themes.json", "endless/themes.json"}) {
    ThemeLoad load = LoadThemesFile(DataPath(file));
    EXPECT_TRUE(load.ok()) << file;
    for (const ThemeDef& t : load.themes) {
      AddLook(t, t.name, out);
      // The night look is added beside the day look rather than in place of it, so a lamp has to
      // stand clear of both.
      if (t.night) AddLook(*t.night, t.name + " night", out);
    }
  }
  return out;
}

constexpr Vision kEveryVision[] = {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan};
const char* Name(Vision v) {
  switch (v) {
    case Vision::Protan: return "protan";
    case Vision::Deutan: return "deutan";
    case Vision::Tritan: return "tritan";
    case Vision::Normal: break;
  }
  return "normal";
}

// `palette` is a reference, so the palette must outlive the case.
struct PaletteCase {
  const char* name;
  const SignalPalette& palette;
  std::vector<Vision> visions;  // the eyes the palette is made for
};

TEST(SignalPaletteTest, AspectsStayApartAndClearOfEveryThemesSceneryForTheEyesEachPaletteServes) {
  const std::vector<SceneryColour> scenery = AllScenery();
  // Without this floor, theme files that load nothing would leave the scenery loop empty and its
  // checks would pass untested.
  ASSERT_GT(scenery.size(), 200u);
  const PaletteCase cases[] = {
      {"standard", SignalPalette::Standard(), {Vision::Normal}},
      {"colour-blind", SignalPalette::ColourBlindSafe(), {std::begin(kEveryVision), std::end(kEveryVision)}},
  };
  const Vec4 readOut(1.0f, 1.0f, 1.0f, 1.0f);
  for (const PaletteCase& c : cases) {
    const std::array<std::pair<const char*, Vec4>, 3> lamps{
        {{"stop", c.palette.stop}, {"go", c.palette.go}, {"caution", c.palette.caution}}};
    for (Vision v : c.visions) {
      SCOPED_TRACE(std::string(c.name) + ", " + Name(v));
      for (size_t i = 0; i < lamps.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a lamp with itself: stop/go,
        // stop/caution, go/caution.
        for (size_t j = i + 1; j < lamps.size(); ++j) {
          EXPECT_GE(DeltaE(lamps[i].second, lamps[j].second, v), 40.0f) << lamps[i].first << " / " << lamps[j].first;
        }
        for (const SceneryColour& s : scenery) {
          EXPECT_GE(DeltaE(lamps[i].second, s.colour, v), 8.0f) << lamps[i].first << " against " << s.where;
        }
      }
      EXPECT_GE(DeltaE(c.palette.warning, readOut, v), 40.0f) << "the warning against the read-out's white";
    }
    // Contrast rests on luminance alone and uses no simulated vision, so it is checked once per
    // palette, outside the loop over visions.
    for (const auto& [name, lamp] : lamps) {
      EXPECT_GE(ContrastRatio(lamp, SignalHeadLook::kPlateColour), 3.0f) << c.name << " " << name << " on its head";
    }
  }
}

TEST(SignalPaletteTest, TheStoredSettingPicksThePalette) {
  auto store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  struct Case {
    int stored;  // -1: no key
    const SignalPalette* expected;
  };
  for (Case c : {Case{-1, &SignalPalette::Standard()}, Case{0, &SignalPalette::Standard()},
                 Case{1, &SignalPalette::ColourBlindSafe()}}) {
    if (c.stored < 0) {
      PlayerPrefs::DeleteKey(SignalPalette::kSettingKey);
    } else {
      PlayerPrefs::SetInt(SignalPalette::kSettingKey, c.stored);
    }
    // Compares addresses, so Current() has to return the shared palette object itself, not an
    // equal copy.
    EXPECT_EQ(&SignalPalette::Current(), c.expected) << c.stored;
  }
  EXPECT_EQ(SignalPalette::ColourBlindSafe().Lamp(e_TRAIN_SIGNAL::Green), SignalPalette::ColourBlindSafe().go);
  EXPECT_EQ(SignalPalette::ColourBlindSafe().Lamp(e_TRAIN_SIGNAL::Yellow), SignalPalette::ColourBlindSafe().caution);
  // Detaches the in-memory store before it is destroyed at the end of this test, so PlayerPrefs is
  // not left pointing at it.
  PlayerPrefs::SetStore(nullptr);
}

// ---- Head shapes ----

class SignalHeadTest : public test::EngineFixture {};


// The bar of each aspect, seen by a driver in front of a head turned any way: its lamps' spread to
// the right and upwards in the head's plane.
TEST_F(SignalHeadTest, EachAspectLightsABarOfItsOwnShape) {
  struct Case {
    e_TRAIN_SIGNAL aspect;
    bool wide, tall;
  };
  const Case cases[] = {{e_TRAIN_SIGNAL::Red, true, false}, {e_TRAIN_SIGNAL::Green, false, true}, {e_TRAIN_SIGNAL::Yellow, true, true}};
  // An odd angle and a centre away from the origin make the test fail if the lamps ignore either
  // one.
  const Quat facing = AngleAxis(37.0f, Vectors::up);
  const Vec3 centre(10.0f, 5.0f, -3.0f);
  const Vec3 right = facing * Vectors::right, up = facing * Vectors::up;
  for (const Case& c : cases) {
    GameObject* go = SignalAspectLamps("Lamps", nullptr, centre, facing, c.aspect, SignalLampMaterial(Vec4(1.0f), 1.0f),
                                       SignalHeadLook::kLampSize);
    const Mesh& mesh = *go->GetComponent<MeshRenderer>()->mesh;
    const Mat4 toWorld = go->transform()->localToWorldMatrix();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& vertex : mesh.vertices) {
      // Measures from the head's centre along its own right and up axes, which undoes the turn;
      // world x and y would mix width with depth.
      const Vec3 p = Vec3(toWorld * Vec4(vertex.position, 1.0f)) - centre;
      minX = std::min(minX, glm::dot(p, right));
      maxX = std::max(maxX, glm::dot(p, right));
      minY = std::min(minY, glm::dot(p, up));
      maxY = std::max(maxY, glm::dot(p, up));
    }
    // With spacing s and lamp size d, a straight bar spans 2s between its outer lamps' centres
    // plus half a lamp at each end: 2s + d. The diagonal bar spreads the same length over both
    // axes, so each sees 2s * 0.7071 + d. An axis the bar does not follow shows a single lamp, d.
    const float bar = 2.0f * SignalHeadLook::kLampSpacing * (c.wide && c.tall ? 0.7071f : 1.0f) + SignalHeadLook::kLampSize;
    const float lamp = SignalHeadLook::kLampSize;
    SCOPED_TRACE(static_cast<int>(c.aspect));
    EXPECT_NEAR(maxX - minX, c.wide ? bar : lamp, 0.02f);
    EXPECT_NEAR(maxY - minY, c.tall ? bar : lamp, 0.02f);
    EXPECT_NEAR(0.5f * (minX + maxX), 0.0f, 0.01f);  // centred on the plate
    EXPECT_NEAR(0.5f * (minY + maxY), 0.0f, 0.01f);
  }
}

// A level built the way the game builds it, with the stored settings of the case: the signal's lamps
// and the read-out's warning take the chosen palette, and audio coaching runs only when asked for.
class LevelAidsTest : public test::GameFixture {
 protected:
  LevelAidsTest() { RegisterGameContent(); }
};

TEST_F(LevelAidsTest, TheStoredSettingsReachTheLevelsSignalsReadOutAndCoach) {
  struct Case {
    int colourBlind, coaching;
    const SignalPalette* palette;
  };
  // The second case flips both settings, so neither a fixed default nor a value left from the
  // first pass can satisfy both.
  for (Case c : {Case{0, 0, &SignalPalette::Standard()}, Case{1, 1, &SignalPalette::ColourBlindSafe()}}) {
    SCOPED_TRACE(c.colourBlind);
    // The settings are stored before the scene loads, since the level is built with them; the
    // statics are reset so the second level does not start from the first one's state.
    PlayerPrefs::SetInt(SignalPalette::kSettingKey, c.colourBlind);
    PlayerPrefs::SetInt(AudioCoach::kSettingKey, c.coaching);
    ResetGameStatics();
    RegisterLevelScenes();
    ASSERT_TRUE(engine->LoadSceneNow("Level1"));
    StepFrames(2);
    GameObject* alert = GameObject::Find("TrainSignalAlert_1");
    auto* signal = alert ? alert->GetComponent<TrainSignalHandler>() : nullptr;
    ASSERT_NE(signal, nullptr);
    // A missing lamp, renderer or material yields -1 in each channel, which fails the comparison
    // instead of dereferencing null. Alpha is left out.
    auto lampColour = [](GameObject* lamp) {
      MeshRenderer* r = lamp ? lamp->GetComponent<MeshRenderer>() : nullptr;
      return r && r->material ? Vec3(r->material->color) : Vec3(-1.0f);
    };
    EXPECT_EQ(lampColour(signal->mg_signalRed.get()), Vec3(c.palette->stop));
    EXPECT_EQ(lampColour(signal->mg_signalGreen.get()), Vec3(c.palette->go));
    ASSERT_NE(GamePlayManager::Instance(), nullptr);
    EXPECT_EQ(GamePlayManager::Instance()->_cColorForWaringText, c.palette->warning);
    // The coach has to exist in both cases; the setting decides only whether it is enabled.
    AudioCoach* coach = FindObjectOfType<AudioCoach>(true);
    ASSERT_NE(coach, nullptr);
    EXPECT_EQ(coach->enabled(), c.coaching == 1);
  }
}

}  // namespace
}  // namespace rx
