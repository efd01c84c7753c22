#include "accounting/receivables/ageingrem.h"

#include <algorithm>
#include <cmath>

#include "accounting/receivables/ageing.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/error.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/savedparams.h"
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

namespace {

const char* const kParamKey = "WM200084.REP";
const char* const kDefaultPeriods = "121,91,61,31,0,30";
constexpr std::size_t kPeriods = 5;
const Symbol kDate("MDATE"), kPeriod("MPERIOD"), kSchedule("MSCNAME"), kAccount("MACNAME"), kHead("MPRINTHEAD"),
    kInterest("MPRINTINTER");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

Usual setting(const char* name) { return data::global_setting(Symbol(name)); }
Date setting_date(const char* name) {
  const Usual v = setting(name);
  return v.is_date() ? v.as_date() : Date();
}
bool ticked(const Usual& v) { return v.is_logic() && v.as_logic(); }
using money::round2;

// A number in a field of `width` positions, trimmed; asterisks when it
// does not fit.
std::string in_positions(long n, std::size_t width) {
  const std::string t = std::to_string(n);
  return t.size() > width ? std::string(width, '*') : t;
}

Usual two_lines(std::string upper, std::string lower) { return Usual(Array{Usual(std::move(upper)), Usual(std::move(lower))}); }

report::TBREPORTCOL::Options amount_options(bool printable = true) {
  report::TBREPORTCOL::Options o = report::column_options(2, "FONTCONTINUE", printable, printable);
  o.picture = Usual(std::string("#########.##"));
  return o;
}

}  // namespace

// ---- the rules --------------------------------------------------------------------------

std::vector<long> reminder_periods(std::string_view text) {
  std::vector<long> p = ageing_limits(text);
  p.resize(kPeriods, 0);
  return p;
}

std::vector<std::string> reminder_captions(const std::vector<long>& periods) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < periods.size(); ++k) {
    if (k == 0) {
      out.push_back(padded(std::to_string(periods[0]), 4) + " or More ");
      continue;
    }
    const std::string range = in_positions(periods[k], 3) + "-" + in_positions(periods[k - 1] - 1, 3);
    out.push_back(util::pad_left(range, 7) + " Days ");
  }
  return out;
}

std::optional<std::size_t> reminder_period(const std::vector<long>& periods, long days) {
  for (std::size_t k = 0; k < periods.size(); ++k)
    if (days >= periods[k]) return k;
  return std::nullopt;
}

ReminderLetter reminder_letter(double balance, const std::vector<long>& periods, Date as_on, Date books_start,
                               const std::function<std::optional<ReminderPosting>()>& next, double eps,
                               const std::function<bool()>& stopped) {
  ReminderLetter letter;
  if (!(balance < 0) || std::fabs(balance) <= eps) return letter;
  const long first = periods.empty() ? 0 : periods[0];
  double remainder = balance;
  std::vector<ReminderRow> bills;  // newest first
  while (std::fabs(remainder) > eps && !(stopped && stopped())) {
    const std::optional<ReminderPosting> p = next();
    if (!p) break;
    if (!(remainder < 0 && p->open < 0)) continue;  // credits and settled bills
    const double part = std::min(std::fabs(remainder), std::fabs(p->open));
    remainder += part;
    ReminderRow r;
    r.date = p->date;
    r.number = p->number;
    r.due = p->due.empty() ? p->date : p->due;
    r.days = static_cast<long>(as_on - p->date);
    r.bill = std::fabs(p->amount);
    r.part = part;
    r.period = reminder_period(periods, r.days);
    r.interest = round2(static_cast<double>(r.days) * part / 365.0);
    if (r.days >= first) letter.overdue += part;
    bills.push_back(std::move(r));
    letter.printed = true;
  }
  if (remainder < 0 && std::fabs(remainder) > eps) {
    // What no bill covers dates from the start of the books.
    const long age = books_start.empty() ? 0 : static_cast<long>(as_on - books_start);
    const double rest = std::fabs(remainder);
    if (age >= first) letter.overdue += rest;
    if (const std::optional<std::size_t> k = reminder_period(periods, age)) {
      ReminderRow r;
      r.date = books_start;
      r.number = " Op. Bal.  ";
      r.days = age;
      r.bill = rest;
      r.part = rest;
      r.period = k;
      r.interest = round2(static_cast<double>(age) * rest / 365.0);
      r.opening = true;
      letter.rows.push_back(std::move(r));
      letter.printed = true;
    }
  }
  for (auto it = bills.rbegin(); it != bills.rend(); ++it) letter.rows.push_back(std::move(*it));
  letter.overdue = round2(letter.overdue);
  return letter;
}

