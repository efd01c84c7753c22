#include "ui/controls/pickedits.h"

#include <cmath>
#include <filesystem>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::ui {

using gui::Event;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {
using Args = std::span<const Usual>;
TBBUTTONSLE& sle(rt::Object& o) { return static_cast<TBBUTTONSLE&>(o); }

using util::trim;

// The folder dialogs start in: the run's default folder, else the process's.
std::string default_folder() {
  const std::string& d = rt::settings().default_dir;
  if (!d.empty()) return d;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

std::vector<std::string> strings_of(const Usual& v) {
  std::vector<std::string> out;
  if (v.is_array())
    for (const Usual& x : v.as_array().items()) out.push_back(x.is_string() ? x.str() : std::string());
  else if (v.is_string())
    out.push_back(v.str());
  return out;
}
Usual array_of(const std::vector<std::string>& v) {
  rt::Array a;
  for (auto& s : v) a.add(Usual(s));
  return Usual(a);
}
}  // namespace

// ---- TBBUTTONSLE -----------------------------------------------------------------

TBBUTTONSLE::TBBUTTONSLE(std::string_view name) : TBSINGLELINEEDIT(name, gui::ControlKind::ButtonEdit) {}

const rt::ClassInfo& TBBUTTONSLE::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBBUTTONSLE", &TBSINGLELINEEDIT::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBBUTTONSLE>("TBBUTTONSLE")); })
          .access("MODIFIED", [](rt::Object&) { return Usual(true); })
          .ivar(
              "VALUECHANGED", [](rt::Object&) { return Usual(true); },
              [](rt::Object& o, const Usual& v) { sle(o).VALUECHANGED(v.as_logic()); })
          .ivar(
              "LVALIDATEPENDING", [](rt::Object& o) { return Usual(sle(o).LVALIDATEPENDING); },
              [](rt::Object& o, const Usual& v) { sle(o).LVALIDATEPENDING = v.as_logic(); })
          .ivar(
              "DIALOGCAPTION", [](rt::Object& o) { return Usual(sle(o).DIALOGCAPTION); },
              [](rt::Object& o, const Usual& v) { sle(o).DIALOGCAPTION = v.is_string() ? v.str() : std::string(); })
          .ivar(
              "SYMBUTTONSTYLE", [](rt::Object& o) { return Usual(sle(o).SYMBUTTONSTYLE); },
              [](rt::Object& o, const Usual& v) { sle(o).SYMBUTTONSTYLE = v.is_symbol() ? v.as_symbol() : Symbol(); })
          .method("SLEVALIDATION", [](rt::Object& o, Args) { return Usual(sle(o).SLEVALIDATION()); })
          .method("OPENTABLE",
                  [](rt::Object& o, Args a) {
                    sle(o).OPENTABLE(!a.empty() && a[0].is_logic() && a[0].as_logic());
                    return Usual();
                  })
          .method("CLOSETABLE",
                  [](rt::Object& o, Args) {
                    sle(o).CLOSETABLE();
                    return Usual();
                  })
          .method("OPENWINDOW", [](rt::Object& o, Args) { return Usual(sle(o).OPENWINDOW()); })
          .method("OPENINDIRECT", [](rt::Object& o, Args) { return Usual(sle(o).OPENINDIRECT()); })
          .method("DRAWBUTTON", [](rt::Object& o, Args) {
            sle(o).DRAWBUTTON();
            return Usual();
          });
  return c;
}

ButtonText TBBUTTONSLE::BUTTONTEXT() const {
  return {"...", "Arial", 10, true, {origin().x + size().width - 16, origin().y + 5}};
}

void TBBUTTONSLE::DRAWBUTTON() {
  ++draws_;
  changed(gui::ChangeKind::Caption);
}

FieldRect TBBUTTONSLE::GETBUTTONAREA() const {
  const int w = size().width, h = size().height;
  return {w - kPickerButtonWidth, 0, w, h};
}

void TBBUTTONSLE::OPENTABLE(bool open) {
  Ref<Control> keep(this);
  LVALIDATEPENDING = false;
  if (Window* w = owner(); w && w->focused() == this) w->set_focus(nullptr);
  LVALIDATEPENDING = true;
  if (open) {
    LVALIDATEPENDING = false;
    OPENWINDOW();
  }
}

bool TBBUTTONSLE::OPENINDIRECT() {
  Window* w = owner();
  if (!w) return true;
  w->post([wk = w->weak(), me = Ref<Control>(this)] {
    Window* win = wk.lock();
    if (!win || me->owner() != win) return;
    win->set_focus(me.get());
    static_cast<TBBUTTONSLE&>(*me).OPENTABLE(true);
  });
  return true;
}

