#include "accounting/receivables/ppp.h"

#include <cmath>
#include <set>

#include "accounting/interest.h"
#include "accounting/lookups.h"
#include "accounting/postingtools.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/vntype.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/codeblock.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/savedparams.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::receivables {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

const char* const kParamKey = "WM30009.REP";
const char* const kAmountPicture = "99999999.99";
const Symbol kSeries("MVTNAME"), kDue("INCLUDEDUE"), kInterestDue("INTDUE"), kLate("INCLUDELATE"),
    kOnTime("INCLUDEONTIME"), kBasis("MINTBASIS"), kRate("MINTRATE"), kSchedule("MSCNAME"), kBelow("INCLSUBSCH"),
    kCode("MACISNO"), kName("MACNAME");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

Usual setting(const char* name) { return data::global_setting(Symbol(name)); }
bool ticked(const Usual& v) { return v.is_logic() && v.as_logic(); }
std::string text(const Usual& v) { return v.is_string() ? std::string(v.str()) : std::string(); }
long whole(const Usual& v) { return v.is_number() ? static_cast<long>(v.as_double()) : 0; }

// The first six characters of the date in words: "Jan 15".
std::string short_date(Date d) { return d.empty() ? std::string() : util::DTWORDS(d).substr(0, 6); }

// A signed amount with its side: the absolute value and "Dr" or "Cr".
Usual side_picture(const char* picture) {
  const std::string pic = picture;
  return Usual(rt::make_block(
      [pic](Args a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_string()) return v;
        if (!v.is_number()) return Usual(std::string());
        return Usual(util::ACTTRANS(v.as_double(), pic));
      },
      "ACTTRANS(value)"));
}

report::TBREPORTCOL::Options col_options(long alignment, const char* font, bool totals, const char* role) {
  report::TBREPORTCOL::Options o = report::column_options(alignment, font, true, totals);
  o.graph_role = Usual(Symbol(role));
  return o;
}

Usual column_value(const rt::Ref<report::TBREPORTCOL>& c) { return c ? Usual(rt::Ref<rt::Object>(c)) : Usual(); }

ui::TBTABLESLE* lookup(const report::TBWINREPORT& r, Symbol name) {
  return dynamic_cast<ui::TBTABLESLE*>(r.GETCONTROL(name));
}
bool lookup_empty(ui::TBTABLESLE* f) { return !f || util::trim(rt::text_or_empty(f->VALUE())).empty(); }

}  // namespace

// ---- the rules --------------------------------------------------------------------------

std::string ppp_interest_caption(double rate) {
  const std::string r = util::trim(util::TRANSFORMZ(rate, "99.9999"));
  const long spare = 12 - static_cast<long>(std::string("Int@" + r + "%").size());
  std::string t;
  if (spare > 1) {
    t = "Int.@ " + r;
    if (spare > 2) t += " ";
  } else {
    t = "Int@" + r;
  }
  return util::pad_left(t + "%", 12);
}

PppBills ppp_bill_selector(const PppOptions& o) {
  if (o.due && (o.late || o.on_time)) return PppBills::Every;
  if (o.due) return PppBills::Unpaid;
  if (o.on_time) return PppBills::Settled;
  return PppBills::SettledThroughLinks;
}

bool ppp_bill_taken(PppBills selector, double due, double linked, double eps) {
  const double d = std::fabs(due);
  switch (selector) {
    case PppBills::Every: return true;
    case PppBills::Unpaid: return d >= eps;
    case PppBills::Settled: return d <= eps;
    case PppBills::SettledThroughLinks: return d <= eps && std::fabs(linked) >= eps;
  }
  return false;
}

Date ppp_due_date(Date own_due, Date date, long credit_days) {
  return own_due.empty() ? date + credit_days : own_due;
}

PppFigures ppp_payment_figures(double amount, Date paid, Date due, const PppOptions& o) {
  PppFigures f;
  f.days = static_cast<long>(paid - due);
  if (o.annual()) {
    f.product = amount * static_cast<double>(f.days);
    f.interest = f.product * o.rate / 36500.0;
  } else {
    f.product = amount * static_cast<double>(MDAYS(paid, due)) / 30.0;
    f.interest = f.product * o.rate / 100.0;
  }
  return f;
}