std::string overdue_sentence(double overdue, long first_period) {
  if (overdue == 0) return {};
  std::string s = "Please note that a sum of Rs. " + util::trim(util::TRAN(Usual(overdue), "999999999.99")) +
                  " is outstanding";
  if (first_period != 0)
    s += " for more than " + util::pad_left(std::to_string(first_period), 4) + " days.";
  else
    s += ".";
  return s;
}

// ---- opening ------------------------------------------------------------------------------

AGEINGREM::~AGEINGREM() { close_tables(); }

bool AGEINGREM::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  PARAMFILENAME = kParamKey;
  MDATE = setting_date("CURRENTDATE");
  MPERIOD = padded(kDefaultPeriods, 30);
  MSCISNO = 0;
  MACISNO = std::string(7, ' ');
  MSCNAME = std::string(40, ' ');
  MACNAME = std::string(30, ' ');
  MPRINTHEAD = false;
  MPRINTINTER = false;
  Usual saved[5];
  if (util::RESTPARAMSUSER(kParamKey, saved)) {
    if (saved[0].is_date() && !saved[0].as_date().empty()) MDATE = saved[0].as_date();
    if (saved[1].is_string()) MPERIOD = padded(saved[1].str(), 30);
    if (saved[2].is_number()) MSCISNO = static_cast<long>(saved[2].as_double());
    if (saved[3].is_string()) MACISNO = padded(saved[3].str(), 7);
    if (saved[4].is_logic()) MPRINTHEAD = saved[4].as_logic();
  }
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return READPARAM(Usual("Reminder"), Usual(Array{Usual(0L), Usual(0L)}), Usual("Reminder Letter"));
}

bool AGEINGREM::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  const Symbol edit("TBSINGLELINEEDIT"), box("TBCHECKBOX");
  ADDPARAM(1, 2, "Enter current date  :", 15, kDate, 10, Usual(MDATE), spec(rt::make_ref<data::DATEFS>()), edit, {},
           {}, {}, {}, Usual("Report Parameters, Current Date"));
  ADDPARAM(2, 2, "Ageing Period (Days):", 15, kPeriod, 30, Usual(MPERIOD), spec(rt::make_ref<data::CHARACTER30>()),
           edit, {}, {}, {}, {}, Usual("Report Parameters, Ageing Period"));
  ADDPARAM(3, 2, "Enter Schedule Name :", 15, kSchedule, 30, Usual(padded(MSCNAME, 40)),
           spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
           Usual("Report Parameters, Schedule Name"));
  ADDPARAM(4, 2, "Enter Account  Name :", 15, kAccount, 30, Usual(padded(MACNAME, 40)),
           spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
           Usual("Report Parameters, Account Name"));
  ADDPARAM(5, 2, "Print Company Heading", 20, kHead, 1, Usual(MPRINTHEAD), logic, box, {}, {}, {}, {},
           Usual("Report Parameters, Print company Heading"));
  ADDPARAM(6, 2, "Print Interest", 20, kInterest, 1, Usual(MPRINTINTER), logic, box, {}, {}, {}, {},
           Usual("Report Parameters, Print Interest"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool AGEINGREM::POSTINIT(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
    f->CREATETABLE({}, {}, true);
    if (MSCISNO != 0) f->RETURNVALUE(Usual(MSCISNO));
  }
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccount))) {
    f->CREATETABLE({}, {}, true);
    if (!util::trim(MACISNO).empty()) f->RETURNVALUE(Usual(MACISNO));
  }
  open_tables();
  return report::TBWINREPORT::POSTINIT(window);
}

