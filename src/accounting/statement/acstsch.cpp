#include "accounting/statement/acstsch.h"

#include <cmath>
#include <map>

#include "accounting/inquiry/schedulepick.h"
#include "accounting/lookups.h"
#include "accounting/statement/statementlines.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::accounting::statement {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kMaster("MACNAME");
const Symbol kSchedule("MSCNAME");
const char* const kSaveKey = "ACSTSCH.REP";

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }
std::string text(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

Usual picture_block(std::string what, std::function<Usual(const Usual&)> f) {
  return Usual(rt::make_block([f](std::span<const Usual> a) { return f(rt::arg(a, 0)); }, std::move(what)));
}

// A look-up field's shown text and returned key; both empty when the
// field is blank.
std::pair<std::string, Usual> lookup_value(gui::Control* c) {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(c);
  if (!c) return {};
  const std::string shown = util::trim(text(f ? f->VALUE() : c->value()));
  if (shown.empty()) return {};
  return {shown, f ? f->RETURNVALUE() : Usual()};
}

}  // namespace

ACSTSCH::~ACSTSCH() {
  try {
    close_tables();
  } catch (...) {
  }
}

bool ACSTSCH::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  Usual size[] = {Usual()};
  util::RESTPARAMSUSER(kSaveKey, size);
  FONTSIZE = size[0].is_number() && size[0].as_long() > 0 ? size[0].as_long() : 12;
  return report::TBWINREPORT::EXPOSE(Usual("Account Statement-Schedule"), Usual(Array{Usual(0L), Usual(0L)}),
                                     Usual("Account Statement"));
}

bool ACSTSCH::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  LGETDATERANGE = true;
  ADDPARAM(1, 2, "Master A/c Name", 13, kMaster, 30, Usual(MACNAME), spec(rt::make_ref<data::CHARACTER40>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
           Usual("Report Parameters, Master A/c"));
  ADDPARAM(2, 2, "Schedule", 13, kSchedule, 30, Usual(MSCNAME), spec(rt::make_ref<data::CHARACTER40>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
           Usual("Report Parameters, Schedule Name"));
  ADDPARAM(3, 2, "Print Account Name", 15, Symbol("PRINTACNAME"), 1, Usual(PRINTACNAME),
           spec(rt::make_ref<data::LOGICALFS>()), Symbol("TBCHECKBOX"), {}, {}, {}, {},
           Usual("Report Parameters, Print Account Name with Each Entry"));
  ADDPARAM(3, 31, "Account List...", 15, Symbol("PBACLIST"), 10, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Account List"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool ACSTSCH::open_tables() {
  close_tables();
  try {
    ACCOUNT = data::open_for_reading<data::accounting::ACCOUNT>("AC_SR");
    GRLEDGER = data::open_for_reading<data::accounting::GRLEDGER>("GL_AC");
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Account Statement-Schedule: a table could not be opened.\r\n") + e.what());
    return false;
  }
  return ACCOUNT && GRLEDGER;
}

void ACSTSCH::close_tables() {
  if (ACCOUNT && ACCOUNT->USED()) ACCOUNT->CLOSE();
  if (GRLEDGER && GRLEDGER->USED()) GRLEDGER->CLOSE();
  ACCOUNT = {};
  GRLEDGER = {};
}

bool ACSTSCH::POSTINIT(ui::ParamWindowBase* window) {
  for (Symbol n : {kMaster, kSchedule})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(n))) {
      f->CREATETABLE();
      f->VALUE(Usual(std::string(40, ' ')));
    }
  open_tables();
  return report::TBWINREPORT::POSTINIT(window);
}

void ACSTSCH::take_schedule() {
  const auto [shown, key] = lookup_value(GETCONTROL(kSchedule));
  if (shown.empty()) {
    MSCISNO = 0;
    MSCNAME.clear();
    return;
  }
  MSCNAME = shown;
  MSCISNO = key.is_number() ? key.as_long() : std::atol(util::trim(text(key)).c_str());
}

