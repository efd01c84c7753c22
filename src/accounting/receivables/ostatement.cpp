#include "accounting/receivables/ostatement.h"

#include <cmath>

#include "accounting/lookups.h"
#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/codeblock.h"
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

const char* const kParamKey = "WM20005.REP";
const Symbol kAsOn("FDATE"), kSchedule("MSCNAME"), kAccount("MACNAME");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

std::string text(const Usual& v) { return v.is_string() ? std::string(v.str()) : std::string(); }
long whole(const Usual& v) { return v.is_number() ? static_cast<long>(v.as_double()) : 0; }
bool ticked(const Usual& v) { return v.is_logic() && v.as_logic(); }

std::string short_date(Date d) { return d.empty() ? std::string() : util::DTWORDS(d).substr(0, 6); }

ui::TBTABLESLE* lookup(const report::TBWINREPORT& r, Symbol name) {
  return dynamic_cast<ui::TBTABLESLE*>(r.GETCONTROL(name));
}
bool lookup_empty(ui::TBTABLESLE* f) { return !f || util::trim(rt::text_or_empty(f->VALUE())).empty(); }

Usual column_value(const rt::Ref<report::TBREPORTCOL>& c) { return c ? Usual(rt::Ref<rt::Object>(c)) : Usual(); }

}  // namespace

// ---- the rules --------------------------------------------------------------------------