bool AGEINGREM::TBSLEVALID_MSCNAME() {
  auto* schedule = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule));
  gui::Control* account = GETCONTROL(kAccount);
  if (!account) return true;
  const bool none = !schedule || util::trim(rt::text_or_empty(schedule->VALUE())).empty();
  if (!none) {
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(account)) f->RETURNVALUE(Usual(std::string(7, ' ')));
  }
  account->set_enabled(none);
  return true;
}

Usual AGEINGREM::UPDATEPARAM(ui::ParamWindowBase* window) {
  auto refuse = [this](const std::string& text, Symbol field) {
    util::error_box(text);
    if (gui::Window* w = param_window_as_window())
      if (gui::Control* c = GETCONTROL(field)) w->set_focus(c);
    return Usual(false);
  };
  const Usual date = GETPARAMVALUE(kDate);
  if (date.is_date()) MDATE = date.as_date();
  MPERIOD = padded(rt::text_or_empty(GETPARAMVALUE(kPeriod)), 30);
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule));
      f && !util::trim(rt::text_or_empty(f->VALUE())).empty()) {
    MSCNAME = rt::text_or_empty(f->DISPLAYVALUE());
    const Usual n = f->RETURNVALUE();
    MSCISNO = n.is_number() ? static_cast<long>(n.as_double()) : 0;
  } else {
    MSCISNO = 0;
    MSCNAME.clear();
  }
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccount));
      f && !util::trim(rt::text_or_empty(f->VALUE())).empty()) {
    MACNAME = rt::text_or_empty(f->DISPLAYVALUE());
    MACISNO = padded(rt::text_or_empty(f->RETURNVALUE()), 7);
  } else {
    MACISNO.clear();
    MACNAME.clear();
  }
  MPRINTHEAD = ticked(GETPARAMVALUE(kHead));
  MPRINTINTER = ticked(GETPARAMVALUE(kInterest));
  if (util::trim(MACISNO).empty() && MSCISNO == 0) return refuse("Please Enter Account", kAccount);
  const std::string refusal = ageing_limits_refusal(ageing_limits(MPERIOD));
  if (!refusal.empty()) return refuse(refusal, kPeriod);
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool AGEINGREM::SETDEFAULTVALUES(bool first_time) {
  DAYSARRAY.clear();
  return report::TBWINREPORT::SETDEFAULTVALUES(first_time);
}

bool AGEINGREM::DESTROY(ui::ParamWindowBase* window) {
  for (Symbol s : {kSchedule, kAccount})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(s))) f->DESTROY();
  close_tables();
  return report::TBWINREPORT::DESTROY(window);
}

bool AGEINGREM::tables_open() const {
  for (const auto* s : {&ACCOUNT, &GRLEDGER, &LINK})
    if (!*s || !(*s)->USED()) return false;
  return true;
}

bool AGEINGREM::open_tables() {
  struct Wanted {
    rt::Ref<data::DBFSERVER>* slot;
    const char* table;
    const char* order;
    const char* what;
  };
  const Wanted wanted[] = {{&ACCOUNT, "ACCOUNT", "AC_SC", "account"},
                           {&GRLEDGER, "GRLEDGER", "GL_AC", "ledger"},
                           {&LINK, "LINK", "LINKD_SR", "bill link"}};
  for (const Wanted& w : wanted) {
    if (*w.slot && (*w.slot)->USED()) continue;
    data::OpenAs how;
    how.access = data::Access::ReadOnly;
    how.order = Usual(w.order);
    how.optional = true;
    how.quiet = true;
    rt::Ref<data::DBFSERVER> s = data::accounting::open_declared(w.table, data::unopened());
    bool missing = false;
    std::string why;
    if (!data::open_as(*s, how, &missing, &why) && !missing) {
      util::error_box(std::string("Reminder: the ") + w.what + " table could not be opened." +
                      (why.empty() ? std::string() : "\r\n" + why));
      return false;
    }
    *w.slot = s;
  }
  return true;
}