bool ACSTSCH::PBACLIST(bool show, bool chosen) {
  take_schedule();
  Array display, items;
  AccountList how;
  how.schedule = MSCISNO;
  how.general_ledger = true;
  how.initial_tick = chosen;
  PickWindow w;
  w.caption = "ACCOUNT LIST";
  if (gui::Window* p = param_window_as_window()) {
    w.origin = Usual(Array{Usual(static_cast<long>(p->size().width)), Usual(0L)});
    w.owner = rt::Ref<gui::Window>(p);
  }
  if (LOADACARRAY(display, items, how, show, w)) {
    ACARRAY = display;
    ACFLGARRAY = items;
  }
  return true;
}

Usual ACSTSCH::UPDATEPARAM(ui::ParamWindowBase* window) {
  const auto [shown, key] = lookup_value(GETCONTROL(kMaster));
  MACNAME = shown;
  MACISNO.clear();
  if (!shown.empty())
    MACISNO = ACCOUNT && ACCOUNT->USED() ? statement_account_code(*ACCOUNT, text(key), shown) : util::trim(text(key));
  take_schedule();
  const Usual p = GETPARAMVALUE(Symbol("PRINTACNAME"));
  PRINTACNAME = p.is_logic() && p.as_logic();
  bool any = false;
  for (const Usual& e : ACFLGARRAY.items())
    if (e.is_array() && e.as_array().size() >= 2 && e.as_array()[2].is_logic() && e.as_array()[2].as_logic()) any = true;
  if (!any) PBACLIST(false, true);
  // The master account always takes part; codes compare exactly, and
  // without a master account nothing is added.
  if (!MACISNO.empty()) {
    const std::string master = padded(MACISNO, 7);
    bool found = false;
    for (std::size_t i = 1; i <= ACFLGARRAY.size(); ++i) {
      Usual& e = ACFLGARRAY[i];
      if (!e.is_array() || e.as_array().empty()) continue;
      if (padded(text(e.as_array()[1]), 7) == master) {
        Array row = e.as_array();
        if (row.size() < 2) row.resize(2);
        row[2] = Usual(true);
        found = true;
        break;
      }
    }
    if (!found && ACCOUNT && ACCOUNT->USED()) {
      data::accounting::OrderKept kept(*ACCOUNT);
      ACCOUNT->SETORDER(Usual("AC_SR"));
      if (ACCOUNT->SEEK(Usual(master)) && !ACCOUNT->EOF_()) {
        ACARRAY.add(Usual(Array{Usual(inquiry::account_pick_text(text_at(*ACCOUNT, "ACPNAME"),
                                                                  text_at(*ACCOUNT, "ACSTATION")))}));
        ACFLGARRAY.add(Usual(Array{Usual(text_at(*ACCOUNT, "ACISNO")), Usual(true), Usual(number_at(*ACCOUNT, "ACOPBAL"))}));
      }
    }
  }
  LKEEPPARAMWINDOW = false;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool ACSTSCH::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  auto date = report::column_options(1, "FONTSMALL");
  date.picture = picture_block("DTOC2(value)", [](const Usual& v) {
    return Usual(v.is_date() && !v.as_date().empty() ? util::DTOC2(v.as_date()) : std::string());
  });
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFS>(), date);
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(11),
                      report::column_options(1, "FONTSMALL"));
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), "Particulars", rt::make_ref<data::CHARACTERFS>(56),
                      report::column_options(1, "FONTSMALL"));
  DESCCOL->FOOTER = Usual(std::string(6, ' ') + "Total");
  auto amount = report::column_options(2, "FONTSMALL");
  amount.totals = Usual(true);
  amount.picture = picture_block("TRANSFORMZ(value)", [](const Usual& v) {
    return Usual(v.is_number() ? util::TRANSFORMZ(v.as_double(), "##########.##") : std::string(13, ' '));
  });
  DRAMTCOL = ADDAMTCOLUMN(Symbol("DRAMTCOL"), "Dr.Amount", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  CRAMTCOL = ADDAMTCOLUMN(Symbol("CRAMTCOL"), "Cr.Amount", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  auto balance = report::column_options(2, "FONTSMALL");
  balance.picture = picture_block("ACTTRANS(value)", [](const Usual& v) {
    if (v.is_string()) return v;
    return Usual(v.is_number() ? util::ACTTRANS(v.as_double(), "9999999999.99") : std::string());
  });
  balance.value_block = picture_block("balance as a number", [](const Usual& v) {
    if (v.is_number()) return Usual(-v.as_double());
    const std::string t = util::trim(text(v));
    const double n = std::atof(t.c_str());
    return Usual(t.size() >= 2 && t.substr(t.size() - 2) == "Cr" ? -n : n);
  });
  BALAMTCOL = ADDAMTCOLUMN(Symbol("BALAMTCOL"), "Balance", rt::make_ref<data::CHARACTERFS>(16), balance);
  GLVHNOCOL = ADDCOLUMN(Symbol("GLVHNOCOL"), "Gl.V.No.", rt::make_ref<data::CHARACTERFS>(6),
                        report::column_options(1, "FONTSMALL", false));
  GLVTSRCOL = ADDCOLUMN(Symbol("GLVTSRCOL"), "Series", rt::make_ref<data::CHARACTERFS>(3),
                        report::column_options(1, "FONTSMALL", false));
  GLISNOCOL = ADDCOLUMN(Symbol("GLISNOCOL"), "GlIsNo", rt::make_ref<data::CHARACTERFS>(2),
                        report::column_options(1, "FONTSMALL", false));
  return true;
}

bool ACSTSCH::DETAILLINE(Date date, const std::string& voucher, const std::string& prefix,
                         const std::string& narration, const Usual& debit, const Usual& credit, const Usual& balance,
                         const std::string& gl_number, const std::string& gl_series, const std::string& gl_item,
                         const std::string& account_name, const std::string& station) {
  const std::vector<std::string> lines = wrapped_lines(narration, 51);
  DATECOL->VALUE(date.empty() ? Usual() : Usual(date));
  VHNOCOL->VALUE(Usual(voucher));
  DESCCOL->VALUE(Usual(" " + prefix + "  " + (lines.empty() ? std::string() : lines[0])));
  DRAMTCOL->VALUE(debit);
  CRAMTCOL->VALUE(credit);
  BALAMTCOL->VALUE(balance);
  GLVHNOCOL->VALUE(Usual(gl_number));
  GLVTSRCOL->VALUE(Usual(gl_series));
  GLISNOCOL->VALUE(Usual(gl_item));
  QOUTCOLS(Symbol("DATA"));
  EMPTYALLCOLS();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (util::trim(lines[i]).empty()) continue;
    DESCCOL->VALUE(Usual(std::string(5, ' ') + lines[i]));
    QOUTCOLS(Symbol("DATA"));
  }
  if (PRINTACNAME && !util::trim(account_name).empty()) {
    EMPTYALLCOLS();
    DESCCOL->VALUE(Usual(std::string(5, ' ') + "[ " + util::trim(account_name) + " " + util::trim(station) + " ]"));
    QOUTCOLS(Symbol("DATA"));
  }
  return true;
}

