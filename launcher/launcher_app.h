// The launcher's run: one message loop, the hidden owner window and the
// launcher window, until the quit message.
#ifndef RUVO_LAUNCHER_LAUNCHER_APP_H
#define RUVO_LAUNCHER_LAUNCHER_APP_H

#include <windows.h>

#include <functional>
#include <memory>

#include "launcher/launcher_backend.h"

// Returns the quit message's code, or 0 when the window cannot be created.
// created, when given, learns the launcher window once it exists.
int runLauncher(HINSTANCE instance, int showCommand, std::unique_ptr<LauncherBackend> backend,
                const std::function<void(HWND)>& created = {});

// A window of class "Static" with no style, carrying the program icon as
// its big icon. Owning the launcher window, it keeps that window off the
// taskbar.
HWND createHiddenOwner(HINSTANCE instance);

#endif
