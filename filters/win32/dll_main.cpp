// Lintel's entry point. The library's conversions use the project's own
// code-page tables and depend on no locale; the C runtime still gets the
// "japanese" locale when the library is attached, as every program of the
// system sets it at start, so that a host that did not set it runs the
// library's runtime as the system's programs run theirs.
#include <windows.h>

#include <clocale>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) std::setlocale(LC_ALL, "japanese");
  return TRUE;
}