void ACSTSCH::heading(double balance) {
  // The master account heads the page; without one, the first chosen account.
  std::string code = MACISNO;
  if (util::trim(code).empty())
    for (const Usual& e : ACFLGARRAY.items())
      if (e.is_array() && e.as_array().size() >= 2 && e.as_array()[2].is_logic() && e.as_array()[2].as_logic()) {
        code = text(e.as_array()[1]);
        break;
      }
  ACCOUNT->SETORDER(Usual("AC_SR"));
  ACCOUNT->SEEK(Usual(padded(util::trim(code), 7)));
  // The report keeps no expanded-print codes for the heading to take.
  HEADLINE = ACCOUNT->ACCOUNTHEADING(Usual());
  PRINTHEADING();
  if (money::significant(balance))
    DETAILLINE(DATEFROM, std::string(9, ' '), balance < 0 ? "To" : "By", "Balance b/f",
               Usual(util::ABSIFNEGATIVE(balance)), Usual(util::ABSIFPOSITIVE(balance)), Usual(balance));
  FIRSTTIME = false;
}

bool ACSTSCH::START() {
  LPRINTLINE = false;
  REPONAME = "Account Statement from " + DATEFROM.dtoc() + " to " + DATEUPTO.dtoc();
  const Usual size[] = {Usual(FONTSIZE)};
  util::SAVEPARAMSUSER(kSaveKey, size);
  if (!ACCOUNT || !GRLEDGER || !ACCOUNT->USED() || !GRLEDGER->USED()) {
    PRINTOFF(true, {}, false);
    return true;
  }
  std::map<std::string, bool> chosen;
  double balance = 0;
  GRLEDGER->SETORDER(Usual("GL_AC"));
  for (const Usual& e : ACFLGARRAY.items()) {
    if (!e.is_array() || e.as_array().size() < 2) continue;
    const Array row = e.as_array();
    if (!(row[2].is_logic() && row[2].as_logic())) continue;
    const std::string code = padded(text(row[1]), 7);
    if (chosen.count(code)) continue;
    chosen[code] = true;
    const double stored = row.size() >= 3 && row[3].is_number() ? row[3].as_double() : 0;
    balance += stored + GRLEDGER->GETREPBAL(code, DATEFROM - 1);
  }
  FIRSTTIME = true;
  GRLEDGER->SETORDER(Usual("GL_DV"));
  GRLEDGER->SEEK(Usual(DATEFROM.dtos()), Usual(true));
  while (CONTINUED && !GRLEDGER->EOF_() && date_at(*GRLEDGER, "GLDATE") <= DATEUPTO) {
    const std::string code = padded(text_at(*GRLEDGER, "GLACISNO"), 7);
    if (chosen.count(code)) {
      if (FIRSTTIME) heading(balance);
      const double amount = number_at(*GRLEDGER, "GLAMOUNT");
      const std::string series = text_at(*GRLEDGER, "GLVTSERIES");
      const std::string number = text_at(*GRLEDGER, "GLVHNO");
      if (money::significant(amount) && statement_takes(series, number, {})) {
        std::string name, station;
        ACCOUNT->SETORDER(Usual("AC_SR"));
        if (ACCOUNT->SEEK(Usual(code)) && !ACCOUNT->EOF_()) {
          name = text_at(*ACCOUNT, "ACNAME");
          station = text_at(*ACCOUNT, "ACSTATION");
        }
        balance += amount;
        DETAILLINE(date_at(*GRLEDGER, "GLDATE"), GRLEDGER->VOUCHERNUMBERTOPRINT(), amount < 0 ? "To" : "By",
                   GRLEDGER->GLNARRATION(), Usual(util::ABSIFNEGATIVE(amount)), Usual(util::ABSIFPOSITIVE(amount)),
                   Usual(balance), number, series, text_at(*GRLEDGER, "GLISNO"), name, station);
      }
    }
    GRLEDGER->SKIP(1);
  }
  if (FIRSTTIME && money::significant(balance)) heading(balance);
  if (!FIRSTTIME) {
    PRINTTOTALS(1);
    REPORTFOOTER = Array{Usual(Array{Usual(closing_text(DATEUPTO, balance)), Usual(PAGEWIDTH), Usual(1L),
                                     Usual(Symbol("FONTNORMAL"))})};
    PRINTREPORTFOOTER();
  }
  PRINTOFF(true, {}, false);
  return true;
}

