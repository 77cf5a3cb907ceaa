/*
 * Keeps a menu as a flat vector of items and edits it by position or by command id. Id-based
 * methods turn the id into an index with GetIndexOf and hand over to their At-suffixed twin, which
 * fetches the item through At. An unknown id becomes -1, which At answers with null, so the twin's
 * failure path covers both a bad index and a missing id. Add methods insert at GetCount, and
 * additions of every kind end in Insert, the one place that grows the vector. Submenus are models
 * of their own, held by their parent item.
 */
#include "MenuModelImpl.h"

namespace cefsim {

// Resulting order: back 0, forward 1, separator 2, print 3, view source 4. SetEnabled finds its
// item by id, so it has to follow the AddItem for that id; called earlier it would return false
// and the item would stay enabled.
CefRefPtr<MenuModelImpl> MenuModelImpl::CreateDefaultPageMenu(bool can_go_back,
                                                              bool can_go_forward) {
  CefRefPtr<MenuModelImpl> model = new MenuModelImpl();
  model->AddItem(MENU_ID_BACK, "&Back");
  model->SetEnabled(MENU_ID_BACK, can_go_back);
  model->AddItem(MENU_ID_FORWARD, "&Forward");
  model->SetEnabled(MENU_ID_FORWARD, can_go_forward);
  model->AddSeparator();
  model->AddItem(MENU_ID_PRINT, "&Print...");
  model->AddItem(MENU_ID_VIEW_SOURCE, "View s&ource");
  return model;
}

// An index equal to the size is accepted and appends. With 3 items, 0 to 3 are valid here, while
// At accepts only 0 to 2. Nothing checks whether the command id is already in use.
bool MenuModelImpl::Insert(int index, const Item& item) {
  if (index < 0 || index > static_cast<int>(items_.size()))
    return false;
  items_.insert(items_.begin() + index, item);
  return true;
}

// The pointer leads into the vector's storage, so use it before the next insert, removal or Clear,
// which may move or destroy the item.
MenuModelImpl::Item* MenuModelImpl::At(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size()))
    return nullptr;
  return &items_[index];
}

MenuModelImpl::Item* MenuModelImpl::ById(int command_id) {
  return At(GetIndexOf(command_id));
}

bool MenuModelImpl::Clear() {
  items_.clear();
  return true;
}

int MenuModelImpl::GetCount() {
  return static_cast<int>(items_.size());
}

bool MenuModelImpl::AddSeparator() {
  return InsertSeparatorAt(GetCount());
}

bool MenuModelImpl::AddItem(int command_id, const CefString& label) {
  return InsertItemAt(GetCount(), command_id, label);
}

bool MenuModelImpl::AddCheckItem(int command_id, const CefString& label) {
  return InsertCheckItemAt(GetCount(), command_id, label);
}

bool MenuModelImpl::AddRadioItem(int command_id, const CefString& label, int group_id) {
  return InsertRadioItemAt(GetCount(), command_id, label, group_id);
}

CefRefPtr<CefMenuModel> MenuModelImpl::AddSubMenu(int command_id, const CefString& label) {
  return InsertSubMenuAt(GetCount(), command_id, label);
}

bool MenuModelImpl::InsertSeparatorAt(int index) {
  return Insert(index, Item::Make(MENUITEMTYPE_SEPARATOR));
}

bool MenuModelImpl::InsertItemAt(int index, int command_id, const CefString& label) {
  return Insert(index, Item::Make(MENUITEMTYPE_COMMAND, command_id, label));
}

bool MenuModelImpl::InsertCheckItemAt(int index, int command_id, const CefString& label) {
  return Insert(index, Item::Make(MENUITEMTYPE_CHECK, command_id, label));
}

bool MenuModelImpl::InsertRadioItemAt(int index, int command_id,
                                      const CefString& label, int group_id) {
  return Insert(index, Item::Make(MENUITEMTYPE_RADIO, command_id, label, group_id));
}

// Returns the new, empty submenu for the caller to fill, or null when the index is out of range.
CefRefPtr<CefMenuModel> MenuModelImpl::InsertSubMenuAt(int index, int command_id,
                                                       const CefString& label) {
  // Insert stores a copy of this item, but the copy shares the submenu reference. What the caller
  // adds through the returned pointer therefore shows up in the stored item.
  Item item = Item::Make(MENUITEMTYPE_SUBMENU, command_id, label);
  item.submenu = new MenuModelImpl();
  if (!Insert(index, item))
    return nullptr;
  return item.submenu.get();
}

bool MenuModelImpl::Remove(int command_id) {
  return RemoveAt(GetIndexOf(command_id));
}

// At serves purely as the range check. Items behind the removed one move down: after removing
// index 1, the item that was at 2 is at 1.
bool MenuModelImpl::RemoveAt(int index) {
  if (!At(index))
    return false;
  items_.erase(items_.begin() + index);
  return true;
}

// Linear search of this level only; submenus are not entered. With duplicate ids the first item
// wins. Separators are skipped because they are created with id -1, so looking up -1 does not find
// one.
int MenuModelImpl::GetIndexOf(int command_id) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].type != MENUITEMTYPE_SEPARATOR && items_[i].command_id == command_id)
      return static_cast<int>(i);
  }
  return -1;
}

// A result of -1 is ambiguous: it stands for a bad index, but a separator as created also holds
// -1.
int MenuModelImpl::GetCommandIdAt(int index) {
  Item* item = At(index);
  return item ? item->command_id : -1;
}

// Later id lookups use the new id at once. If an earlier item already has it, those lookups reach
// that item instead, and this one is reachable by index.
bool MenuModelImpl::SetCommandIdAt(int index, int command_id) {
  Item* item = At(index);
  if (!item)
    return false;
  item->command_id = command_id;
  return true;
}

