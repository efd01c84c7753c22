#include "accounting/inquiry/traninquiry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "accounting/inquiry/tranprint.h"
#include "accounting/masters/lookupfields.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/accounting/vntype.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/event.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::inquiry {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

namespace tpl = gui::tpl;

const Symbol kTransactions("TRANSACTIONDETAIL");
const Symbol kBalances("BALANCEDETAIL");

// The footers of the two grids: count, debit and credit of the list, then
// caption, debit and credit of the summary grid.
constexpr const char* kListFooters[] = {"FTTOTNO", "FTTOTDR", "FTTOTCR"};
constexpr const char* kSummaryFooters[] = {"FTTOTAL", "FTTOTALDR", "FTTOTALCR"};
constexpr int kFooterDu = 11;  // height of the footer row under the grids

const gui::DialogTemplate& inquiry_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "FTTRAN", "Transaction for A/c Name :", {42, 6, 106, 12}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "MACISNO", "", {149, 5, 54, 12}, tpl::UpperCase, 7, -1, nullptr, {}, {}, nullptr,
       "Account Name-Check Balances"},
      {"EACCOUNTNAMESLE", "MACNAME", "", {207, 5, 212, 12}, 0, 40, -1, nullptr, {}, {}, nullptr,
       "Account Name-Check Balances"},
      {"TBGROUPBOX", "FTLINE1", "", {5, 25, 505, 2}},
      {"TBFIXEDTEXT", "FTDATE", "Date", {53, 28, 32, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTVOUCHERNO", "Voucher No.", {154, 28, 50, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTREFVNO", "Ref. V. No.", {284, 28, 48, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTDEBITAMT", "Debit Amount", {363, 28, 53, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FTCREDITAMT", "Credit Amount", {433, 28, 56, 10}, 0, 0, -1, bold},
      {"TBGROUPBOX", "FTLINE2", "", {4, 41, 505, 2}},
      {"TBCOMBOBOXCOMPARISON", "COMPARISON1", "", {10, 48, 30, 12}},
      {"TBDATESLE", "MDATE1", "", {44, 48, 49, 12}, 0, 0, -1, nullptr, {}, {}, nullptr, "Date Range"},
      {"TBCOMBOBOX", "MVTYPE1", "", {109, 48, 87, 12}, 0, 0, -1, nullptr, {}, {}, nullptr, "Voucher No-Query"},
      {"TBFIXEDTEXT", "FTSEP1", "__", {196, 48, 9, 11}},
      {"TBSINGLELINEEDIT", "MVNO1", "", {205, 48, 53, 12}, tpl::Disabled, 6, -1, nullptr, {}, {}, nullptr,
       "Voucher No-Query"},
      {"TBSINGLELINEEDIT", "MREFVNO1", "", {285, 48, 53, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Reference Voucher No-Query"},
      {"TBSINGLELINEEDIT", "MDEBITAMT1", "", {366, 48, 53, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Dr Balance Range-Query"},
      {"TBSINGLELINEEDIT", "MCREDITAMT1", "", {436, 48, 53, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Credit Balance-Query"},
      {"TBCOMBOBOXCOMPARISON", "COMPARISON2", "", {10, 63, 30, 12}},
      {"TBDATESLE", "MDATE2", "", {44, 63, 49, 12}, 0, 0, -1, nullptr, {}, {}, nullptr, "Date Range"},
      {"TBCOMBOBOX", "MVTYPE2", "", {109, 63, 87, 12}, 0, 0, -1, nullptr, {}, {}, nullptr, "Voucher No-Query"},
      {"TBFIXEDTEXT", "FTSEP2", "__", {196, 63, 9, 12}},
      {"TBSINGLELINEEDIT", "MVNO2", "", {205, 63, 53, 12}, tpl::Disabled, 6, -1, nullptr, {}, {}, nullptr,
       "Voucher No-Query"},
      {"TBSINGLELINEEDIT", "MREFVNO2", "", {285, 63, 53, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Reference Voucher No-Query"},
      {"TBSINGLELINEEDIT", "MDEBITAMT2", "", {366, 63, 53, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Dr Balance Range-Query"},
      {"TBSINGLELINEEDIT", "MCREDITAMT2", "", {436, 63, 53, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Credit Balance-Query"},
      {"TBFIXEDTEXT", "FTNARRATION", "Narration:", {6, 76, 37, 13}, 0, 0, -1, bold},
      {"TBCOMBOBOXCOMPARISON", "COMPNARRATION", "", {44, 77, 30, 12}},
      {"TBSINGLELINEEDIT", "MNARRATION", "", {74, 77, 415, 12}, 0, 0, -1, nullptr, {}, {}, nullptr,
       "Narration-Query"},
      {"TBFIXEDTEXT", "FTOPBAL", "Opening Balance:", {7, 99, 71, 12}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MOPBAL", "", {80, 97, 66, 12}, tpl::ReadOnly | tpl::Disabled},
      {"TBFIXEDTEXT", "FTCURBAL", "Current Balance:", {152, 99, 66, 12}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MCURBAL", "", {219, 97, 67, 12}, tpl::ReadOnly | tpl::Disabled},
      {"TBCOMBOBOXCOMPARISON", "CMBBAL", "", {288, 97, 68, 12}},
      {"TBPUSHBUTTON", "SHOWDETAILS", "S&how Details", {359, 97, 72, 12}, 0, 0, -1, bold, {}, {}, nullptr,
       "Show Details Button"},
      {"TBPUSHBUTTON", "CHANGEPARAM", "&Change", {438, 97, 72, 12}, 0, 0, -1, bold, {}, {}, nullptr,
       "Change Parameters"},
      {"TBBROWSER", "TRANSACTIONDETAIL", "", {2, 120, 509, 63}},
      {"TBBROWSER", "BALANCEDETAIL", "", {2, 183, 509, 63}},
      {"TBGROUPBOX", "GROUPDETAIL", "", {2, 113, 510, 135}, tpl::Hidden},
      {"TBGROUPBOX", "GROUPPARAM", "", {3, 0, 507, 95}},
      {"TBPUSHBUTTON", "PBDAILYBAL", "F3 - &Daily Balance", {2, 249, 87, 13}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBMONTHLYTOT", "F4 - &Monthly Total", {90, 249, 87, 13}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBACWISE", "F5 - &Flow A/c Wise", {178, 249, 87, 13}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBGPWISE", "F6 - Flow &Group Wise", {266, 249, 87, 12}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "CHANGEBROWSER", "&Back", {378, 249, 42, 13}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBPRINT", "&Print", {423, 249, 42, 13}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "DESTROY", "E&xit", {469, 249, 42, 13}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"InquireTranWindow", 518, 264, ui::dialog_font(), "Inquire Transaction",
                                     controls};
  return t;
}

// A combo of the six comparisons, each standing for itself.
Ref<gui::Control> comparison_box(const ControlTemplate& t) {
  auto box = rt::make_ref<ui::TBCOMBOBOX>(t.name);
  std::vector<std::pair<std::string, Usual>> items;
  for (const char* op : kComparisons) items.emplace_back(op, Usual(op));
  box->fill(items);
  box->FIELDSPEC(rt::make_ref<data::CHARACTERFS>(2));
  return box;
}

Ref<gui::Control> edit_with(const ControlTemplate& t, Ref<data::FIELDSPEC> spec) {
  ControlTemplate plain = t;
  plain.klass = "TBSINGLELINEEDIT";
  Ref<gui::Control> c = ui::make_template_control(plain);
  if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
    e->FIELDSPEC(std::move(spec));
    if (t.text_limit) e->TEXTLIMIT(t.text_limit);
  }
  return c;
}

Ref<gui::Control> make_control(const ControlTemplate& t) {
  const std::string_view k = t.klass, n = t.name;
  if (k == "TBCOMBOBOXCOMPARISON") return comparison_box(t);
  if (k == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
  if (k == "EACCOUNTCODESLE" || k == "EACCOUNTNAMESLE") {
    Ref<gui::Control> c = masters::make_lookup_field(k, n);
    if (!c) return edit_with(t, k == "EACCOUNTCODESLE" ? Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER7>())
                                                       : Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER40>()));
    if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get()); e && (t.styles & tpl::UpperCase))
      e->set_upper_case(true);
    return c;
  }
  if (k == "TBDATESLE") {
    ControlTemplate plain = t;
    Ref<gui::Control> c = ui::make_template_control(plain);
    if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) e->FIELDSPEC(rt::make_ref<data::DATEFS>());
    return c;
  }
  if (n == "MDEBITAMT1" || n == "MDEBITAMT2" || n == "MCREDITAMT1" || n == "MCREDITAMT2")
    return edit_with(t, rt::make_ref<data::NUMERIC13_2>());
  if (n == "MNARRATION") return edit_with(t, rt::make_ref<data::CHARACTER80>());
  if (n == "MVNO1" || n == "MVNO2") return edit_with(t, rt::make_ref<data::CHARACTERFS>(6));
  if (n == "MREFVNO1" || n == "MREFVNO2") return edit_with(t, rt::make_ref<data::CHARACTERFS>(12));
  if (n == "MOPBAL" || n == "MCURBAL") return edit_with(t, rt::make_ref<data::CHARACTERFS>(17));
  return {};
}

std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }
Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : Date(); }

std::string balance_text(double v) { return util::ACTTRANS(v, "99999999.99"); }

Usual column(const char* caption, const char* field, long width, long alignment = 0) {
  Array a{Usual(caption), Usual(Symbol(field)), Usual(width)};
  if (alignment) a.add(Usual(alignment));
  return Usual(a);
}

Date year_start() { return settings::global_date("STARTFY", util::working_dates().STARTFY); }
// The books' start date; never after the financial year's first day, so
// that a start date set later in the year leaves no line of the year out.
Date books_start() {
  const Date s = settings::global_date("SDATE", util::working_dates().SDATE);
  const Date y = year_start();
  if (s.empty()) return y;
  return !y.empty() && y < s ? y : s;
}
std::string cash_setting() {
  std::string c = settings::global_text("CASH");
  return util::trim(c).empty() ? std::string("CASH") : c;
}

// Puts a filter back on a server, with its order and record, at the end
// of a scope; the notifications stay suspended meanwhile.
class FilterSetAside {
 public:
  explicit FilterSetAside(data::DBFSERVER& s)
      : s_(s), filter_(s.FILTERUSUAL()), order_(s.INDEXORD()), recno_(s.RECNO()), pause_(&s) {
    s_.CLEARFILTER();
  }
  ~FilterSetAside() {
    try {
      s_.SETORDER(Usual(static_cast<long>(order_)));
      if (!filter_.is_nil()) s_.SETFILTER(filter_);
      s_.GOTO(recno_);
    } catch (...) {
    }
  }
  FilterSetAside(const FilterSetAside&) = delete;
  FilterSetAside& operator=(const FilterSetAside&) = delete;
  const Usual& filter() const { return filter_; }

 private:
  data::DBFSERVER& s_;
  Usual filter_;
  int order_;
  std::int64_t recno_;
  util::NotificationPause pause_;
};

}  // namespace

// ================================================================ DAILYBALSERVER

DAILYBALSERVER::DAILYBALSERVER()
    : ui::BARRAYSERVER(Array{Usual(Array{Usual("Col1"), Usual("C"), Usual(40L), Usual(0L)}),
                             Usual(Array{Usual("Col2"), Usual("C"), Usual(21L), Usual(0L)}),
                             Usual(Array{Usual("Col3"), Usual("C"), Usual(17L), Usual(0L)}),
                             Usual(Array{Usual("Col4"), Usual("C"), Usual(17L), Usual(0L)}),
                             Usual(Array{Usual("Col5"), Usual("C"), Usual(21L), Usual(0L)})}) {}

const rt::ClassInfo& DAILYBALSERVER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("DAILYBALSERVER", &ui::BARRAYSERVER::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<DAILYBALSERVER>());
  });
  return c;
}

// ================================================================ the condition

INQUIRETRANFILTERCONDITION& INQUIRETRANFILTERCONDITION::INIT(std::string account, data::accounting::GRLEDGER* ledger,
                                                             INQUIRETRANWINDOW* window) {
  MACISNO = std::move(account);
  OGRLEDGER = ledger;
  OITW = window;
  return *this;
}

bool INQUIRETRANFILTERCONDITION::EVAL() {
  if (!OGRLEDGER || !OGRLEDGER->USED()) return false;
  const TranConditions c = OITW ? OITW->conditions() : TranConditions{};
  return line_passes(c, MACISNO, *OGRLEDGER);
}

const rt::ClassInfo& INQUIRETRANFILTERCONDITION::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("INQUIRETRANFILTERCONDITION")
          .factory([] { return Ref<rt::Object>(rt::make_ref<INQUIRETRANFILTERCONDITION>()); })
          .method("EVAL", [](rt::Object& o, std::span<const Usual>) {
            return Usual(static_cast<INQUIRETRANFILTERCONDITION&>(o).EVAL());
          });
  return c;
}

// ================================================================ the window

INQUIRETRANWINDOW::INQUIRETRANWINDOW() = default;
INQUIRETRANWINDOW::~INQUIRETRANWINDOW() = default;

ui::TBBROWSER* INQUIRETRANWINDOW::transaction_grid() const {
  return dynamic_cast<ui::TBBROWSER*>(control(kTransactions));
}
ui::TBBROWSER* INQUIRETRANWINDOW::balance_grid() const { return dynamic_cast<ui::TBBROWSER*>(control(kBalances)); }

void INQUIRETRANWINDOW::INIT() {
  const gui::DialogUnits u = ui::build_template(*this, inquiry_template(), make_control);
  for (auto* names : {&kListFooters, &kSummaryFooters})
    for (const char* n : *names) {
      auto f = rt::make_ref<gui::Control>(gui::ControlKind::FixedText, n, "");
      f->set_font(ui::bold_label_font());
      f->set_geometry({0, 0}, {1, u.y(kFooterDu)});
      add_control(f);
    }
  for (Symbol g : {kTransactions, kBalances})
    if (auto* grid = dynamic_cast<ui::TBBROWSER*>(control(g))) grid->INIT(*this, grid->origin(), grid->size());
  if (auto* name = dynamic_cast<ui::TBSINGLELINEEDIT*>(control(Symbol("MACISNO")))) name->set_upper_case(true);
  for (const char* n : {"MOPBAL", "MCURBAL"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(false);
  set_caption("Inquire Transaction");
  HYPERLABEL(data::make_label(Symbol("INQUIRETRANWINDOW"), "Inquire Transaction", {}, "Inquire Transaction"));
  VIEWAS(Symbol("FORMVIEW"));
}

void INQUIRETRANWINDOW::POSTINIT() {
  ui::TBDATAWINDOW::POSTINIT();
  if (auto* code = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACISNO")))) {
    code->CREATETABLE();
    if (auto* name = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MACNAME")))) name->CREATETABLE(code->TBTABLE);
  }
  STABLE = false;
  try {
    data::InitArgs a;
    a.order = Usual("AC_SR");
    a.read_only = Usual(true);
    ACCOUNT = data::open_table<data::accounting::ACCOUNT>(a);
    data::InitArgs l;
    l.order = Usual("GL_DV");
    l.read_only = Usual(true);
    lines_ = data::open_table<data::accounting::GRLEDGER>(l);
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Inquire Transaction: a table of the company could not be opened.\r\n") + e.what());
  }
  // The voucher types, by name, after a blank item that chooses none.
  std::vector<std::pair<std::string, Usual>> types;
  {
    data::OpenedTable<data::accounting::VNTYPE> v({.access = data::Access::ReadOnly, .quiet = true});
    if (v)
      for (v->GOTOP(); !v->EOF_(); v->SKIP(1))
        types.emplace_back(util::rtrim(text_at(*v, "VTNAME")), Usual(text_at(*v, "VTSERIES")));
  }
  std::stable_sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  types.insert(types.begin(), {std::string(20, ' '), Usual(std::string(2, ' '))});
  for (const char* n : {"MVTYPE1", "MVTYPE2"})
    if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol(n)))) box->fill(types);
  if (ui::TBBROWSER* grid = transaction_grid(); grid && lines_ && lines_->USED()) {
    grid->USEWITHFS(Ref<util::TableServer>(lines_.get()), {}, {}, {},
                    Usual(Array{column("Date", "GLDATE", 12, 3), column("Voucher No.", "GLVOUCHERNO", 12),
                                column("Ref.Vh.No.", "GLREFVNO", 13), column("Debit Amt.", "GLDRAMOUNT", 15, 2),
                                column("Credit Amt.", "GLCRAMOUNT", 15, 2), column("Narration", "GLNARRATION", 120)}));
    data::accounting::GRLEDGER* s = lines_.get();
    lines_->SETFILTER(Usual(rt::make_block(
        [s](std::span<const Usual>) { return Usual(util::is_blank(text_at(*s, "GLVTSERIES"))); }, "Empty(GLVTSERIES)")));
    lines_->SETORDER(Usual("GL_DV"));
    lines_->GOTOP();
    grid->refresh();
  }
  CHANGEBROWSER(true);
  UPDATEFOOTER(0, 0, 0);
  for (auto [name, op] : {std::pair{"COMPARISON1", ">="}, std::pair{"COMPARISON2", "<="}, std::pair{"COMPNARRATION", "$ "}})
    ui::set_control_value(*this, name, Usual(op));
  if (auto* kind = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("CMBBAL")))) {
    kind->fill({{"Credit Bal.", Usual("C")}, {"Debit Bal.", Usual("D")}, {"All Bal.", Usual("A")}});
    kind->VALUE(Usual("A"));
  }
}

void INQUIRETRANWINDOW::SHOW(rt::Object* calling) {
  Ref<INQUIRETRANWINDOW> keep(this);
  if (calling) CALLINGWINDOW = Ref<rt::Object>(calling);
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
  if (destroyed()) return;
  if (gui::Control* c = control(Symbol("MACISNO")); c && c->enabled()) set_focus(c);
  if (!CALLINGWINDOW) {
    CHANGEPARAM();
    return;
  }
  for (const char* n : {"MDATE1", "MDATE2"}) ui::set_control_value(*this, n, Usual(Date()));
  for (const char* n : {"MVTYPE1", "MVTYPE2"}) ui::set_control_value(*this, n, Usual(std::string(2, ' ')));
  for (const char* n : {"MVNO1", "MVNO2", "MREFVNO1", "MREFVNO2", "MNARRATION"})
    ui::set_control_value(*this, n, Usual(std::string()));
  for (const char* n : {"MDEBITAMT1", "MDEBITAMT2", "MCREDITAMT1", "MCREDITAMT2"})
    ui::set_control_value(*this, n, Usual(0.0));
  for (const char* n : {"MOPBAL", "MCURBAL"}) ui::set_control_value(*this, n, Usual(std::string()));
  SHOWDETAILS();
}

std::string INQUIRETRANWINDOW::account() const { return util::trim(text_of(ui::control_value(*this, "MACISNO"))); }

TranConditions INQUIRETRANWINDOW::conditions() const {
  auto choice = [this](const char* name) -> std::string {
    auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol(name)));
    if (!box) return {};
    const int i = box->selection();
    if (i >= 0 && static_cast<std::size_t>(i) < box->items().size()) return text_of(box->items()[i].value);
    return text_of(box->value());
  };
  auto value = [this](const char* name) { return ui::control_value(*this, name); };
  TranConditions c;
  c.first = choice("COMPARISON1");
  c.second = choice("COMPARISON2");
  c.narration_op = choice("COMPNARRATION");
  c.date1 = date_of(value("MDATE1"));
  c.date2 = date_of(value("MDATE2"));
  c.series1 = choice("MVTYPE1");
  c.series2 = choice("MVTYPE2");
  c.vno1 = text_of(value("MVNO1"));
  c.vno2 = text_of(value("MVNO2"));
  c.ref1 = text_of(value("MREFVNO1"));
  c.ref2 = text_of(value("MREFVNO2"));
  c.debit1 = util::field_number(value("MDEBITAMT1"));
  c.debit2 = util::field_number(value("MDEBITAMT2"));
  c.credit1 = util::field_number(value("MCREDITAMT1"));
  c.credit2 = util::field_number(value("MCREDITAMT2"));
  c.narration = text_of(value("MNARRATION"));
  return c;
}