bool ACSTSCH::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  for (Symbol n : {kMaster, kSchedule})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(n))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& ACSTSCH::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> ACSTSCH& { return static_cast<ACSTSCH&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("ACSTSCH", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ACSTSCH>()); })
          .method("PBACLIST",
                  [self](rt::Object& o, Args a) {
                    const Usual show = rt::arg(a, 1), flag = rt::arg(a, 2);
                    return Usual(self(o).PBACLIST(show.is_logic() ? show.as_logic() : true,
                                                  flag.is_logic() && flag.as_logic()));
                  })
          .ivar("MACISNO", [self](rt::Object& o) { return Usual(self(o).MACISNO); },
                [self](rt::Object& o, const Usual& v) { self(o).MACISNO = util::trim(text(v)); })
          .ivar("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); },
                [self](rt::Object& o, const Usual& v) { self(o).MSCISNO = v.is_number() ? v.as_long() : 0; })
          .ivar("ACFLGARRAY", [self](rt::Object& o) { return Usual(self(o).ACFLGARRAY); },
                [self](rt::Object& o, const Usual& v) { self(o).ACFLGARRAY = v.is_array() ? v.as_array() : Array(); });
  return c;
}

void register_acstsch_class() { rt::register_class(ACSTSCH::klass()); }

}  // namespace quim::accounting::statement
