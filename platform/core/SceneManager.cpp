/*
 * Keeps a process-wide list of scene names with their builders and passes load requests to the
 * current engine. Loads by position are first turned into a name through the list, so both forms
 * end in the same engine request. A scene's position is its index in the list and stays the same
 * until Clear.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Debug.h"

namespace rx {
namespace {

struct Entry {
  std::string name;
  SceneBuilder builder;
};

std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

// The scene at a build position, or "" (logged) when there is none.
std::string SceneNameForIndex(int buildIndex) {
  std::string name = SceneRegistry::NameAt(buildIndex);
  if (name.empty()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it has not been added to the build settings");
  }
  return name;
}

}  // namespace

void SceneRegistry::Register(const std::string& name, SceneBuilder builder) {
  for (auto& e : Table()) {
    if (e.name == name) {
      // Replacing in place keeps the scene's position, so build indices already in use still point
      // to it.
      e.builder = std::move(builder);
      return;
    }
  }
  Table().push_back({name, std::move(builder)});
}

int SceneRegistry::IndexOf(const std::string& name) {
  const auto& t = Table();
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string SceneRegistry::NameAt(int buildIndex) {
  const auto& t = Table();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(t.size())) return "";
  return t[static_cast<size_t>(buildIndex)].name;
}

// The pointer leads into the table itself: adding a scene may move the entries and Clear destroys
// them, so don't keep it across either. Null means the name is unknown.
const SceneBuilder* SceneRegistry::Builder(const std::string& name) {
  for (const auto& e : Table()) {
    if (e.name == name) return &e.builder;
  }
  return nullptr;
}

int SceneRegistry::Count() { return static_cast<int>(Table().size()); }
void SceneRegistry::Clear() { Table().clear(); }

bool SceneManager::LoadScene(const std::string& name) { return Engine::Current().RequestLoadScene(name); }

bool SceneManager::LoadScene(int buildIndex) {
  std::string name = SceneNameForIndex(buildIndex);
  return !name.empty() && LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().RequestLoadSceneAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  std::string name = SceneNameForIndex(buildIndex);
  // A bad position gives a null operation, so callers must check before reading progress.
  return name.empty() ? nullptr : LoadSceneAsync(name);
}

std::string SceneManager::GetActiveSceneName() { return Engine::Current().activeSceneName(); }
int SceneManager::GetActiveSceneIndex() { return Engine::Current().activeSceneIndex(); }

}  // namespace rx