void TBBUTTONSLE::resolve_call_back() {
  Window* w = owner();
  const bool param_window = w && w->is_instance_of(Symbol("PARAMETERDATAWINDOW"));
  SYMVALIDMETHOD = Symbol(param_window ? std::string("TbSLEValid") : "TbSLEValid_" + name().name());
  LHASVALIDMETHOD = w && w->has_method(SYMVALIDMETHOD);
}

void TBBUTTONSLE::HYPERLABEL(Ref<data::HyperLabel> label) {
  TEXTCONTROL::HYPERLABEL(std::move(label));
  resolve_call_back();
}

bool TBBUTTONSLE::SLEVALIDATION() {
  Window* w = owner();
  if (!LVALIDATEPENDING || !w || !w->visible() || !visible()) return true;
  if (w->has_access(Symbol("EDITFOCUSCHANGEISDISABLE")) && w->get(Symbol("EDITFOCUSCHANGEISDISABLE")).as_logic())
    return true;
  // The owner is known now even when the hyperlabel came first.
  resolve_call_back();
  LVALIDATEPENDING = false;
  if (!LHASVALIDMETHOD) return true;
  Ref<Window> keep(w);
  return w->send(SYMVALIDMETHOD, {VALUE(), Usual(Ref<rt::Object>(this)), Usual(false)}).as_logic();
}

bool TBBUTTONSLE::rule_key_down(const Event& e) {
  switch (e.key) {
    case gui::vk::F4:
      if (e.modifiers != gui::ModNone) return false;
      OPENTABLE(true);
      return true;
    case gui::vk::TAB:
    case gui::vk::RETURN:
      // Leaving by Enter is checked as leaving by Tab is.
      LVALIDATEPENDING = true;
      return false;
    default:
      return false;
  }
}

void TBBUTTONSLE::rule_key_up(const Event& e) {
  if (e.key == gui::vk::ESCAPE) LVALIDATEPENDING = false;
  if (e.key == gui::vk::DELETE_) LVALIDATEPENDING = true;
}

void TBBUTTONSLE::rule_mouse_down(const Event& e) {
  const int from_top = size().height - 1 - e.y;
  if (e.button != gui::MouseButton::Left || !GETBUTTONAREA().contains(e.x, from_top)) {
    TBSINGLELINEEDIT::rule_mouse_down(e);
    return;
  }
  Window* w = owner();
  const bool form = w && w->is_instance_of(Symbol("TBFORM"));
  if (!form || w->last_control_ok() || w->last_invalid_control() == name()) {
    OPENTABLE(true);
  } else if (Control* back = w->control(w->last_invalid_control())) {
    // Another field of the form failed its check: the focus goes back there.
    w->set_focus(back);
  }
}

void TBBUTTONSLE::picker_done() {
  if (Window* w = owner(); w && !w->destroyed()) w->set_focus(this);
  LVALIDATEPENDING = true;
}

// ---- folder and file fields ---------------------------------------------------------

const rt::ClassInfo& TBFOLDERDIALOGSLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBFOLDERDIALOGSLE", &TBBUTTONSLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBFOLDERDIALOGSLE>("TBFOLDERDIALOGSLE"));
  });
  return c;
}

bool TBFOLDERDIALOGSLE::OPENWINDOW() {
  LVALIDATEPENDING = false;
  std::string start = trim(TEXTVALUE());
  if (start.empty()) start = rt::settings().default_dir;
  if (start.empty()) {
    // The root of the current folder's drive.
    std::error_code ec;
    const std::filesystem::path cur = std::filesystem::current_path(ec);
    start = ec ? std::string("/") : cur.root_path().string();
  }
  const std::optional<std::string> got = gui::host().folder_dialog(owner(), {"Select Folder", start});
  if (got && !got->empty()) VALUE(Usual(*got));
  picker_done();
  return true;
}

const rt::ClassInfo& TBFILEOPENDIALOGSLE::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBFILEOPENDIALOGSLE", &TBBUTTONSLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBFILEOPENDIALOGSLE>("TBFILEOPENDIALOGSLE")); })
          .ivar(
              "FILTER", [](rt::Object& o) { return array_of(static_cast<TBFILEOPENDIALOGSLE&>(o).FILTER); },
              [](rt::Object& o, const Usual& v) { static_cast<TBFILEOPENDIALOGSLE&>(o).FILTER = strings_of(v); })
          .ivar(
              "FILTERDESC",
              [](rt::Object& o) { return array_of(static_cast<TBFILEOPENDIALOGSLE&>(o).FILTERDESC); },
              [](rt::Object& o, const Usual& v) { static_cast<TBFILEOPENDIALOGSLE&>(o).FILTERDESC = strings_of(v); });
  return c;
}

