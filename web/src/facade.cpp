// The page's one way into the calculator: each call runs a command on a form
// model that holds what the page's controls hold, and hands back the boxes'
// texts, which of them the command wrote and, when the command failed, the
// error box's text. After EXECUTE it also hands back what the answer means,
// for the panel below the window: what was read, the readings of the table
// (normcalc/readings.h) with the true values beside them
// (normcalc/accurate.h), and where the table stops holding. No C++ exception
// leaves this file: the module's glue would turn one into a bare number, so
// the message is caught here and given to the page to show.
#include <emscripten/bind.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "explorer.h"
#include "normcalc/accurate.h"
#include "normcalc/core.h"
#include "normcalc/form.h"
#include "normcalc/numtext_stages.h"
#include "normcalc/readings.h"

namespace normcalc {
namespace {

// One reading of the answer: the table's, as the calculator writes numbers,
// and the true value in the same writing.
struct TReading {
  std::string table;
  std::string exact;    // empty when no true value exists (no X has that P)
  bool holds = true;    // the table's holds three correct significant digits
  bool beyond = false;  // the table's comes from beyond its last row
};

// What the last EXECUTE means. x is the X of the answer: the X read (X->P) or
// the X written (P->X); the readings are those of that X.
struct TMeaning {
  bool answered = false;  // EXECUTE read a number and wrote an answer
  bool toP = true;
  double x = std::numeric_limits<double>::quiet_NaN();
  std::string read;          // the number read from the box, as the calculator writes it
  bool numberFound = false;  // whether the box's text starts with a number
  std::string ignored;       // what followed the number, which the reader ignored
  // Where the value read lies against the table: -1 below its first row
  // (X < 0, or P < 0), 1 beyond its last, 0 on it.
  int side = 0;
  TReading quantile;  // P->X: the window's X and the true X for the P read
  TReading area;      // P(0 < Z < X): the window's P and the true one
  TReading mirror;    // X < 0: the area between X and 0, that of |X|
  TReading cdf;
  TReading sf;
  TReading twoSided;
  // The failure that ended EXECUTE, by its kind: "overflow", "invalid",
  // "zero-divide" or "other"; empty when it answered.
  std::string failure;
};

struct TFormState {
  int itemIndex = 0;
  std::string edit1;
  std::string edit2;
  std::string error;  // the error box's text; empty when the command succeeded
  bool failed = false;
  // Whether the command wrote a box. A box that was not written keeps the
  // page's own text, which the trip through UTF-8 could change (a lone
  // surrogate comes back as another character).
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

// The page's form as the commands see it: the boxes read as every window
// reads them (BoxTextForReading, with the mark the page writes), and a record
// of which box a command wrote.
class TPageForm final : public FormModel {
 public:
  explicit TPageForm(const TFormState& state) : state_(state) {}

  int ItemIndex() const override { return state_.itemIndex; }
  std::string Edit1Text() const override {
    return BoxTextForReading(state_.edit1, LocaleDecimalMark());
  }
  std::string Edit2Text() const override {
    return BoxTextForReading(state_.edit2, LocaleDecimalMark());
  }
  void SetEdit1Text(std::string_view text) override {
    state_.edit1 = text;
    state_.edit1Written = true;
  }
  void SetEdit2Text(std::string_view text) override {
    state_.edit2 = text;
    state_.edit2Written = true;
  }
  void Close() override { state_.closeRequested = true; }

  const TFormState& State() const { return state_; }

