#include "accounting/vouchers/numberwindows.h"

#include <utility>
#include <vector>

#include "accounting/postingtools.h"
#include "accounting/vouchers/numbering.h"
#include "accounting/vouchers/renumbering.h"
#include "data/accounting/fields.h"
#include "data/catalog.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "data/periodlock.h"
#include "ui/controls/lookupedit.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::vouchers {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kOld("MOLDCODE"), kNew("MNEWCODE");

RenumberProgress shown_in(ui::SCROLLBARPROCESS& p) {
  return [&p](int step, int steps, const std::string& message) {
    if (!p.destroyed()) p.UPDATEVALUE(Usual(static_cast<long>(step)), Usual(static_cast<long>(steps)), Usual(message));
  };
}

std::string text_of_control(gui::Control* c) {
  if (!c) return {};
  if (auto* e = dynamic_cast<ui::TEXTCONTROL*>(c)) return e->TEXTVALUE();
  const Usual v = c->value();
  return v.is_string() ? v.str() : v.is_number() ? std::to_string(v.as_long()) : std::string();
}

}  // namespace

// ============================================================ copy and change

void VOUCHERNUMBERWINDOW::POSTINIT() {
  CONTINUEWINDOW = true;
  SELECTIONBYSLE = false;
  if (gui::Control* old = ctl("MOLDCODE")) old->set_enabled(true);
  for (const char* n : {"MOLDCODE", "MNEWCODE"})
    if (auto* e = dynamic_cast<ui::TEXTCONTROL*>(ctl(n))) e->PICTURE("999999");
  CHANGECODEWINDOW::POSTINIT();
}

void VOUCHERNUMBERWINDOW::show_as(const std::string& caption) {
  rt::Ref<gui::Window> keep(this);
  if (destroyed()) return;
  if (!hold_company()) {
    DESTROY();
    return;
  }
  CHANGECODEWINDOW::SHOW(caption, "Voucher Type", rt::make_ref<data::CHARACTER6>());
}

bool VOUCHERNUMBERWINDOW::FILLCOMBO(ui::TBCOMBOBOX& box) {
  std::vector<std::pair<std::string, Usual>> items;
  data::OpenedTable<DBFSERVER> t(data::create_table(Symbol("VNTYPE"), data::unopened()),
                                 open_in("VT_NM", data::Access::ReadOnly, true));
  if (t)
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      if (t->DELETED() || !util::trim(rt::text_or_empty(t->FIELDGET(Usual("VTWBLOCK")))).empty()) continue;
      items.emplace_back(util::rtrim(rt::text_or_empty(t->FIELDGET(Usual("VTNAME")))), t->FIELDGET(Usual("VTSERIES")));
    }
  box.fill(items);
  return true;
}

void VOUCHERNUMBERWINDOW::LISTBOXSELECT(const gui::Event& e) { ui::TBDIALOGWINDOW::LISTBOXSELECT(e); }

std::string VOUCHERNUMBERWINDOW::series() {
  const Usual v = MOLDCODE();
  const std::string s = v.is_string() ? v.str() : std::string();
  return util::trim(s).empty() ? std::string() : series_key(s);
}

std::string VOUCHERNUMBERWINDOW::typed(const char* field) { return util::trim(text_of_control(ctl(field))); }

void VOUCHERNUMBERWINDOW::on_focus_lost(gui::Control& c) {
  CHANGECODEWINDOW::on_focus_lost(c);
  if (destroyed() || c.name() != kOld) return;
  const std::string sr = series(), old_no = typed("MOLDCODE");
  if (sr.empty() || old_no.empty()) return;
  const std::string why = old_number_refusal(sr, old_no);
  if (why.empty()) return;
  util::error_box(why);
  if (destroyed()) return;
  c.set_value(Usual(""));
  set_focus(&c);
}

bool VOUCHERNUMBERWINDOW::CHECKNEWCODE(const Usual&, bool&) {
  const std::string why = number_change_refusal(series(), typed("MOLDCODE"), typed("MNEWCODE"),
                                                data::current_period_lock());
  if (why.empty()) return true;
  util::error_box(why);
  return false;
}

void COPYVOUCHERNO::SHOW() { show_as("Copy Voucher No."); }

bool COPYVOUCHERNO::CHANGECODE(const Usual&, const Usual&, ui::SCROLLBARPROCESS& progress) {
  const Posted p = copy_voucher_number(series(), typed("MOLDCODE"), typed("MNEWCODE"), shown_in(progress));
  if (!p) util::error_box(p.reason);
  return bool(p);
}

void CHANGEVOUCHERNO::SHOW() { show_as("Voucher No."); }

bool CHANGEVOUCHERNO::CHANGECODE(const Usual&, const Usual&, ui::SCROLLBARPROCESS& progress) {
  const Posted p = change_voucher_number(series(), typed("MOLDCODE"), typed("MNEWCODE"), shown_in(progress));
  if (!p) util::error_box(p.reason);
  return bool(p);
}