gui::FileDialogRequest TBFILEOPENDIALOGSLE::request() const {
  gui::FileDialogRequest r;
  r.title = DIALOGCAPTION;
  r.folder = default_folder();
  r.file_name = trim(TEXTVALUE());
  if (!FILTER.empty()) {
    for (std::size_t i = 0; i < FILTER.size(); ++i)
      r.filters.push_back({i < FILTERDESC.size() ? FILTERDESC[i] : FILTER[i], FILTER[i]});
  } else {
    r.filters = {{"OutPut Files", "*.PRN"}, {"Text Files", "*.TXT"}, {"All Files", "*.*"}};
  }
  return r;
}

bool TBFILEOPENDIALOGSLE::OPENWINDOW() {
  LVALIDATEPENDING = false;
  const std::optional<gui::FileChoice> got = gui::host().file_open_dialog(owner(), request());
  if (got && !got->path.empty()) VALUE(Usual(got->path));
  picker_done();
  return true;
}

const rt::ClassInfo& TBFILESAVEDIALOGSLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBFILESAVEDIALOGSLE", &TBFILEOPENDIALOGSLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBFILESAVEDIALOGSLE>("TBFILESAVEDIALOGSLE"));
  });
  return c;
}

bool TBFILESAVEDIALOGSLE::OPENWINDOW() {
  LVALIDATEPENDING = false;
  const std::optional<gui::FileChoice> got = gui::host().file_save_dialog(owner(), request());
  if (got && !got->path.empty()) VALUE(Usual(got->path));
  picker_done();
  return true;
}

// ---- debit / credit amount --------------------------------------------------------------

TBACAMOUNTSLE::TBACAMOUNTSLE(std::string_view name) : TBBUTTONSLE(name) {
  FIELDSPEC(rt::make_ref<data::NUMERIC12_2>());
  store_value(Usual::number(0.0, 12, 2));
}

const rt::ClassInfo& TBACAMOUNTSLE::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBACAMOUNTSLE", &TBBUTTONSLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBACAMOUNTSLE>("TBACAMOUNTSLE")); })
          .access("CAPTIONDR", [](rt::Object& o) { return Usual(static_cast<TBACAMOUNTSLE&>(o).CAPTIONDR()); })
          .access("CAPTIONCR", [](rt::Object& o) { return Usual(static_cast<TBACAMOUNTSLE&>(o).CAPTIONCR()); })
          .ivar(
              "LDEBIT", [](rt::Object& o) { return Usual(static_cast<TBACAMOUNTSLE&>(o).LDEBIT); },
              [](rt::Object& o, const Usual& v) { static_cast<TBACAMOUNTSLE&>(o).LDEBIT = v.as_logic(); });
  return c;
}

ButtonText TBACAMOUNTSLE::BUTTONTEXT() const {
  return {LDEBIT ? CAPTIONDR() : CAPTIONCR(), "Arial", 8, false, {origin().x + size().width - 16, origin().y + 2}};
}

Usual TBACAMOUNTSLE::VALUE() {
  const Usual v = value();
  const double d = v.is_number() ? v.as_double() : 0.0;
  return Usual::number(LDEBIT ? -d : d, 12, 2);
}

void TBACAMOUNTSLE::VALUE(const Usual& v) {
  LDEBIT = !v.is_nil() && v.is_number() && v.as_double() < 0;
  DRAWBUTTON();
  TEXTCONTROL::VALUE(Usual::number(v.is_number() ? std::fabs(v.as_double()) : 0.0, 12, 2));
}

bool TBACAMOUNTSLE::OPENWINDOW() {
  LDEBIT = !LDEBIT;
  DRAWBUTTON();
  return true;
}

// ---- month calendar ---------------------------------------------------------------------------

TBMONTHCALENDARSLE::TBMONTHCALENDARSLE(std::string_view name) : TBBUTTONSLE(name) {
  SYMBUTTONSTYLE = Symbol("SCROLLDOWN");
  FIELDSPEC(rt::make_ref<data::DATEFS>());
  store_value(Usual(rt::Date()));
}

const rt::ClassInfo& TBMONTHCALENDARSLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBMONTHCALENDARSLE", &TBBUTTONSLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBMONTHCALENDARSLE>("TBMONTHCALENDARSLE"));
  });
  return c;
}

