#include "ui/windows/sizing.h"

#include "platform/gui/text_fit.h"

#include <algorithm>

#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"

namespace quim::ui {

namespace {

// The controls of `list` that still sit on `w`, without repeats.
void add_own(std::vector<gui::Control*>& out, const gui::Window& w, const std::vector<rt::Ref<gui::Control>>& list) {
  for (const auto& c : list) {
    if (!c || c->owner() != &w) continue;
    if (std::find(out.begin(), out.end(), c.get()) == out.end()) out.push_back(c.get());
  }
}

std::vector<gui::Control*> filed_controls(gui::Window& w, bool data) {
  std::vector<gui::Control*> out;
  if (auto* dw = dynamic_cast<TBDATAWINDOW*>(&w)) {
    if (data) {
      add_own(out, w, dw->ACONTROLSDATA);
      add_own(out, w, dw->data_aware_controls());
    } else {
      add_own(out, w, dw->ACONTROLSNONDATA);
    }
    return out;
  }
  for (const auto& c : w.controls())
    if (is_data_kind(c->kind()) == data) out.push_back(c.get());
  return out;
}

}  // namespace

namespace {

// The control's font at the size asked: its own face and style when it has
// them, else the one given.
gui::Font sized_font(const gui::Control& c, const util::Font& f) {
  const std::optional<gui::Font>& own = c.font();
  gui::Font font = own ? *own : gui::Font{f.typeface, f.size, f.bold};
  font.point_size = f.size;
  return font;
}

}  // namespace

int SizingControl::fitting_size(const util::Font& f) const {
  gui::Font font = sized_font(control_, f);
  const int given = gui::drawn_font(window_, control_).point_size;
  const int laid_out = given > 0 ? given : dialog_font().point_size;
  while (font.point_size > laid_out && !gui::caption_fits_in(control_, font)) --font.point_size;
  return font.point_size;
}

void SizingControl::set_font(const util::Font& f) {
  // A control its window gave a font of its own (a heading, a column of
  // fixed-pitch text) keeps its face and style and takes the new size, so
  // what the window lines up stays lined up. The controls keep the places
  // and sizes they were laid out with, so a larger face that would cut the
  // caption is stepped down, not below the size the window was laid out for
  // (SETCONTROLSIZE asks the size every control of the window fits).
  gui::Font font = sized_font(control_, f);
  font.point_size = fitting_size(f);
  control_.set_font(font);
}

util::Dimension SizingWindow::size() const { return {window_.size().width, window_.size().height}; }

void SizingWindow::set_size(util::Dimension d) {
  // A resize: the controls follow as their owner alignment says.
  window_.resize(gui::Dimension{static_cast<int>(d.width), static_cast<int>(d.height)});
}

util::Point SizingWindow::origin() const { return {window_.origin().x, window_.origin().y}; }

void SizingWindow::set_origin(util::Point p) {
  window_.set_geometry(gui::Point{static_cast<int>(p.x), static_cast<int>(p.y)}, window_.size());
}

bool SizingWindow::is_data_window() const { return dynamic_cast<const TBDATAWINDOW*>(&window_) != nullptr; }

util::UiWindow* SizingWindow::owner() const {
  gui::Window* o = window_.owner().get();
  if (!o) return nullptr;
  if (!owner_ || &owner_->window() != o) owner_ = std::make_unique<SizingWindow>(*o);
  return owner_.get();
}

std::vector<util::UiControl*> SizingWindow::views_of(const std::vector<gui::Control*>& cs) {
  std::vector<util::UiControl*> out;
  for (gui::Control* c : cs) {
    controls_.push_back(std::make_unique<SizingControl>(window_, *c));
    out.push_back(controls_.back().get());
  }
  return out;
}

std::vector<util::UiControl*> SizingWindow::data_controls() { return views_of(filed_controls(window_, true)); }

std::vector<util::UiControl*> SizingWindow::other_controls() { return views_of(filed_controls(window_, false)); }

bool MYWINDOWSIZE(gui::Window* w) {
  if (!w) return util::MYWINDOWSIZE();
  SizingWindow view(*w);
  return util::MYWINDOWSIZE(&view);
}

bool SETCONTROLSIZE(gui::Window* w, bool unused, bool screen_font) {
  if (!w) return util::SETCONTROLSIZE(nullptr, unused, screen_font);
  SizingWindow view(*w);
  return util::SETCONTROLSIZE(&view, unused, screen_font);
}

gui::Window* NONDATAWINDOWOWNER(gui::Window* w) {
  if (!w) return nullptr;
  SizingWindow view(*w);
  auto* found = static_cast<SizingWindow*>(util::NONDATAWINDOWOWNER(&view));
  return found ? &found->window() : nullptr;
}

}  // namespace quim::ui