void AGEINGREM::close_tables() {
  for (auto* slot : {&ACCOUNT, &GRLEDGER, &LINK}) {
    rt::Ref<data::DBFSERVER> s = std::move(*slot);
    *slot = {};
    if (!s) continue;
    try {
      if (s->USED()) s->CLOSE();
    } catch (const rt::RuntimeError& e) {
      data::inventory::log_line(std::string("Reminder: a table did not close: ") + e.what());
    }
  }
}

// ---- columns --------------------------------------------------------------------------------

bool AGEINGREM::DEFINECOLUMNS() {
  DAYSARRAY.clear();
  COLCOMPRESS(true);
  if (MPRINTINTER) COLELITE(true);
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), two_lines(util::DTOC2(MDATE), "Date"), rt::make_ref<data::DATEFSYY>(),
                      report::column_options(1, "FONTSMALL"));
  BILLNOCOL = ADDCOLUMN(Symbol("BILLNOCOL"), two_lines("", "No."), rt::make_ref<data::CHARACTERFS>(12),
                        report::column_options(1, "FONTCONTINUE"));
  DUEDATECOL = ADDCOLUMN(Symbol("DUEDATECOL"), two_lines("", "Due Date"), rt::make_ref<data::CHARACTERFS>(8),
                         report::column_options(1, "FONTCONTINUE"));
  auto days = report::column_options(2, "FONTCONTINUE");
  days.picture = Usual(std::string("####"));
  DUEDAYSCOL = ADDCOLUMN(Symbol("DUEDAYSCOL"), two_lines("", "Days"), rt::make_ref<data::NUMERICFS>(4, 0), days);
  AMOUNTCOL = ADDCOLUMN(Symbol("AMOUNTCOL"), two_lines("BILL", "Amount"), rt::make_ref<data::NUMERICFS>(12, 2),
                        amount_options());
  const std::vector<long> periods = reminder_periods(MPERIOD);
  const std::vector<std::string> captions = reminder_captions(periods);
  for (std::size_t k = 0; k < periods.size(); ++k) {
    const std::string name = "DaysCol" + util::pad_left(std::to_string(k + 1), 3, '0');
    auto col = ADDCOLUMN(Symbol(name), two_lines(k + 1 == periods.size() ? "AGEING PERIOD" : "", captions[k]),
                         rt::make_ref<data::NUMERICFS>(12, 2), amount_options());
    DAYSARRAY.emplace_back(periods[k], col);
  }
  OUTSTNCOL = ADDCOLUMN(Symbol("OUTSTNCOL"), two_lines("Net", "outstanding"), rt::make_ref<data::NUMERICFS>(12, 2),
                        amount_options());
  INTERCOL = ADDCOLUMN(Symbol("INTERCOL"), two_lines("", "Interest"), rt::make_ref<data::NUMERICFS>(12, 2),
                       amount_options(MPRINTINTER));
  return true;
}

// ---- the run ------------------------------------------------------------------------------------

