// normcalc: the calculator window for the standard normal distribution.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <exception>

#include "normcalc/form.h"
#include "tapplication.h"
#include "tform1.h"
#include "wide_text.h"

// The command line is not used.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // No floating-point control word is loaded here: every computation of the
  // calculator goes through the software Extended type, which always rounds
  // to 64 significant bits, to nearest, ties to even, and raises on invalid
  // operation, zero divide and overflow only; the hardware's own state plays
  // no part in it.
  normcalc::ReadFormatSettings();
  // Loads the version 6 controls the manifest asks for.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  try {
    normcalc::TApplication application(instance);
    return normcalc::RunMainRoutine<normcalc::TForm1>(application);
  } catch (...) {
    // The application window itself could not be made: the same box, owned
    // by no window.
    const std::wstring text = normcalc::Widen(
        normcalc::ErrorBoxText(normcalc::ReportableException(std::current_exception()).Message()));
    const std::wstring title = normcalc::ApplicationTitleOfModule(instance);
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }
  return 0;
}
