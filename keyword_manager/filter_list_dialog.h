// Dialog 207: every conversion interface the filter manager registered, one
// row each, in interface order. Resizable, modal, centred on its owner.
#ifndef RUVO_KEYWORD_MANAGER_FILTER_LIST_DIALOG_H
#define RUVO_KEYWORD_MANAGER_FILTER_LIST_DIALOG_H

#include <array>
#include <string>
#include <vector>

#include "filters/host/manager.h"
#include "winui/dialog.h"
#include "winui/dialog_resize.h"

class FilterListDialog : public winui::Dialog {
 public:
  explicit FilterListDialog(const db_filter::Manager& filters) : filters_(filters) {}
  ~FilterListDialog() override { destroy(); }

  static constexpr int kColumns = 8;
  // The cells of one interface: library path, number, then source and
  // destination each as version (lower-case hexadecimal), name, patterns.
  static std::array<std::u16string, kColumns> rowTexts(const db_filter::FilterInterface& filter);

 protected:
  bool onInit() override;
  bool onCommand(int id, int code, HWND control) override;

 private:
  void fill();

  const db_filter::Manager& filters_;
  winui::DialogResize resize_;
};

#endif
