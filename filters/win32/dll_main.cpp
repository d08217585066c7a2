// Lintel's entry point: multibyte text of the older formats is the Japanese
// code page, so the C runtime gets the "japanese" locale when the library is
// attached, as every program of the system sets it at start.
#include <windows.h>

#include <clocale>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) std::setlocale(LC_ALL, "japanese");
  return TRUE;
}
