/*
 * Checks the passenger figures: each look number gives a walking-ready person with a mesh shared
 * by all figures of that look, and motion is split between two objects. The path mover carries the
 * root through the world, while the animator poses the child "Body" according to flags on the pose
 * selector. Templates are instantiated before use, and frames are stepped before animation states
 * are read.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/GameObject.h"
#include "platform/physics/PathMover.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animator.h"
#include "scenes/PassengerTemplate.h"
#include "tests/support/GameFixture.h"
#include "train/CharacterAnimSelector.h"

namespace rx::test {
namespace {

class PassengerTemplateTest : public GameFixture {};

// Every look builds a person-sized figure on its own mesh, standing still until told to walk; look
// numbers wrap round.
TEST_F(PassengerTemplateTest, EveryLookIsAStandingPersonOfItsOwn) {
  const int looks = PassengerLookCount();
  ASSERT_GE(looks, 4);
  // Collects mesh addresses, so its size equals the number of looks only if no two looks share a
  // mesh.
  std::set<const Mesh*> meshes;
  for (int look = 0; look < looks; ++look) {
    SCOPED_TRACE(look);
    // Placed away from the origin, so the position check cannot pass by default.
    GameObject* figure = Instantiate(MakePassengerTemplate(look), Vec3(3, 0, 4));
    EXPECT_EQ(figure->name, "Passenger");
    EXPECT_EQ(figure->transform()->position(), Vec3(3, 0, 4));
    auto* renderer = figure->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh);
    meshes.insert(renderer->mesh.get());
    const Bounds b = renderer->mesh->bounds();
    EXPECT_NEAR(b.min().y, 0.0f, 0.01f) << "feet on the ground";
    EXPECT_GT(b.max().y, 1.6f);
    EXPECT_LT(b.max().y, 2.0f);
    EXPECT_LT(b.size().x, 1.0f);
    auto* walker = figure->GetComponent<PathMover>();
    ASSERT_TRUE(walker);
    EXPECT_FALSE(walker->isMoving());
  }
  EXPECT_EQ(static_cast<int>(meshes.size()), looks);
  GameObject* again = Instantiate(MakePassengerTemplate(looks + 1));
  // With 4 looks, for example, the numbers 5 and -3 both have to land on look 1. The C++ remainder
  // of -3 by 4 is -3, so negative numbers need more than a plain modulo.
  GameObject* negative = Instantiate(MakePassengerTemplate(-looks + 1));
  GameObject* one = Instantiate(MakePassengerTemplate(1));
  const Mesh* mesh = one->GetComponentInChildren<MeshRenderer>()->mesh.get();
  EXPECT_EQ(again->GetComponentInChildren<MeshRenderer>()->mesh.get(), mesh) << "shared per look";
  EXPECT_EQ(negative->GetComponentInChildren<MeshRenderer>()->mesh.get(), mesh);
}

// The pose flags drive the body's animator; tweens and the path mover move the root, the animator only
// the body.
TEST_F(PassengerTemplateTest, PoseFlagsAnimateTheBodyOnly) {
  GameObject* figure = Instantiate(MakePassengerTemplate(0), Vec3(0, 0, 0));
  StepFrames(1);
  auto* pose = figure->GetComponent<CharacterAnimSelector>();
  ASSERT_TRUE(pose);
  Animator* animator = pose->_animator;
  ASSERT_TRUE(animator);
  EXPECT_EQ(animator->gameObject()->name, "Body");
  EXPECT_EQ(animator->currentState(), "Idle");
  // The three flags are set together before any frame runs, so the selector never sees half a
  // change.
  pose->walk = true;
  pose->NormalWalk = true;
  pose->_changeState = true;
  StepFrames(2);
  EXPECT_EQ(animator->currentState(), "Walk");

  auto* walker = figure->GetComponent<PathMover>();
  // The path runs 10 units along z, which makes z alone enough to tell whether the root moved.
  walker->points = {Vec3(0, 0, 0), Vec3(0, 0, 10)};
  walker->StartMove();
  Step(1.0f);
  EXPECT_GT(figure->transform()->position().z, 1.0f);
  // Measured relative to the root: a walk animation that also pushed the body forward would add
  // its own motion to the path mover's and draw the figure ahead of its real position.
  EXPECT_EQ(animator->transform()->localPosition().z, 0.0f);
}

}  // namespace
}  // namespace rx::test
