// Dialog 100: the program's name and the version of its own version
// resource; OK or Cancel closes it. Centred on its owner.
#ifndef RUVO_KEYWORD_MANAGER_ABOUT_DIALOG_H
#define RUVO_KEYWORD_MANAGER_ABOUT_DIALOG_H

#include <string>

#include "winui/dialog.h"

class AboutDialog : public winui::Dialog {
 public:
  ~AboutDialog() override { destroy(); }

  // "RuvoKeyEdit" and the file version of the running program, or the name
  // alone when the program carries no version.
  static std::u16string aboutText();

 protected:
  bool onInit() override;
  bool onCommand(int id, int code, HWND control) override;
};

// Puts the dialog in the middle of its owner's window.
void centreOnOwner(HWND dialog);

#endif
