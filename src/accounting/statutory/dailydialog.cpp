#include "accounting/statutory/dailydialog.h"

#include <cmath>

#include "accounting/masters/lookupfields.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/dialogs/selectwin.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::statutory {

using gui::ControlTemplate;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace tpl = gui::tpl;

namespace {

using Args = std::span<const Usual>;

const gui::DialogTemplate& dialog_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_VHVTSERIES", "Voucher Type:", {2, 6, 60, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MVHVTSERIES", "", {69, 5, 41, 13}, tpl::Disabled, 3, -1, nullptr, {}, {}, nullptr,
       "Voucher Type (Voucher Entry)"},
      {"EVNTYPENAMESLE", "MVHVTNAME", "", {114, 5, 136, 13}, tpl::UpperCase, 20, -1, nullptr, {}, {}, nullptr,
       "Voucher Type (Voucher Entry)"},
      {"TBFIXEDTEXT", "SC_BASIS", "Voucher Basis", {2, 24, 60, 12}, 0, 0, -1, bold},
      {"TBCOMBOBOX", "MBASIS", "", {69, 24, 65, 33}, 0, 0, -1, nullptr, {}, {}, nullptr, "Basis"},
      {"TBPUSHBUTTON", "PBMONTHLIST", "Month List", {137, 24, 65, 12}, 0, 0, -1, bold, {}, {}, nullptr, "Month List"},
      {"TBFIXEDTEXT", "SC_BASIS2", "Day", {203, 24, 19, 12}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MDAY", "", {223, 24, 27, 13}, 0, 3, -1, nullptr, {}, {}, nullptr, "Day"},
      {"TBFIXEDTEXT", "SC_DATEFROM", "Date From", {2, 43, 60, 13}, 0, 0, -1, bold},
      {"TBDATESLE", "MDATEFROM", "", {69, 43, 49, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Date Range"},
      {"TBFIXEDTEXT", "SC_DATEUPTO", "Upto", {124, 43, 21, 13}, 0, 0, -1, bold},
      {"TBDATESLE", "MDATEUPTO", "", {154, 43, 49, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Date Range"},
      {"TBFIXEDTEXT", "SC_BASIS3", "Voucher Amount", {3, 60, 63, 13}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MAMOUNT", "", {69, 60, 49, 13}, 0, 15, -1, nullptr, {}, {}, nullptr, "Voucher Amount"},
      {"TBFIXEDTEXT", "SC_DATEUPTO1", "( If Amount is 0 Than Consider Template Amount)", {120, 57, 130, 18}, 0, 0, -1,
       bold},
      {"TBPUSHBUTTON", "PBCREATEVOUCHER", "Create V&oucher", {122, 79, 64, 12}, 0, 0, -1, bold, {}, {}, nullptr,
       "Create Voucher"},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {194, 78, 56, 13}, 0, 0, -1, bold, {}, {}, nullptr, "Cancel"},
      {"TBFIXEDTEXT", "SC_BASIS1", "Important Note : Generate Vouchers Excluding Sundays and National Holidays",
       {4, 94, 248, 19}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"CreateVoucherWin", 255, 118, ui::dialog_font(), "Create Voucher", controls};
  return t;
}

Ref<gui::Control> make_control(const ControlTemplate& t) {
  Ref<gui::Control> c;
  if (t.klass == "EVNTYPENAMESLE") {
    c = masters::make_lookup_field(t.klass, t.name);
    if (!c) {
      // Without the voucher-type list the field is a plain one.
      ControlTemplate plain = t;
      plain.klass = "TBSINGLELINEEDIT";
      c = ui::make_template_control(plain);
    }
    if (c) c->set_caption("Voucher Type");
    return c;
  }
  if (t.name == "MVHVTSERIES" || t.name == "MDAY" || t.name == "MAMOUNT") {
    c = ui::make_template_control(t);
    auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get());
    if (!e) return c;
    if (t.name == "MVHVTSERIES") {
      e->FIELDSPEC(rt::make_ref<data::CHARACTER3>());
      e->set_caption("Voucher Type");
    } else if (t.name == "MDAY") {
      e->FIELDSPEC(rt::make_ref<data::NUMERIC2>());
      e->set_caption("Day");
    } else {
      e->FIELDSPEC(rt::make_ref<data::NUMERIC12_2>());
      e->set_alignment(gui::TextAlignment::Right);
      e->set_caption("Voucher Amount");
    }
    e->HYPERLABEL(data::make_label(Symbol(std::string(t.name)), e->caption(), {}, std::string(t.description)));
    return c;
  }
  if (t.name == "MBASIS") {
    c = ui::make_template_control(t);
    if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(c.get())) {
      box->FIELDSPEC(rt::make_ref<data::CHARACTER1>());
      box->set_caption("Voucher Basis");
    }
    return c;
  }
  if (t.name == "MDATEFROM" || t.name == "MDATEUPTO") {
    c = ui::make_template_control(t);
    if (c) c->set_caption(t.name == "MDATEFROM" ? "Date From" : "Upto");
    return c;
  }
  return {};
}

Date start_fy() {
  const Usual s = data::global_setting(Symbol("STARTFY"));
  if (s.is_date() && !s.as_date().empty()) return s.as_date();
  return util::working_dates().STARTFY;
}

// A field read as a number: nothing numeric in it reads 0.
double number_in(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) {
    const std::string t = util::trim(v.str());
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    return end && end != t.c_str() ? d : 0;
  }
  return 0;
}

void status(const std::string& text) {
  if (util::StatusWindow* w = util::shell_status()) w->status_message(text, 4);
}

CREATEVOUCHERWIN& self(rt::Object& o) { return static_cast<CREATEVOUCHERWIN&>(o); }

}  // namespace

