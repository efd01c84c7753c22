// Room for texts in windows laid out at run time: a control's caption is
// measured in the font it is drawn in (as the host measures it) and a
// window's controls are widened and moved apart until no caption is cut.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/window.h"

namespace quim::gui {

// The text a caption shows: mnemonic marks dropped ("&&" shows one "&"),
// trailing blanks dropped.
std::string shown_text(std::string_view caption);

// The font `c` is drawn in on `w`: its own, else the window's, else the
// renderer's default.
Font drawn_font(const Window& w, const Control& c);

// The least width that shows the caption of `c` whole: the text's extent
// plus what the kind draws beside it (a button's bevel, a check box's
// box). 0 for kinds that show no caption and for empty captions.
int text_room(const Window& w, const Control& c);

// Whether the caption of `c` shows whole in the control as it stands: its
// line as high as the control and, with what the kind draws beside it, as
// wide. Controls that show no caption always fit.
bool caption_fits(const Window& w, const Control& c);
// The same for `c` drawn in the font `f`.
bool caption_fits_in(const Control& c, const Font& f);

// Widens the controls of `w` whose captions would be cut, moving whatever
// lies right of a widened control (on every row, so that columns stay
// lined up) by as much, and widens the window by the growth at its right
// edge. Only captions grow; edits, lists and grids keep their widths. A
// control with no width or no height gets one line of text instead.
// Returns the pixels added to the window's width.
int widen_to_texts(Window& w);

}  // namespace quim::gui
