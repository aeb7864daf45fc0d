/*
 * Forwards key-value calls to one shared Store pointer; reads test it themselves and quietly fall
 * back, while the writes go through Writable, which logs a change it has to drop.
 */
#include "platform/store/PlayerPrefs.h"

#include "platform/core/Debug.h"
#include "platform/store/Store.h"

namespace rx {
namespace {

// Borrowed, never deleted here: detach with SetStore(nullptr) before the store is destroyed, or
// the next call follows a dangling pointer.
Store* current = nullptr;

// A write with no store would vanish without a trace; the log line makes the missing SetStore visible.
bool Writable(std::string_view operation, std::string_view key) {
  if (current != nullptr) return true;
  Debug::LogError("PlayerPrefs." + std::string(operation) + "(\"" + std::string(key) +
                  "\") with no store set; the change is dropped");
  return false;
}

}  // namespace

void PlayerPrefs::SetStore(Store* store) { current = store; }
Store* PlayerPrefs::CurrentStore() { return current; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return current != nullptr ? current->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (Writable("SetInt", key)) current->SetInt(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  // The explicit copy gives both branches the type std::string, since a string_view does not
  // convert to one implicitly.
  return current != nullptr ? current->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (Writable("SetString", key)) current->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) { return current != nullptr && current->HasKey(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  if (Writable("DeleteKey", key)) current->DeleteKey(key);
}

}  // namespace rx
