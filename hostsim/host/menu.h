// One of the host's menus: its items top first, each with the command it dispatches and whether
// it is enabled when the menu is shown.
#ifndef QUENVARLITH_HOSTSIM_HOST_MENU_H
#define QUENVARLITH_HOSTSIM_HOST_MENU_H

#include <string>
#include <vector>

#include "aegp_host.h"

namespace hostsim {

struct MenuItem {
  AEGP_Command command;
  std::string text;
  bool enabled;
  bool from_module;  // inserted by a plug-in, not one of the host's own
};

class Menu {
 public:
  // Inserts at the top (0), at the bottom (-1), sorted by text (-2), or after the n-th item.
  void Insert(MenuItem item, A_long position);
  MenuItem* Find(AEGP_Command command);
  const MenuItem* FindText(const std::string& text) const;
  const std::vector<MenuItem>& items() const { return items_; }
  std::vector<MenuItem>& items() { return items_; }

 private:
  std::vector<MenuItem> items_;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_HOST_MENU_H
