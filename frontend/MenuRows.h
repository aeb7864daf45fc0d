#pragma once
// The dispatch table of a menu page: one row per button name, in the page's own order. A row says
// what the button does and whether the page hides while the click waits (the button leaves the page
// for another page or scene). Names without a row do nothing.
#include <span>
#include <string_view>

namespace rx {

template <class Page>
struct MenuRow {
  std::string_view name;
  void (*effect)(Page& page);
  bool leavesPage = false;
};

template <class Page>
const MenuRow<Page>* FindMenuRow(std::span<const MenuRow<Page>> rows, std::string_view name) {
  for (const MenuRow<Page>& row : rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace rx