CREATEVOUCHERWIN::CREATEVOUCHERWIN() : ui::TBDIALOGWINDOW(true) {}

Usual CREATEVOUCHERWIN::value(const char* name) const {
  gui::Control* c = control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c ? c->value() : Usual();
}

void CREATEVOUCHERWIN::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }

void CREATEVOUCHERWIN::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, dialog_template(), make_control);
  for (gui::Control* c : {control(Symbol("SC_VHVTSERIES")), control(Symbol("SC_BASIS")), control(Symbol("SC_BASIS2")),
                          control(Symbol("SC_DATEFROM")), control(Symbol("SC_DATEUPTO")), control(Symbol("SC_BASIS3"))})
    if (c) ui::fit_caption(*this, *c);
  set_caption("Create Voucher");
  HYPERLABEL(data::make_label(Symbol("CREATEVOUCHERWIN"), "Create Voucher", {}, "Create Voucher"));
}

void CREATEVOUCHERWIN::POSTINIT() {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MVHVTNAME")))) {
    f->CREATETABLE(Ref<gui::Window>(), Ref<rt::Object>(), true);
    f->HYPERLABEL(data::make_label(Symbol("MVHVTNAME"), "Voucher Type", f->description()));
  }
  if (extra_.is_array() && !extra_.as_array().empty()) {
    const double n = number_in(extra_.as_array()[1]);
    MENTRYNO = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  }
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MBASIS")))) {
    box->fill({{"Daily", Usual("D")}, {"Monthly", Usual("M")}});
    box->VALUE(Usual("M"));
  }
  const Date today = working_date();
  if (!today.empty()) {
    value("MDATEFROM", Usual(Date::from_ymd(today.year(), today.month(), 1)));
    value("MDATEUPTO", Usual(util::LASTDAYOFMONTH(today)));
  }
  value("MDAY", Usual(0L));
  value("MAMOUNT", Usual(0.0));
  apply_basis();
  ui::TBDIALOGWINDOW::POSTINIT();
}

void CREATEVOUCHERWIN::SHOW() {
  if (destroyed()) return;
  SHOWINCENTER();
  ui::TBDIALOGWINDOW::SHOW();
}