void AGEINGREM::print_letter(data::DBFSERVER& addresses, double balance, const ReminderLetter& letter) {
  data::DBFSERVER& a = *ACCOUNT;
  const std::string code = padded(text_at(a, "ACISNO"), 7);
  std::string address[3];
  if (addresses.USED() && addresses.SEEK(Usual(code)))
    for (int i = 0; i < 3; ++i) address[i] = text_at(addresses, ("ACADDRESS" + std::to_string(i + 1)).c_str());

  QOUTROW(Usual(FONT.DS + "M/s " + padded(text_at(a, "ACPNAME"), 30)));
  for (const std::string& line : address) QOUTROW(Usual("    " + line));
  QOUTROW(Usual("    " + text_at(a, "ACSTATION") + FONT.DS_OFF));
  QOUTROW(Usual("Sub: Outstanding bills as on " + util::DTOC2(MDATE)));
  QOUTROW(Usual(std::string(37, '-')));
  for (int i = 0; i < 3; ++i) QOUTROW(Usual(""));
  QOUTROW(Usual("Dear sir,"));
  for (int i = 0; i < 3; ++i) QOUTROW(Usual(""));
  QOUTROW(Usual("The following bills are outstanding as on the above date as per our records."));
  QOUTROW(Usual("You are kindly requested to arrange for the payments at the earliest."));
  QOUTROW(Usual(""));
  QOUTHZLINE();
  QOUTCOLS(Symbol("CAPTION"));
  QOUTHZLINE();

  for (const ReminderRow& r : letter.rows) {
    EMPTYALLCOLS();
    DATECOL->VALUE(Usual(r.date));
    BILLNOCOL->VALUE(Usual(r.number));
    DUEDATECOL->VALUE(Usual(r.opening || r.due.empty() ? std::string() : util::DTWORDS(r.due).substr(0, 6)));
    DUEDAYSCOL->VALUE(Usual(r.days));
    AMOUNTCOL->VALUE(Usual(r.bill));
    if (r.period && *r.period < DAYSARRAY.size()) DAYSARRAY[*r.period].second->VALUE(Usual(r.part));
    OUTSTNCOL->VALUE(Usual(r.part));
    if (MPRINTINTER) INTERCOL->VALUE(Usual(r.interest));
    QOUTCOLS(Symbol("DATA"));
  }

  PRINTTOTALS(1, true, Usual(Symbol("FULLLINE")), Usual(Symbol("NONE")));
  const Usual width(COLSPRNWIDTH()), right(2L), small(Symbol("FONTSMALL"));
  QOUTROW(Usual(FONT.COMPRESS + util::pad_left(std::string(14, '-'), 125) + FONT.COMP_OFF), width, right, small);
  QOUTROW(Usual(FONT.COMPRESS + util::pad_left("A/C BALANCE " + util::ACTTRANS(balance, "9999999999.99"), 125) +
                FONT.COMP_OFF),
          width, right, small);
  QOUTHZLINE();
  QOUTEMPTYLINE();
  QOUTEMPTYLINE();
  const long first = DAYSARRAY.empty() ? 0 : DAYSARRAY.front().first;
  QOUTROW(Usual(overdue_sentence(letter.overdue, first)));
  QOUTROW(Usual("Please arrange for remittance of this amount immediately."));
  QOUTEMPTYLINE();
  QOUTEMPTYLINE();
  QOUTROW(Usual("Thanking you,"));
  QOUTEMPTYLINE();
  QOUTEMPTYLINE();
  QOUTROW(Usual("Yours Truly"));
  QOUTROW(Usual("for " + util::trim(COMPANY)));
  for (int i = 0; i < 3; ++i) QOUTEMPTYLINE();
  QOUTROW(Usual("Authorised Signatory"));
  PAGEBREAK();
  ++letters_;
}

