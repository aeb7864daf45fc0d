/*
 * Leaves the scene with one camera and nothing to draw.
 */
#include "scenes/EmptyScene.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace rx {

void BuildEmptyScene(Scene& scene) {
  // Fog is a render setting, separate from the camera, so it is switched off here.
  RenderSettings::Current().fog = false;
  GameObject* go = scene.Create("Main Camera");
  go->tag = "MainCamera";
  auto* camera = go->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
}

}  // namespace rx