bool INQUIRETRANWINDOW::SHOWDETAILS() {
  Ref<INQUIRETRANWINDOW> keep(this);
  if (gui::Control* b = control(Symbol("SHOWDETAILS"))) b->set_visible(false);
  STABLE = false;
  if (CALLINGWINDOW)
    for (const char* n : {"MACNAME", "MACISNO"})
      if (gui::Control* c = control(Symbol(n))) c->set_enabled(false);
  ENADISCONTROLS(false);
  long count = 0;
  double debit = 0, credit = 0;
  ui::TBBROWSER* grid = transaction_grid();
  if (lines_ && lines_->USED()) {
    lines_->GLNARRATIONOPEN();
    lines_->CLEARFILTER();
    const std::string code = account();
    LFORONEACCOUNT = !code.empty();
    auto condition = rt::make_ref<INQUIRETRANFILTERCONDITION>();
    condition->INIT(code.empty() ? std::string() : padded(code, 7), lines_.get(), this);
    lines_->SETFILTER(Usual(rt::make_block([condition](std::span<const Usual>) { return Usual(condition->EVAL()); },
                                           "INQUIRETRANFILTERCONDITION")));
    {
      util::NotificationPause quiet(lines_.get());
      for (lines_->GOTOP(); !lines_->EOF_(); lines_->SKIP(1)) {
        ++count;
        const double a = number_at(*lines_, "GLAMOUNT");
        if (a < 0)
          debit += -a;
        else
          credit += a;
      }
    }
    if (grid) grid->refresh();
    lines_->GOBOTTOM();
    if (grid) grid->FOLLOWSERVER();
  } else {
    LFORONEACCOUNT = !account().empty();
  }
  UPDATEFOOTER(count, debit, credit);
  STABLE = true;
  TBSHOW();
  if (LFORONEACCOUNT) show_balances();
  ENADISBUTTONS(true);
  if (grid) grid->set_enabled(true);
  if (gui::Control* b = control(Symbol("CHANGEPARAM"))) b->set_visible(true);
  if (gui::Control* b = control(Symbol("CHANGEBROWSER"))) b->set_enabled(false);
  if (grid) set_focus(grid);
  return true;
}

