// normcalc form: what every window of the calculator shares that is not
// toolkit code. The window's description and its scaling at creation, the
// application's title, how a box's text is read, the error box's text, and
// the one way a shell turns a failure into that box.
//
// A window implements the core's FormModel and lays itself out by
// Form1Description; its shell reports failures through the functions below.
#pragma once

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "normcalc/numtext.h"

namespace normcalc {

// ---------------------------------------------------------------------------
// The window's description: one table, made at build time from the form
// description file core/form/tform1.ui, that every front end lays itself out
// by. Positions and sizes are pixels at pixelsPerInch for a form font whose
// "0" measures textHeight pixels; texts are UTF-8.

enum class TControlKind { Label, PushButton, RadioGroup, Edit };

struct TControlDescription {
  std::string_view name;  // the form's field: "Button1"
  TControlKind kind;
  int left, top, width, height;  // in the form's client area
  std::string_view text;         // a label's or button's text, a group's caption
  int fontHeight;                // a label's own character height; 0 = the form's font
  bool bold, italic;
  int tabOrder;                             // -1 for a control that takes no focus
  std::span<const std::string_view> items;  // a radio group's items
  int itemIndex;                            // a radio group's selected item
};

struct TFormDescription {
  std::string_view name, className, caption;
  int left, top, width, height;  // outer geometry on the screen
  std::string_view fontFace;
  int fontHeight;
  int fontCharSet;  // as Windows numbers character sets: 128 is Shift-JIS
  int pixelsPerInch, textHeight;
  std::span<const TControlDescription> controls;  // in creation order
};

extern const TFormDescription Form1Description;

// ---------------------------------------------------------------------------
// The scaling of a description when the form is created. MulDiv is
// number * numerator / denominator rounded half away from zero, in 64 bits.

int MulDiv(int number, int numerator, int denominator);

// The form font's character height on a screen of screenPixelsPerInch.
int ScaledFormFontHeight(const TFormDescription& form, int screenPixelsPerInch);

struct TBounds {
  int left, top, width, height;
};

// The form's outer bounds (position, and size with frame and caption bar) on a
// screen of screenPixelsPerInch: the described ones scaled by the screen's
// pixels per inch against the description's, so that the window covers the
// same part of the screen at any density and the controls, grown with the
// font, still fit. The measured height of "0" plays no part here.
TBounds ScaledFormBounds(const TFormDescription& form, int screenPixelsPerInch);

// Where the form opens on a screen whose work area (the screen less the
// taskbar and other docked bars) is workArea: the bounds as they are when they
// lie inside it, else moved just enough to come inside, edge by edge, so that
// a window that overhangs the right or bottom edge comes to rest against it.
// A window larger than the area is cut to it, its top-left corner at the
// area's, and scrolls its controls as it does when the user makes it smaller;
// so its caption bar and every edge stay within reach.
TBounds FormBoundsInWorkArea(TBounds form, TBounds workArea);

// A control's bounds when "0" measures `measured` pixels in the form's font
// instead of the description's textHeight. The edges move, so neighbours that
// touched at design time still touch: the width is scaled(left + width) -
// scaled(left). Identity when measured equals textHeight.
TBounds ScaledBounds(TBounds designed, int measured, int textHeight);

// A label's character height for the same measurement.
int ScaledFontHeight(int designedHeight, int measured, int textHeight);

// Where a radio group of the given size places item `index` of `count`, in the
// group's own coordinates, when a line of its font is captionHeight pixels
// high: one column, below the caption's line, the height left shared out in
// equal whole rows with the remainder split above and below them.
TBounds RadioItemBounds(int groupWidth, int groupHeight, int captionHeight, int count, int index);

// ---------------------------------------------------------------------------
// The application's title from its executable's path (UTF-8, "/" or "\\"
// between folders): the file name cut at its first ".", every letter after the
// first character in lower case, as the ANSI lower-casing of a Japanese
// system does it (A-Z only; other characters stay). "C:\\apps\\CALC.EXE"
// gives "Calc", "calc.v2.exe" gives "calc", ".hidden" gives "".
std::string ApplicationTitleFromPath(std::string_view executablePath);

// ---------------------------------------------------------------------------
// A box's text as the calculator reads it. Every window passes what the user
// typed or pasted through this before the calculator reads it (never to what
// the box shows): full-width digits, signs, point and space (U+FF10-U+FF19,
// U+FF0B, U+FF0D, U+FF0E, U+3000), the minus sign U+2212 and the no-break
// spaces U+00A0, U+202F and U+2007 become their ASCII forms, and
// decimalMark, the mark the window writes its answers with, becomes ".", so
// that every answer the window writes reads back as the same number. The
// mark counts only when it is punctuation that number text never holds (not
// ".", "+" or "-"). Each character maps on its own, one for one, and a text
// with none of these is returned unchanged. UTF-8 in and out.
std::string BoxTextForReading(std::string_view boxText, char decimalMark);

// ---------------------------------------------------------------------------
// The error box.

// The text the error box shows for a message: "." is appended when the last
// character sorts after "." (any multi-byte character does); empty stays empty.
std::string ErrorBoxText(std::string_view message);

// The failure as the error box reports it: an exception of the system's family
// as it is, anything else as an Exception with an empty message.
Exception ReportableException(std::exception_ptr error);

// The failure that ended an event, as the error box reports it; nothing for an
// EAbort, which ends an event silently. Every shell's HandleEventError is
// this and its own ReportError.
std::optional<Exception> ReportableEventError(std::exception_ptr error);

// The main routine of a shell: creates the main form, runs the event loop, and
// shows a failure of either in the error box, which ends the program; the
// result is 0 in every case. Every shell's application class offers these
// three members under these names.
template <class FormClass, class Application>
int RunMainRoutine(Application& application) {
  try {
    application.template CreateMainForm<FormClass>();
    application.RunEventLoop();
  } catch (...) {
    application.ReportError(ReportableException(std::current_exception()));
  }
  return 0;
}

}  // namespace normcalc
