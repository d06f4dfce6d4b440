// The page's one way into the calculator: each call runs a command on a form
// model that holds what the page's controls hold, and hands back the boxes'
// texts, which of them the command wrote and, when the command failed, the
// error box's text. No C++ exception
// leaves this file: the module's glue would turn one into a bare number, so
// the message is caught here and given to the page to show.
#include <emscripten/bind.h>

#include <exception>
#include <string>

#include "normcalc/core.h"
#include "normcalc/form.h"

namespace normcalc {
namespace {

struct TFormState {
  int itemIndex = 0;
  std::string edit1;
  std::string edit2;
  std::string error;  // the error box's text; empty when the command succeeded
  bool failed = false;
  // Whether the command gave a box a new text. A box that was not written
  // keeps the page's own text, which the trip through UTF-8 could change (a
  // lone surrogate comes back as another character).
  bool edit1Written = false;
  bool edit2Written = false;
  bool closeRequested = false;
};

// The error box: its text goes to the page, which shows the box.
void ReportError(const Exception& error, TFormState& state) {
  state.failed = true;
  state.error = ErrorBoxText(error.Message());
}

// As in the desktop shells: an EAbort ends the command without a box; any
// other failure is reported.
void HandleEventError(std::exception_ptr error, TFormState& state) {
  if (const auto failure = ReportableEventError(error)) ReportError(*failure, state);
}

TFormState Run(void (*command)(FormModel&), const TFormState& in) {
  MemoryForm form;
  form.itemIndex = in.itemIndex;
  form.edit1 = in.edit1;
  form.edit2 = in.edit2;
  TFormState out = in;
  out.error.clear();
  out.failed = false;
  try {
    command(form);
  } catch (...) {
    // The boundary to the page. What the command had written before it
    // failed stays written, as in the desktop window.
    HandleEventError(std::current_exception(), out);
  }
  out.edit1Written = form.edit1 != in.edit1;
  out.edit2Written = form.edit2 != in.edit2;
  out.edit1 = form.edit1;
  out.edit2 = form.edit2;
  out.closeRequested = form.closeRequested;
  return out;
}

TFormState Execute(const TFormState& in) { return Run(Button2Click, in); }
TFormState Exit(const TFormState& in) { return Run(Button1Click, in); }

// The browser's decimal separator for the user's language, as text; one
// character of one byte is used, anything else gives ".".
void SetDecimalMarkFromText(const std::string& separator) {
  SetLocaleDecimalMark(separator.size() == 1 ? separator[0] : '.');
}

std::string DecimalMark() { return std::string(1, LocaleDecimalMark()); }

// The creation-time scaling, so that the page lays itself out by the same
// arithmetic as the desktop windows.
TBounds ScaleBounds(const TBounds& designed, int measured, int textHeight) {
  return ScaledBounds(designed, measured, textHeight);
}

}  // namespace
}  // namespace normcalc

EMSCRIPTEN_BINDINGS(normcalc) {
  using namespace normcalc;
  emscripten::value_object<TFormState>("FormState")
      .field("itemIndex", &TFormState::itemIndex)
      .field("edit1", &TFormState::edit1)
      .field("edit2", &TFormState::edit2)
      .field("error", &TFormState::error)
      .field("failed", &TFormState::failed)
      .field("edit1Written", &TFormState::edit1Written)
      .field("edit2Written", &TFormState::edit2Written)
      .field("closeRequested", &TFormState::closeRequested);
  emscripten::value_object<TBounds>("Bounds")
      .field("left", &TBounds::left)
      .field("top", &TBounds::top)
      .field("width", &TBounds::width)
      .field("height", &TBounds::height);
  emscripten::function("execute", &Execute);
  emscripten::function("exit", &Exit);
  emscripten::function("setDecimalMarkFromText", &SetDecimalMarkFromText);
  emscripten::function("decimalMark", &DecimalMark);
  emscripten::function("scaledBounds", &ScaleBounds);
  emscripten::function("scaledFontHeight", &ScaledFontHeight);
  emscripten::function("radioItemBounds", &RadioItemBounds);
}
