#pragma once
// The game's static access to saved progress, shaped like an engine's key-value store. Every call
// forwards to the current Store (set once at start-up, or by a test); reads come from the store's
// in-memory copy, so reading a key every frame costs a map lookup, not a query.
#include <string>
#include <string_view>

namespace rx {

class Store;

class PlayerPrefs {
 public:
  // Makes `store` the current store (not owned; nullptr detaches). The caller keeps it alive while set.
  static void SetStore(Store* store);
  static Store* CurrentStore();

  // As the Store functions of the same names. With no current store, reads give the default, HasKey
  // gives false, and writes are dropped with an error line in the log.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
};

}  // namespace rx