bool AGEINGREM::START() {
  rt::Ref<AGEINGREM> keep(this);
  letters_ = 0;
  CONTINUED = true;
  const Usual saved[] = {Usual(MDATE), Usual(MPERIOD), Usual(MSCISNO), Usual(MACISNO), Usual(MPRINTHEAD)};
  util::SAVEPARAMSUSER(kParamKey, saved);
  REPONAME.clear();
  if (MPRINTHEAD) {
    PRINTCOMPANY(Usual(true));
  } else {
    LPRINTCOMP = false;
    LPRINTLINE = false;
  }
  if (!open_tables() || !tables_open()) {
    PRINTOFF(true, {}, false);
    return true;
  }
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual("ACADD_SR");
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> addresses(data::accounting::open_declared("ACADDRES", data::unopened()), how);

  auto* ledger = dynamic_cast<data::accounting::GRLEDGER*>(GRLEDGER.get());
  data::DBFSERVER& accounts = *ACCOUNT;
  const std::vector<long> periods = [this] {
    std::vector<long> p;
    for (const auto& [bound, col] : DAYSARRAY) p.push_back(bound);
    return p.empty() ? reminder_periods(MPERIOD) : p;
  }();
  const Date start = setting_date("SDATE");
  const double eps = money::kTolerance;
  const bool one_account = !util::trim(MACISNO).empty();

  if (!one_account) {
    accounts.SETORDER(Usual("AC_SC"));
    accounts.SEEK(Usual(util::pad_left(std::to_string(MSCISNO), 3, '0')), Usual(true));
  } else {
    accounts.SETORDER(Usual("AC_SR"));
    if (accounts.SEEK(Usual(padded(MACISNO, 7))))
      MSCISNO = static_cast<long>(std::lround(number_at(accounts, "ACSCISNO")));
  }
  while (!accounts.EOF_() && CONTINUED &&
         static_cast<long>(std::lround(number_at(accounts, "ACSCISNO"))) == MSCISNO) {
    const std::string code = padded(text_at(accounts, "ACISNO"), 7);
    if (one_account && code != padded(MACISNO, 7)) break;
    const double balance = round2(number_at(accounts, "ACOPBAL") + (ledger ? ledger->GETREPBAL(code, MDATE) : 0.0));
    if (balance < 0 && ledger) {
      GRLEDGER->SETORDER(Usual("GL_AC"));
      GRLEDGER->SEEK(Usual(code + (MDATE + 1).dtos()), Usual(true));
      GRLEDGER->SKIP(-1);
      bool first = true;
      auto next = [&]() -> std::optional<ReminderPosting> {
        if (!first) GRLEDGER->SKIP(-1);
        first = false;
        if (GRLEDGER->BOF() || GRLEDGER->EOF_()) return std::nullopt;
        if (padded(text_at(*GRLEDGER, "GLACISNO"), 7) != code) return std::nullopt;
        ReminderPosting p;
        p.date = date_at(*GRLEDGER, "GLDATE");
        if (MDATE < p.date) return std::nullopt;
        const std::string ref = util::trim(text_at(*GRLEDGER, "GLREFVNO"));
        p.number = !ref.empty() ? ref
                                : padded(text_at(*GRLEDGER, "GLVTSERIES"), 3) + "-" + text_at(*GRLEDGER, "GLVHNO");
        p.due = date_at(*GRLEDGER, "GLDUEDATE");
        p.amount = number_at(*GRLEDGER, "GLAMOUNT") + number_at(*GRLEDGER, "GLLINK");
        p.open = ledger->GLDUEAMT(MDATE, LINK.get());
        return p;
      };
      const ReminderLetter letter =
          reminder_letter(balance, periods, MDATE, start, next, eps, [this] { return !CONTINUED; });
      // A letter starts only when it has a table to show.
      if (letter.printed) print_letter(*addresses, balance, letter);
    }
    if (one_account) break;
    accounts.SKIP(1);
  }
  PRINTOFF(true, {}, false);
  return true;
}

const rt::ClassInfo& AGEINGREM::klass() {
  auto self = [](rt::Object& o) -> AGEINGREM& { return static_cast<AGEINGREM&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("AGEINGREM", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<AGEINGREM>()); })
          .method("TBSLEVALID_MSCNAME",
                  [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBSLEVALID_MSCNAME()); })
          .access("MDATE", [self](rt::Object& o) { return Usual(self(o).MDATE); })
          .access("MPERIOD", [self](rt::Object& o) { return Usual(self(o).MPERIOD); })
          .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
          .access("MACISNO", [self](rt::Object& o) { return Usual(self(o).MACISNO); });
  return c;
}

void register_ageing_reminder_class() { rt::register_class(AGEINGREM::klass()); }

}  // namespace quim::accounting::receivables
