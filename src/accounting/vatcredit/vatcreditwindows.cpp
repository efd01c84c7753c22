#include "accounting/vatcredit/vatcreditwindows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "accounting/vatcredit/vatcreditrules.h"
#include "data/accounting/vatsum.h"
#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "ui/controls/edits.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::vatcredit {

using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

Date current_date() {
  const Date d = util::working_dates().CURRENTDATE;
  return d.empty() ? Date::today() : d;
}

double number_in(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) {
    const std::string t = util::trim(v.str());
    return t.empty() ? 0.0 : std::atof(t.c_str());
  }
  return 0;
}

const gui::DialogTemplate& form_template() {
  namespace tpl = gui::tpl;
  static const gui::ControlTemplate controls[] = {
      {"TBDATESLE", "MVSDATE", "", {8, 0, 46, 13}},
      {"TBCOMBOBOX", "MVSTYPE", "", {54, 0, 26, 13}},
      // The description gives up 12 units to the window's close mark at the
      // right end of the line.
      {"TBSINGLELINEEDIT", "MVSDESC", "", {80, 0, 192, 13}, 0, 255},
      {"TBSINGLELINEEDIT", "MVSTOTALAMT", "", {272, 0, 48, 13}},
      {"TBSINGLELINEEDIT", "MVSMONTHS", "", {320, 0, 28, 13}},
      {"TBSINGLELINEEDIT", "MVSMONTHAMT", "", {348, 0, 48, 13}},
      {"TBDATESLE", "MVSDATEFROM", "", {396, 0, 46, 13}},
      {"TBDATESLE", "MVSDATEUPTO", "", {442, 0, 47, 13}},
  };
  static const gui::DialogTemplate t{"VATCreditWindow", 506, 13, ui::dialog_font(), "VAT Credit Entry Window",
                                     controls};
  return t;
}

}  // namespace

// ============================================================ the list

bool VATCREDITBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>&, const Usual& extra,
                                ui::ListOptions options) {
  TBWINDOWSYM = Symbol("VATCREDITWINDOW");
  set_caption("VAT Credit Data List");
  Ref<util::TableServer> shown;
  try {
    Ref<data::accounting::VATSUM> s = data::open_made_table<data::accounting::VATSUM>("VS_DT");
    if (s && s->USED() && READONLY) {
      // A list that only shows its rows reads the table without writing.
      s->CLOSE();
      data::InitArgs a;
      a.order = Usual("VS_DT");
      a.read_only = Usual(true);
      s = data::open_table<data::accounting::VATSUM>(a);
    }
    if (s && s->USED()) shown = Ref<util::TableServer>(s.get());
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("VAT Credit Data List: the VAT credit table could not be opened.\r\n") + e.what());
  }
  if (shown) {
    auto col = [](const char* caption, const char* field, long width) {
      return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
    };
    ODCBROWSER->USEWITHFS(shown, {}, {}, {},
                          Usual(Array{col("Date", "VSDATE", 11), col("Type", "VSTYPE", 6),
                                      col("Description", "VSDESC", 51), col("Total Amt", "VSTOTALAMT", 12),
                                      col("Months", "VSMONTHS", 7), col("Monthly Amt.", "VSMONTHAMT", 12),
                                      col("Adjustable Between", "VSDATERNG", 18)}));
  }
  DBLIBSTYLE = true;
  options.width = options.width.value_or(790);
  return ui::TBTABLE::POSTINIT(std::move(owner), id, shown, extra, options);
}

// ============================================================ the form

void VATCREDITWINDOW::INIT() {
  ui::build_template(*this, form_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass != "TBSINGLELINEEDIT") return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    if (!e) return {};
    const std::string_view n = t.name;
    if (n == "MVSDESC")
      e->FIELDSPEC(rt::make_ref<data::CHARACTER255>());
    else if (n == "MVSMONTHS")
      e->FIELDSPEC(rt::make_ref<data::NUMERIC3>());
    else
      e->FIELDSPEC(rt::make_ref<data::NUMERIC13_2>());
    if (n != "MVSDESC") e->set_alignment(gui::TextAlignment::Right);
    return e;
  });
  set_caption("VAT Credit Entry Window");
  HYPERLABEL(data::make_label(Symbol("VATCREDITWINDOW"), "VAT Credit Entry Window", {}, "VAT Credit Entry Window"));
}