void INQUIRETRANWINDOW::show_balances() {
  double opening = 0, current = 0;
  if (ACCOUNT && ACCOUNT->USED()) {
    ACCOUNT->SETORDER(Usual("AC_SR"));
    if (ACCOUNT->SEEK(Usual(padded(account(), 7))) && !ACCOUNT->EOF_()) {
      opening = number_at(*ACCOUNT, "ACOPBAL");
      current = number_at(*ACCOUNT, "ACCURBAL");
    }
  }
  ui::set_control_value(*this, "MOPBAL", Usual(balance_text(opening)));
  ui::set_control_value(*this, "MCURBAL", Usual(balance_text(current)));
}

bool INQUIRETRANWINDOW::CHANGEPARAM() {
  Ref<INQUIRETRANWINDOW> keep(this);
  if (CURRENTBROWSER == kBalances) CHANGEBROWSER();
  STABLE = false;
  if (lines_ && lines_->USED()) {
    data::accounting::GRLEDGER* s = lines_.get();
    lines_->SETFILTER(Usual(rt::make_block(
        [s](std::span<const Usual>) { return Usual(util::is_blank(text_at(*s, "GLVTSERIES"))); }, "Empty(GLVTSERIES)")));
    lines_->GOTOP();
    if (ui::TBBROWSER* grid = transaction_grid()) grid->refresh();
  }
  UPDATEFOOTER(0, 0, 0);
  if (!CALLINGWINDOW)
    for (const char* n : {"MACISNO", "MACNAME"}) ui::set_control_value(*this, n, Usual(std::string()));
  for (const char* n : {"MDATE1", "MDATE2"}) ui::set_control_value(*this, n, Usual(Date()));
  for (const char* n : {"MVTYPE1", "MVTYPE2"}) ui::set_control_value(*this, n, Usual(std::string(2, ' ')));
  for (const char* n : {"MVNO1", "MVNO2", "MREFVNO1", "MREFVNO2", "MNARRATION", "MOPBAL", "MCURBAL"})
    ui::set_control_value(*this, n, Usual(std::string()));
  for (const char* n : {"MDEBITAMT1", "MDEBITAMT2", "MCREDITAMT1", "MCREDITAMT2"})
    ui::set_control_value(*this, n, Usual(0.0));
  ENADISCONTROLS(true);
  for (const char* n : {"MVNO1", "MVNO2"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(false);
  ENADISBUTTONS(false);
  if (gui::Control* b = control(Symbol("CHANGEPARAM"))) b->set_visible(false);
  if (gui::Control* b = control(Symbol("SHOWDETAILS"))) b->set_visible(true);
  if (gui::Control* b = control(Symbol("CHANGEBROWSER"))) b->set_enabled(false);
  if (ui::TBBROWSER* grid = transaction_grid()) grid->set_enabled(false);
  gui::Control* first = control(Symbol(CALLINGWINDOW ? "MDATE1" : "MACISNO"));
  if (first && first->enabled()) set_focus(first);
  return true;
}

// ---- footers ----------------------------------------------------------------------------

void INQUIRETRANWINDOW::set_footer(bool summary, int slot, const std::string& text) {
  (summary ? summary_footers_ : list_footers_)[static_cast<std::size_t>(slot)] = text;
  if (gui::Control* f = control(Symbol((summary ? kSummaryFooters : kListFooters)[slot]))) f->set_caption(text);
  place_footers(summary);
}

std::string INQUIRETRANWINDOW::footer(bool summary, int col) const {
  const auto& cols = summary ? summary_footer_cols_ : list_footer_cols_;
  for (std::size_t i = 0; i < 3; ++i)
    if (cols[i] == col) return (summary ? summary_footers_ : list_footers_)[i];
  return {};
}

void INQUIRETRANWINDOW::place_footers(bool summary) {
  ui::TBBROWSER* grid = summary ? balance_grid() : transaction_grid();
  if (!grid) return;
  const auto& cols = summary ? summary_footer_cols_ : list_footer_cols_;
  const auto* names = summary ? kSummaryFooters : kListFooters;
  const std::vector<const gui::GridColumn*> open = grid->open_columns();
  const int at_x = grid->origin().x, at_y = grid->origin().y;
  const int right = at_x + grid->data_area_width();
  std::array<int, 3> xs{}, widths{};
  for (std::size_t i = 0; i < 3; ++i) {
    gui::Control* f = control(Symbol(names[i]));
    if (!f) continue;
    int x = at_x, width = 0;
    for (std::size_t c = 0; c < open.size(); ++c) {
      if (static_cast<int>(c) + 1 == cols[i]) {
        width = open[c]->width;
        break;
      }
      x += open[c]->width;
    }
    // The footer widens to its text: a count is never cut short.
    const int needed = gui::text_extent(ui::bold_label_font(), f->caption()).width + 6;
    xs[i] = x;
    widths[i] = std::max(width, needed);
  }
  // Footers of columns scrolled out of sight stand at the grid's right end,
  // in column order, so that the totals stay readable.
  int limit = right;
  for (std::size_t k = 3; k-- > 0;) {
    if (xs[k] + widths[k] > limit) xs[k] = std::max(at_x, limit - widths[k]);
    limit = xs[k];
  }
  for (std::size_t i = 0; i < 3; ++i) {
    gui::Control* f = control(Symbol(names[i]));
    if (!f) continue;
    const int height = f->size().height;
    f->set_geometry({xs[i], at_y - height}, {widths[i], height});
    const bool shown = summary ? CURRENTBROWSER == kBalances : CURRENTBROWSER != kBalances;
    f->set_visible(shown && !f->caption().empty());
  }
}

bool INQUIRETRANWINDOW::UPDATEFOOTER(long count, double debit, double credit) {
  std::string n = std::to_string(count);
  if (n.size() < 5) n.resize(5, ' ');
  set_footer(false, 0, "Total : " + n);
  set_footer(false, 1, util::TRANS(Usual(debit), "999999999999.99"));
  set_footer(false, 2, util::TRANS(Usual(credit), "999999999999.99"));
  return true;
}

bool INQUIRETRANWINDOW::FOOTERTOTAL(double debit, double credit) {
  set_footer(true, 0, "Total : ");
  set_footer(true, 1, util::TRANS(Usual(round2(debit)), "99999999999999.99"));
  set_footer(true, 2, util::TRANS(Usual(round2(credit)), "99999999999999.99"));
  return true;
}

// ---- states --------------------------------------------------------------------------------

bool INQUIRETRANWINDOW::TBSHOW() {
  if (!STABLE || LFORONEACCOUNT || !lines_ || !lines_->USED()) return true;
  double opening = 0, current = 0;
  std::string code, name;
  if (ACCOUNT && ACCOUNT->USED()) {
    ACCOUNT->SETORDER(Usual("AC_SR"));
    if (!lines_->EOF_() && ACCOUNT->SEEK(Usual(padded(text_at(*lines_, "GLACISNO"), 7))) && !ACCOUNT->EOF_()) {
      opening = number_at(*ACCOUNT, "ACOPBAL");
      current = number_at(*ACCOUNT, "ACCURBAL");
      code = util::rtrim(text_at(*ACCOUNT, "ACISNO"));
      name = util::rtrim(text_at(*ACCOUNT, "ACNAME"));
    }
  }
  ui::set_control_value(*this, "MOPBAL", Usual(balance_text(opening)));
  ui::set_control_value(*this, "MCURBAL", Usual(balance_text(current)));
  if (!CALLINGWINDOW) {
    ui::set_control_value(*this, "MACISNO", Usual(code));
    ui::set_control_value(*this, "MACNAME", Usual(name));
  }
  return true;
}

bool INQUIRETRANWINDOW::CHANGEBROWSER(bool init) {
  Ref<INQUIRETRANWINDOW> keep(this);
  ui::TBBROWSER* list = transaction_grid();
  ui::TBBROWSER* summary = balance_grid();
  if (!list || !summary) return false;
  if (init) {
    if (gui::Control* group = control(Symbol("GROUPDETAIL"))) {
      const int footer = control(Symbol(kListFooters[0])) ? control(Symbol(kListFooters[0]))->size().height : 0;
      const gui::Point at{group->origin().x, group->origin().y + footer};
      const gui::Dimension size{group->size().width, std::max(1, group->size().height - footer)};
      list->set_geometry(at, size);
      summary->set_geometry(at, size);
    }
    CURRENTBROWSER = kBalances;
  }
  ui::TBBROWSER* shown = nullptr;
  if (CURRENTBROWSER == kBalances) {
    BROWSEROPT = 1;
    CURRENTBROWSER = kTransactions;
    summary->set_visible(false);
    if (gui::Control* b = control(Symbol("CHANGEPARAM"))) b->set_visible(true);
    ENADISBUTTONS(true);
    if (gui::Control* b = control(Symbol("SHOWDETAILS"))) b->set_visible(false);
    if (gui::Control* b = control(Symbol("CHANGEBROWSER"))) b->set_enabled(false);
    shown = list;
  } else {
    CURRENTBROWSER = kBalances;
    list->set_visible(false);
    ENADISBUTTONS(false);
    shown = summary;
  }
  shown->set_visible(true);
  place_footers(false);
  place_footers(true);
  if (shown->enabled()) set_focus(shown);
  return true;
}

bool INQUIRETRANWINDOW::ENADISCONTROLS(bool on) {
  for (const char* n : {"MDATE1", "MDATE2", "MVTYPE1", "MVTYPE2", "MVNO1", "MVNO2", "MREFVNO1", "MREFVNO2",
                        "MDEBITAMT1", "MDEBITAMT2", "MCREDITAMT1", "MCREDITAMT2", "MNARRATION", "COMPARISON1",
                        "COMPARISON2", "COMPNARRATION"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(on);
  for (const char* n : {"MACISNO", "MACNAME"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(on && !CALLINGWINDOW);
  if (on) {
    // A voucher number goes with a chosen series.
    const TranConditions c = conditions();
    if (gui::Control* v = control(Symbol("MVNO1"))) v->set_enabled(!util::is_blank(c.series1));
    if (gui::Control* v = control(Symbol("MVNO2"))) v->set_enabled(!util::is_blank(c.series2));
  }
  return true;
}

bool INQUIRETRANWINDOW::ENADISBUTTONS(bool on) {
  for (const char* n : {"PBDAILYBAL", "PBMONTHLYTOT", "PBACWISE", "PBGPWISE", "CMBBAL"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(on);
  return true;
}

void INQUIRETRANWINDOW::LISTBOXSELECT(const gui::Event& e) {
  ui::TBDATAWINDOW::LISTBOXSELECT(e);
  if (!e.control) return;
  const TranConditions c = conditions();
  if (e.control->name() == Symbol("MVTYPE1")) {
    if (gui::Control* v = control(Symbol("MVNO1"))) v->set_enabled(!util::is_blank(c.series1));
  } else if (e.control->name() == Symbol("MVTYPE2")) {
    if (gui::Control* v = control(Symbol("MVNO2"))) v->set_enabled(!util::is_blank(c.series2));
  }
}

// ---- summary views ---------------------------------------------------------------------------

void INQUIRETRANWINDOW::bind_summary(Ref<DAILYBALSERVER> rows, const Array& columns) {
  summary_ = std::move(rows);
  if (ui::TBBROWSER* grid = balance_grid()) {
    grid->USEWITHFS(Ref<util::TableServer>(summary_.get()), {}, {}, {}, Usual(columns));
    summary_->GOTOP();
    grid->refresh();
  }
}

void INQUIRETRANWINDOW::to_summary() {
  if (gui::Control* b = control(Symbol("SHOWDETAILS"))) b->set_visible(false);
  if (gui::Control* b = control(Symbol("CHANGEPARAM"))) b->set_visible(false);
  if (gui::Control* b = control(Symbol("CHANGEBROWSER"))) b->set_enabled(true);
  CHANGEBROWSER();
}

bool INQUIRETRANWINDOW::PBDAILYBAL() {
  BROWSEROPT = 2;
  if (gui::Control* c = control(Symbol("CMBBAL"))) c->set_visible(true);
  return FILLBALANCE('B');
}
bool INQUIRETRANWINDOW::PBMONTHLYTOT() {
  BROWSEROPT = 3;
  return FILLBALANCE('M');
}
bool INQUIRETRANWINDOW::PBACWISE() {
  BROWSEROPT = 4;
  return CLASSIFIED_TOTALS(true);
}
bool INQUIRETRANWINDOW::PBGPWISE() {
  BROWSEROPT = 5;
  return CLASSIFIED_TOTALS(false);
}

bool INQUIRETRANWINDOW::FILLBALANCE(char kind) {
  Ref<INQUIRETRANWINDOW> keep(this);
  BALARRAY = Array();
  MNARRAY = Array();
  for (int i = 0; i < 12; ++i) MNARRAY.add(Usual());
  auto rows = rt::make_ref<DAILYBALSERVER>();
  double debit = 0, credit = 0;
  if (kind == 'B') {
    summary_footer_cols_ = {1, 3, 4};
    std::string code = account();
    if (!CALLINGWINDOW && lines_ && lines_->USED() && !lines_->EOF_()) code = text_at(*lines_, "GLACISNO");
    double opening = 0;
    data::OpenedTable<data::accounting::ACCOUNT> accounts(
        {.access = data::Access::ReadOnly, .order = Usual("AC_SR"), .quiet = true});
    if (accounts && accounts->SEEK(Usual(padded(code, 7))) && !accounts->EOF_())
      opening = number_at(*accounts, "ACOPBAL");
    const Usual chosen = ui::control_value(*this, "CMBBAL");
    const std::string k = util::trim(text_of(chosen));
    DailyBalances b;
    {
      data::OpenedTable<data::accounting::GRLEDGER> g(
          {.access = data::Access::ReadOnly, .order = Usual("GL_AC"), .quiet = true});
      if (g) {
        const TranConditions c = conditions();
        b = daily_balances(*g, code, opening, c.date1, c.date2, k.empty() ? 'A' : k[0]);
      }
    }
    for (const DailyRow& r : b.rows) {
      const auto t = daily_row_texts(r);
      BALARRAY.add(Usual(Array{Usual(t[0]), Usual(t[1]), Usual(t[2]), Usual(t[3]), Usual(t[4])}));
    }
    debit = b.debit;
    credit = b.credit;
    rows->USE(BALARRAY);
    bind_summary(rows, Array{column("Date", "COL1", 27), column("Opening Bal.", "COL2", 24, 2),
                             column("Total Debit", "COL3", 24, 2), column("Total Credit", "COL4", 24, 2),
                             column("Closing Bal.", "COL5", 24, 2)});
  } else {
    summary_footer_cols_ = {1, 2, 3};
    MonthlyTotals t;
    if (lines_ && lines_->USED()) {
      util::NotificationPause quiet(lines_.get());
      t = monthly_totals(*lines_, books_start());
    }
    const Date start = year_start();
    const auto texts = monthly_rows(t, start.empty() ? 1 : start.month());
    for (std::size_t i = 0; i < texts.size(); ++i)
      MNARRAY[i + 1] = Usual(Array{Usual(texts[i][0]), Usual(texts[i][1]), Usual(texts[i][2])});
    debit = t.total_debit;
    credit = t.total_credit;
    rows->USE(MNARRAY);
    bind_summary(rows, Array{column("Month", "COL1", 73), column("Debit Amount", "COL2", 24, 2),
                             column("Credit Amount", "COL3", 24, 2)});
  }
  FOOTERTOTAL(debit, credit);
  to_summary();
  return true;
}

bool INQUIRETRANWINDOW::CLASSIFIED_TOTALS(bool account_wise) {
  Ref<INQUIRETRANWINDOW> keep(this);
  summary_footer_cols_ = {1, 2, 3};
  FlowTotals totals;
  if (lines_ && lines_->USED()) {
    FilterSetAside aside(*lines_);
    const Usual kept = aside.filter();
    data::OpenedTable<data::accounting::ACCOUNT> accounts(
        {.access = data::Access::ReadOnly, .order = Usual("AC_SR"), .quiet = true});
    data::OpenedTable<data::accounting::SCHEDULE> schedules(
        {.access = data::Access::ReadOnly, .order = Usual("SC_SR"), .quiet = true});
    if (accounts) {
      const TranConditions c = conditions();
      const std::string code = account();
      data::accounting::GRLEDGER* g = lines_.get();
      auto passes = [&kept, g]() -> bool {
        if (!kept.is_block()) return true;
        const Usual arg{Ref<rt::Object>(g)};
        return rt::is_true(kept.as_block()->eval(std::span<const Usual>(&arg, 1)));
      };
      totals = classified_totals(*lines_, *accounts, schedules ? &*schedules : nullptr,
                                 classified_walk_start(c, static_cast<bool>(CALLINGWINDOW), code), passes,
                                 cash_setting(), code);
    }
  }
  MNACARRAY = Array();
  Array shown;
  for (const FlowRow& r : account_wise ? totals.accounts : totals.schedules) {
    const auto t = flow_row_texts(r);
    shown.add(Usual(Array{Usual(t[0]), Usual(t[1]), Usual(t[2])}));
  }
  for (const FlowRow& r : totals.accounts) {
    const auto t = flow_row_texts(r);
    MNACARRAY.add(Usual(Array{Usual(t[0]), Usual(t[1]), Usual(t[2])}));
  }
  auto rows = rt::make_ref<DAILYBALSERVER>();
  rows->USE(shown);
  bind_summary(rows, Array{column(account_wise ? "A/c Name" : "Schedule Name", "COL1", 75),
                           column("Debit Amount", "COL2", 24, 2), column("Credit Amount", "COL3", 24, 2)});
  FOOTERTOTAL(totals.debit, totals.credit);
  to_summary();
  return true;
}

// ---- events -----------------------------------------------------------------------------------

bool INQUIRETRANWINDOW::CELLDOUBLECLICK() {
  if (BROWSEROPT != 1 || !lines_ || !lines_->USED() || lines_->EOF_()) return true;
  lines_->OPENBROWSER(Usual(Ref<rt::Object>(this)));
  return true;
}

bool INQUIRETRANWINDOW::TBSLEVALID_MACISNO() {
  const std::string code = account();
  std::string name;
  if (ACCOUNT && ACCOUNT->USED() && !code.empty()) {
    ACCOUNT->SETORDER(Usual("AC_SR"));
    if (ACCOUNT->SEEK(Usual(padded(code, 7))) && !ACCOUNT->EOF_()) name = util::rtrim(text_at(*ACCOUNT, "ACNAME"));
  }
  ui::set_control_value(*this, "MACNAME", Usual(name));
  return true;
}

bool INQUIRETRANWINDOW::TBSLEVALID_MACNAME() {
  const std::string name = rt::upper_ascii(util::trim(text_of(ui::control_value(*this, "MACNAME"))));
  std::string code;
  if (ACCOUNT && ACCOUNT->USED() && !name.empty()) {
    data::accounting::OrderKept kept(*ACCOUNT);
    ACCOUNT->SETORDER(Usual("AC_NM"));
    if (ACCOUNT->SEEK(Usual(name)) && !ACCOUNT->EOF_() && rt::upper_ascii(util::trim(text_at(*ACCOUNT, "ACNAME"))) == name)
      code = util::rtrim(text_at(*ACCOUNT, "ACISNO"));
  }
  ui::set_control_value(*this, "MACISNO", Usual(code));
  return true;
}

bool INQUIRETRANWINDOW::PBPRINT() {
  auto r = rt::make_ref<INQUIRETRANPRINT>();
  printing_ = r;
  Ref<gui::Window> shell = owner();
  r->INIT(shell ? shell.get() : this, false, false);
  r->EXPOSE(*this);
  return true;
}

void INQUIRETRANWINDOW::on_button_click(gui::Control& c) {
  Ref<INQUIRETRANWINDOW> keep(this);
  const std::string n(c.name().name());
  if (n == "SHOWDETAILS") SHOWDETAILS();
  else if (n == "CHANGEPARAM") CHANGEPARAM();
  else if (n == "PBDAILYBAL") PBDAILYBAL();
  else if (n == "PBMONTHLYTOT") PBMONTHLYTOT();
  else if (n == "PBACWISE") PBACWISE();
  else if (n == "PBGPWISE") PBGPWISE();
  else if (n == "CHANGEBROWSER") CHANGEBROWSER();
  else if (n == "PBPRINT") PBPRINT();
  else if (n == "DESTROY") DESTROY();
  else ui::TBDATAWINDOW::on_button_click(c);
}

void INQUIRETRANWINDOW::on_cell_event(const gui::Event& e) {
  Ref<INQUIRETRANWINDOW> keep(this);
  ui::TBDATAWINDOW::on_cell_event(e);
  if (destroyed() || !e.control || e.control != transaction_grid()) return;
  if (e.kind == gui::EventKind::CellDoubleClick)
    CELLDOUBLECLICK();
  else
    TBSHOW();
}

void INQUIRETRANWINDOW::on_key_down(const gui::Event& e) {
  Ref<INQUIRETRANWINDOW> keep(this);
  const bool plain = (e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) == 0;
  gui::Control* daily = control(Symbol("PBDAILYBAL"));
  if (plain && daily && daily->enabled() && e.key >= gui::vk::F3 && e.key <= gui::vk::F6) {
    switch (e.key) {
      case gui::vk::F3: PBDAILYBAL(); break;
      case gui::vk::F4: PBMONTHLYTOT(); break;
      case gui::vk::F5: PBACWISE(); break;
      default: PBGPWISE(); break;
    }
    if (destroyed()) return;
  }
  ui::TBDATAWINDOW::on_key_down(e);
}

void INQUIRETRANWINDOW::on_key_up(const gui::Event& e) {
  Ref<INQUIRETRANWINDOW> keep(this);
  const bool plain = (e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) == 0;
  if (plain && e.key == gui::vk::ESCAPE) {
    if (CURRENTBROWSER == kTransactions)
      DESTROY();
    else
      CHANGEBROWSER();
    return;
  }
  ui::TBDATAWINDOW::on_key_up(e);
  // Moving through the list shows each line's account.
  if (!destroyed() && e.control && e.control == transaction_grid()) TBSHOW();
}

void INQUIRETRANWINDOW::on_focus_lost(gui::Control& c) {
  Ref<INQUIRETRANWINDOW> keep(this);
  Ref<gui::Control> hold(&c);
  ui::TBDATAWINDOW::on_focus_lost(c);
  if (!destroyed()) LASTCONTROLVALIDATION(c, false, *this);
}

void INQUIRETRANWINDOW::close_tables() {
  if (lines_) {
    if (lines_->USED()) {
      lines_->CLEARFILTER();
      lines_->CLOSE();
    }
  }
  if (ACCOUNT && ACCOUNT->USED()) ACCOUNT->CLOSE();
}

void INQUIRETRANWINDOW::DESTROY() {
  if (destroyed()) return;
  Ref<INQUIRETRANWINDOW> keep(this);
  for (Symbol g : {kTransactions, kBalances})
    if (auto* grid = dynamic_cast<ui::TBBROWSER*>(control(g))) grid->USEWITHFS({});
  close_tables();
  summary_ = {};
  Ref<rt::Object> caller = std::move(CALLINGWINDOW);
  CALLINGWINDOW = {};
  if (caller && caller->has_method(Symbol("INQUIRYCLOSE"))) caller->send(Symbol("INQUIRYCLOSE"));
  for (const char* n : {"MACISNO", "MACNAME"})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(n)))) f->DESTROY();
  ui::TBDATAWINDOW::DESTROY();
  printing_ = {};
}

const rt::ClassInfo& INQUIRETRANWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> INQUIRETRANWINDOW& { return static_cast<INQUIRETRANWINDOW&>(o); };
  auto flag = [](Args a, std::size_t i) { return a.size() > i && a[i].is_logic() && a[i].as_logic(); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INQUIRETRANWINDOW", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INQUIRETRANWINDOW>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    rt::Object* caller = a.size() > 1 && a[1].is_object() ? a[1].as_object().get() : nullptr;
                    self(o).SHOW(caller);
                    return Usual(true);
                  })
          .method("SHOWDETAILS", [self](rt::Object& o, Args) { return Usual(self(o).SHOWDETAILS()); })
          .method("CHANGEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).CHANGEPARAM()); })
          .method("CHANGEBROWSER", [self, flag](rt::Object& o, Args a) { return Usual(self(o).CHANGEBROWSER(flag(a, 0))); })
          .method("PBDAILYBAL", [self](rt::Object& o, Args) { return Usual(self(o).PBDAILYBAL()); })
          .method("PBMONTHLYTOT", [self](rt::Object& o, Args) { return Usual(self(o).PBMONTHLYTOT()); })
          .method("PBACWISE", [self](rt::Object& o, Args) { return Usual(self(o).PBACWISE()); })
          .method("PBGPWISE", [self](rt::Object& o, Args) { return Usual(self(o).PBGPWISE()); })
          .method("PBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).PBPRINT()); })
          .method("TBSHOW", [self](rt::Object& o, Args) { return Usual(self(o).TBSHOW()); })
          .method("CELLDOUBLECLICK", [self](rt::Object& o, Args) { return Usual(self(o).CELLDOUBLECLICK()); })
          .method("TBSLEVALID_MACISNO", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACISNO()); })
          .method("TBSLEVALID_MACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACNAME()); })
          .method("ENADISCONTROLS", [self, flag](rt::Object& o, Args a) { return Usual(self(o).ENADISCONTROLS(flag(a, 0))); })
          .method("ENADISBUTTONS", [self, flag](rt::Object& o, Args a) { return Usual(self(o).ENADISBUTTONS(flag(a, 0))); })
          .ivar("BROWSEROPT", [self](rt::Object& o) { return Usual(self(o).BROWSEROPT); },
                [self](rt::Object& o, const Usual& v) { self(o).BROWSEROPT = v.is_number() ? v.as_long() : 1; })
          .access("LFORONEACCOUNT", [self](rt::Object& o) { return Usual(self(o).LFORONEACCOUNT); })
          .access("STABLE", [self](rt::Object& o) { return Usual(self(o).STABLE); })
          .access("CURRENTBROWSER", [self](rt::Object& o) { return Usual(self(o).CURRENTBROWSER); })
          .access("CALLINGWINDOW", [self](rt::Object& o) {
            return self(o).CALLINGWINDOW ? Usual(self(o).CALLINGWINDOW) : Usual();
          });
  return c;
}

void register_transaction_inquiry_window() {
  rt::register_class(DAILYBALSERVER::klass());
  rt::register_class(INQUIRETRANFILTERCONDITION::klass());
  rt::register_class(INQUIRETRANWINDOW::klass());
}

}  // namespace quim::accounting::inquiry
