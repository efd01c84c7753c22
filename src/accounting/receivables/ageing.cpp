#include "accounting/receivables/ageing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "accounting/inquiry/schedulepick.h"
#include "accounting/postingtools.h"
#include "accounting/lookups.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "settings/globalvalues.h"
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

namespace {

const char* const kParamKey = "WM20009.REP";
const char* const kDefaultPeriods = "121,91,61,31,0";
const char* const kBalancePicture = "999999999.99";
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const Symbol kDate("MDATE"), kPeriod("MPERIOD"), kSchedule("MSCNAME"), kBelow("INCLSUBSCH"), kAddress("PRINTCUADDRESS"),
    kCheques("PRINTPDC");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

report::TBREPORTCOL::Options options(long alignment, const char* font = "FONTNORMAL") {
  report::TBREPORTCOL::Options o;
  o.alignment = alignment;
  o.font = Usual(Symbol(font));
  return o;
}

Usual setting(const char* name) { return data::global_setting(Symbol(name)); }
Date setting_date(const char* name) {
  const Usual v = setting(name);
  return v.is_date() ? v.as_date() : Date();
}
long setting_long(const char* name) {
  const Usual v = setting(name);
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}
bool ticked(const Usual& v) { return v.is_logic() && v.as_logic(); }

// A number in three positions, as the captions show it; asterisks when it
// does not fit.
std::string three_positions(long n) {
  const std::string t = std::to_string(n);
  return t.size() > 3 ? std::string(3, '*') : util::pad_left(t, 3);
}

std::string three_digits(long n) { return util::pad_left(std::to_string(n), 3, '0'); }

}  // namespace

// ---- the rules --------------------------------------------------------------------------

std::vector<long> ageing_limits(std::string_view text) {
  std::string rest = util::trim(text);
  std::vector<long> out;
  while (out.size() < 5) {
    const std::size_t comma = rest.find(',');
    const std::string piece = rest.substr(0, comma);
    out.push_back(static_cast<long>(util::read_number(piece)));
    if (comma == std::string::npos) break;
    rest = rest.substr(comma + 1);
  }
  if (out.back() != 0) {
    if (out.size() < 5)
      out.push_back(0);
    else
      out.back() = 0;
  }
  return out;
}

std::string ageing_limits_refusal(const std::vector<long>& limits) {
  for (std::size_t i = 1; i < limits.size(); ++i)
    if (limits[i] >= limits[i - 1]) return "Ageing Periods Must Be In Descending Order";
  return {};
}

std::vector<std::string> ageing_captions(const std::vector<long>& limits) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < limits.size(); ++k) {
    if (k == 0) {
      out.push_back(three_positions(limits[0]) + " Or More");
      continue;
    }
    const std::string range = util::trim(three_positions(limits[k])) + "-" + util::trim(three_positions(limits[k - 1] - 1));
    out.push_back(util::pad_left(range, 7) + " DAYS");
  }
  return out;
}

std::vector<int> ageing_months(int m) {
  std::vector<int> out;
  for (int i = 1; i <= 12; ++i) out.push_back((m + i - 1) % 12 + 1);
  return out;
}

std::size_t AgeingLayout::column_of(Date t) const {
  if (monthly) {
    const int y = as_on.year(), m = as_on.month();
    int month = 0;
    if (t.year() == y || (t.year() == y - 1 && t.month() > m)) month = t.month();
    else month = m % 12 + 1;
    // The columns run from the month after the report month.
    return static_cast<std::size_t>((month - m - 1 + 24) % 12);
  }
  const std::int64_t age = as_on - t;
  for (std::size_t k = 0; k < limits.size(); ++k)
    if (age >= limits[k]) return k;
  return limits.empty() ? 0 : limits.size() - 1;
}

std::size_t AgeingLayout::remainder_column() const {
  if (monthly) return 0;
  const std::int64_t age = books_start.empty() ? 0 : std::max<std::int64_t>(as_on - books_start, 0);
  for (std::size_t k = 0; k < limits.size(); ++k)
    if (limits[k] <= age) return k;
  return limits.empty() ? 0 : limits.size() - 1;
}

