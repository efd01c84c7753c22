#include "accounting/receivables/balqr.h"

#include <cmath>
#include <set>

#include "accounting/finals/figures.h"
#include "accounting/finals/schedruns.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "settings/globalvalues.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::receivables {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kDate("MDATE"), kSchedule("MSCNAME");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

Usual setting(const char* name) { return data::global_setting(Symbol(name)); }
long setting_long(const char* name) {
  const Usual v = setting(name);
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}
report::TBREPORTCOL::Options options(long alignment, const char* font, bool printable, const char* graph) {
  report::TBREPORTCOL::Options o;
  o.alignment = alignment;
  o.font = Usual(Symbol(font));
  o.printable = Usual(printable);
  o.graph_role = Usual(Symbol(graph));
  return o;
}

Usual column_value(const rt::Ref<report::TBREPORTCOL>& c) { return c ? Usual(rt::Ref<rt::Object>(c)) : Usual(); }

using money::round2;

}  // namespace

// ---- the rules ------------------------------------------------------------------------

bool is_later_payment(const LaterLine& line, int side) {
  const bool numbered = !line.number.empty() && static_cast<unsigned char>(line.number[0]) > ' ';
  const bool cash = padded(line.series, 3) == "CB ";
  return (numbered || cash) && line.amount * side < 0;
}

double balance_due(double balance, const std::vector<LaterLine>& later, double eps) {
  double b = balance;
  const int side = b > 0 ? 1 : -1;
  for (const LaterLine& l : later) {
    if (!is_later_payment(l, side)) continue;
    b += l.amount;
    if (b * side < 0) break;
  }
  return b * side > 0 && std::fabs(b) > eps ? round2(b) : 0.0;
}

trialbal::BalanceSnapshot balances_due(Date date, data::accounting::ACCOUNT& accounts,
                                       data::accounting::GRLEDGER& ledger, data::accounting::SCHEDULE* schedules,
                                       long closing_stock, double eps) {
  trialbal::BalanceSnapshot s = trialbal::balances_as_on(date, accounts, ledger, schedules, closing_stock, 0);
  s.current = false;  // due amounts, never the current balances
  util::PreservedServer kept_accounts(accounts);
  util::PreservedServer kept_ledger(ledger);
  accounts.SETORDER(Usual("AC_SR"));
  ledger.SETORDER(Usual("GL_AC"));
  for (trialbal::AccountBalance& a : s.accounts) {
    if (!accounts.SEEK(Usual(a.code))) continue;
    if ((closing_stock != 0 && a.schedule == closing_stock) || std::fabs(number_at(accounts, "ACCURBAL")) <= eps) {
      a.amount = 0;
      continue;
    }
    std::vector<LaterLine> later;
    for (ledger.SEEK(Usual(a.code + (date + 1).dtos()), Usual(true));
         !ledger.EOF_() && padded(text_at(ledger, "GLACISNO"), 7) == a.code; ledger.SKIP(1))
      later.push_back({text_at(ledger, "GLVTSERIES"), text_at(ledger, "GLVHNO"), number_at(ledger, "GLAMOUNT")});
    a.amount = balance_due(a.amount, later, eps);
  }
  return s;
}

double rolled_due(const trialbal::BalanceSnapshot& s, long schedule) {
  double total = 0;
  std::set<long> seen;
  std::vector<long> todo{schedule};
  while (!todo.empty()) {
    const long n = todo.back();
    todo.pop_back();
    if (!seen.insert(n).second) continue;
    total += s.schedule_total(n);
    for (const auto& [number, info] : s.schedules)
      if (info.master == n && number != n) todo.push_back(number);
  }
  return round2(total);
}

// ---- the window ----------------------------------------------------------------------

bool BALQR::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  // The shared report balances are about to change.
  settings::set_global("FLAGG", Usual(true));
  const Usual today = setting("CURRENTDATE");
  MDATE = today.is_date() ? today.as_date() : Date();
  MSCISNO = 0;
  MSCNAME = std::string(40, ' ');
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return report::TBWINREPORT::EXPOSE(Usual("Balance Due"), {}, Usual("Ageing Analysis-Balances Due From"));
}