bool statement_series_chosen(std::string_view series, std::string_view selection) {
  const std::string code = util::rtrim(series);
  if (code.empty()) return false;
  std::size_t at = 0;
  while (at < selection.size()) {
    const std::size_t slash = selection.find('/', at);
    const std::string_view piece = selection.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (util::rtrim(piece) == code) return true;
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return false;
}

Date statement_due_date(Date due, Date date) { return due.empty() ? date : due; }

std::string statement_overdue_text(Date as_on, Date due) {
  if (!(as_on > due)) return {};
  return util::TRAN(Usual(static_cast<long>(as_on - due)), "9999") + " days";
}

long statement_page_length(long line) { return line < 36 ? 36 : 72; }

// ---- opening --------------------------------------------------------------------------------

bool REMINDER::EXPOSE(const Usual& heading, const Usual& filter, const Usual&, const Usual&, const Usual&,
                      const Usual&) {
  HEADINGBLOCK = heading;
  FILTERBLOCK = filter;
  PARAMFILENAME = kParamKey;
  MVTSERIES.clear();
  const Usual today = data::global_setting(Symbol("CURRENTDATE"));
  FDATE = today.is_date() ? today.as_date() : Date();
  MSCISNO = 0;
  MSCNAME = std::string(40, ' ');
  MACISNO = std::string(7, ' ');
  MACNAME = std::string(30, ' ');
  Usual saved[6];
  if (util::RESTPARAMSUSER(kParamKey, saved)) {
    if (saved[0].is_string()) MVTSERIES = saved[0].str();
    if (saved[3].is_date() && !saved[3].as_date().empty()) FDATE = saved[3].as_date();
    if (saved[4].is_number()) MSCISNO = whole(saved[4]);
    if (saved[5].is_string()) MACISNO = padded(saved[5].str(), 7);
  }
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return report::TBWINREPORT::EXPOSE(Usual("Outstanding Statement"));
}

bool REMINDER::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  LGETDATERANGE = true;
  const Symbol edit("TBSINGLELINEEDIT");
  ADDPARAM(1, 2, "Outstanding as on : ", 15, kAsOn, 12, Usual(FDATE), spec(rt::make_ref<data::DATEFS>()), edit, {}, {},
           {}, {}, Usual("Report Parameters, Outstanding As On"));
  ADDPARAM(1, 32, "Select Series...", 11, Symbol("PBSERIES"), 12, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Series"));
  ADDPARAM(3, 2, "Schedule Name :", 13, kSchedule, 30, Usual(padded(MSCNAME, 40)),
           spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
           Usual("Report Parameters, Schedule Name"));
  ADDPARAM(4, 2, "Account  Name :", 13, kAccount, 30, Usual(padded(MACNAME, 40)),
           spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
           Usual("Report Parameters, Account Name"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool REMINDER::POSTINIT(ui::ParamWindowBase* window) {
  if (auto* f = lookup(*this, kSchedule)) {
    f->CREATETABLE({}, {}, true);
    if (MSCISNO != 0) f->RETURNVALUE(Usual(MSCISNO));
  }
  if (auto* f = lookup(*this, kAccount)) {
    f->CREATETABLE({}, {}, true);
    if (!util::trim(MACISNO).empty()) f->RETURNVALUE(Usual(MACISNO));
  }
  return report::TBWINREPORT::POSTINIT(window);
}

bool REMINDER::PBSERIES() {
  rt::Ref<REMINDER> keep(this);
  std::string selected = MVTSERIES;
  Array rows = SERIESLIST;
  PickWindow w;
  if (gui::Window* p = param_window_as_window()) {
    w.origin = Usual(Array{Usual(static_cast<long>(p->size().width)), Usual(0L)});
    w.owner = rt::Ref<gui::Window>(p);
  }
  if (GETVTSERIES(selected, rows, SeriesList{}, w)) {
    MVTSERIES = selected;
    SERIESLIST = rows;
  }
  return true;
}

Usual REMINDER::UPDATEPARAM(ui::ParamWindowBase* window) {
  bool any = false;
  for (const Usual& r : SERIESLIST.items())
    if (r.is_array() && r.as_array().size() >= 2 && ticked(r.as_array()[2])) any = true;
  if (!any) {
    util::error_box("Select Series");
    return Usual(false);
  }
  auto* schedule = lookup(*this, kSchedule);
  auto* account = lookup(*this, kAccount);
  if (lookup_empty(schedule) && lookup_empty(account)) {
    util::error_box("Empty Account Name");
    return Usual(false);
  }
  const Usual as_on = GETPARAMVALUE(kAsOn);
  if (as_on.is_date()) FDATE = as_on.as_date();
  if (lookup_empty(schedule)) {
    MSCISNO = 0;
    MSCNAME.clear();
  } else {
    MSCNAME = rt::text_or_empty(schedule->DISPLAYVALUE());
    MSCISNO = whole(schedule->RETURNVALUE());
  }
  if (lookup_empty(account)) {
    MACISNO.clear();
    MACNAME.clear();
  } else {
    MACNAME = rt::text_or_empty(account->DISPLAYVALUE());
    MACISNO = padded(text(account->RETURNVALUE()), 7);
  }
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool REMINDER::DESTROY(ui::ParamWindowBase* window) {
  for (Symbol s : {kSchedule, kAccount})
    if (auto* f = lookup(*this, s)) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

// ---- columns and rows -------------------------------------------------------------------------

bool REMINDER::DEFINECOLUMNS() {
  SNOCOL = ADDCOLUMN(Symbol("SNOCOL"), "No.", rt::make_ref<data::NUMERICFS>(3),
                     report::column_options(2, "FONTNORMAL"));
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::CHARACTERFS>(6),
                      report::column_options(1, "FONTCONTINUE"));
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), "Particulars", rt::make_ref<data::CHARACTERFS>(31),
                      report::column_options(1, "FONTCONTINUE"));
  auto due_on = report::column_options(1, "FONTCONTINUE");
  due_on.extra_space = Usual(2L);
  DUEONCOL = ADDCOLUMN(Symbol("DUEONCOL"), "Due On", rt::make_ref<data::CHARACTERFS>(6), due_on);
  DUEDAYSCOL = ADDCOLUMN(Symbol("DUEDAYSCOL"), "Over Due By", rt::make_ref<data::CHARACTERFS>(11),
                         report::column_options(1, "FONTCONTINUE"));
  auto amount = report::column_options(2, "FONTCONTINUE", true, true);
  amount.picture = Usual(rt::make_block(
      [](Args a) {
        const Usual v = rt::arg(a, 0);
        if (!v.is_number()) return Usual(std::string());
        return Usual(util::ACTTRANS(v.as_double(), "9999999.99"));
      },
      "ACTTRANS(value)"));
  DUEAMTCOL = ADDCOLUMN(Symbol("DUEAMTCOL"), "Due Amount", rt::make_ref<data::NUMERICFS>(16, 2), amount);
  return true;
}

bool REMINDER::DETAILLINE(long serial, Date date, const std::string& particulars, Date as_on, Date due, double amount,
                          double link, double linked) {
  SNOCOL->VALUE(Usual(serial));
  DATECOL->VALUE(Usual(short_date(date)));
  DESCCOL->VALUE(Usual(particulars));
  DUEONCOL->VALUE(Usual(short_date(due)));
  DUEDAYSCOL->VALUE(Usual(statement_overdue_text(as_on, due)));
  DUEAMTCOL->VALUE(Usual(amount + link + linked));
  QOUTCOLS(Symbol("DATA"));
  return true;
}

// ---- the run ------------------------------------------------------------------------------------

bool REMINDER::START() {
  rt::Ref<REMINDER> keep(this);
  const std::string extra = HEADINGBLOCK.is_block() ? text(HEADINGBLOCK.eval({})) : std::string();
  PRINTPAGE = false;
  LPRINTLINE = false;
  const Usual saved[] = {Usual(MVTSERIES), Usual(DATEFROM), Usual(DATEUPTO),
                         Usual(FDATE),     Usual(MSCISNO),  Usual(MACISNO)};
  util::SAVEPARAMSUSER(kParamKey, saved);
  REPONAME = "Outstanding Statement";
  long serial = 0;

  data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SR", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_AC", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::LINK> links(open_in("LINKD_SR", data::Access::ReadOnly, true));
  for (const auto& [ok, what, why] : {std::tuple{accounts.used(), "account", accounts.failure()},
                                      std::tuple{ledger.used(), "ledger", ledger.failure()}}) {
    if (!ok) {
      util::error_box(std::string("Outstanding Statement: the ") + what + " table could not be opened." +
                      (why.empty() ? std::string() : "\r\n" + why));
      PRINTOFF(false, false, false);
      return true;
    }
  }
  util::NotificationPause quiet_accounts(*accounts), quiet_ledger(*ledger);
  const double eps = money::kTolerance;

  const bool one_account = !util::trim(MACISNO).empty();
  bool found = true;
  if (one_account) {
    accounts->SETORDER(Usual("AC_SR"));
    found = accounts->SEEK(Usual(padded(MACISNO, 7)));
    if (found) MACNAME = text_at(*accounts, "ACNAME");
  } else {
    accounts->SETORDER(Usual("AC_SC"));
    accounts->SEEK(Usual(util::pad_left(std::to_string(MSCISNO), 3, '0')), Usual(true));
    MACNAME = std::string(30, ' ');
  }
  for (; found && CONTINUED && !accounts->EOF_(); accounts->SKIP(1)) {
    if (!one_account && static_cast<long>(number_at(*accounts, "ACSCISNO")) != MSCISNO) break;
    const std::string code = padded(text_at(*accounts, "ACISNO"), 7);
    if (!one_account) MACISNO = code;
    const std::int64_t at = accounts->RECNO();
    FIRSTTIME = true;
    for (ledger->SEEK(Usual(code + DATEFROM.dtos()), Usual(true));
         CONTINUED && !ledger->EOF_() && padded(text_at(*ledger, "GLACISNO"), 7) == code &&
         !(date_at(*ledger, "GLDATE") > DATEUPTO);
         ledger->SKIP(1)) {
      if (!statement_series_chosen(text_at(*ledger, "GLVTSERIES"), MVTSERIES)) continue;
      const double amount = number_at(*ledger, "GLAMOUNT"), link = number_at(*ledger, "GLLINK");
      const double linked = ledger->GLLINKEDAMT(FDATE, links.get());
      if (!(std::fabs(amount + link + linked) > eps)) continue;
      if (FILTERBLOCK.is_block() && !rt::is_true(FILTERBLOCK.eval({}))) continue;
      if (FIRSTTIME) {
        HEADLINE = accounts->ACCOUNTHEADING(Usual(rt::Ref<rt::Object>(this)));
        if (!extra.empty()) HEADLINE.add(Usual(extra));
        PRINTGROUPHEADING(true, true);
        FOOTLINE = Array();
        FIRSTTIME = false;
      }
      const Date date = date_at(*ledger, "GLDATE");
      DETAILLINE(++serial, date, ledger->GLNARRATION(), FDATE,
                 statement_due_date(date_at(*ledger, "GLDUEDATE"), date), amount, link, linked);
    }
    // The heading's look-ups may have moved the account table.
    accounts->GOTO(at);
    if (!FIRSTTIME) {
      {
        report::PageChecksOff one_page(*this);
        DUEDAYSCOL->FOOTER = Usual("Total");
        PRINTTOTALS(1);
      }
      PAGELENGTH = statement_page_length(LINECOUNT);
      PAGEBREAK();
    }
    // One account chosen: its statement is the whole run.
    if (one_account) break;
  }
  PRINTOFF(false, false, false);
  return true;
}

const rt::ClassInfo& REMINDER::klass() {
  auto self = [](rt::Object& o) -> REMINDER& { return static_cast<REMINDER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("REMINDER", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<REMINDER>()); })
          .method("PBSERIES", [self](rt::Object& o, Args) { return Usual(self(o).PBSERIES()); })
          .method("DETAILLINE",
                  [self](rt::Object& o, Args a) {
                    auto date = [&a](std::size_t i) {
                      const Usual v = rt::arg(a, i);
                      return v.is_date() ? v.as_date() : Date();
                    };
                    auto number = [&a](std::size_t i) {
                      const Usual v = rt::arg(a, i);
                      return v.is_number() ? v.as_double() : 0.0;
                    };
                    return Usual(self(o).DETAILLINE(whole(rt::arg(a, 0)), date(1), text(rt::arg(a, 2)), date(3),
                                                    date(4), number(5), number(6), number(7)));
                  })
          .access("MVTSERIES", [self](rt::Object& o) { return Usual(self(o).MVTSERIES); })
          .access("FDATE", [self](rt::Object& o) { return Usual(self(o).FDATE); })
          .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
          .access("MACISNO", [self](rt::Object& o) { return Usual(self(o).MACISNO); })
          .access("MACNAME", [self](rt::Object& o) { return Usual(self(o).MACNAME); })
          .access("DUEAMTCOL", [self](rt::Object& o) { return column_value(self(o).DUEAMTCOL); });
  return c;
}

void register_ostatement_class() { rt::register_class(REMINDER::klass()); }

}  // namespace quim::accounting::receivables