AccountAgeing age_balance(double balance, const AgeingLayout& layout,
                          const std::function<std::optional<AgeingLine>()>& next, double eps,
                          const std::function<bool()>& stopped) {
  AccountAgeing out;
  out.amounts.assign(std::max<std::size_t>(layout.columns(), 1), 0.0);
  double b = balance;
  bool found = false;
  while (std::fabs(b) > eps && !(stopped && stopped())) {
    const std::optional<AgeingLine> line = next();
    if (!line) break;
    const double d = line->open, q = line->cheques;
    out.cheques += q;
    const bool counts = (b < 0 && d - std::fabs(q) < 0) || (b > 0 && d + std::fabs(q) > 0);
    if (!counts) continue;
    const double a = std::min(std::fabs(d) + std::fabs(q), std::fabs(b));
    out.amounts[std::min(layout.column_of(line->date), out.amounts.size() - 1)] += a;
    b = b < 0 ? b + a : b - a;
    found = true;
  }
  out.printed = found || b != 0;
  if (out.printed) out.amounts[std::min(layout.remainder_column(), out.amounts.size() - 1)] += std::fabs(b);
  return out;
}

// ---- opening ------------------------------------------------------------------------------

bool AGEINGBAL::EXPOSE(const Usual& layout, const Usual& help, const Usual& title, const Usual&, const Usual&,
                       const Usual&) {
  // The shared report balances are about to change.
  settings::set_global("FLAGG", Usual(true));
  Usual caption = title;
  if (!title.is_string()) {
    caption = Usual("Age Wise Due Balances");
    CCAPTION.clear();
  } else {
    CCAPTION = title.str();
  }
  MONTHWISE = layout.is_string() ? std::string(layout.str()) : std::string("A");
  PARAMFILENAME = kParamKey;
  MPERIOD = padded(kDefaultPeriods, 30);
  MDATE = setting_date("ENDFY");
  MSCISNO = 0;
  INCLSUBSCH = false;
  Usual saved[4];
  if (util::RESTPARAMSUSER(kParamKey, saved)) {
    if (saved[0].is_date() && !saved[0].as_date().empty()) MDATE = saved[0].as_date();
    if (saved[1].is_string()) MPERIOD = padded(saved[1].str(), 30);
    if (saved[2].is_number()) MSCISNO = static_cast<long>(saved[2].as_double());
    if (saved[3].is_logic()) INCLSUBSCH = saved[3].as_logic();
  }
  if (MSCISNO == 0) MSCNAME = std::string(40, ' ');
  PAGEWIDTH = monthly() ? 132 : 79;
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return report::TBWINREPORT::EXPOSE(monthly() ? Usual("Monthly Due Balances") : caption,
                                     Usual(Array{Usual(0L), Usual(0L)}), help);
}

