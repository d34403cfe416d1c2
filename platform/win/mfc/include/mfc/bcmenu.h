// BCMenu, the owner-drawn menu class that the setup launcher's button names for its pop-up
// menu. Here its items are the system's own plain ones: nothing of it is owner-drawn, so it has
// nothing to measure, and a key that matches none of its items' mnemonics is ignored.
#pragma once

#include "mfc/wnd.h"

class BCMenu : public CMenu {
 public:
  // Whether the menu (or one of its sub-menus) holds an item with command `id`.
  BOOL HoldsItem(UINT id) const { return m_hMenu && ::GetMenuState(m_hMenu, id, MF_BYCOMMAND) != UINT(-1); }
  // Whether `menu` is this menu or one of its sub-menus, at any depth.
  BOOL Holds(HMENU menu) const { return menu && Holds(m_hMenu, menu); }
  // The size of an owner-drawn item; FALSE, since there are none.
  BOOL MeasureItem(LPMEASUREITEMSTRUCT) { return FALSE; }
  // The answer to a key that matched no mnemonic: ignore it.
  LRESULT MenuChar(UINT, UINT) { return MAKELRESULT(0, MNC_IGNORE); }

 private:
  static BOOL Holds(HMENU tree, HMENU menu) {
    if (!tree) return FALSE;
    if (tree == menu) return TRUE;
    const int count = ::GetMenuItemCount(tree);
    for (int i = 0; i < count; ++i) {
      if (Holds(::GetSubMenu(tree, i), menu)) return TRUE;
    }
    return FALSE;
  }
};