// ============================================================ resequencing

std::function<void()>& resequence_reindex() {
  static std::function<void()> f;
  return f;
}

bool RESEQUENCEVOUCHERNO::SHOW(rt::Ref<gui::Window> owner) {
  rt::Ref<rt::Object> keep(this);
  OPARAMWIN = rt::make_ref<ui::PARAMETERDATAWINDOW>();
  gui::Window::construct(*OPARAMWIN, std::move(owner));
  OPARAMWIN->ADDPARAM(1L, 2L, "Enter Voucher Series to Sequence Vouchers according date ", 40L, Symbol("MSERIES"), 7L,
                      Usual(std::string(3, ' ')), Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER3>())),
                      Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EVNTYPECODESLE")));
  rt::Ref<ui::PARAMETERDATAWINDOW> w = OPARAMWIN;
  if (!w->DRAWPARAM(Usual("ReSequence Voucher No."), Usual(rt::Array{Usual(0L), Usual(0L)}),
                    Usual(rt::Ref<rt::Object>(this)))) {
    DESTROY();
    return false;
  }
  if (!w->destroyed()) w->SHOW();
  return true;
}

bool RESEQUENCEVOUCHERNO::POSTINIT() {
  if (OPARAMWIN)
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(OPARAMWIN->GETCONTROL(Symbol("MSERIES")))) f->CREATETABLE();
  return true;
}

bool RESEQUENCEVOUCHERNO::UPDATEPARAM() {
  rt::Ref<rt::Object> keep(this);
  gui::Control* c = OPARAMWIN ? OPARAMWIN->GETCONTROL(Symbol("MSERIES")) : nullptr;
  std::string shown;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(c))
    shown = rt::text_or_empty(f->DISPLAYVALUE());
  else
    shown = text_of_control(c);
  MSERIES = data::accounting::padded(util::trim(shown), 3);
  const bool done = RUN();
  ran_ = done;
  return done;
}

bool RESEQUENCEVOUCHERNO::RUN() {
  if (util::trim(MSERIES).empty()) return true;
  const Posted p = resequence_voucher_numbers(MSERIES);
  if (p) return true;
  const std::string prefix = std::string(kResequenceRefused) + ": ";
  if (p.reason.rfind(prefix, 0) == 0)
    util::info_box(kResequenceRefused, p.reason.substr(prefix.size()));
  else
    util::error_box(p.reason);
  return false;
}

bool RESEQUENCEVOUCHERNO::DESTROY() {
  if (std::exchange(destroyed_, true)) return true;
  rt::Ref<rt::Object> keep(this);
  // The window and this object let go of each other.
  OPARAMWIN = nullptr;
  data::GLOBALOPEN();
  if (ran_) {
    if (auto& f = resequence_reindex())
      f();
    else {
      data::TBFILESYSTEM catalogue;
      catalogue.SHOW(Usual("I"), Usual(true), Usual(false));
    }
  }
  return true;
}

bool open_resequence(gui::Window& shell) {
  if (data::GLOBALISUSEDBYOTHERNODE(true)) return false;
  auto r = rt::make_ref<RESEQUENCEVOUCHERNO>();
  r->SHOW(rt::Ref<gui::Window>(&shell));
  return true;
}

// ============================================================ classes

const rt::ClassInfo& VOUCHERNUMBERWINDOW::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("VOUCHERNUMBERWINDOW", &CHANGECODEWINDOW::klass());
  return c;
}

const rt::ClassInfo& COPYVOUCHERNO::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("COPYVOUCHERNO", &VOUCHERNUMBERWINDOW::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<COPYVOUCHERNO>());
  });
  return c;
}

const rt::ClassInfo& CHANGEVOUCHERNO::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("CHANGEVOUCHERNO", &VOUCHERNUMBERWINDOW::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<CHANGEVOUCHERNO>());
  });
  return c;
}

const rt::ClassInfo& RESEQUENCEVOUCHERNO::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> RESEQUENCEVOUCHERNO& { return static_cast<RESEQUENCEVOUCHERNO&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("RESEQUENCEVOUCHERNO")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<RESEQUENCEVOUCHERNO>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    rt::Ref<gui::Window> owner;
                    if (!a.empty() && a[0].is_object()) owner = rt::ref_cast<gui::Window>(a[0].as_object());
                    return Usual(self(o).SHOW(owner));
                  })
          .method("POSTINIT", [self](rt::Object& o, Args) { return Usual(self(o).POSTINIT()); })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .method("RUN", [self](rt::Object& o, Args) { return Usual(self(o).RUN()); })
          .method("DESTROY", [self](rt::Object& o, Args) { return Usual(self(o).DESTROY()); });
  return c;
}

void register_voucher_number_classes() {
  static const bool once = [] {
    rt::register_class(COPYVOUCHERNO::klass());
    rt::register_class(CHANGEVOUCHERNO::klass());
    rt::register_class(RESEQUENCEVOUCHERNO::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::vouchers
