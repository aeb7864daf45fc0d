#pragma once
// Whether the player asked this frame to skip a start-up screen: any key, a mouse button or a finger
// going down.
namespace rx {

class StartUpSkip {
 public:
  StartUpSkip() = delete;
  static bool Requested();
};

}  // namespace rx
