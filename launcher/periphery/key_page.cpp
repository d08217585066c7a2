#include "launcher/periphery/key_page.h"

#include <commctrl.h>

#include "launcher/core/periphery/key_text.h"
#include "launcher/resources/resource.h"
#include "winui/text.h"

namespace {

// RAII for the page's "changing its own controls" flag.
class Filling {
 public:
  explicit Filling(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~Filling() { flag_ = before_; }
  Filling(const Filling&) = delete;
  Filling& operator=(const Filling&) = delete;

 private:
  bool& flag_;
  bool before_;
};

int operationIndex(Operation op) {
  const auto value = static_cast<std::int32_t>(op);
  return value >= 0 && value < kOperationCount ? value : 0;
}

void setCell(HWND list, int row, int column, const std::u16string& text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(winui::wide(text));
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

KeyPage::KeyPage(HINSTANCE instance, KeyPageValues& values, bool& okPressed)
    : SettingsPage(instance, IDD_KEY_PAGE, okPressed), values_(values), editor_(values.bindings) {}

HWND KeyPage::list() const { return item(IDC_KEY_BINDINGS); }

std::u16string KeyPage::operationText(Operation op) const {
  return winui::loadString(instance(), IDS_OP_STEP_EXPLORER_MODE + operationIndex(op));
}

bool KeyPage::onInit() {
  Filling filling(filling_);
  setCheck(IDC_KEY_HOTKEY_ENABLE, values_.hotkeyCheck);
  setCheck(IDC_KEY_CUSTOMIZE_ENABLE, values_.customizeCheck);
  // A page stops being the sheet's current one when the sheet ends (OK,
  // Cancel, the close button) or shows another page.
  const auto shown = [this] {
    HWND page = hwnd();
    return page != nullptr && reinterpret_cast<HWND>(SendMessageW(
                                  GetParent(page), PSM_GETCURRENTPAGEHWND, 0, 0)) == page;
  };
  hotkeyField_.setStillWanted(shown);
  bindingField_.setStillWanted(shown);
  hotkeyField_.attach(item(IDC_KEY_HOTKEY));
  hotkeyField_.setStroke(values_.hotkey);
  enable(IDC_KEY_HOTKEY, ticked(IDC_KEY_HOTKEY_ENABLE));
  bindingField_.attach(item(IDC_KEY_BINDING_KEY));

  HWND combo = item(IDC_KEY_OPERATION);
  for (int i = 0; i < kOperationCount; ++i) {
    const std::u16string text = operationText(static_cast<Operation>(i));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(winui::wide(text)));
  }

  HWND bindings = list();
  ListView_SetExtendedListViewStyle(bindings, LVS_EX_FULLROWSELECT);
  RECT client{};
  GetClientRect(bindings, &client);
  const int half = (client.right - client.left) / 2;
  const UINT headings[] = {IDS_OPERATION_COLUMN, IDS_KEY_COLUMN};
  for (int column = 0; column < 2; ++column) {
    const std::u16string heading = winui::loadString(instance(), headings[column]);
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.pszText = const_cast<wchar_t*>(winui::wide(heading));
    col.cx = half;
    col.iSubItem = column;
    SendMessageW(bindings, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&col));
  }
  fillList();
  enableCustomization();
  return true;
}

void KeyPage::readControls() {
  takeSelection();
  values_.hotkeyCheck = check(IDC_KEY_HOTKEY_ENABLE);
  values_.customizeCheck = check(IDC_KEY_CUSTOMIZE_ENABLE);
  values_.hotkey = hotkeyField_.stroke();
}

void KeyPage::fillList() {
  Filling filling(filling_);
  ListView_DeleteAllItems(list());
  for (int row = 0; row < static_cast<int>(values_.bindings.size()); ++row) insertRow(row);
}

void KeyPage::insertRow(int row) {
  Filling filling(filling_);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<wchar_t*>(L"");
  SendMessageW(list(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  showRow(row);
}

void KeyPage::showRow(int row) {
  if (row < 0 || row >= static_cast<int>(values_.bindings.size())) return;
  const KeyBinding& binding = values_.bindings[static_cast<std::size_t>(row)];
  setCell(list(), row, 0, operationText(binding.opType));
  setCell(list(), row, 1, keyText(binding.key));
}

void KeyPage::selectRow(int row) {
  {
    Filling filling(filling_);
    ListView_SetItemState(list(), -1, 0, LVIS_SELECTED);
    if (row >= 0) {
      ListView_SetItemState(list(), row, LVIS_SELECTED | LVIS_FOCUSED,
                            LVIS_SELECTED | LVIS_FOCUSED);
      ListView_EnsureVisible(list(), row, FALSE);
    }
  }
  editor_.select(row);
  showSelection();
}

void KeyPage::takeSelection() {
  editor_.select(ListView_GetNextItem(list(), -1, LVNI_SELECTED));
  showSelection();
}

void KeyPage::showSelection() {
  const KeyBinding* binding = editor_.selectedBinding();
  {
    Filling filling(filling_);
    HWND combo = item(IDC_KEY_OPERATION);
    if (binding != nullptr) {
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(operationIndex(binding->opType)), 0);
      bindingField_.setStroke(binding->key);
    } else {
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      bindingField_.clear();
    }
  }
  const bool editable = binding != nullptr && ticked(IDC_KEY_CUSTOMIZE_ENABLE);
  enable(IDC_KEY_OPERATION, editable);
  enable(IDC_KEY_BINDING_KEY, editable);
  enable(IDC_KEY_REMOVE, editable);
  enable(IDC_KEY_UP, editable && editor_.canMoveUp());
  enable(IDC_KEY_DOWN, editable && editor_.canMoveDown());
}

void KeyPage::enableCustomization() {
  const bool on = ticked(IDC_KEY_CUSTOMIZE_ENABLE);
  enable(IDC_KEY_BINDINGS, on);
  enable(IDC_KEY_ADD, on);
  enable(IDC_KEY_RESET, on);
  if (on) {
    takeSelection();
  } else {
    for (const int id :
         {IDC_KEY_OPERATION, IDC_KEY_BINDING_KEY, IDC_KEY_REMOVE, IDC_KEY_UP, IDC_KEY_DOWN}) {
      enable(id, false);
    }
  }
}

bool KeyPage::onCommand(int id, int code, HWND) {
  if (filling_) return false;
  switch (id) {
    case IDC_KEY_HOTKEY_ENABLE:
      if (code == BN_CLICKED) enable(IDC_KEY_HOTKEY, ticked(IDC_KEY_HOTKEY_ENABLE));
      break;
    case IDC_KEY_CUSTOMIZE_ENABLE:
      if (code == BN_CLICKED) enableCustomization();
      break;
    case IDC_KEY_OPERATION:
      if (code == CBN_SELCHANGE) {
        const LRESULT chosen = SendMessageW(item(IDC_KEY_OPERATION), CB_GETCURSEL, 0, 0);
        if (chosen >= 0 && editor_.setOperation(static_cast<Operation>(chosen))) {
          showRow(editor_.selected());
        }
      }
      break;
    case IDC_KEY_BINDING_KEY:
      if (code == EN_CHANGE && editor_.setKey(bindingField_.stroke())) showRow(editor_.selected());
      break;
    case IDC_KEY_ADD:
      if (code == BN_CLICKED) {
        const int row = editor_.add();
        insertRow(row);
        selectRow(row);
      }
      break;
    case IDC_KEY_UP:
    case IDC_KEY_DOWN:
      if (code == BN_CLICKED) {
        const int before = editor_.selected();
        if (id == IDC_KEY_UP ? editor_.moveUp() : editor_.moveDown()) {
          showRow(before);
          showRow(editor_.selected());
          selectRow(editor_.selected());
        }
      }
      break;
    case IDC_KEY_REMOVE:
      if (code == BN_CLICKED) {
        const int row = editor_.selected();
        if (editor_.remove()) {
          {
            Filling filling(filling_);
            ListView_DeleteItem(list(), row);
          }
          selectRow(-1);
        }
      }
      break;
    case IDC_KEY_RESET:
      if (code == BN_CLICKED) {
        editor_.reset();
        fillList();
        selectRow(-1);
      }
      break;
    default:
      break;
  }
  return false;
}

bool KeyPage::onNotify(const NMHDR& header, LRESULT&) {
  if (filling_ || header.idFrom != IDC_KEY_BINDINGS || header.code != LVN_ITEMCHANGED) return false;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  if ((change.uChanged & LVIF_STATE) == 0) return false;
  if (((change.uOldState ^ change.uNewState) & LVIS_SELECTED) == 0) return false;
  takeSelection();
  return false;
}