void CREATEVOUCHERWIN::apply_basis() {
  const bool monthly = util::trim(rt::text_or_empty(value("MBASIS"))) == "M";
  for (const char* n : {"MDATEFROM", "MDATEUPTO"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(!monthly);
  for (const char* n : {"PBMONTHLIST", "MDAY"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(monthly);
}

void CREATEVOUCHERWIN::LISTBOXSELECT(const gui::Event& e) {
  ui::TBDIALOGWINDOW::LISTBOXSELECT(e);
  if (e.control && e.control->name() == Symbol("MBASIS")) apply_basis();
}

bool CREATEVOUCHERWIN::TBSLEVALID_MVHVTNAME() {
  std::string series;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MVHVTNAME")))) {
    if (auto* types = dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get()); types && types->USED() && !types->EOF_())
      series = data::accounting::text_at(*types, "VTSERIES");
    if (util::trim(series).empty()) series = rt::text_or_empty(f->RETURNVALUE());
  }
  value("MVHVTSERIES", Usual(data::accounting::padded(util::trim(series), 3)));
  return true;
}

void CREATEVOUCHERWIN::take_series() {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MVHVTNAME")));
  if (!f) return;
  const std::string series = util::trim(rt::text_or_empty(f->RETURNVALUE()));
  value("MVHVTSERIES", Usual(data::accounting::padded(series, 3)));
}

void CREATEVOUCHERWIN::on_focus_lost(gui::Control& c) {
  ui::TBDIALOGWINDOW::on_focus_lost(c);
  if (!destroyed() && c.name() == Symbol("MVHVTNAME")) take_series();
}

void CREATEVOUCHERWIN::on_focus_gained(gui::Control& c) {
  ui::TBDIALOGWINDOW::on_focus_gained(c);
  // A type picked from its list reaches the field after the field lost
  // the focus; the next field taking it shows the type's series.
  if (!destroyed() && c.name() != Symbol("MVHVTNAME")) take_series();
}

bool CREATEVOUCHERWIN::PBMONTHLIST() {
  Ref<CREATEVOUCHERWIN> keep(this);
  if (MNTHARRAY.empty() || MNTHARRAY.size() != MNTHRNGARRAY.size()) {
    MNTHARRAY = Array();
    MNTHRNGARRAY = Array();
    for (const MonthRow& m : financial_year_months(start_fy())) {
      MNTHARRAY.add(Usual(Array{Usual(m.label)}));
      MNTHRNGARRAY.add(Usual(Array{Usual(m.label), Usual(true), Usual(m.first), Usual(m.last),
                                   Usual(static_cast<long>(m.month)), Usual(static_cast<long>(m.year))}));
    }
  }
  auto pick = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*pick, Ref<gui::Window>(this));
  pick->SHOW(Usual(), Usual(MNTHARRAY), Usual(MNTHRNGARRAY), Usual(" Month "),
             Usual(Array{Usual(static_cast<long>(size().width)), Usual(0L)}), Usual(12L));
  if (!pick->destroyed()) pick->DESTROY();
  return true;
}

std::vector<MonthRow> CREATEVOUCHERWIN::months() const {
  std::vector<MonthRow> out;
  for (const Usual& r : MNTHRNGARRAY.items()) {
    if (!r.is_array() || r.as_array().size() < 6) continue;
    const Array& a = r.as_array();
    MonthRow m;
    m.label = rt::text_or_empty(a[1]);
    m.ticked = a[2].is_logic() && a[2].as_logic();
    m.first = rt::date_or_empty(a[3]);
    m.last = rt::date_or_empty(a[4]);
    m.month = static_cast<int>(number_in(a[5]));
    m.year = static_cast<int>(number_in(a[6]));
    out.push_back(m);
  }
  return out;
}

GenerationRequest CREATEVOUCHERWIN::request() const {
  GenerationRequest r;
  r.series = rt::text_or_empty(value("MVHVTSERIES"));
  r.basis = util::trim(rt::text_or_empty(value("MBASIS"))) == "M" ? "M" : "D";
  const double day = number_in(value("MDAY"));
  r.day = std::fabs(day) > 99 ? 0 : static_cast<int>(day);
  r.months = months();
  r.from = rt::date_or_empty(value("MDATEFROM"));
  r.upto = rt::date_or_empty(value("MDATEUPTO"));
  r.amount = number_in(value("MAMOUNT"));
  return r;
}

bool CREATEVOUCHERWIN::PBCREATEVOUCHER() {
  Ref<CREATEVOUCHERWIN> keep(this);
  if (destroyed()) return true;
  // The series of the type whose name the field holds, however it got there.
  take_series();
  const GenerationRequest r = request();
  status("Generating Voucher Please Wait.. ");
  const GenerationResult done = generate_vouchers(static_cast<long>(MENTRYNO), r, [](Date d) {
    status("Generating Voucher of Date :" + d.dtoc() + " Please Wait.. ");
  });
  status("");
  if (done.refused) {
    ui::boxes::error(this, done.refused.message);
    if (!done.refused.field.empty())
      if (gui::Control* c = control(Symbol(done.refused.field)); c && c->enabled()) set_focus(c);
    return false;
  }
  // The range is done: Date From moves past it.
  if (r.basis == "D" && !r.upto.empty()) value("MDATEFROM", Usual(r.upto + 1));
  if (!done.failure.empty()) {
    ui::boxes::error(this, std::to_string(done.written.size()) + " voucher(s) written.\r\n" + done.failure);
    return true;
  }
  ui::boxes::info(this, "Information", "Completed");
  return true;
}

bool CREATEVOUCHERWIN::PBEXIT() {
  if (!destroyed()) DESTROY();
  return true;
}

const rt::ClassInfo& CREATEVOUCHERWIN::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("CREATEVOUCHERWIN", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<CREATEVOUCHERWIN>()); })
          .method("PBMONTHLIST", [](rt::Object& o, Args) { return Usual(self(o).PBMONTHLIST()); })
          .method("PBCREATEVOUCHER", [](rt::Object& o, Args) { return Usual(self(o).PBCREATEVOUCHER()); })
          .method("PBEXIT", [](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); })
          .method("TBSLEVALID_MVHVTNAME", [](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MVHVTNAME()); });
  return c;
}

void register_daily_dialog_classes() { rt::register_class(CREATEVOUCHERWIN::klass()); }

}  // namespace quim::accounting::statutory
