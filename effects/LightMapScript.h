#pragma once
// Brings a piece of scenery's own baked light with it: when created, and only when it has records, it
// appends its light-map textures `J_Lightmap` to the scene's light maps and gives each recorded
// renderer the light-map index (number of light maps the scene had before + its recorded index) and
// its recorded scale-offset.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace rx {

class Renderer;

class LightMapScript : public Behaviour {
 public:
  struct Record {
    Renderer* renderer = nullptr;
    int lightmapIndex = 0;
    Vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
  };
  std::vector<Record> records;
  std::vector<std::shared_ptr<Texture>> J_Lightmap;

  void Start() override;
};

}  // namespace rx
