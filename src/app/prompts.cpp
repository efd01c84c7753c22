#include "app/prompts.h"

#include "app/appid.h"
#include "app/datecheck.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "data/fieldspecs.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::app {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

using rt::arg;

std::string trimmed(const Usual& v) { return v.is_string() ? util::trim(v.str()) : std::string(); }

// The combo box of the company prompt, filled with (text, value) rows.
class ComboRows final : public util::ListControl {
 public:
  explicit ComboRows(gui::Control& c) : c_(c) {}
  void fill_rows(const std::vector<std::pair<std::string, Usual>>& rows) override {
    c_.clear_items();
    for (const auto& [text, value] : rows) c_.add_item(text, value);
  }

 private:
  gui::Control& c_;
};

// The window and the control of a parameter window's call-back arguments.
template <class T>
T* object_arg(Args a, std::size_t i) {
  const Usual v = arg(a, i);
  return v.is_object() ? dynamic_cast<T*>(v.as_object().get()) : nullptr;
}

}  // namespace

// ============================================================ SELECTCOMPANY

SELECTCOMPANY::SELECTCOMPANY(rt::Ref<gui::Window> owner, const Usual& position, std::string_view caption,
                             std::string_view initial_code, bool allow_blank, Usual condition) {
  // The company list lives in the program folder: open it there and leave
  // the default folder as it was.
  {
    rt::SettingGuard in_program_folder(&rt::RunSettings::default_dir, os::native_path(company::program_folder()));
    OCOMPANY = data::open_table<company::COMPANY>();
  }
  if (OCOMPANY && OCOMPANY->USED()) OCOMPANY->SETORDER(Usual("CO_NM"));
  MCOISNO = std::string(initial_code);
  CBCOND = std::move(condition);
  LALLOWBLANK = allow_blank;

  OPARAMWINDOW = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWINDOW, std::move(owner));
  OPARAMWINDOW->ADDPARAM(1, 2, "Company", 9, Symbol("MCOISNO"), 50, Usual(MCOISNO),
                         Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(40))), Symbol("TBCOMBOBOX"),
                         Usual(Array{}));
  OPARAMWINDOW->DRAWPARAM(Usual(std::string(caption)), position, Usual(rt::Ref<rt::Object>(this)), {}, {}, {},
                          Usual(true));
}

void SELECTCOMPANY::POSTINIT() {
  gui::Control* combo = OPARAMWINDOW ? OPARAMWINDOW->GETCONTROL(Symbol("MCOISNO")) : nullptr;
  if (!combo) return;
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(combo)) t->FONT(rt::make_ref<ui::FONT>("Courier New", 8));
  ComboRows rows(*combo);
  util::FILLUSINGCOMPANY(rows, {}, LALLOWBLANK, CBCOND);
  const std::string wanted = util::trim(MCOISNO);
  const auto& items = combo->items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (trimmed(items[i].value) == wanted) {
      combo->set_selection(static_cast<int>(i));
      combo->set_value(items[i].value);
      break;
    }
  }
}

bool SELECTCOMPANY::UPDATEPARAM() {
  gui::Control* combo = OPARAMWINDOW ? OPARAMWINDOW->GETCONTROL(Symbol("MCOISNO")) : nullptr;
  if (!combo) return true;
  const int sel = combo->selection();
  Usual v = sel >= 0 && static_cast<std::size_t>(sel) < combo->items().size() ? combo->items()[sel].value
                                                                                : combo->value();
  MCOISNO = v.is_string() ? v.str() : std::string();
  return true;
}

bool SELECTCOMPANY::SHOW() {
  rt::Ref<rt::Object> keep(this);
  // The window holds this prompt as its call-back object: it is let go once
  // it has been shown, so that neither keeps the other alive.
  rt::Ref<ui::PARAMETERWINDOW> w = OPARAMWINDOW;
  if (!w || w->destroyed()) return false;
  const bool ok = w->SHOW(Usual());
  OPARAMWINDOW = nullptr;
  if (!w->destroyed()) w->DESTROY();
  if (!ok) return false;
  if (OCOMPANY && OCOMPANY->USED()) {
    OCOMPANY->SETORDER(Usual("CO_SR"));
    OCOMPANY->SEEK(Usual(MCOISNO));
  }
  return true;
}