bool VATCREDITWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                               const Usual& extra) {
  if (auto* type = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MVSTYPE")))) {
    std::vector<std::pair<std::string, Usual>> items;
    for (const CreditType& t : kCreditTypes) items.emplace_back(t.text, Usual(std::string(t.code)));
    type->fill(items);
  }
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // Over the list's grid the form is its one line of fields and nothing else.
  int high = 0;
  for (const auto& c : controls()) high = std::max(high, c->size().height);
  if (size().height < high) {
    set_geometry(origin(), gui::Dimension{size().width, high});
    for (const auto& c : controls()) c->set_geometry({c->origin().x, high - c->size().height}, c->size());
  }
  return ok;
}

double VATCREDITWINDOW::number(const char* name) const { return number_in(ui::control_value(*this, name)); }
Date VATCREDITWINDOW::date(const char* name) const { return rt::date_or_empty(ui::control_value(*this, name)); }
std::string VATCREDITWINDOW::text(const char* name) const {
  return rt::text_or_empty(ui::control_value(*this, name));
}
void VATCREDITWINDOW::put(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }

void VATCREDITWINDOW::TBINIT() {
  const Date today = current_date();
  put("MVSDATE", Usual(today));
  put("MVSDATEFROM", Usual(today));
  put("MVSTYPE", Usual("CG"));
  put("MVSDESC", Usual(std::string()));
  put("MVSTOTALAMT", Usual(0.0));
  put("MVSMONTHS", Usual(36L));
  put("MVSMONTHAMT", Usual(0.0));
  put("MVSDATEUPTO", Usual(Date()));
}

void VATCREDITWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  put("MVSDATE", Usual(rt::date_or_empty(s->FIELDGET(Usual("VSDATE")))));
  put("MVSTYPE", Usual(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("VSTYPE"))))));
  put("MVSDESC", Usual(util::rtrim(rt::text_or_empty(s->FIELDGET(Usual("VSDESC"))))));
  put("MVSTOTALAMT", Usual(rt::number_or_zero(s->FIELDGET(Usual("VSTOTALAMT")))));
  put("MVSMONTHS", Usual(static_cast<long>(rt::number_or_zero(s->FIELDGET(Usual("VSMONTHS"))))));
  put("MVSMONTHAMT", Usual(rt::number_or_zero(s->FIELDGET(Usual("VSMONTHAMT")))));
  put("MVSDATEFROM", Usual(rt::date_or_empty(s->FIELDGET(Usual("VSDATEFROM")))));
  put("MVSDATEUPTO", Usual(rt::date_or_empty(s->FIELDGET(Usual("VSDATEUPTO")))));
}

void VATCREDITWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (s && s->USED()) {
    s->FIELDPUT(Usual("VSDATE"), Usual(date("MVSDATE")));
    s->FIELDPUT(Usual("VSTYPE"), Usual(util::trim(text("MVSTYPE"))));
    s->FIELDPUT(Usual("VSDESC"), Usual(text("MVSDESC")));
    s->FIELDPUT(Usual("VSTOTALAMT"), Usual(number("MVSTOTALAMT")));
    s->FIELDPUT(Usual("VSMONTHS"), Usual(number("MVSMONTHS")));
    s->FIELDPUT(Usual("VSMONTHAMT"), Usual(number("MVSMONTHAMT")));
    s->FIELDPUT(Usual("VSDATEFROM"), Usual(date("MVSDATEFROM")));
    s->FIELDPUT(Usual("VSDATEUPTO"), Usual(date("MVSDATEUPTO")));
  }
  ui::TBFORM::TBUPDATE(commit);
}