CefString MenuModelImpl::GetLabel(int command_id) {
  return GetLabelAt(GetIndexOf(command_id));
}

CefString MenuModelImpl::GetLabelAt(int index) {
  Item* item = At(index);
  return item ? item->label : CefString();
}

bool MenuModelImpl::SetLabel(int command_id, const CefString& label) {
  return SetLabelAt(GetIndexOf(command_id), label);
}

bool MenuModelImpl::SetLabelAt(int index, const CefString& label) {
  Item* item = At(index);
  if (!item)
    return false;
  item->label = label;
  return true;
}

CefMenuModel::MenuItemType MenuModelImpl::GetType(int command_id) {
  return GetTypeAt(GetIndexOf(command_id));
}

// MENUITEMTYPE_NONE signals a bad index or, through GetType, an unknown id.
CefMenuModel::MenuItemType MenuModelImpl::GetTypeAt(int index) {
  Item* item = At(index);
  return item ? item->type : MENUITEMTYPE_NONE;
}

int MenuModelImpl::GetGroupId(int command_id) {
  return GetGroupIdAt(GetIndexOf(command_id));
}

// Items made without a group also hold -1, so that value does not tell them from a missing item.
int MenuModelImpl::GetGroupIdAt(int index) {
  Item* item = At(index);
  return item ? item->group_id : -1;
}

bool MenuModelImpl::SetGroupId(int command_id, int group_id) {
  return SetGroupIdAt(GetIndexOf(command_id), group_id);
}

bool MenuModelImpl::SetGroupIdAt(int index, int group_id) {
  Item* item = At(index);
  if (!item)
    return false;
  item->group_id = group_id;
  return true;
}

CefRefPtr<CefMenuModel> MenuModelImpl::GetSubMenu(int command_id) {
  return GetSubMenuAt(GetIndexOf(command_id));
}

CefRefPtr<CefMenuModel> MenuModelImpl::GetSubMenuAt(int index) {
  Item* item = At(index);
  return item && item->submenu ? item->submenu.get() : nullptr;
}

// Each use defines four methods for one boolean field: getter and setter, by id and by index.
// Token pasting appends At to the names, so IsVisible also yields IsVisibleAt. A getter's false
// means either a cleared flag or no such item; a setter's false means no such item, whatever value
// was passed.
#define MENU_FLAG(Get, Set, field)                               \
  bool MenuModelImpl::Get(int command_id) {                      \
    return Get##At(GetIndexOf(command_id));                      \
  }                                                              \
  bool MenuModelImpl::Get##At(int index) {                       \
    Item* item = At(index);                                      \
    return item && item->field;                                  \
  }                                                              \
  bool MenuModelImpl::Set(int command_id, bool value) {          \
    return Set##At(GetIndexOf(command_id), value);               \
  }                                                              \
  bool MenuModelImpl::Set##At(int index, bool value) {           \
    Item* item = At(index);                                      \
    if (!item)                                                   \
      return false;                                              \
    item->field = value;                                         \
    return true;                                                 \
  }

MENU_FLAG(IsVisible, SetVisible, visible)
MENU_FLAG(IsEnabled, SetEnabled, enabled)
MENU_FLAG(IsChecked, SetChecked, checked)

#undef MENU_FLAG

bool MenuModelImpl::HasAccelerator(int command_id) {
  return HasAcceleratorAt(GetIndexOf(command_id));
}

bool MenuModelImpl::HasAcceleratorAt(int index) {
  Item* item = At(index);
  return item && item->has_accelerator;
}

bool MenuModelImpl::SetAccelerator(int command_id, int key_code, bool shift_pressed,
                                   bool ctrl_pressed, bool alt_pressed) {
  return SetAcceleratorAt(GetIndexOf(command_id), key_code, shift_pressed,
                          ctrl_pressed, alt_pressed);
}

// Replaces an earlier accelerator as a whole, modifiers included; no check is made for the same
// keys on another item.
bool MenuModelImpl::SetAcceleratorAt(int index, int key_code, bool shift_pressed,
                                     bool ctrl_pressed, bool alt_pressed) {
  Item* item = At(index);
  if (!item)
    return false;
  item->has_accelerator = true;
  item->key_code = key_code;
  item->shift = shift_pressed;
  item->ctrl = ctrl_pressed;
  item->alt = alt_pressed;
  return true;
}

bool MenuModelImpl::RemoveAccelerator(int command_id) {
  return RemoveAcceleratorAt(GetIndexOf(command_id));
}

bool MenuModelImpl::RemoveAcceleratorAt(int index) {
  Item* item = At(index);
  // Removing an accelerator that is not set reports false, so a second removal in a row fails.
  if (!item || !item->has_accelerator)
    return false;
  // Only the flag is cleared. The old key and modifiers stay in the item but can't be read back,
  // since GetAcceleratorAt tests the flag first.
  item->has_accelerator = false;
  return true;
}

bool MenuModelImpl::GetAccelerator(int command_id, int& key_code, bool& shift_pressed,
                                   bool& ctrl_pressed, bool& alt_pressed) {
  return GetAcceleratorAt(GetIndexOf(command_id), key_code, shift_pressed,
                          ctrl_pressed, alt_pressed);
}

// On false the output arguments are left untouched, so callers must not read them without checking
// the result.
bool MenuModelImpl::GetAcceleratorAt(int index, int& key_code, bool& shift_pressed,
                                     bool& ctrl_pressed, bool& alt_pressed) {
  Item* item = At(index);
  if (!item || !item->has_accelerator)
    return false;
  key_code = item->key_code;
  shift_pressed = item->shift;
  ctrl_pressed = item->ctrl;
  alt_pressed = item->alt;
  return true;
}

}  // namespace cefsim
