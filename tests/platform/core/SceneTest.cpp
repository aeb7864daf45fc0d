/*
 * Checks how scenes are replaced and what survives. Each test starts from a registry holding two
 * tiny scenes, each creating one named object, so finding that object by name tells which scene is
 * in place. LoadSceneNow switches at once to set the stage; the SceneManager calls under test only
 * ask for a switch, which takes effect as frames are stepped. The last test covers the placing of
 * instantiated templates.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

class Ticker : public Behaviour {
 public:
  // Points at a counter in the test, which stays readable after the component is destroyed. It
  // must be set before Bump runs.
  int* count = nullptr;
  void Bump() { ++*count; }
};

class SceneTest : public test::EngineFixture {
 protected:
  SceneTest() {
    // The registry is shared, so leftovers would shift the build positions: First must be 0 and
    // Second 1.
    SceneRegistry::Clear();
    SceneRegistry::Register("First", [](Scene& s) { s.Create("inFirst"); });
    SceneRegistry::Register("Second", [](Scene& s) { s.Create("inSecond"); });
  }
  ~SceneTest() override { SceneRegistry::Clear(); }
};

TEST_F(SceneTest, LoadByNameAndBuildPositionAtTheEndOfTheFrame) {
  ASSERT_TRUE(engine->LoadSceneNow("First"));
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
  EXPECT_TRUE(SceneManager::LoadScene(1));
  EXPECT_NE(GameObject::Find("inFirst"), nullptr);  // nothing changes before the frame ends
  StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 1);
  EXPECT_EQ(GameObject::Find("inFirst"), nullptr);
  EXPECT_NE(GameObject::Find("inSecond"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsReportedAndChangesNothing) {
  ASSERT_TRUE(engine->LoadSceneNow("First"));
  EXPECT_FALSE(SceneManager::LoadScene("Level99"));
  EXPECT_FALSE(SceneManager::LoadScene(7));
  // Runs a frame so that a load wrongly queued by either refused call would show.
  StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
  EXPECT_EQ(Debug::CountContaining("'Level99'"), 1);
}

TEST_F(SceneTest, KeptObjectsAndTheirWorkOutliveTheScene) {
  ASSERT_TRUE(engine->LoadSceneNow("First"));
  int keptRuns = 0;
  int lostRuns = 0;
  GameObject* kept = Make("kept");
  DontDestroyOnLoad(kept);
  auto* keptTicker = kept->AddComponent<Ticker>();
  keptTicker->count = &keptRuns;
  auto* lostTicker = Make("lost")->AddComponent<Ticker>();
  lostTicker->count = &lostRuns;
  // A Ref turns false once its target is destroyed; the raw pointer could not tell.
  Ref<Ticker> lostRef(lostTicker);
  keptTicker->Invoke(&Ticker::Bump, 1.0f);
  lostTicker->Invoke(&Ticker::Bump, 1.0f);
  // Requested while both calls are still a second away, so the switch comes before either is due.
  SceneManager::LoadScene("Second");
  Step(2.0f);
  EXPECT_EQ(keptRuns, 1);
  EXPECT_EQ(lostRuns, 0);
  EXPECT_FALSE(lostRef);
  EXPECT_NE(GameObject::Find("kept"), nullptr);
}

TEST_F(SceneTest, AsyncLoadProgressRisesOverFramesToOne) {
  ASSERT_TRUE(engine->LoadSceneNow("First"));
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  std::vector<float> progress;
  // The cap of 20 frames keeps a load that never finishes from hanging the test.
  while (!op->isDone && progress.size() < 20) {
    StepFrames(1);
    progress.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_LT(progress.front(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
}

TEST_F(SceneTest, AsyncLoadWaitsWhileActivationIsHeld) {
  ASSERT_TRUE(engine->LoadSceneNow("First"));
  auto op = SceneManager::LoadSceneAsync("Second");
  // Must be set before the first frame, or the load could go on to activate.
  op->allowSceneActivation = false;
  StepFrames(10);
  // Ten frames are ample for loading, so progress rests at 0.9 and the old scene stays until
  // activation is allowed.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
  op->allowSceneActivation = true;
  StepFrames(1);
  EXPECT_TRUE(op->isDone);
}

TEST_F(SceneTest, InstantiatePlacesTheRootBeforeWakingIt) {
  Vec3 seenAtAwake{-1, -1, -1};
  struct Probe : Behaviour {
    Vec3* out = nullptr;
    // Writes through `out`, so the wheel must stay asleep until the template has assigned it, as
    // well as until the root is placed.
    void Awake() override { *out = transform()->position(); }
  };
  Template tmpl = [&] {
    GameObject* root = GameObject::Create("Train");
    GameObject::Create("Wheel", root->transform())->AddComponent<Probe>()->out = &seenAtAwake;
    return root;
  };
  GameObject* a = Instantiate(tmpl, Vec3(10, 0, 5));
  GameObject* b = Instantiate(tmpl, Vec3(0, 0, 0));
  EXPECT_NE(a, b);
  EXPECT_EQ(seenAtAwake, Vec3(0, 0, 0));  // last one woken at its own pose
  // The wheel has no offset of its own, so its world position equals the root's.
  EXPECT_EQ(a->transform()->Find("Wheel")->position(), Vec3(10, 0, 5));
}

}  // namespace
}  // namespace rx