PppFigures ppp_overdue_figures(double balance, Date upto, Date due, const PppOptions& o) {
  PppFigures f;
  f.days = static_cast<long>(upto - due);
  f.product = balance * static_cast<double>(f.days);
  if (o.annual()) {
    f.interest = f.product * o.rate / 36500.0;
  } else {
    f.product /= 30.0;
    f.interest = f.product * o.rate / 100.0;
  }
  return f;
}

bool ppp_payment_shown(const PppOptions& o, Date paid, Date due) { return (paid > due && o.late) || o.due || o.on_time; }

std::vector<PppRow> ppp_bill_rows(const PppBill& bill, const PppOptions& o, Date upto) {
  std::vector<PppRow> rows;
  auto start_row = [&rows] {
    PppRow r;
    r.bill_columns = rows.empty();
    return r;
  };
  for (const PppPayment& p : bill.payments) {
    if (!ppp_payment_shown(o, p.date, bill.due)) continue;
    const PppFigures f = ppp_payment_figures(p.amount, p.date, bill.due, o);
    PppRow r = start_row();
    r.payment = true;
    r.voucher = p.voucher;
    r.date = p.date;
    r.amount = p.amount;
    r.days = std::labs(f.days);
    r.product = std::fabs(f.product);
    r.interest = f.interest;
    rows.push_back(r);
  }
  // A balance left below half a paisa is a rounding remainder, not a balance.
  const double b = bill.balance();
  const bool overdue = upto > bill.due && money::significant(b);
  if (o.due && (rows.empty() || (o.interest_due && overdue))) {
    PppRow r = start_row();
    if (overdue) {
      const PppFigures f = ppp_overdue_figures(b, upto, bill.due, o);
      r.amount = b;
      r.days = f.days;
      if (o.interest_due) {
        r.product = std::fabs(f.product);
        r.interest = f.interest;
      } else {
        r.overdue_text = true;
      }
    }
    rows.push_back(r);
  }
  return rows;
}

// ---- opening --------------------------------------------------------------------------

PppOptions PPP::options() const {
  PppOptions o;
  o.due = INCLUDEDUE;
  o.interest_due = INTDUE;
  o.late = INCLUDELATE;
  o.on_time = INCLUDEONTIME;
  o.basis = MINTBASIS;
  o.rate = MINTRATE;
  return o;
}

bool PPP::EXPOSE(const Usual& title, const Usual& bill, const Usual& after, const Usual&, const Usual&,
                 const Usual&) {
  CBTITLE = title;
  CBBILLFILTER = bill;
  CBAFTERRUN = after;
  PARAMFILENAME = kParamKey;
  MVTSERIES = "   ";
  INCLUDEDUE = false;
  INTDUE = false;
  INCLUDELATE = true;
  INCLUDEONTIME = false;
  MINTBASIS = "M";
  const Usual yearly = setting("INTRATE");
  MINTRATE = yearly.is_number() ? yearly.as_double() / 12.0 : 0.0;
  MSCISNO = 0;
  MACISNO = std::string(7, ' ');
  INCLSUBSCH = false;
  Usual saved[9];
  if (util::RESTPARAMSUSER(kParamKey, saved)) {
    if (saved[0].is_string()) MVTSERIES = padded(saved[0].str(), 3);
    if (saved[1].is_logic()) INCLUDEDUE = saved[1].as_logic();
    if (saved[2].is_logic()) INTDUE = saved[2].as_logic();
    if (saved[3].is_logic()) INCLUDELATE = saved[3].as_logic();
    if (saved[4].is_logic()) INCLUDEONTIME = saved[4].as_logic();
    if (saved[5].is_string()) MINTBASIS = padded(saved[5].str(), 1);
    if (saved[6].is_number()) MINTRATE = saved[6].as_double();
    if (saved[7].is_number()) MSCISNO = whole(saved[7]);
    if (saved[8].is_string()) MACISNO = padded(saved[8].str(), 7);
  }
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return report::TBWINREPORT::EXPOSE(Usual("Party Payment Performance"));
}

