/*
 * Keeps a menu's items in display order and finds them by command or by text, the first match
 * winning.
 */
#include "host/menu.h"

#include <algorithm>

namespace hostsim {

void Menu::Insert(MenuItem item, A_long position) {
  auto at = items_.end();
  if (position == AEGP_MENU_INSERT_AT_TOP) {
    at = items_.begin();
  } else if (position == AEGP_MENU_INSERT_SORTED) {
    // Stops at the first greater text, so an equal text goes in after those present.
    at = std::find_if(items_.begin(), items_.end(),
                      [&](const MenuItem& other) { return item.text < other.text; });
  } else if (position > 0 && static_cast<size_t>(position) < items_.size()) {
    // Position 2 of 5 lands between the second and third items.
    at = items_.begin() + position;
  }
  items_.insert(at, std::move(item));
}

MenuItem* Menu::Find(AEGP_Command command) {
  for (MenuItem& item : items_) {
    if (item.command == command) return &item;
  }
  return nullptr;
}

const MenuItem* Menu::FindText(const std::string& text) const {
  for (const MenuItem& item : items_) {
    if (item.text == text) return &item;
  }
  return nullptr;
}

}  // namespace hostsim
