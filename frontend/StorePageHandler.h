#pragma once
// The store (page 2). Its coin read-out shows the stored balance when the page is enabled. The coin
// packs it shows are scene content; this version offers no purchases, and the page says so.
#include <span>
#include <string>

#include "frontend/MenuPageBase.h"
#include "frontend/MenuRows.h"
#include "platform/core/Engine.h"

namespace rx {

class StorePageHandler : public MenuPageBase {
 public:
  static StorePageHandler* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics() { instance_ = {}; }

  void OnEnable() override;

  void OnClickComplete(const std::string& _click) override;
  static std::span<const MenuRow<StorePageHandler>> Rows();

 protected:
  bool LeavesPage(const std::string& _click) const override;

 private:
  static inline InstanceCache<StorePageHandler> instance_;
};

}  // namespace rx
