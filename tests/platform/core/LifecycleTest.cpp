#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

std::vector<std::string> gLog;

// Records every hook it receives as "name:Hook".
class Recorder : public Behaviour {
 public:
  std::string label = "r";
  std::function<void(Recorder&)> onUpdate;
  void Awake() override { gLog.push_back(label + ":Awake"); }
  void OnEnable() override { gLog.push_back(label + ":OnEnable"); }
  void Start() override { gLog.push_back(label + ":Start"); }
  void FixedUpdate() override { gLog.push_back(label + ":FixedUpdate"); }
  void Update() override {
    gLog.push_back(label + ":Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { gLog.push_back(label + ":LateUpdate"); }
  void OnDisable() override { gLog.push_back(label + ":OnDisable"); }
  void OnDestroy() override { gLog.push_back(label + ":OnDestroy"); }
};

class LifecycleTest : public test::EngineFixture {
 protected:
  LifecycleTest() { gLog.clear(); }
  Recorder* AddRecorder(const std::string& label, GameObject* go = nullptr) {
    if (!go) go = Make(label);
    auto* r = go->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  // Entries of the log that belong to `label`, in order; fixed steps only when asked for (at 60 frames
  // a second they fall on most frames but not all).
  static std::vector<std::string> Of(const std::string& label, bool withFixed = false) {
    std::vector<std::string> out;
    for (auto& e : gLog) {
      if (!withFixed && e == label + ":FixedUpdate") continue;
      if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    }
    return out;
  }
};

TEST_F(LifecycleTest, FrameOrderAndStartOnce) {
  // Awake and OnEnable run at creation (the label is set afterwards, so they log as "r").
  AddRecorder("a");
  ASSERT_EQ(gLog, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  gLog.clear();
  // 0.02 s of frame time gives exactly one fixed step: Start precedes it, Update follows.
  engine->Tick(0.02f);
  engine->Tick(0.01f);  // no fixed step this frame
  EXPECT_EQ(Of("a", true),
            (std::vector<std::string>{"Start", "FixedUpdate", "Update", "LateUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, FieldsSetByABuilderAreInPlaceBeforeAwake) {
  std::string seen;
  struct Reader : Behaviour {
    std::string field;
    std::string* out = nullptr;
    void Awake() override { *out = field; }
  };
  {
    BuildScope scope;
    auto* r = Make("x")->AddComponent<Reader>();
    r->field = "set by builder";
    r->out = &seen;
  }
  EXPECT_EQ(seen, "set by builder");
}

TEST_F(LifecycleTest, CreatedDuringUpdateIsWokenAtOnceAndUpdatedNextFrame) {
  Recorder* spawner = AddRecorder("s");
  spawner->label = "s";
  bool spawned = false;
  spawner->onUpdate = [&](Recorder&) {
    if (spawned) return;
    spawned = true;
    BuildScope scope;
    AddRecorder("n")->label = "n";
  };
  StepFrames(1);
  EXPECT_EQ(Of("n"), (std::vector<std::string>{"Awake", "OnEnable"}));
  StepFrames(1);
  EXPECT_EQ(Of("n"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
  Recorder* killer = AddRecorder("k");
  killer->label = "k";
  Recorder* victim = AddRecorder("v");
  victim->label = "v";
  Ref<Recorder> ref(victim);
  killer->onUpdate = [&](Recorder&) {
    if (ref) Destroy(ref->gameObject());
  };
  StepFrames(1);
  // Once destroyed the victim gets no more updates; it goes at the end of the frame.
  EXPECT_EQ(Of("v"), (std::vector<std::string>{"Start", "OnDisable", "OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameObject::Find("v"), nullptr);
}

TEST_F(LifecycleTest, DeactivateAndActivate) {
  GameObject* parent = Make("p");
  GameObject* child = Make("c", parent->transform());
  AddRecorder("c", child)->label = "c";
  StepFrames(1);
  gLog.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  StepFrames(1);  // no updates while inactive
  parent->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(Of("c"), (std::vector<std::string>{"OnDisable", "OnEnable", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsWokenOnFirstActivation) {
  GameObject* go = Make("i");
  go->SetActive(false);
  AddRecorder("i", go);
  EXPECT_TRUE(gLog.empty());
  go->SetActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"i:Awake", "i:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
  Recorder* r = AddRecorder("d");
  r->label = "d";
  r->SetEnabled(false);
  StepFrames(2);
  EXPECT_EQ(Of("d"), (std::vector<std::string>{"OnDisable"}));
  r->SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(Of("d"), (std::vector<std::string>{"OnDisable", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyImmediateInsideACallbackNamesTheDeferredCall) {
  Recorder* r = AddRecorder("g");
  std::string message;
  r->onUpdate = [&](Recorder& self) {
    try {
      engine->DestroyImmediate(self.gameObject());
    } catch (const std::logic_error& e) {
      message = e.what();
    }
  };
  StepFrames(1);
  EXPECT_NE(message.find("use Destroy"), std::string::npos) << message;
}

TEST_F(LifecycleTest, LookupsSkipInactiveAndKeepSceneOrder) {
  GameObject* a = Make("same");
  a->tag = "Obstacle";
  GameObject* b = Make("same");
  b->tag = "Obstacle";
  auto* ra = AddRecorder("ra", a);
  auto* rb = AddRecorder("rb", b);
  EXPECT_EQ(GameObject::Find("same"), a);
  EXPECT_EQ(FindObjectOfType<Recorder>(), ra);
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("same"), b);
  EXPECT_EQ(GameObject::FindWithTag("Obstacle"), b);
  EXPECT_EQ(FindObjectOfType<Recorder>(), rb);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), ra);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);

  GameObject* child = Make("child", b->transform());
  EXPECT_EQ(child->GetComponentInParent<Recorder>(), rb);
  EXPECT_EQ(b->GetComponentInChildren<Recorder>(), rb);
  EXPECT_EQ(b->transform()->Find("child"), child->transform());
  EXPECT_EQ(GameObject::Find("same/child"), child);
}

TEST_F(LifecycleTest, InstanceCacheLooksAgainOnceTheCachedOneIsGone) {
  InstanceCache<Recorder> cache;
  auto* first = AddRecorder("one");
  auto* second = AddRecorder("two");
  EXPECT_EQ(cache.Get(), first);
  Destroy(first->gameObject());
  EXPECT_EQ(cache.Get(), first);  // still there until the end of the frame
  StepFrames(1);
  EXPECT_EQ(cache.Get(), second);
}

// A search that found nothing is not repeated every call, yet whatever could change its answer does:
// a new component, an object activated.
TEST_F(LifecycleTest, InstanceCacheFindsWhatAppearsAfterAMiss) {
  InstanceCache<Recorder> cache;
  EXPECT_EQ(cache.Get(), nullptr);
  Recorder* added = AddRecorder("added");
  EXPECT_EQ(cache.Get(), added);

  Destroy(added->gameObject());
  StepFrames(1);
  GameObject* parent = Make("parent");
  parent->SetActive(false);
  Recorder* hidden = AddRecorder("hidden", Make("child", parent->transform()));
  EXPECT_EQ(cache.Get(), nullptr);  // inactive in the hierarchy
  parent->SetActive(true);
  EXPECT_EQ(cache.Get(), hidden);
}

}  // namespace
}  // namespace rx
