// The form laid out by its description when it is created.
//
// The widgets come from tform1.ui through uic; their places, sizes, fonts,
// texts and tab order come from the description every window of the
// calculator uses (Form1Description), so that this window cannot drift from
// the others.
//
// Pixels here are Qt's device-independent pixels. Qt itself maps them to the
// screen by the desktop's scale factor, so on a scaled screen the pixels per
// inch a widget reports is the part of the screen's density that Qt left over:
// 96 under its usual fractional scaling, something else when the scaling is
// rounded or turned off. Whatever is left over is applied here, so that the
// window has the same size on the screen either way (docs/high-dpi.md).
#pragma once

#include "normcalc/form.h"

class QWidget;

namespace normcalc {

// Gives the form its caption and its font for a screen of screenPixelsPerInch,
// measures "0" in that font, and gives every described control on clientArea
// (found by its name) its text, its font and its bounds scaled by
// measured/textHeight; labels then take the size of their text. The controls
// that take the focus are chained in the described tab order. Returns the
// measured height.
int LayOutForm(QWidget& form, QWidget& clientArea, const TFormDescription& description,
               int screenPixelsPerInch);

}  // namespace normcalc
