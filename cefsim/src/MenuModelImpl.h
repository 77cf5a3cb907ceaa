// A context menu's model: the default menu CEF offers, as the client edits
// it in OnBeforeContextMenu. UI thread.
#ifndef CEFSIM_SRC_MENUMODELIMPL_H_
#define CEFSIM_SRC_MENUMODELIMPL_H_

#include <string>
#include <vector>

#include "SimLiveCounter.h"
#include "include/cef_menu_model.h"

namespace cefsim {

// Positions are zero-based and shift with each insert or removal, whereas command ids stay with
// their item until SetCommandIdAt changes them. There is no locking.
class MenuModelImpl : public CefMenuModel {
 public:
  MenuModelImpl() = default;
  // The page menu CEF builds: back, forward, separator, print, view source.
  static CefRefPtr<MenuModelImpl> CreateDefaultPageMenu(bool can_go_back,
                                                        bool can_go_forward);

  // Reports true even for a menu that was already empty.
  bool Clear() override;
  int GetCount() override;
  bool AddSeparator() override;
  bool AddItem(int command_id, const CefString& label) override;
  bool AddCheckItem(int command_id, const CefString& label) override;
  bool AddRadioItem(int command_id, const CefString& label, int group_id) override;
  // Returns the child model to fill, which the parent item keeps a reference to.
  CefRefPtr<CefMenuModel> AddSubMenu(int command_id, const CefString& label) override;
  // Insert methods accept 0 up to and including GetCount; false, or null for a submenu, means the
  // index was outside that range.
  bool InsertSeparatorAt(int index) override;
  bool InsertItemAt(int index, int command_id, const CefString& label) override;
  bool InsertCheckItemAt(int index, int command_id, const CefString& label) override;
  bool InsertRadioItemAt(int index, int command_id, const CefString& label,
                         int group_id) override;
  CefRefPtr<CefMenuModel> InsertSubMenuAt(int index, int command_id,
                                          const CefString& label) override;
  bool Remove(int command_id) override;
  bool RemoveAt(int index) override;
  // Gives -1 when no item matches. Separators are never matched, and an id inside a submenu must
  // be looked up on that submenu.
  int GetIndexOf(int command_id) override;
  int GetCommandIdAt(int index) override;
  bool SetCommandIdAt(int index, int command_id) override;
  CefString GetLabel(int command_id) override;
  CefString GetLabelAt(int index) override;
  bool SetLabel(int command_id, const CefString& label) override;
  bool SetLabelAt(int index, const CefString& label) override;
  MenuItemType GetType(int command_id) override;
  MenuItemType GetTypeAt(int index) override;
  int GetGroupId(int command_id) override;
  int GetGroupIdAt(int index) override;
  bool SetGroupId(int command_id, int group_id) override;
  bool SetGroupIdAt(int index, int group_id) override;
  // Null when the item is missing or has no submenu.
  CefRefPtr<CefMenuModel> GetSubMenu(int command_id) override;
  CefRefPtr<CefMenuModel> GetSubMenuAt(int index) override;
  // For the boolean getters below, false also covers an item that does not exist; GetIndexOf tells
  // the two apart.
  bool IsVisible(int command_id) override;
  bool IsVisibleAt(int index) override;
  bool SetVisible(int command_id, bool visible) override;
  bool SetVisibleAt(int index, bool visible) override;
  bool IsEnabled(int command_id) override;
  bool IsEnabledAt(int index) override;
  bool SetEnabled(int command_id, bool enabled) override;
  bool SetEnabledAt(int index, bool enabled) override;
  bool IsChecked(int command_id) override;
  bool IsCheckedAt(int index) override;
  bool SetChecked(int command_id, bool checked) override;
  bool SetCheckedAt(int index, bool checked) override;
  bool HasAccelerator(int command_id) override;
  bool HasAcceleratorAt(int index) override;
  bool SetAccelerator(int command_id, int key_code, bool shift_pressed,
                      bool ctrl_pressed, bool alt_pressed) override;
  bool SetAcceleratorAt(int index, int key_code, bool shift_pressed,
                        bool ctrl_pressed, bool alt_pressed) override;
  bool RemoveAccelerator(int command_id) override;
  bool RemoveAcceleratorAt(int index) override;
  // Fills the outputs only when it returns true.
  bool GetAccelerator(int command_id, int& key_code, bool& shift_pressed,
                      bool& ctrl_pressed, bool& alt_pressed) override;
  bool GetAcceleratorAt(int index, int& key_code, bool& shift_pressed,
                        bool& ctrl_pressed, bool& alt_pressed) override;

 private:
  // One entry of any type. Fields that a type has no use for keep their defaults, for example
  // group_id stays -1 on a plain command. Copying an Item copies the reference to its submenu, not
  // the submenu's contents.
  struct Item {
    MenuItemType type = MENUITEMTYPE_NONE;
    int command_id = -1;
    CefString label;
    int group_id = -1;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    // Says whether key_code, shift, ctrl and alt mean anything; a key_code of 0 alone does not
    // signal a missing accelerator.
    bool has_accelerator = false;
    int key_code = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // Set by InsertSubMenuAt and null otherwise. Removing the item drops this reference, but a
    // caller still holding the submenu keeps it alive.
    CefRefPtr<MenuModelImpl> submenu;

    // The defaults suit a separator, which needs just a type. New items start visible, enabled and
    // unchecked.
    static Item Make(MenuItemType type, int command_id = -1, const CefString& label = CefString(),
                     int group_id = -1) {
      Item item;
      item.type = type;
      item.command_id = command_id;
      item.label = label;
      item.group_id = group_id;
      return item;
    }
  };

  bool Insert(int index, const Item& item);
  // Null when out of range. The pointer is invalid once items_ is changed in size.
  Item* At(int index);
  Item* ById(int command_id);

  // Display order; an item's index here is the index the public methods take.
  std::vector<Item> items_;
  SimLive<SimLiveKind::kMenuModel> live_;

  IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_MENUMODELIMPL_H_