void VATCREDITWINDOW::TBFORMAT() {
  if (gui::Control* c = control(Symbol("MVSDATE"))) set_focus(c);
  if (auto* type = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MVSTYPE")))) type->SETDROPPEDWIDTH(25);
  ui::TBFORM::TBFORMAT();
}

std::string VATCREDITWINDOW::TBVALIDATERECORD(bool) {
  CreditEntry e;
  e.date = date("MVSDATE");
  e.type = text("MVSTYPE");
  e.description = text("MVSDESC");
  e.total = number("MVSTOTALAMT");
  e.months = number("MVSMONTHS");
  e.monthly = number("MVSMONTHAMT");
  e.from = date("MVSDATEFROM");
  e.upto = date("MVSDATEUPTO");
  const CreditFault f = credit_entry_fault(e);
  const char* field = nullptr;
  switch (f.field) {
    case CreditField::Date: field = "MVSDATE"; break;
    case CreditField::Description: field = "MVSDESC"; break;
    case CreditField::Total: field = "MVSTOTALAMT"; break;
    case CreditField::Monthly: field = "MVSMONTHAMT"; break;
    case CreditField::From: field = "MVSDATEFROM"; break;
    case CreditField::None: break;
  }
  if (field)
    if (gui::Control* c = control(Symbol(field))) set_focus(c);
  return f.message;
}

void VATCREDITWINDOW::recompute_monthly() {
  put("MVSMONTHAMT", Usual(monthly_amount(number("MVSTOTALAMT"), number("MVSMONTHS"))));
}

bool VATCREDITWINDOW::TBVALID_MVSTOTALAMT() {
  recompute_monthly();
  return true;
}

bool VATCREDITWINDOW::TBVALID_MVSMONTHS() {
  recompute_monthly();
  return true;
}

bool VATCREDITWINDOW::TBVALID_MVSTYPE() {
  // A monthly part typed by hand is kept; the computed one follows the months.
  const bool computed =
      money::is_zero(number("MVSMONTHAMT") - monthly_amount(number("MVSTOTALAMT"), number("MVSMONTHS")));
  if (number("MVSMONTHS") == 0) {
    put("MVSMONTHS", Usual(static_cast<long>(type_months(text("MVSTYPE")))));
    if (computed) recompute_monthly();
  }
  return true;
}

bool VATCREDITWINDOW::TBVALID_MVSDATEFROM() {
  Date from = date("MVSDATEFROM");
  if (from.empty()) {
    from = current_date();
    put("MVSDATEFROM", Usual(from));
  }
  if (date("MVSDATEUPTO").empty())
    put("MVSDATEUPTO", Usual(adjustable_upto(from, static_cast<int>(number("MVSMONTHS")))));
  return true;
}

std::string VATCREDITWINDOW::held_key() const { return util::pad_left(std::to_string(held_), 10); }

bool VATCREDITWINDOW::TBFORMLOAD() {
  held_ = 0;
  if (ISAPPENDMODE()) return true;
  data::GLOBALTABLE* g = data::global_table();
  data::DBFSERVER* s = SERVER();
  if (!g || !g->USED() || !s || !s->USED()) return true;
  gui::Control* dated = control(Symbol("MVSDATE"));
  const std::int64_t recno = s->RECNO();
  held_ = recno;
  if (!dated || !g->ADDREC(Usual(MACHINEID), Usual(false), Usual(GLOBALSR()), Usual(held_key()), dated)) {
    held_ = 0;
    return false;
  }
  return true;
}

bool VATCREDITWINDOW::TBFORMUNLOAD(bool saved) {
  if (ISAPPENDMODE() || held_ == 0) return true;
  bool ok = true;
  if (data::GLOBALTABLE* g = data::global_table(); g && g->USED())
    ok = g->DELREC(Usual(MACHINEID), Usual(false), Usual(GLOBALSR()), Usual(held_key()), Usual(saved), Usual("T"));
  held_ = 0;
  return ok;
}

// ============================================================ classes

const rt::ClassInfo& VATCREDITBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("VATCREDITBROWSER", &ui::TBTABLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<VATCREDITBROWSER>());
  });
  return c;
}

const rt::ClassInfo& VATCREDITWINDOW::klass() {
  auto self = [](rt::Object& o) -> VATCREDITWINDOW& { return static_cast<VATCREDITWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("VATCREDITWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<VATCREDITWINDOW>()); })
          .access("GLOBALSR", [self](rt::Object& o) { return Usual(self(o).GLOBALSR()); })
          .method("TBVALID_MVSTYPE", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MVSTYPE()); })
          .method("TBVALID_MVSMONTHS", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MVSMONTHS()); })
          .method("TBVALID_MVSTOTALAMT", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MVSTOTALAMT()); })
          .method("TBVALID_MVSDATEFROM", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MVSDATEFROM()); });
  return c;
}

void register_vat_credit_windows() {
  rt::register_class(VATCREDITBROWSER::klass());
  rt::register_class(VATCREDITWINDOW::klass());
}

}  // namespace quim::accounting::vatcredit