bool AGEINGBAL::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  const Symbol edit("TBSINGLELINEEDIT"), box("TBCHECKBOX");
  const double below = monthly() ? 3 : 4;
  ADDPARAM(1, 2, "Date : ", 15, kDate, 10, Usual(MDATE), spec(rt::make_ref<data::DATEFS>()), edit, {}, {}, {}, {},
           Usual("Report Parameters, Current Date"));
  if (!monthly())
    ADDPARAM(2, 2, "Ageing Period (Days):", 15, kPeriod, 30, Usual(MPERIOD), spec(rt::make_ref<data::CHARACTER30>()),
             edit, {}, {}, {}, {}, Usual("Report Parameters, Ageing Period"));
  ADDPARAM(below - 1, 2, "Schedule Name : ", 15, kSchedule, 30, Usual(padded(MSCNAME, 40)),
           spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
           Usual("Report Parameters, Schedule Name"));
  ADDPARAM(below, 2, "Include Sub Schedule", 15, kBelow, 1, Usual(INCLSUBSCH), logic, box);
  ADDPARAM(4, 24, "&Account List...", 11, Symbol("PBACLIST"), 11, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Account List"));
  ADDPARAM(5, 2, "Print Account Address", 18, kAddress, 1, Usual(PRINTCUADDRESS), logic, box);
  ADDPARAM(6, 2, "Print PDC Amount ", 15, kCheques, 1, Usual(PRINTPDC), logic, box, {}, {}, {}, {},
           Usual("Report Parameters, Date wise"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool AGEINGBAL::POSTINIT(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
    f->CREATETABLE({}, {}, true);
    if (MSCISNO != 0) f->RETURNVALUE(Usual(MSCISNO));
  }
  STATUSMESSAGE("Five periods for classification of bills");
  return report::TBWINREPORT::POSTINIT(window);
}

bool AGEINGBAL::TBSLEVALID_MSCNAME() {
  if (const std::optional<long> n = inquiry::chosen_schedule(*this)) MSCISNO = *n;
  return true;
}

bool AGEINGBAL::PBACLIST() {
  rt::Ref<AGEINGBAL> keep(this);
  TBSLEVALID_MSCNAME();
  gui::Window* owner = param_window_as_window();
  inquiry::SchedulePick pick;
  pick.schedule = MSCISNO;
  pick.caption = "Select Accounts";
  pick.origin = {owner ? owner->size().width : 0, 0};
  pick.owner = owner;
  pick.mark = true;
  pick.below = ticked(GETPARAMVALUE(kBelow));
  // Made afresh at every press: never the list held from before.
  pick.held_schedule = nullptr;
  Array display, rows;
  if (inquiry::SCSUBSCARRAY(display, rows, pick)) {
    ACNAMELIST = display;
    ACSELLIST = rows;
    LISTSCISNO = MSCISNO;
  }
  return true;
}

Usual AGEINGBAL::UPDATEPARAM(ui::ParamWindowBase* window) {
  auto refuse = [this](const std::string& text, Symbol field) {
    util::error_box(text);
    if (gui::Window* w = param_window_as_window())
      if (gui::Control* c = GETCONTROL(field)) w->set_focus(c);
    return Usual(false);
  };
  auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule));
  if (!f || util::trim(rt::text_or_empty(f->VALUE())).empty()) return refuse("Empty Schedule", kSchedule);
  if (!inquiry::any_account_ticked(ACSELLIST)) return refuse("Select Account Name From Account List", kSchedule);
  if (!monthly()) {
    const std::string refusal = ageing_limits_refusal(ageing_limits(rt::text_or_empty(GETPARAMVALUE(kPeriod))));
    if (!refusal.empty()) return refuse(refusal, kPeriod);
  }
  const Usual date = GETPARAMVALUE(kDate);
  if (!date.is_date() || date.as_date().empty()) return refuse("Enter the date the ageing is for.", kDate);
  MSCNAME = rt::text_or_empty(f->DISPLAYVALUE());
  const Usual n = f->RETURNVALUE();
  MSCISNO = n.is_number() ? static_cast<long>(n.as_double()) : 0;
  MDATE = date.as_date();
  if (!monthly()) MPERIOD = padded(rt::text_or_empty(GETPARAMVALUE(kPeriod)), 30);
  INCLSUBSCH = ticked(GETPARAMVALUE(kBelow));
  PRINTCUADDRESS = ticked(GETPARAMVALUE(kAddress));
  PRINTPDC = ticked(GETPARAMVALUE(kCheques));
  STATUSMESSAGE();
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool AGEINGBAL::DESTROY(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

// ---- columns --------------------------------------------------------------------------------

bool AGEINGBAL::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  AMTARRAY.clear();
  SNOCOL = ADDCOLUMN(Symbol("SNOCOL"), "S.No.", rt::make_ref<data::NUMERICFS>(4, 0), options(1, "FONTSMALL"));
  ACNAMECOL = ADDCOLUMN(Symbol("ACNAMECOL"), "Account Name", rt::make_ref<data::CHARACTERFS>(30), options(1));
  STATIONCOL = ADDCOLUMN(Symbol("STATIONCOL"), "Station", rt::make_ref<data::CHARACTERFS>(20), options(1));
  auto amount = options(2);
  amount.picture = Usual(std::string("########.##"));
  std::vector<std::pair<std::string, std::string>> cols;  // name, caption
  if (monthly()) {
    for (int n : ageing_months(MDATE.empty() ? 12 : MDATE.month()))
      cols.emplace_back("Mnth" + three_digits(n), kMonths[n - 1]);
  } else {
    DAYSARRAY = ageing_limits(MPERIOD);
    const std::vector<std::string> captions = ageing_captions(DAYSARRAY);
    for (std::size_t k = 0; k < captions.size(); ++k) cols.emplace_back("DaysCol" + three_digits(long(k + 1)), captions[k]);
  }
  COLS = static_cast<long>(cols.size());
  for (const auto& [name, caption] : cols)
    AMTARRAY.push_back(ADDCOLUMN(Symbol(name), Usual(caption), rt::make_ref<data::NUMERICFS>(11, 2), amount));
  TOTALCOL = ADDCOLUMN(Symbol("TOTALCOL"), " Total Amount", rt::make_ref<data::CHARACTERFS>(15), options(2));
  auto cheques = options(2);
  cheques.printable = Usual(PRINTPDC);
  PDCAMTCOL = ADDCOLUMN(Symbol("PDCAMTCOL"), " PDC Amount", rt::make_ref<data::CHARACTERFS>(15), cheques);
  return true;
}

// ---- the run ------------------------------------------------------------------------------------

AgeingLayout AGEINGBAL::layout() const {
  AgeingLayout l;
  l.monthly = monthly();
  l.limits = monthly() ? std::vector<long>{} : ageing_limits(MPERIOD);
  l.as_on = MDATE;
  l.books_start = setting_date("SDATE");
  return l;
}

bool AGEINGBAL::selected(const std::string& code) const {
  for (const Usual& r : ACSELLIST.items()) {
    if (!r.is_array() || r.as_array().size() < 2) continue;
    if (padded(rt::text_or_empty(r.as_array()[1]), 7) == code && ticked(r.as_array()[2])) return true;
  }
  return false;
}

void AGEINGBAL::store_balances() {
  data::OpenedTable<data::accounting::ACCOUNT> a(open_in("AC_SR"));
  data::OpenedTable<data::accounting::SCHEDULE> sc(open_in("SC_SR"));
  if (!a || !sc) {
    left_out_ = static_cast<long>(snapshot_.accounts.size());
    data::inventory::log_line("Ageing Analysis: the report balances were not stored: " +
                              (a ? sc.failure() : a.failure()));
    return;
  }
  // The balances go in even when they are the current ones: the column
  // may hold another report's figures.
  trialbal::BalanceSnapshot written = snapshot_;
  written.current = false;
  left_out_ = trialbal::store_report_balances(written, *a, *sc, setting_long("CLSTKSNO"), setting_long("OPSTKSNO"));
}

bool AGEINGBAL::START() {
  rt::Ref<AGEINGBAL> keep(this);
  LPRINTLINE = false;
  const Usual saved[] = {Usual(MDATE), Usual(MPERIOD), Usual(MSCISNO), Usual(INCLSUBSCH)};
  util::SAVEPARAMSUSER(kParamKey, saved);
  REPONAME = (CCAPTION.empty() ? std::string("Age Wise Analysis") : CCAPTION) + " as on " + MDATE.dtoc();
  PAGEWIDTH = monthly() ? 132 : 79;
  CONTINUED = true;

  data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SC", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_AC", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::LINK> links(open_in("LINKD_SR", data::Access::ReadOnly));
  data::OpenedTable<data::DBFSERVER> addresses(data::create_table(Symbol("ACADDRES"), data::unopened()),
                                               open_in("ACADD_SR", data::Access::ReadOnly, true));
  data::OpenedTable<data::accounting::SCHEDULE> schedules(open_in("SC_SR", data::Access::ReadOnly));
  for (const auto& [ok, what, why] : {std::tuple{accounts.used(), "account", accounts.failure()},
                                      std::tuple{ledger.used(), "ledger", ledger.failure()},
                                      std::tuple{links.used(), "bill link", links.failure()},
                                      std::tuple{schedules.used(), "schedule", schedules.failure()}}) {
    if (!ok) {
      util::error_box(std::string("Ageing Analysis: the ") + what + " table could not be opened." +
                      (why.empty() ? std::string() : "\r\n" + why));
      PRINTOFF(true, {}, true);
      return true;
    }
  }
  util::NotificationPause quiet_accounts(*accounts), quiet_ledger(*ledger), quiet_links(*links);

  // This run's own balances, recomputed for its date every time.
  snapshot_ = trialbal::balances_as_on(MDATE, *accounts, *ledger, schedules.get(), setting_long("CLSTKSNO"),
                                       setting_long("OPSTKSNO"));
  schedules.close();
  store_balances();
  accounts->SETORDER(Usual("AC_SC"));
  ledger->SETORDER(Usual("GL_AC"));

  std::set<long> wanted;
  if (INCLSUBSCH) {
    for (long s : inquiry::schedule_and_below(MSCISNO)) wanted.insert(s);
    if (wanted.empty()) wanted.insert(MSCISNO);
  } else {
    wanted.insert(MSCISNO);
  }

  const AgeingLayout how = layout();
  const double eps = money::kTolerance;
  const std::size_t n = how.columns();
  std::vector<double> debit(n + 1, 0.0), credit(n + 1, 0.0);
  double cheque_total = 0;
  long serial = 0;
  PRINTHEADING();

  if (INCLSUBSCH)
    accounts->GOTOP();
  else
    accounts->SEEK(Usual(three_digits(MSCISNO)), Usual(true));
  for (; !accounts->EOF_() && CONTINUED; accounts->SKIP(1)) {
    const long sched = static_cast<long>(number_at(*accounts, "ACSCISNO"));
    if (!INCLSUBSCH && sched != MSCISNO) break;
    if (!wanted.count(sched)) continue;
    const std::string code = padded(text_at(*accounts, "ACISNO"), 7);
    if (!selected(code)) continue;
    const trialbal::AccountBalance* bal = snapshot_.find(code);
    const double r = bal ? bal->amount : 0.0;

    // The account's lines on or before the date, newest first.
    ledger->SEEK(Usual(code + (MDATE + 1).dtos()), Usual(true));
    ledger->SKIP(-1);
    bool first = true;
    auto next = [&]() -> std::optional<AgeingLine> {
      if (!first) ledger->SKIP(-1);
      first = false;
      if (ledger->BOF() || ledger->EOF_()) return std::nullopt;
      if (padded(text_at(*ledger, "GLACISNO"), 7) != code) return std::nullopt;
      AgeingLine l;
      l.date = date_at(*ledger, "GLDATE");
      if (l.date > MDATE) return std::nullopt;
      l.open = ledger->GLDUEAMT(MDATE, links.get());
      Array found;
      l.cheques = links->GETPDCAMT(text_at(*ledger, "GLVTSERIES"), text_at(*ledger, "GLVHNO"),
                                   text_at(*ledger, "GLISNO"), found);
      return l;
    };
    const AccountAgeing aged = age_balance(r, how, next, eps, [this] { return !CONTINUED; });
    cheque_total += aged.cheques;
    if (!aged.printed) continue;

    EMPTYALLCOLS();
    SNOCOL->VALUE(Usual(++serial));
    ACNAMECOL->VALUE(Usual(text_at(*accounts, "ACPNAME")));
    STATIONCOL->VALUE(Usual(text_at(*accounts, "ACSTATION")));
    for (std::size_t k = 0; k < n; ++k) {
      AMTARRAY[k]->VALUE(Usual(aged.amounts[k]));
      (r < 0 ? debit : credit)[k] += aged.amounts[k];
    }
    TOTALCOL->VALUE(Usual(util::ACTTRANS(r, kBalancePicture)));
    PDCAMTCOL->VALUE(Usual(util::TRAN(Usual(std::fabs(aged.cheques)), kBalancePicture)));
    QOUTCOLS(Symbol("DATA"));
    if (PRINTCUADDRESS) {
      std::string street, place;
      if (addresses && addresses->SEEK(Usual(code))) {
        street = util::trim(text_at(*addresses, "ACADDRESS1"));
        place = util::trim(text_at(*addresses, "ACLOCNAME"));
      }
      EMPTYALLCOLS();
      ACNAMECOL->VALUE(Usual(street));
      STATIONCOL->VALUE(Usual("(" + place + ")"));
      QOUTCOLS(Symbol("DATA"));
    }
    if (util::trim(PRINTMODE) == "S") QOUTROW();
    (r < 0 ? debit : credit)[n] += std::fabs(r);
  }

  QOUTHZLINE();
  EMPTYALLCOLS();
  ACNAMECOL->VALUE(Usual("Total"));
  for (std::size_t k = 0; k < n; ++k) AMTARRAY[k]->VALUE(Usual(std::fabs(credit[k] - debit[k])));
  TOTALCOL->VALUE(Usual(util::ACTTRANS(credit[n] - debit[n], kBalancePicture)));
  PDCAMTCOL->VALUE(Usual(util::TRAN(Usual(std::fabs(cheque_total)), kBalancePicture)));
  QOUTCOLS(Symbol("DATA"));
  PRINTOFF(true, {}, true);
  trialbal::warn_left_out_balances("Ageing Analysis", left_out_);
  return true;
}

const rt::ClassInfo& AGEINGBAL::klass() {
  auto self = [](rt::Object& o) -> AGEINGBAL& { return static_cast<AGEINGBAL&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("AGEINGBAL", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<AGEINGBAL>()); })
          .method("PBACLIST", [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).PBACLIST()); })
          .method("TBSLEVALID_MSCNAME",
                  [self](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TBSLEVALID_MSCNAME()); })
          .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
          .access("MDATE", [self](rt::Object& o) { return Usual(self(o).MDATE); })
          .access("MONTHWISE", [self](rt::Object& o) { return Usual(self(o).MONTHWISE); });
  return c;
}

void register_ageing_class() { rt::register_class(AGEINGBAL::klass()); }

}  // namespace quim::accounting::receivables
