#pragma once
// Scenes by name and build position. A scene is built by a registered builder function; loading
// replaces every object not marked DontDestroyOnLoad, at the end of the current frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace rx {

class Scene {
 public:
  Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}
  std::string name;
  int buildIndex;
  // Creates an object of this scene (same as GameObject::Create).
  GameObject* Create(std::string objectName, Transform* parent = nullptr) const {
    return GameObject::Create(std::move(objectName), parent);
  }
};

using SceneBuilder = std::function<void(Scene&)>;

// Process-wide table of scenes. The build position is the order of registration.
class SceneRegistry {
 public:
  // Adds a scene, or replaces the builder of one already registered under that name.
  static void Register(const std::string& name, SceneBuilder builder);
  static int IndexOf(const std::string& name);       // -1 when unknown
  static std::string NameAt(int buildIndex);          // "" when out of range
  static const SceneBuilder* Builder(const std::string& name);
  static int Count();
  static void Clear();
};

class SceneManager {
 public:
  // Requests a load at the end of the frame. Unknown names and positions log an error and change nothing.
  static bool LoadScene(const std::string& name);
  static bool LoadScene(int buildIndex);
  // Loads over a few frames; progress rises to 1 and isDone turns true when the new scene is built.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::string GetActiveSceneName();
  static int GetActiveSceneIndex();
};

}  // namespace rx