 private:
  TFormState state_;
};

TFormState Run(void (*command)(FormModel&), const TFormState& in) {
  TFormState start = in;
  start.error.clear();
  start.failed = false;
  start.edit1Written = start.edit2Written = start.closeRequested = false;
  TPageForm form(start);
  TFormState failure;
  try {
    command(form);
  } catch (...) {
    // The boundary to the page. What the command had written before it
    // failed stays written, as in the desktop window.
    HandleEventError(std::current_exception(), failure);
  }
  TFormState out = form.State();
  out.failed = failure.failed;
  out.error = failure.error;
  return out;
}

// The failure's kind, by the message its class carries.
std::string FailureKind(const std::string& errorBoxText) {
  const auto is = [&](const Exception& kind) {
    return errorBoxText == ErrorBoxText(kind.Message());
  };
  if (is(EOverflow())) return "overflow";
  if (is(EInvalidOp())) return "invalid";
  if (is(EZeroDivide())) return "zero-divide";
  return "other";
}

TReading Reading(double table, double exact, bool holds, bool beyond) {
  return {WriteNumber(table), WriteNumber(exact), holds, beyond};
}

// A reading of a tail, whose true value may lie below any double: then it is
// written from its logarithm (the upper tail at 40 is about 3.66E-350).
TReading TailReading(double table, double exact, double logExact, bool holds, bool beyond) {
  return {WriteNumber(table), web::WriteProbability(exact, logExact).text, holds, beyond};
}

// The readings at x of the table and their true values, and which hold.
void ReadingsOf(double x, TMeaning& meaning) {
  const bool beyond = std::fabs(x) > kTableLastX;
  meaning.cdf =
      TailReading(Cdf(x), accurate::Cdf(x), accurate::LogCdf(x), CdfHoldsThreeDigits(x), beyond);
  meaning.sf =
      TailReading(Sf(x), accurate::Sf(x), accurate::LogSf(x), SfHoldsThreeDigits(x), beyond);
  meaning.twoSided = TailReading(TwoSided(x), accurate::TwoSided(x), accurate::LogTwoSided(x),
                                 TwoSidedHoldsThreeDigits(x), beyond);
  if (x < 0) {
    meaning.mirror = Reading(XToP(-x), accurate::XToP(-x), true, -x > kTableLastX);
  }
}

// What the reader read of the box: the number at the start of the text after
// blanks, and the rest, which it ignores (blanks at the end say nothing).
void ReadOf(std::string_view text, TMeaning& meaning) {
  while (!text.empty() && IsReaderBlank(text.front())) text.remove_prefix(1);
  const std::size_t length = std::min(LeadingNumberLength(text), kReaderLengthLimit);
  std::string_view rest = text.substr(length);
  while (!rest.empty() && IsReaderBlank(rest.back())) rest.remove_suffix(1);
  meaning.numberFound = length > 0;
  meaning.ignored = rest;
}

// The meaning of an EXECUTE that answered: the value read again from the
// box the command read, as the command read it (ReadNumber is a pure function
// of its text, so this is the value the command looked up), and the readings
// of its X.
TMeaning Answered(const TFormState& in) {
  TMeaning meaning;
  meaning.answered = true;
  meaning.toP = ModeOfItemIndex(in.itemIndex) == TMode::XToP;
  const std::string text =
      BoxTextForReading(meaning.toP ? in.edit1 : in.edit2, LocaleDecimalMark());
  ReadOf(text, meaning);
  const double value = ReadNumber(text);
  meaning.read = WriteNumber(value);
  if (meaning.toP) {
    const double x = value;
    meaning.x = x;
    meaning.side = x < 0 ? -1 : x > kTableLastX ? 1 : 0;
    // Inside the table the window's P lies within 1.26e-4 of the exact area,
    // relatively (at worst between the first two rows, whose trapezoid
    // slope is phi(0) - 0.00005): three digits hold wherever the answer is
    // the P of X itself (tests/accurate checks it).
    meaning.area = Reading(XToP(x), accurate::XToP(x), true, x > kTableLastX);
  } else {
    const double p = value;
    const double x = PToX(p);
    meaning.x = x;
    meaning.side = p < 0 ? -1 : p > kTableLastP ? 1 : 0;
    const bool exists = p >= 0 && p <= 0.5;
    meaning.quantile = {WriteNumber(x), exists ? WriteNumber(accurate::PToX(p)) : std::string(),
                        exists && IsfHoldsThreeDigits(0.5 - p), p > kTableLastP};
    meaning.area = Reading(p, accurate::XToP(x), true, false);
  }
  ReadingsOf(meaning.x, meaning);
  return meaning;
}

TFormState Execute(const TFormState& in) { return Run(Button2Click, in); }

// What an EXECUTE on the form in gave (out) means, for the panel.
TMeaning Meaning(const TFormState& in, const TFormState& out) {
  if (!out.failed) return Answered(in);
  TMeaning meaning;
  meaning.toP = ModeOfItemIndex(in.itemIndex) == TMode::XToP;
  meaning.failure = FailureKind(out.error);
  return meaning;
}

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
  emscripten::value_object<TReading>("Reading")
      .field("table", &TReading::table)
      .field("exact", &TReading::exact)
      .field("holds", &TReading::holds)
      .field("beyond", &TReading::beyond);
  emscripten::value_object<TMeaning>("Meaning")
      .field("answered", &TMeaning::answered)
      .field("toP", &TMeaning::toP)
      .field("x", &TMeaning::x)
      .field("read", &TMeaning::read)
      .field("numberFound", &TMeaning::numberFound)
      .field("ignored", &TMeaning::ignored)
      .field("side", &TMeaning::side)
      .field("quantile", &TMeaning::quantile)
      .field("area", &TMeaning::area)
      .field("mirror", &TMeaning::mirror)
      .field("cdf", &TMeaning::cdf)
      .field("sf", &TMeaning::sf)
      .field("twoSided", &TMeaning::twoSided)
      .field("failure", &TMeaning::failure);
  emscripten::value_object<TBounds>("Bounds")
      .field("left", &TBounds::left)
      .field("top", &TBounds::top)
      .field("width", &TBounds::width)
      .field("height", &TBounds::height);
  emscripten::value_object<web::TExplorerQuery>("ExplorerQuery")
      .field("region", &web::TExplorerQuery::region)
      .field("toValue", &web::TExplorerQuery::toValue)
      .field("x", &web::TExplorerQuery::x)
      .field("b", &web::TExplorerQuery::b)
      .field("area", &web::TExplorerQuery::area)
      .field("mean", &web::TExplorerQuery::mean)
      .field("sd", &web::TExplorerQuery::sd);
  emscripten::value_object<web::TExplorerFigure>("ExplorerFigure")
      .field("exact", &web::TExplorerFigure::exact)
      .field("exact4", &web::TExplorerFigure::exact4)
      .field("table", &web::TExplorerFigure::table)
      .field("table4", &web::TExplorerFigure::table4)
      .field("note", &web::TExplorerFigure::note)
      .field("fromLog", &web::TExplorerFigure::fromLog)
      .field("digits", &web::TExplorerFigure::digits);
  emscripten::value_object<web::TExplorerAnswer>("ExplorerAnswer")
      .field("ok", &web::TExplorerAnswer::ok)
      .field("error", &web::TExplorerAnswer::error)
      .field("errorField", &web::TExplorerAnswer::errorField)
      .field("errorText", &web::TExplorerAnswer::errorText)
      .field("low", &web::TExplorerAnswer::low)
      .field("high", &web::TExplorerAnswer::high)
      .field("scaled", &web::TExplorerAnswer::scaled)
      .field("area", &web::TExplorerAnswer::area)
      .field("value", &web::TExplorerAnswer::value)
      .field("z", &web::TExplorerAnswer::z)
      .field("lower", &web::TExplorerAnswer::lower)
      .field("xRead", &web::TExplorerAnswer::xRead)
      .field("bRead", &web::TExplorerAnswer::bRead)
      .field("zA", &web::TExplorerAnswer::zA)
      .field("zB", &web::TExplorerAnswer::zB)
      .field("shadeNone", &web::TExplorerAnswer::shadeNone)
      .field("shadeOutside", &web::TExplorerAnswer::shadeOutside)
      .field("shadeFrom", &web::TExplorerAnswer::shadeFrom)
      .field("shadeTo", &web::TExplorerAnswer::shadeTo)
      .field("marks", &web::TExplorerAnswer::marks)
      .field("markA", &web::TExplorerAnswer::markA)
      .field("markB", &web::TExplorerAnswer::markB)
      .field("markAText", &web::TExplorerAnswer::markAText)
      .field("markBText", &web::TExplorerAnswer::markBText);
  emscripten::function("explore", &web::Explore);
  emscripten::enum_<TMode>("Mode").value("XToP", TMode::XToP).value("PToX", TMode::PToX);
  emscripten::function("modeOfItemIndex", &ModeOfItemIndex);
  emscripten::function("execute", &Execute);
  emscripten::function("exit", &Exit);
  emscripten::function("meaning", &Meaning);
  emscripten::function("setDecimalMarkFromText", &SetDecimalMarkFromText);
  emscripten::function("decimalMark", &DecimalMark);
  emscripten::function("scaledBounds", &ScaleBounds);
  emscripten::function("scaledFontHeight", &ScaledFontHeight);
  emscripten::function("radioItemBounds", &RadioItemBounds);
}