bool BALQR::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  const Symbol edit("TBSINGLELINEEDIT");
  ADDPARAM(1, 2, "Date : ", 12, kDate, 10, Usual(MDATE), spec(rt::make_ref<data::DATEFS>()), edit, {}, {}, {}, {},
           Usual("Report Parameters, Current Date"));
  ADDPARAM(2, 2, "Schedule Name ", 12, kSchedule, 25, Usual(padded(MSCNAME, 40)),
           spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
           Usual("Report Parameters, Schedule Name"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool BALQR::POSTINIT(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
    f->CREATETABLE({}, {}, true);
    if (MSCISNO != 0) f->RETURNVALUE(Usual(MSCISNO));
  }
  return report::TBWINREPORT::POSTINIT(window);
}

Usual BALQR::UPDATEPARAM(ui::ParamWindowBase* window) {
  auto refuse = [this](const char* text, Symbol field) {
    util::error_box(text);
    if (gui::Window* w = param_window_as_window())
      if (gui::Control* c = GETCONTROL(field)) w->set_focus(c);
    return Usual(false);
  };
  auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule));
  if (!f || util::trim(rt::text_or_empty(f->VALUE())).empty()) return refuse("Empty schedule", kSchedule);
  const Usual date = GETPARAMVALUE(kDate);
  if (!date.is_date() || date.as_date().empty()) return refuse("Enter the date the balances are due on.", kDate);
  MSCNAME = rt::text_or_empty(f->DISPLAYVALUE());
  const Usual n = f->RETURNVALUE();
  MSCISNO = n.is_number() ? static_cast<long>(n.as_double()) : 0;
  MDATE = date.as_date();
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool BALQR::DESTROY(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

bool BALQR::DEFINECOLUMNS() {
  NAMECOL = ADDCOLUMN(Symbol("NAMECOL"), "Account Name", rt::make_ref<data::CHARACTERFS>(47),
                      options(1, "FONTNORMAL", true, "COL"));
  AMTCOL = ADDCOLUMN(Symbol("AMTCOL"), "Amount", rt::make_ref<data::NUMERICFS>(16, 2),
                     options(2, "FONTCONTINUE", true, "COL"));
  TOTAMTCOL = ADDCOLUMN(Symbol("TOTAMTCOL"), "", rt::make_ref<data::NUMERICFS>(13, 2),
                        options(2, "FONTCONTINUE", true, "COL"));
  ACISNOCOL = ADDCOLUMN(Symbol("ACISNOCOL"), "Acisno", rt::make_ref<data::CHARACTERFS>(7),
                        options(1, "FONTCONTINUE", false, "NO"));
  SCHNOCOL = ADDCOLUMN(Symbol("SCHNOCOL"), "SCISNO", rt::make_ref<data::CHARACTERFS>(4),
                       options(1, "FONTCONTINUE", false, "CAP"));
  return true;
}

bool BALQR::DETAILLINE(const Usual& schedule, const Usual& name, const Usual& amount, const Usual& total,
                       const Usual& code) {
  SCHNOCOL->VALUE(schedule);
  NAMECOL->VALUE(name);
  AMTCOL->VALUE(amount);
  TOTAMTCOL->VALUE(total);
  ACISNOCOL->VALUE(code);
  QOUTCOLS(Symbol("DATA"));
  return true;
}

bool BALQR::START() {
  rt::Ref<BALQR> keep(this);
  REPONAME = "Balances Due From " + MDATE.dtoc();
  data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SR", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_AC", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::SCHEDULE> schedules(open_in("SC_SR", data::Access::ReadOnly));
  for (const auto& [ok, what, why] : {std::tuple{accounts.used(), "account", accounts.failure()},
                                      std::tuple{ledger.used(), "ledger", ledger.failure()},
                                      std::tuple{schedules.used(), "schedule", schedules.failure()}}) {
    if (!ok) {
      util::error_box(std::string("Balance Due: the ") + what + " table could not be opened." +
                      (why.empty() ? std::string() : "\r\n" + why));
      PRINTOFF(true, {}, true);
      return true;
    }
  }
  snapshot_ = balances_due(MDATE, *accounts, *ledger, schedules.get(), setting_long("CLSTKSNO"), money::kTolerance);
  accounts.close();
  ledger.close();
  schedules.close();

  // The shared columns, for the readers that keep them.
  {
    data::OpenedTable<data::accounting::ACCOUNT> a(open_in("AC_SR"));
    data::OpenedTable<data::accounting::SCHEDULE> sc(open_in("SC_SR"));
    if (a && sc) {
      left_out_ = trialbal::store_report_balances(snapshot_, *a, *sc);
    } else {
      left_out_ = static_cast<long>(snapshot_.accounts.size());
      data::inventory::log_line("Balance Due: the report balances were not stored: " +
                                (a ? sc.failure() : a.failure()));
    }
  }

  finals::RunFigures figures = finals::figures_of(snapshot_);
  const trialbal::BalanceSnapshot* s = &snapshot_;
  figures.rolled = [s](long schedule) { return rolled_due(*s, schedule); };
  finals::PRSCHEDULEWIN(*this, MSCISNO, MSCNAME, figures);
  trialbal::warn_left_out_balances("Balance Due", left_out_);
  return true;
}

const rt::ClassInfo& BALQR::klass() {
  auto self = [](rt::Object& o) -> BALQR& { return static_cast<BALQR&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BALQR", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<BALQR>()); })
          .method("DETAILLINE",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : Usual(); };
                    return Usual(self(o).DETAILLINE(arg(0), arg(1), arg(2), arg(3), arg(4)));
                  })
          .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
          .access("MDATE", [self](rt::Object& o) { return Usual(self(o).MDATE); })
          .access("MSCNAME", [self](rt::Object& o) { return Usual(self(o).MSCNAME); })
          .access("NAMECOL", [self](rt::Object& o) { return column_value(self(o).NAMECOL); })
          .access("AMTCOL", [self](rt::Object& o) { return column_value(self(o).AMTCOL); })
          .access("TOTAMTCOL", [self](rt::Object& o) { return column_value(self(o).TOTAMTCOL); })
          .access("ACISNOCOL", [self](rt::Object& o) { return column_value(self(o).ACISNOCOL); })
          .access("SCHNOCOL", [self](rt::Object& o) { return column_value(self(o).SCHNOCOL); });
  return c;
}

void register_balqr_class() { rt::register_class(BALQR::klass()); }

}  // namespace quim::accounting::receivables