bool PPP::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  LGETDATERANGE = true;
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  const Symbol edit("TBSINGLELINEEDIT"), box("TBCHECKBOX"), radio("TBRADIOBUTTON");
  ADDPARAM(1, 2, "Enter Series  :       ", 10, kSeries, 20, Usual(padded(CSERIESNAME, 20)),
           spec(rt::make_ref<data::CHARACTER20>()), edit, {}, {}, {}, Usual(Symbol("EVNTYPENAMESLE")),
           Usual("Report Parameters, Series"));
  ADDPARAM(2, 2, "Include Due Payments  ", 15, kDue, 1, Usual(INCLUDEDUE), logic, box, {}, {}, {}, {},
           Usual("Report Parameters, Include Due Payments"));
  ADDPARAM(2, 22, "Interest on OverDue   ", 15, kInterestDue, 1, Usual(INTDUE), logic, box, {}, {}, {}, {},
           Usual("Report Parameters, Interest on Overdue"));
  ADDPARAM(3, 2, "Include Late Payments ", 15, kLate, 1, Usual(INCLUDELATE), logic, box, {}, {}, {}, {},
           Usual("Report Parameters, Include Late Payments"));
  ADDPARAM(3, 22, "Include Timely Paid   ", 15, kOnTime, 1, Usual(INCLUDEONTIME), logic, box, {}, {}, {}, {},
           Usual("Report Parameters, Include Timely Paid"));
  // The group follows its buttons.
  ADDPARAM(5, 2, "Annual", 10, Symbol("MANNUAL"), 1, Usual(MINTBASIS == "A"), logic, radio, {}, {}, {}, {},
           Usual("Report Parameters, Interest Basis"));
  ADDPARAM(5, 14, "Monthly", 10, Symbol("MMONTHLY"), 1, Usual(MINTBASIS == "M"), logic, radio, {}, {}, {}, {},
           Usual("Report Parameters, Interest Basis"));
  ADDPARAM(4, 1.7, "Interest Basis", 10, kBasis, 18, Usual(MINTBASIS), spec(rt::make_ref<data::CHARACTER1>()),
           Symbol("TBRADIOBUTTONGROUP"), Usual(Array{Usual("A"), Usual("M")}), Usual(1L));
  ADDPARAM(6, 2, "Interest Rate % :", 11, kRate, 8, Usual::number(MINTRATE, 7, 4), spec(rt::make_ref<data::NUMERIC7_4>()), edit, {},
           {}, {}, {}, Usual("Report Parameters, Interest Rate"));
  ADDPARAM(7, 2, "Schedule Name :", 11, kSchedule, 30, Usual(padded(CSCHEDULENAME, 40)),
           spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
           Usual("Report Parameters, Schedule Name"));
  ADDPARAM(8, 2, "Include Sub Schedule", 15, kBelow, 1, Usual(INCLSUBSCH), logic, box);
  if (settings::global_logic("WITHCODES")) {
    ADDPARAM(9, 2, "A/c Name :", 11, kCode, 10, Usual(MACISNO), spec(rt::make_ref<data::CHARACTERFS>(7)), edit, {}, {},
             {}, Usual(Symbol("EACCOUNTCODESLE")), Usual("Report Parameters, Account Name"));
    ADDPARAM(9, 24, "-", 1, kName, 25, Usual(padded(CACCOUNTNAME, 40)), spec(rt::make_ref<data::CHARACTER40>()), edit,
             {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")), Usual("Report Parameters, Account Name"));
  } else {
    ADDPARAM(9, 2, "A/c Name :", 11, kName, 30, Usual(padded(CACCOUNTNAME, 40)),
             spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
             Usual("Report Parameters, Account Name"));
  }
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool PPP::POSTINIT(ui::ParamWindowBase* window) {
  if (auto* f = lookup(*this, kSeries)) {
    f->CREATETABLE({}, {}, true);
    if (!util::trim(MVTSERIES).empty()) f->RETURNVALUE(Usual(MVTSERIES));
  }
  if (auto* f = lookup(*this, kSchedule)) {
    f->CREATETABLE({}, {}, true);
    if (MSCISNO != 0) f->RETURNVALUE(Usual(MSCISNO));
  }
  auto* code = lookup(*this, kCode);
  auto* name = lookup(*this, kName);
  if (code) {
    code->CREATETABLE();
    if (name) name->CREATETABLE(code->TBTABLE, {}, true);
  } else if (name) {
    name->CREATETABLE({}, {}, true);
  }
  if (!util::trim(MACISNO).empty()) {
    if (code) code->set_value(Usual(util::trim(MACISNO)));
    if (name) name->RETURNVALUE(Usual(MACISNO));
  }
  if (gui::Control* c = GETCONTROL(kInterestDue)) {
    if (!INCLUDEDUE) {
      INTDUE = false;
      c->set_value(Usual(false));
    }
    c->set_enabled(INCLUDEDUE);
  }
  if (gui::Control* c = GETCONTROL(kOnTime)) {
    if (!INCLUDELATE) {
      INCLUDEONTIME = false;
      c->set_value(Usual(false));
    }
    c->set_enabled(INCLUDELATE);
  }
  FILTERACCOUNT();
  return report::TBWINREPORT::POSTINIT(window);
}

bool PPP::BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) {
  if (control) {
    auto follow = [this](Symbol leader, Symbol follower) {
      const bool on = ticked(GETPARAMVALUE(leader));
      if (gui::Control* c = GETCONTROL(follower)) {
        if (!on) c->set_value(Usual(false));
        c->set_enabled(on);
      }
    };
    if (control->name() == kDue) follow(kDue, kInterestDue);
    if (control->name() == kLate) follow(kLate, kOnTime);
    if (control->name() == kBelow) FILTERACCOUNT();
  }
  return report::TBWINREPORT::BUTTONCLICK(control, window);
}

void PPP::filter_accounts(bool below) {
  CSCHEDULELIST = " ";
  auto* f = lookup(*this, kName);
  auto* code = lookup(*this, kCode);
  auto* target = code ? code : f;  // the code field's list is the name field's too
  if (!target) return;
  if (!target->TBTABLE) target->CREATETABLE();
  auto* s = dynamic_cast<data::DBFSERVER*>(target->TBSERVER.get());
  if (MSCISNO == 0 || !s) {
    target->TBFILTER(Usual());
    return;
  }
  std::set<long> wanted{MSCISNO};
  std::string shown;
  if (below) {
    CSCHEDULELIST.clear();
    const Array schedules = POPSCHEDULE(MSCISNO);
    for (const Usual& n : schedules.items()) {
      wanted.insert(whole(n));
      CSCHEDULELIST += util::pad_left(std::to_string(whole(n)), 3, '0') + "\\";
    }
    shown = "padl(ACSCISNO,3,'0') $ '" + CSCHEDULELIST + "'";
  } else {
    shown = "ACSCISNO==" + std::to_string(MSCISNO);
  }
  // The schedule numbers are compared as values, never made part of the
  // filter's text.
  target->TBFILTER(Usual(rt::make_block(
      [s, wanted](Args) { return Usual(wanted.count(static_cast<long>(number_at(*s, "ACSCISNO"))) > 0); },
      shown)));
}

bool PPP::FILTERACCOUNT() {
  filter_accounts(ticked(GETPARAMVALUE(kBelow)));
  return true;
}

long PPP::credit_days_of(const std::string& series) const {
  data::OpenAs how = open_in("VT_SR", data::Access::ReadOnly, true);
  how.quiet = true;
  data::OpenedTable<data::accounting::VNTYPE> types(how);
  if (!types || !types->SEEK(Usual(padded(series, 3)))) return 0;
  return static_cast<long>(number_at(*types, "VTCREDITDY"));
}

bool PPP::TBSLEVALID_MVTNAME() {
  if (auto* f = lookup(*this, kSeries); f && !lookup_empty(f)) {
    MVTSERIES = padded(text(f->RETURNVALUE()), 3);
    NCREDITDAYS = credit_days_of(MVTSERIES);
  }
  return true;
}

bool PPP::TBSLEVALID_MSCNAME() {
  auto* f = lookup(*this, kSchedule);
  const bool empty = lookup_empty(f);
  MSCISNO = empty ? 0 : whole(f->RETURNVALUE());
  for (Symbol s : {kCode, kName})
    if (gui::Control* c = GETCONTROL(s)) c->set_enabled(!empty);
  if (!empty) FILTERACCOUNT();
  return true;
}

bool PPP::TBSLEVALID_MACISNO() {
  auto* code = lookup(*this, kCode);
  auto* name = lookup(*this, kName);
  if (!code || !name) return true;
  const std::string c = util::trim(rt::text_or_empty(code->VALUE()));
  if (c.empty())
    name->set_value(Usual(std::string(30, ' ')));
  else
    name->RETURNVALUE(Usual(padded(c, 7)));
  return true;
}

bool PPP::TBSLEVALID_MACNAME() {
  auto* code = lookup(*this, kCode);
  auto* name = lookup(*this, kName);
  if (!code || !name) return true;
  if (lookup_empty(name))
    code->set_value(Usual(std::string(7, ' ')));
  else
    code->set_value(Usual(util::trim(text(name->RETURNVALUE()))));
  return true;
}

Usual PPP::UPDATEPARAM(ui::ParamWindowBase* window) {
  auto refuse = [this](const char* message, Symbol field) {
    util::error_box(message);
    if (gui::Window* w = param_window_as_window())
      if (gui::Control* c = GETCONTROL(field)) w->set_focus(c);
    return Usual(false);
  };
  auto* series = lookup(*this, kSeries);
  if (lookup_empty(series)) return refuse("Empty Series", kSeries);
  auto* schedule = lookup(*this, kSchedule);
  if (lookup_empty(schedule)) return refuse("Empty Schedule Name ", kSchedule);
  CSERIESNAME = rt::text_or_empty(series->DISPLAYVALUE());
  MVTSERIES = padded(text(series->RETURNVALUE()), 3);
  NCREDITDAYS = credit_days_of(MVTSERIES);
  CSCHEDULENAME = rt::text_or_empty(schedule->DISPLAYVALUE());
  MSCISNO = whole(schedule->RETURNVALUE());
  auto* name = lookup(*this, kName);
  if (lookup_empty(name)) {
    MACISNO = std::string(7, ' ');
    CACCOUNTNAME.clear();
  } else {
    MACISNO = padded(text(name->RETURNVALUE()), 7);
    CACCOUNTNAME = rt::text_or_empty(name->DISPLAYVALUE());
  }
  if (auto* code = lookup(*this, kCode)) {
    const std::string c = util::trim(rt::text_or_empty(code->VALUE()));
    MACISNO = padded(c, 7);
  }
  INCLUDEDUE = ticked(GETPARAMVALUE(kDue));
  INTDUE = INCLUDEDUE && ticked(GETPARAMVALUE(kInterestDue));
  INCLUDELATE = ticked(GETPARAMVALUE(kLate));
  INCLUDEONTIME = INCLUDELATE && ticked(GETPARAMVALUE(kOnTime));
  const std::string basis = text(GETPARAMVALUE(kBasis));
  if (!basis.empty()) MINTBASIS = padded(basis, 1);
  const Usual rate = GETPARAMVALUE(kRate);
  if (rate.is_number()) MINTRATE = rate.as_double();
  INCLSUBSCH = ticked(GETPARAMVALUE(kBelow));
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool PPP::DESTROY(ui::ParamWindowBase* window) {
  for (Symbol s : {kSeries, kSchedule, kCode, kName})
    if (auto* f = lookup(*this, s)) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

// ---- columns ------------------------------------------------------------------------------

bool PPP::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  auto amount = [](const char* font, bool totals, const char* role, const char* picture) {
    report::TBREPORTCOL::Options o = col_options(2, font, totals, role);
    o.picture = side_picture(picture);
    return o;
  };
  BILLNOCOL = ADDCOLUMN(Symbol("BILLNOCOL"), "Bill No.", rt::make_ref<data::CHARACTERFS>(11),
                        col_options(1, "FONTSMALL", false, "CAP"));
  BILLDTCOL = ADDCOLUMN(Symbol("BILLDTCOL"), "Date", rt::make_ref<data::CHARACTERFS>(6),
                        col_options(1, "FONTCONTINUE", false, "COL"));
  NETAMTCOL = ADDCOLUMN(Symbol("NETAMTCOL"), "Net Amount", rt::make_ref<data::NUMERICFS>(14, 2),
                        amount("FONTCONTINUE", true, "VALUE", kAmountPicture));
  AMTPAIDCOL = ADDCOLUMN(Symbol("AMTPAIDCOL"), "Amount Paid", rt::make_ref<data::NUMERICFS>(14, 2),
                         amount("FONTCONTINUE", true, "VALUE", kAmountPicture));
  DUEBALCOL = ADDCOLUMN(Symbol("DUEBALCOL"), "Due Balance", rt::make_ref<data::NUMERICFS>(14, 2),
                        amount("FONTCONTINUE", true, "VALUE", kAmountPicture));
  DUEONCOL = ADDCOLUMN(Symbol("DUEONCOL"), "Due On", rt::make_ref<data::CHARACTERFS>(6),
                       col_options(1, "FONTCONTINUE", false, "CAP"));
  PVHNOCOL = ADDCOLUMN(Symbol("PVHNOCOL"), "P.V. No.", rt::make_ref<data::CHARACTERFS>(10),
                       col_options(1, "FONTCONTINUE", false, "COL"));
  TRANDTCOL = ADDCOLUMN(Symbol("TRANDTCOL"), "Date", rt::make_ref<data::CHARACTERFS>(6),
                        col_options(1, "FONTCONTINUE", false, "COL"));
  AMTCOL = ADDCOLUMN(Symbol("AMTCOL"), "Amount", rt::make_ref<data::NUMERICFS>(14, 2),
                     amount("FONTCONTINUE", true, "COL", kAmountPicture));
  DAYSCOL = ADDCOLUMN(Symbol("DAYSCOL"), "Days", rt::make_ref<data::NUMERICFS>(4),
                      col_options(2, "FONTCONTINUE", false, "COL"));
  auto product = col_options(2, "FONTCONTINUE", true, "COL");
  product.picture = Usual("999999999999");
  PRODUCTCOL = ADDCOLUMN(Symbol("PRODUCTCOL"), "Product", rt::make_ref<data::NUMERICFS>(12, 2), product);
  INTRESTCOL = ADDCOLUMN(Symbol("INTRESTCOL"), Usual(ppp_interest_caption(MINTRATE)), rt::make_ref<data::NUMERICFS>(12),
                         amount("FONTCONTINUE", true, "COL", "999999.99"));
  return true;
}

// ---- the run --------------------------------------------------------------------------------

void PPP::print_rows(const PppBill& bill, const std::vector<PppRow>& rows, data::accounting::ACCOUNT& account) {
  for (const PppRow& r : rows) {
    if (r.bill_columns) {
      if (FIRSTTIME) {
        const Array heading = account.ACCOUNTHEADING(Usual(rt::Ref<rt::Object>(this)));
        QOUTROW(heading.empty() ? Usual(std::string()) : heading[1]);
        FIRSTTIME = false;
      }
      BILLNOCOL->VALUE(Usual(bill.number));
      BILLDTCOL->VALUE(Usual(short_date(bill.date)));
      NETAMTCOL->VALUE(Usual(bill.net));
      AMTPAIDCOL->VALUE(Usual(bill.paid));
      DUEBALCOL->VALUE(Usual(bill.balance()));
      DUEONCOL->VALUE(Usual(short_date(bill.due)));
    } else {
      BILLNOCOL->VALUE(Usual(bill.number));
    }
    if (r.payment) {
      PVHNOCOL->VALUE(Usual(r.voucher));
      TRANDTCOL->VALUE(Usual(short_date(r.date)));
    }
    if (r.amount) AMTCOL->VALUE(Usual(*r.amount));
    if (r.days) DAYSCOL->VALUE(Usual(*r.days));
    if (r.product) PRODUCTCOL->VALUE(Usual(*r.product));
    if (r.overdue_text) PRODUCTCOL->TEXTVALUE("Over Due");
    if (r.interest) INTRESTCOL->VALUE(Usual(*r.interest));
    QOUTCOLS(Symbol("DATA"));
    EMPTYALLCOLS();
  }
}

bool PPP::START() {
  rt::Ref<PPP> keep(this);
  auto after_run = [this] {
    if (CBAFTERRUN.is_block()) CBAFTERRUN.eval({});
  };
  const Date from = DATEFROM, upto = DATEUPTO;
  if (!from.empty() && !upto.empty() && from > upto) {
    after_run();
    return true;
  }
  LPRINTLINE = false;
  const Usual saved[] = {Usual(MVTSERIES), Usual(INCLUDEDUE),  Usual(INTDUE),        Usual(INCLUDELATE),
                         Usual(INCLUDEONTIME), Usual(MINTBASIS), Usual(MINTRATE),     Usual(MSCISNO),
                         Usual(MACISNO)};
  util::SAVEPARAMSUSER(kParamKey, saved);
  REPONAME = "Party Payment Performance From " + from.dtoc() + " Upto " + upto.dtoc();
  const PppOptions o = options();
  const PppBills selector = ppp_bill_selector(o);
  const double eps = money::kTolerance;
  if (NCREDITDAYS == 0 && !util::trim(MVTSERIES).empty()) NCREDITDAYS = credit_days_of(MVTSERIES);

  data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SR", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_AC", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::GRLEDGER> payments(open_in("GL_SR", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::LINK> links(open_in("LINKD_SR", data::Access::ReadOnly, true));
  for (const auto& [ok, what, why] : {std::tuple{accounts.used(), "account", accounts.failure()},
                                      std::tuple{ledger.used(), "ledger", ledger.failure()},
                                      std::tuple{payments.used(), "ledger", payments.failure()}}) {
    if (!ok) {
      util::error_box(std::string("Party Payment Performance: the ") + what + " table could not be opened." +
                      (why.empty() ? std::string() : "\r\n" + why));
      PRINTOFF(true, {}, true);
      after_run();
      return true;
    }
  }
  util::NotificationPause quiet_accounts(*accounts), quiet_ledger(*ledger), quiet_payments(*payments);

  HEADLINE = Array();
  if (CBTITLE.is_block()) {
    const std::string title = text(CBTITLE.eval({}));
    if (!title.empty())
      HEADLINE.add(Usual(Array{Usual(FONT.DS + title + FONT.DS_OFF), Usual(PAGEWIDTH), Usual(3L),
                               Usual(Symbol("FONTLARGE"))}));
  }
  PRINTHEADING();

  one_account_ = !util::trim(MACISNO).empty();
  std::set<long> wanted{MSCISNO};
  if (!one_account_ && INCLSUBSCH) {
    const Array below = POPSCHEDULE(MSCISNO);
    for (const Usual& n : below.items()) wanted.insert(whole(n));
  }
  const std::string chosen = MACISNO;
  bool found = true;
  if (one_account_) {
    accounts->SETORDER(Usual("AC_SR"));
    found = accounts->SEEK(Usual(padded(MACISNO, 7)));
  } else {
    accounts->SETORDER(Usual("AC_SC"));
    if (INCLSUBSCH)
      accounts->GOTOP();
    else
      accounts->SEEK(Usual(util::pad_left(std::to_string(MSCISNO), 3, '0')), Usual(true));
  }
  const std::string series = padded(MVTSERIES, 3);
  for (; found && CONTINUED && !accounts->EOF_(); accounts->SKIP(1)) {
    if (!one_account_) {
      const long sched = static_cast<long>(number_at(*accounts, "ACSCISNO"));
      if (!INCLSUBSCH && sched != MSCISNO) break;
      if (!wanted.count(sched)) continue;
    }
    const std::string code = padded(text_at(*accounts, "ACISNO"), 7);
    const std::int64_t at = accounts->RECNO();
    MACISNO = code;
    FIRSTTIME = true;
    for (ledger->SEEK(Usual(code + from.dtos()), Usual(true));
         CONTINUED && !ledger->EOF_() && padded(text_at(*ledger, "GLACISNO"), 7) == code &&
         !(date_at(*ledger, "GLDATE") > upto);
         ledger->SKIP(1)) {
      if (padded(text_at(*ledger, "GLVTSERIES"), 3) != series) continue;
      if (CBBILLFILTER.is_block() && !rt::is_true(CBBILLFILTER.eval({}))) continue;
      const double link = number_at(*ledger, "GLLINK"), linked = number_at(*ledger, "GLLINKED");
      const double net = number_at(*ledger, "GLAMOUNT");
      if (!ppp_bill_taken(selector, net + link + linked, linked, eps)) continue;
      PppBill bill;
      bill.date = date_at(*ledger, "GLDATE");
      bill.due = ppp_due_date(date_at(*ledger, "GLDUEDATE"), bill.date, NCREDITDAYS);
      bill.net = net;
      bill.paid = link + linked;
      const std::string reference = util::trim(text_at(*ledger, "GLREFVNO"));
      const std::string number = text_at(*ledger, "GLVHNO");
      bill.number = reference.empty() ? padded(text_at(*ledger, "GLVTSERIES"), 3) + "-" + number : reference;
      if (links) {
        const std::string key = series + padded(number, 6) + padded(text_at(*ledger, "GLISNO"), 2);
        for (links->SEEK(Usual(key)); !links->EOF_() &&
                                       padded(text_at(*links, "LINKEDGLSR"), 3) + padded(text_at(*links, "LINKEDGLVN"), 6) +
                                               padded(text_at(*links, "LINKEDGLIS"), 2) ==
                                           key;
             links->SKIP(1)) {
          const std::string by_series = padded(text_at(*links, "LINKGLSR"), 3);
          const std::string by_number = padded(text_at(*links, "LINKGLVN"), 6);
          // A link whose paying line is gone has no payment date: left out.
          if (!payments->SEEK(Usual(by_series + by_number + padded(text_at(*links, "LINKGLIS"), 2)))) continue;
          const Date own_due = date_at(*payments, "GLDUEDATE");
          bill.payments.push_back({by_series + "-" + by_number,
                                   own_due.empty() ? date_at(*payments, "GLDATE") : own_due,
                                   number_at(*links, "LINKAMOUNT")});
        }
      }
      print_rows(bill, ppp_bill_rows(bill, o, upto), *accounts);
    }
    // The heading's look-ups may have moved the account table.
    accounts->GOTO(at);
    if (!FIRSTTIME) {
      PRINTTOTALS(1, true, Usual(Symbol("SINGLE")), Usual(Symbol("DOUBLE")));
      QOUTROW();
    }
    if (one_account_) break;
  }
  if (!one_account_) PRINTTOTALS(2);
  // The account walked last is no choice of the user's.
  MACISNO = chosen;
  PRINTOFF();
  after_run();
  return true;
}

const rt::ClassInfo& PPP::klass() {
  auto self = [](rt::Object& o) -> PPP& { return static_cast<PPP&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("PPP", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PPP>()); })
          .method("TBSLEVALID_MVTNAME",
                  [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MVTNAME()); })
          .method("TBSLEVALID_MSCNAME",
                  [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MSCNAME()); })
          .method("TBSLEVALID_MACISNO",
                  [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACISNO()); })
          .method("TBSLEVALID_MACNAME",
                  [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACNAME()); })
          .method("FILTERACCOUNT", [self](rt::Object& o, Args) { return Usual(self(o).FILTERACCOUNT()); })
          .access("MVTSERIES", [self](rt::Object& o) { return Usual(self(o).MVTSERIES); })
          .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
          .access("MACISNO", [self](rt::Object& o) { return Usual(self(o).MACISNO); })
          .access("MINTRATE", [self](rt::Object& o) { return Usual(self(o).MINTRATE); })
          .access("CSCHEDULELIST", [self](rt::Object& o) { return Usual(self(o).CSCHEDULELIST); })
          .access("BILLNOCOL", [self](rt::Object& o) { return column_value(self(o).BILLNOCOL); })
          .access("INTRESTCOL", [self](rt::Object& o) { return column_value(self(o).INTRESTCOL); });
  return c;
}

void register_ppp_class() { rt::register_class(PPP::klass()); }

}  // namespace quim::accounting::receivables