const rt::ClassInfo& SELECTCOMPANY::klass() {
  auto self = [](rt::Object& o) -> SELECTCOMPANY& { return static_cast<SELECTCOMPANY&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("SELECTCOMPANY")
          .method("SHOW", [self](rt::Object& o, Args) { return Usual(self(o).SHOW()); })
          .method("POSTINIT",
                  [self](rt::Object& o, Args) {
                    self(o).POSTINIT();
                    return Usual(true);
                  })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .method("DESTROY", [](rt::Object&, Args) { return Usual(); })
          .ivar(
              "MCOISNO", [self](rt::Object& o) { return Usual(self(o).MCOISNO); },
              [self](rt::Object& o, const Usual& v) { self(o).MCOISNO = v.is_string() ? v.str() : ""; })
          .access("OCOMPANY", [self](rt::Object& o) {
            return self(o).OCOMPANY ? Usual(rt::Ref<rt::Object>(self(o).OCOMPANY)) : Usual();
          });
  return c;
}

// ============================================================ DATERANGEWINDOW

bool DATERANGEWINDOW::SHOW(rt::Date& from, rt::Date& upto, const Usual& position, std::string_view caption,
                           bool no_owner) {
  rt::Ref<rt::Object> keep(this);
  const DateRange d = date_range_defaults(from, upto, caption);
  const Usual where = position.is_nil() ? Usual(Array{Usual(static_cast<std::int64_t>(d.x)),
                                                      Usual(static_cast<std::int64_t>(d.y))})
                                        : position;
  DATEFROM = d.from;
  DATEUPTO = d.upto;

  auto w = rt::make_ref<ui::PARAMETERWINDOW>();
  rt::Ref<gui::Window> owner;
  if (!no_owner && main_window()) owner = rt::Ref<gui::Window>(main_window());
  gui::Window::construct(*w, owner);
  auto spec = [] { return Usual(rt::Ref<rt::Object>(rt::make_ref<VALIDREPORTDATE>())); };
  w->ADDPARAM(1, 2, "From :", {}, Symbol("MDATEFROM"), 10, Usual(DATEFROM), spec(), Symbol("TBSINGLELINEEDIT"), {},
              {}, {}, Symbol("TBDATESLE"), "Date Range");
  w->ADDPARAM(1, 20, "UpTo :", {}, Symbol("MDATEUPTO"), 10, Usual(DATEUPTO), spec(), Symbol("TBSINGLELINEEDIT"),
              {}, {}, {}, Symbol("TBDATESLE"), "Date Range");
  window_ = w;
  w->DRAWPARAM(Usual(d.caption), where, Usual(rt::Ref<rt::Object>(this)), {}, {}, {}, Usual(true));
  const bool ok = !w->destroyed() && w->SHOW(Usual());
  window_ = {};
  if (!ok) return false;
  from = DATEFROM;
  upto = DATEUPTO;
  return true;
}

bool DATERANGEWINDOW::UPDATEPARAM(ui::ParamWindowBase& w) {
  const Usual f = w.GETPARAMVALUE(Symbol("MDATEFROM"));
  const Usual u = w.GETPARAMVALUE(Symbol("MDATEUPTO"));
  DATEFROM = f.is_date() ? f.as_date() : rt::Date();
  DATEUPTO = u.is_date() ? u.as_date() : rt::Date();
  return true;
}

void DATERANGEWINDOW::EDITFOCUSCHANGE(ui::PARAMETERWINDOW& w, gui::Control& c, bool gained) {
  if (gained || w.destroyed()) return;
  if (c.name() != Symbol("MDATEFROM") && c.name() != Symbol("MDATEUPTO")) return;
  auto* t = dynamic_cast<ui::TEXTCONTROL*>(&c);
  auto* spec = t ? dynamic_cast<const VALIDREPORTDATE*>(t->FIELDSPEC().get()) : nullptr;
  if (!spec) return;
  rt::Ref<gui::Window> keep(&w);
  spec->VALIDATE(c.value(), [&w, &c] {
    if (!w.destroyed()) w.set_focus(&c);
  });
}

const rt::ClassInfo& DATERANGEWINDOW::klass() {
  auto self = [](rt::Object& o) -> DATERANGEWINDOW& { return static_cast<DATERANGEWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("DATERANGEWINDOW")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<DATERANGEWINDOW>()); })
          .method("UPDATEPARAM",
                  [self](rt::Object& o, Args a) {
                    auto* w = object_arg<ui::ParamWindowBase>(a, 0);
                    return Usual(w ? self(o).UPDATEPARAM(*w) : true);
                  })
          .method("EDITFOCUSCHANGE",
                  [self](rt::Object& o, Args a) {
                    auto* w = object_arg<ui::PARAMETERWINDOW>(a, 0);
                    auto* c = object_arg<gui::Control>(a, 1);
                    const Usual g = arg(a, 2);
                    if (w && c) self(o).EDITFOCUSCHANGE(*w, *c, g.is_logic() && g.as_logic());
                    return Usual();
                  })
          .ivar(
              "DATEFROM", [self](rt::Object& o) { return Usual(self(o).DATEFROM); },
              [self](rt::Object& o, const Usual& v) { self(o).DATEFROM = v.is_date() ? v.as_date() : rt::Date(); })
          .ivar(
              "DATEUPTO", [self](rt::Object& o) { return Usual(self(o).DATEUPTO); },
              [self](rt::Object& o, const Usual& v) { self(o).DATEUPTO = v.is_date() ? v.as_date() : rt::Date(); });
  return c;
}

void register_prompt_classes() {
  rt::register_class(SELECTCOMPANY::klass());
  rt::register_class(DATERANGEWINDOW::klass());
}

}  // namespace quim::app