gui::Point TBMONTHCALENDARSLE::calendar_origin(gui::Dimension cal) const {
  const int owner_width = owner() ? owner()->size().width : 0;
  int x = origin().x;
  if (x + cal.width > owner_width) x = origin().x + size().width - cal.width;
  int y = origin().y - cal.height;
  if (y <= 0) y = origin().y + size().height;
  return {x, y};
}

bool TBMONTHCALENDARSLE::OPENWINDOW() {
  LVALIDATEPENDING = false;
  Window* w = owner();
  Ref<Window> cal = w ? Window::create(Symbol("CALENDARWINDOW"), Ref<Window>(w)) : nullptr;
  if (!cal) {
    util::error_box("The calendar is not available.");
    picker_done();
    return true;
  }
  Ref<Window> keep(w);
  cal->set_geometry(calendar_origin(cal->size()), cal->size());
  cal->set(Symbol("CURRENTDATE"), VALUE());
  cal->show_modal();
  VALUE(cal->get(Symbol("CURRENTDATE")));
  const bool by_enter = cal->has_access(Symbol("SELECTBYENTER")) && cal->get(Symbol("SELECTBYENTER")).as_logic();
  if (by_enter) {
    LVALIDATEPENDING = true;
    post_tab(*this);
    if (w->focused() != this) w->set_focus(this);
  } else {
    picker_done();
  }
  return true;
}

// ---- font ----------------------------------------------------------------------------------------

TBFONTDIALOGSLE::TBFONTDIALOGSLE(std::string_view name) : TBBUTTONSLE(name) { READONLY(true); }

const rt::ClassInfo& TBFONTDIALOGSLE::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBFONTDIALOGSLE", &TBBUTTONSLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBFONTDIALOGSLE>("TBFONTDIALOGSLE")); })
          .ivar(
              "FONTFACE", [](rt::Object& o) { return Usual(static_cast<TBFONTDIALOGSLE&>(o).FONTFACE); },
              [](rt::Object& o, const Usual& v) { static_cast<TBFONTDIALOGSLE&>(o).FONTFACE = v.is_string() ? v.str() : std::string(); })
          .ivar(
              "FONTSIZE", [](rt::Object& o) { return Usual(static_cast<TBFONTDIALOGSLE&>(o).FONTSIZE); },
              [](rt::Object& o, const Usual& v) { static_cast<TBFONTDIALOGSLE&>(o).FONTSIZE = static_cast<long>(v.as_long()); })
          .ivar(
              "FONTFAMILY", [](rt::Object& o) { return Usual(static_cast<TBFONTDIALOGSLE&>(o).FONTFAMILY); },
              [](rt::Object& o, const Usual& v) { static_cast<TBFONTDIALOGSLE&>(o).FONTFAMILY = static_cast<int>(v.as_long()); });
  return c;
}

bool TBFONTDIALOGSLE::OPENWINDOW() {
  LVALIDATEPENDING = false;
  auto dlg = rt::make_ref<STANDARDFONTDIALOG>(owner());
  if (!FONTFACE.empty()) {
    dlg->FONT(rt::make_ref<ui::FONT>(FONTFACE, static_cast<int>(FONTSIZE)));
    dlg->set_family(FONTFAMILY);
  }
  if (dlg->SHOW() && dlg->FONT() && dlg->FONTSIZE() != 0) {
    FONTSIZE = dlg->FONTSIZE();
    FONTFAMILY = dlg->FONTFAMILY();
    FONTFACE = dlg->FONTFACE();
    VALUE(Usual(trim(FONTFACE) + "," + trim(std::to_string(FONTSIZE))));
  }
  picker_done();
  return true;
}

// ---- multi-selection ------------------------------------------------------------------------------

const rt::ClassInfo& TBMULTISELECTIONSLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBMULTISELECTIONSLE", &TBBUTTONSLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBMULTISELECTIONSLE>("TBMULTISELECTIONSLE"));
  });
  return c;
}

bool TBMULTISELECTIONSLE::OPENWINDOW() {
  LVALIDATEPENDING = false;
  if (Window* w = owner()) {
    Ref<Window> keep(w);
    w->send(Symbol("TbSelect" + name().name()));
  }
  picker_done();
  return true;
}

void register_picker_classes() {
  for (const rt::ClassInfo* c : {&TBBUTTONSLE::klass(), &TBFOLDERDIALOGSLE::klass(), &TBFILEOPENDIALOGSLE::klass(),
                                 &TBFILESAVEDIALOGSLE::klass(), &TBACAMOUNTSLE::klass(),
                                 &TBMONTHCALENDARSLE::klass(), &TBFONTDIALOGSLE::klass(),
                                 &TBMULTISELECTIONSLE::klass()})
    rt::register_class(*c);
}

}  // namespace quim::ui
