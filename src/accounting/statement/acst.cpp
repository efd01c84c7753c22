#include "accounting/statement/acst.h"

#include <cmath>

#include "accounting/lookups.h"
#include "accounting/statement/statementlines.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/grid/gridwindows.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/grid/grid.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::statement {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kCode("MACISNO");
const Symbol kName("MACNAME");
const Symbol kBrowser("ACBROWSER");
const Symbol kBrowserClass("ACSTACCOUNTBROWSER");
const Symbol kFrom("ZZDATEFROM");
const Symbol kUpto("ZZDATEUPTO");
const char* const kSaveKey = "ACST.REP";

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

bool logic(const Usual& v, bool fallback = false) { return v.is_logic() ? v.as_logic() : fallback; }

std::string text(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

std::string control_text(gui::Control* c) { return c ? text(c->value()) : std::string(); }

// The account browser of the grid variant is the program's grid.
void offer_account_browser() {
  static const bool done = [] {
    if (!ui::param_control_maker(kBrowserClass))
      ui::register_param_control(kBrowserClass, [](Symbol field) {
        return rt::Ref<gui::Control>(rt::make_ref<ui::TBBROWSER>(field.name()));
      });
    return true;
  }();
  (void)done;
}

Usual balance_picture() {
  return Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_string()) return v;
        if (!v.is_number()) return Usual(std::string());
        return Usual(util::ACTTRANS(v.as_double(), "9999999999.99"));
      },
      "ACTTRANS(value)"));
}

// For graphs: the number of the balance text, negated for a credit.
Usual balance_value() {
  return Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_number()) return Usual(-v.as_double());
        const std::string t = util::trim(text(v));
        const double n = std::atof(t.c_str());
        return Usual(t.size() >= 2 && t.substr(t.size() - 2) == "Cr" ? -n : n);
      },
      "balance as a number"));
}

Usual amount_picture() {
  return Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (!v.is_number()) return Usual(std::string(13, ' '));
        return Usual(util::TRANSFORMZ(v.as_double(), "##########.##"));
      },
      "TRANSFORMZ(value)"));
}

Usual short_date() {
  return Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        return Usual(v.is_date() && !v.as_date().empty() ? util::DTOC2(v.as_date()) : std::string());
      },
      "DTOC2(value)"));
}

Usual line_of_heading(const std::string& t, long width) {
  return Usual(Array{Usual(t), Usual(width), Usual(1L), Usual(Symbol("FONTNORMAL"))});
}

Date dates_setting(Date util::WorkingDates::*field, const char* name) {
  return settings::global_date(name, util::working_dates().*field);
}

}  // namespace

ACST::~ACST() {
  try {
    close_tables();
  } catch (...) {
  }
}

bool ACST::EXPOSE(const Usual& account, const Usual& grid, const Usual& report_flag, const Usual& rows,
                  const Usual& series_wise, const Usual&) {
  CACISNO = util::trim(text(account));
  GRIDBASED = logic(grid) && CACISNO.empty();
  REPORTFLAG = logic(report_flag, true);
  ACARRAY = rows.is_array() ? rows.as_array() : Array();
  LSERIESWISE = logic(series_wise);
  if (GRIDBASED) {
    LMONTHWISE = true;
    PRINTOPT = report::kGrid;
  }
  MACISNO = std::string(7, ' ');
  MACNAME = std::string(30, ' ');
  PGMARGIN = 4;
  Usual size[] = {Usual()};
  util::RESTPARAMSUSER(kSaveKey, size);
  FONTSIZE = size[0].is_number() && size[0].as_long() > 0 ? size[0].as_long() : 12;
  return report::TBWINREPORT::EXPOSE(Usual("Account Statement"));
}

bool ACST::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  const Usual logic_spec = spec(rt::make_ref<data::LOGICALFS>());
  if (!CACISNO.empty()) {
    DATEFROM = dates_setting(&util::WorkingDates::SDATE, "SDATE");
    DATEUPTO = dates_setting(&util::WorkingDates::CURRENTDATE, "CURRENTDATE");
    if (DATEUPTO.empty()) DATEUPTO = Date::today();
    MACISNO = padded(CACISNO, 7);
  } else if (!REPORTFLAG) {
    // The group follows its buttons.
    ADDPARAM(2, 2, "Half Page", 10, Symbol("HALFPAGE"), 1, Usual(true), logic_spec, Symbol("TBRADIOBUTTON"));
    ADDPARAM(2, 15, "Full Page", 10, Symbol("FULLPAGE"), 1, Usual(false), logic_spec, Symbol("TBRADIOBUTTON"));
    ADDPARAM(1, 2, "Page Size", 10, Symbol("PAGESIZE"), 20, Usual(std::string("H")),
             spec(rt::make_ref<data::CHARACTERFS>(1)), Symbol("TBRADIOBUTTONGROUP"), Usual(Array{Usual("H"), Usual("F")}),
             Usual(1L));
  } else if (GRIDBASED) {
    offer_account_browser();
    ADDPARAM(1, 2, "Change Date Range", 14, Symbol("PBCDATE"), 10, {}, {}, Symbol("TBPUSHBUTTON"));
    ADDPARAM(1, 20, "Search Account", 14, Symbol("PBSEARCH"), 10, {}, {}, Symbol("TBPUSHBUTTON"));
    ADDPARAM(1, 38, "Print Trial Balance", 14, Symbol("PBTRIALBAL"), 10, {}, {}, Symbol("TBPUSHBUTTON"));
    ADDPARAM(2, 2, "", 0, kBrowser, 85, {}, {}, Symbol("TBBROWSER"), {}, Usual(12L), {}, Usual(kBrowserClass));
  } else {
    if (settings::global_logic("WITHCODES")) {
      ADDPARAM(1, 2, "A/c Name :", 8, kCode, 10, Usual(MACISNO), spec(rt::make_ref<data::CHARACTER7>()),
               Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EACCOUNTCODESLE")),
               Usual("Report Parameters, Account Name"));
      ADDPARAM(1, 22, "-", 1, kName, 25, Usual(MACNAME), spec(rt::make_ref<data::CHARACTER40>()),
               Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
               Usual("Report Parameters, Account Name"));
    } else {
      ADDPARAM(1, 2, "A/c Name :", 10, kName, 30, Usual(MACNAME), spec(rt::make_ref<data::CHARACTER40>()),
               Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
               Usual("Report Parameters, Account Name"));
    }
    ADDPARAM(2, 2, "Print Varification", 18, Symbol("PRINTVAR"), 1, Usual(false), logic_spec, Symbol("TBCHECKBOX"), {},
             {}, {}, {}, Usual("Report Parameters, Print Varification"));
    ADDPARAM(3, 2, "Print Account Information", 25, Symbol("MPRINTACINFO"), 1, Usual(false), logic_spec,
             Symbol("TBCHECKBOX"));
    ADDPARAM(4, 2, "Print Adj. Detail", 25, Symbol("MPRINTADJDTL"), 1, Usual(false), logic_spec, Symbol("TBCHECKBOX"));
    if (LSERIESWISE)
      ADDPARAM(5, 2, "Select Series...", 11, Symbol("PBSERIES"), 12, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
               Usual("Report Parameters, Series"));
  }
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool ACST::OPENDB() {
  close_tables();
  try {
    OGRLEDGER = data::open_for_reading<data::accounting::GRLEDGER>("GL_AC");
    data::InitArgs a;
    // The grid variant keeps report balances in its own server and browses it.
    a.read_only = Usual(true);
    a.order = Usual(GRIDBASED ? "AC_NM" : "AC_SR");
    OACCOUNT = data::open_table<data::accounting::ACCOUNT>(a);
    if (OACCOUNT && OACCOUNT->USED() && !GRIDBASED) OACCOUNT->SUSPENDNOTIFICATION();
    if (OGRLEDGER && OGRLEDGER->USED()) {
      OACADDRES = data::accounting::open_existing(*OGRLEDGER, "ACADDRES", Usual("ACADD_SR"));
      if (OACADDRES && OACADDRES->USED()) OACADDRES->SUSPENDNOTIFICATION();
    }
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Account Statement: a table could not be opened.\r\n") + e.what());
    return false;
  }
  return OGRLEDGER && OACCOUNT;
}

void ACST::close_tables() {
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(OACCOUNT.get()),
                             static_cast<data::DBFSERVER*>(OGRLEDGER.get()), OACADDRES.get()})
    if (s && s->USED()) s->CLOSE();
  OACCOUNT = {};
  OGRLEDGER = {};
  OACADDRES = {};
}

void ACST::focus_on(Symbol name) {
  gui::Window* w = param_window_as_window();
  if (gui::Control* c = GETCONTROL(name); w && c) w->set_focus(c);
}

ui::TBBROWSER* ACST::account_browser() const { return dynamic_cast<ui::TBBROWSER*>(GETCONTROL(kBrowser)); }

void ACST::show_balance_columns(bool report_balances) {
  ui::TBBROWSER* b = account_browser();
  if (!b) return;
  const Symbol current[] = {Symbol("ACDRCURBAL"), Symbol("ACCRCURBAL")};
  const Symbol reported[] = {Symbol("ACREPDRBAL"), Symbol("ACREPCRBAL")};
  for (const Symbol& s : report_balances ? current : reported)
    if (ui::TBDATACOLUMN* c = b->GETOPENCOLUMN(s)) b->CLOSECOLUMN(b->open_position(*c));
  for (const Symbol& s : report_balances ? reported : current)
    if (ui::TBDATACOLUMN* c = b->GETCOLUMN(s); c && !b->GETOPENCOLUMN(s)) {
      b->OPENCOLUMN(*c);
      c->WIDTH(90);
    }
}

bool ACST::POSTINIT(ui::ParamWindowBase* window) {
  OPENDB();
  if (GRIDBASED) {
    if (gui::Control* c = GETCONTROL(Symbol("PBCDATE"))) c->set_enabled(true);
    if (gui::Control* c = GETCONTROL(kFrom)) {
      c->set_value(Usual(dates_setting(&util::WorkingDates::STARTFY, "STARTFY")));
      c->set_enabled(false);
    }
    if (gui::Control* c = GETCONTROL(kUpto)) {
      c->set_value(Usual(dates_setting(&util::WorkingDates::ENDFY, "ENDFY")));
      c->set_enabled(false);
    }
    if (ui::TBBROWSER* b = account_browser(); b && OACCOUNT) {
      if (gui::Window* w = param_window_as_window()) b->INIT(*w, b->origin(), b->size());
      auto column = [](const char* caption, const char* field, long width, long alignment) {
        return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width), Usual(alignment)});
      };
      const Array columns{column("Account Name", "ACNAME", 40, 1), column("A/c Code", "ACISNO", 11, 1),
                          column("Station", "ACSTATION", 20, 1),   column("Dr. Balance", "ACDRCURBAL", 15, 2),
                          column("Cr. Balance", "ACCRCURBAL", 15, 2), column("Dr. Balance", "ACREPDRBAL", 15, 2),
                          column("Cr. Balance", "ACREPCRBAL", 15, 2)};
      b->USEWITHFS(rt::Ref<util::TableServer>(OACCOUNT.get()), {}, {}, {}, Usual(columns));
      show_balance_columns(false);
      OACCOUNT->GOTOP();
      b->FOLLOWSERVER();
    }
  } else if (CACISNO.empty() && REPORTFLAG) {
    auto* code = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kCode));
    auto* name = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kName));
    if (code) {
      code->CREATETABLE();
      if (name) name->CREATETABLE(code->TBTABLE, {}, true);
    } else if (name) {
      name->CREATETABLE({}, {}, true);
    }
  }
  UNITFORGRAPH = "Rupees";
  return report::TBWINREPORT::POSTINIT(window);
}

bool ACST::SETDEFAULTVALUES(bool first_time) {
  if (GRIDBASED && OACCOUNT && OACCOUNT->USED()) OACCOUNT->SETORDER(Usual("AC_NM"));
  return report::TBWINREPORT::SETDEFAULTVALUES(first_time);
}

bool ACST::TBSLEVALID_MACISNO() {
  const std::string code = util::trim(control_text(GETCONTROL(kCode)));
  std::string name;
  if (OACCOUNT && OACCOUNT->USED() && !code.empty()) {
    data::accounting::OrderKept kept(*OACCOUNT);
    OACCOUNT->SETORDER(Usual("AC_SR"));
    if (OACCOUNT->SEEK(Usual(padded(code, 7)))) name = util::rtrim(text_at(*OACCOUNT, "ACNAME"));
  }
  if (!name.empty())
    if (gui::Control* c = GETCONTROL(kName)) c->set_value(Usual(name));
  return true;
}

bool ACST::TBSLEVALID_MACNAME() {
  if (!GETCONTROL(kCode)) return true;
  const std::string name = rt::upper_ascii(util::trim(control_text(GETCONTROL(kName))));
  std::string code;
  if (OACCOUNT && OACCOUNT->USED() && !name.empty()) {
    data::accounting::OrderKept kept(*OACCOUNT);
    OACCOUNT->SETORDER(Usual("AC_NM"));
    if (OACCOUNT->SEEK(Usual(name)) && rt::upper_ascii(util::trim(text_at(*OACCOUNT, "ACNAME"))) == name)
      code = util::rtrim(text_at(*OACCOUNT, "ACISNO"));
  }
  if (!code.empty())
    if (gui::Control* c = GETCONTROL(kCode)) c->set_value(Usual(code));
  return true;
}

Usual ACST::UPDATEPARAM(ui::ParamWindowBase* window) {
  if (GRIDBASED) {
    if (OACCOUNT && OACCOUNT->USED() && !OACCOUNT->EOF_()) {
      MACISNO = padded(text_at(*OACCOUNT, "ACISNO"), 7);
      MACNAME = text_at(*OACCOUNT, "ACNAME");
    }
  } else if (CACISNO.empty() && REPORTFLAG) {
    auto* name_field = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kName));
    const std::string name = util::trim(control_text(GETCONTROL(kName)));
    if (name.empty()) {
      util::error_box("Empty Account Name ");
      focus_on(kName);
      return Usual(false);
    }
    MACNAME = name;
    std::string returned;
    if (GETCONTROL(kCode))
      returned = control_text(GETCONTROL(kCode));
    else if (name_field)
      returned = text(name_field->RETURNVALUE());
    const std::string code = OACCOUNT && OACCOUNT->USED() ? statement_account_code(*OACCOUNT, returned, name)
                                                           : util::trim(returned);
    MACISNO = padded(code.empty() ? util::trim(returned) : code, 7);
    PRINTVAR = logic(GETPARAMVALUE(Symbol("PRINTVAR")));
    MPRINTACINFO = logic(GETPARAMVALUE(Symbol("MPRINTACINFO")));
    MPRINTADJDTL = logic(GETPARAMVALUE(Symbol("MPRINTADJDTL")));
    if (LSERIESWISE) {
      bool any = false;
      for (const Usual& r : ASERIES.items())
        if (r.is_array() && r.as_array().size() >= 2 && logic(r.as_array()[2])) any = true;
      if (!any) {
        focus_on(Symbol("PBSERIES"));
        util::error_box("Select Series");
        return Usual(false);
      }
    }
  }
  if (REPORTFLAG) {
    HALFPAGE = false;
    FULLPAGE = true;
  } else {
    HALFPAGE = logic(GETPARAMVALUE(Symbol("HALFPAGE")), true);
    FULLPAGE = logic(GETPARAMVALUE(Symbol("FULLPAGE")));
    const std::string size = text(GETPARAMVALUE(Symbol("PAGESIZE")));
    PAGESIZE = size.empty() ? "H" : size;
  }
  // The grid's account window stays for the next account.
  LKEEPPARAMWINDOW = GRIDBASED;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool ACST::PBSERIES() {
  std::string selected;
  Array rows;
  if (GETVTSERIES(selected, rows, SeriesList{}, pick_window_beside(param_window_as_window(), "SELECT SERIES"))) {
    CSERIES = selected;
    ASERIES = rows;
  }
  return true;
}

bool ACST::PBCDATE() {
  if (!GRIDBASED) return true;
  for (Symbol s : {kFrom, kUpto})
    if (gui::Control* c = GETCONTROL(s)) c->set_enabled(true);
  if (gui::Control* b = GETCONTROL(Symbol("PBCDATE"))) b->set_enabled(false);
  focus_on(kFrom);
  return true;
}

bool ACST::PBSEARCH() {
  if (!GRIDBASED) return true;
  ui::TBBROWSER* b = account_browser();
  gui::Window* owner = OOWNER ? OOWNER.get() : param_window_as_window();
  if (!b || !owner) return false;
  auto s = ui::BROWSERSEARCHWINDOW::open(*owner, *b);
  if (s) s->RUN();
  return true;
}

bool ACST::PBTRIALBAL() {
  if (!GRIDBASED) return true;
  rt::Ref<gui::Window> shell = OOWNER;
  rt::Ref<rt::Object> keep(this);
  PUSHREPEXITBUTTON(PARAMWINDOW());
  if (shell && shell->has_method(Symbol("STATEMENT_TRIALBAL"))) shell->send(Symbol("STATEMENT_TRIALBAL"));
  return true;
}

void ACST::date_changed() {
  if (!GRIDBASED) return;
  show_balance_columns(true);
  const Usual f = GETPARAMVALUE(kFrom), u = GETPARAMVALUE(kUpto);
  const Date from = f.is_date() ? f.as_date() : Date(), upto = u.is_date() ? u.as_date() : Date();
  if (OACCOUNT && OACCOUNT->USED() && (from != PDATEFROM || upto != PDATEUPTO)) {
    // The report balances are working values of this server: nothing is
    // written to the shared table, so no other station's figures change.
    const auto at = OACCOUNT->RECNO();
    {
      util::NotificationPause pause(*OACCOUNT);
      data::accounting::OrderKept kept(*OACCOUNT);
      OACCOUNT->UPDATEREPBAL(0, upto, OGRLEDGER.get());
    }
    OACCOUNT->GOTO(at);
    PDATEFROM = from;
    PDATEUPTO = upto;
  }
  if (ui::TBBROWSER* b = account_browser()) b->FOLLOWSERVER();
}

bool ACST::TBVALID_ZZDATEFROM() {
  date_changed();
  return true;
}

bool ACST::TBVALID_ZZDATEUPTO() {
  date_changed();
  return true;
}

bool ACST::EDITFOCUSCHANGE(ui::ParamWindowBase* window, gui::Control* control, bool got_focus) {
  if (GRIDBASED && control && !got_focus) {
    if (control->name() == kFrom) TBVALID_ZZDATEFROM();
    if (control->name() == kUpto) TBVALID_ZZDATEUPTO();
  }
  return report::TBWINREPORT::EDITFOCUSCHANGE(window, control, got_focus);
}

bool ACST::CELLDOUBLECLICK() {
  if (!GRIDBASED) return true;
  return PUSHREPOKBUTTON(PARAMWINDOW());
}

bool ACST::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  auto date = report::column_options(1, "FONTSMALL");
  date.picture = short_date();
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFS>(), date);
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(11),
                      report::column_options(1, "FONTSMALL"));
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), "Particulars", rt::make_ref<data::CHARACTERFS>(56),
                      report::column_options(1, "FONTSMALL"));
  DESCCOL->FOOTER = Usual(std::string(6, ' ') + "Total");
  auto amount = report::column_options(2, "FONTSMALL");
  amount.picture = amount_picture();
  amount.totals = Usual(true);
  DRAMTCOL = ADDAMTCOLUMN(Symbol("DRAMTCOL"), "Dr.Amount", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  CRAMTCOL = ADDAMTCOLUMN(Symbol("CRAMTCOL"), "Cr.Amount", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  auto balance = report::column_options(2, "FONTSMALL");
  balance.picture = balance_picture();
  balance.value_block = balance_value();
  BALAMTCOL = ADDCOLUMN(Symbol("BALAMTCOL"), "Balance", rt::make_ref<data::CHARACTERFS>(16), balance);
  // Carried with each line into the grid, where the drill-down reads them.
  GLVHNOCOL = ADDCOLUMN(Symbol("GLVHNOCOL"), "Gl.V.No.", rt::make_ref<data::CHARACTERFS>(6),
                        report::column_options(1, "FONTSMALL", false));
  // Three wide: the ledger's series are three characters.
  GLVTSRCOL = ADDCOLUMN(Symbol("GLVTSRCOL"), "Series", rt::make_ref<data::CHARACTERFS>(3),
                        report::column_options(1, "FONTSMALL", false));
  GLISNOCOL = ADDCOLUMN(Symbol("GLISNOCOL"), "GlIsNo", rt::make_ref<data::CHARACTERFS>(2),
                        report::column_options(1, "FONTSMALL", false));
  auto date1 = report::column_options(1, "FONTSMALL", false);
  date1.picture = short_date();
  DATE1COL = ADDCOLUMN(Symbol("DATE1COL"), "Date", rt::make_ref<data::DATEFS>(), date1);
  VHNO1COL = ADDCOLUMN(Symbol("VHNO1COL"), "V.No.", rt::make_ref<data::CHARACTERFS>(11),
                       report::column_options(1, "FONTSMALL", false));
  return true;
}

bool ACST::DETAILLINE(Date date, const std::string& voucher, const std::string& prefix,
                      const std::string& particulars, const Usual& debit, const Usual& credit, const Usual& balance,
                      const std::string& gl_number, const std::string& gl_series, const std::string& gl_item,
                      Date month_start, const std::string& month_account) {
  const std::vector<std::string> lines = wrapped_lines(particulars, 51);
  DATECOL->VALUE(date.empty() ? Usual() : Usual(date));
  VHNOCOL->VALUE(Usual(voucher));
  DESCCOL->VALUE(Usual(" " + prefix + "  " + (lines.empty() ? std::string() : lines[0])));
  DRAMTCOL->VALUE(debit);
  CRAMTCOL->VALUE(credit);
  BALAMTCOL->VALUE(balance);
  GLVHNOCOL->VALUE(Usual(gl_number));
  GLVTSRCOL->VALUE(Usual(gl_series));
  GLISNOCOL->VALUE(Usual(gl_item));
  DATE1COL->VALUE(month_start.empty() ? Usual() : Usual(month_start));
  VHNO1COL->VALUE(Usual(month_account));
  QOUTCOLS(Symbol("DATA"));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (util::trim(lines[i]).empty()) continue;
    EMPTYALLCOLS();
    DESCCOL->VALUE(Usual(std::string(5, ' ') + lines[i]));
    QOUTCOLS(Symbol("DATA"));
  }
  return true;
}

std::string ACST::CREATEPART(const std::string& series, const std::string& number, data::DBFSERVER& links) {
  std::string digits = util::trim(number);
  if (digits.size() < 6) digits = std::string(6 - digits.size(), '0') + digits;
  const std::string s = padded(series, 3);
  std::string out;
  links.SEEK(Usual(s + digits), Usual(true));
  while (!links.EOF_() && padded(text_at(links, "LINKGLSR"), 3) == s && util::trim(text_at(links, "LINKGLVN")) == digits) {
    if (out.empty()) out = " Against ";
    out += text_at(links, "LINKEDGLSR") + text_at(links, "LINKEDGLVN") + ",";
    links.SKIP(1);
  }
  return out;
}

void ACST::heading_lines() {
  HEADLINE = Array();
  std::string name, code, station;
  double credit_days = 0;
  if (OACCOUNT && OACCOUNT->USED() && !OACCOUNT->EOF_()) {
    name = util::rtrim(text_at(*OACCOUNT, "ACPNAME"));
    code = util::trim(text_at(*OACCOUNT, "ACISNO"));
    station = util::trim(text_at(*OACCOUNT, "ACSTATION"));
    credit_days = number_at(*OACCOUNT, "ACCREDITDY");
  }
  std::string first = name + "(" + code + ")";
  if (!station.empty()) first += "," + station;
  HEADLINE.add(line_of_heading(first, PAGEWIDTH));
  if (!PRINTVAR && !MPRINTACINFO) return;
  auto address = [&](const char* field) -> std::string {
    if (!OACADDRES || !OACADDRES->USED() || OACADDRES->EOF_()) return {};
    return text_at(*OACADDRES, field);
  };
  if (OACADDRES && OACADDRES->USED()) {
    OACADDRES->SETORDER(Usual("ACADD_SR"));
    OACADDRES->SEEK(Usual(padded(MACISNO, 7)));
  }
  const double limit = OACADDRES && OACADDRES->USED() && !OACADDRES->EOF_() ? number_at(*OACADDRES, "ACCRLIMIT") : 0;
  if (PRINTVAR) {
    HEADLINE.add(line_of_heading("Address  :" + util::trim(address("ACADDRESS1")) + " ," + address("ACADDRESS2"), PAGEWIDTH));
    HEADLINE.add(line_of_heading("Pin Code :" + util::trim(address("ACPINCODE")) + "  " + "Phone : " + address("ACPHONE1"),
                                 PAGEWIDTH));
    HEADLINE.add(line_of_heading("Tin No   :" + util::trim(address("ACTIN")) + "  " + "PAN : " + address("ACPAN"), PAGEWIDTH));
  }
  if (MPRINTACINFO)
    HEADLINE.add(line_of_heading("Cont.Person:" + util::trim(address("ACPERSON")) + "  " + "Cr.Limit:" +
                                     util::trim(util::TRANS(Usual(limit), "9999999999.99")) + " " + "Cr.Days:" +
                                     std::to_string(std::lround(credit_days)),
                                 PAGEWIDTH));
  if (PRINTVAR) HEADLINE.add(line_of_heading("Please Confirm the following Statement & above mentioned your PAN", PAGEWIDTH));
}

void ACST::footer_lines(double balance) {
  REPORTFOOTER = Array{line_of_heading(closing_text(DATEUPTO, balance), PAGEWIDTH)};
  if (PRINTVAR) {
    REPORTFOOTER.add(line_of_heading("If no comments or confirmation is received with in 15 days of this", PAGEWIDTH));
    REPORTFOOTER.add(line_of_heading("statement then it will be treated as confirmed.", PAGEWIDTH));
  }
}

void ACST::GETDATA(const std::string& code_in) {
  if (!OGRLEDGER || !OACCOUNT || !OGRLEDGER->USED() || !OACCOUNT->USED()) return;
  const std::string code = padded(util::trim(code_in), 7);
  MACISNO = code;
  const bool found = OACCOUNT->SEEK(Usual(code)) && !OACCOUNT->EOF_();
  const double stored = found ? number_at(*OACCOUNT, "ACOPBAL") : 0;
  rt::Ref<data::DBFSERVER> links;
  if (MPRINTADJDTL) links = data::accounting::open_existing(*OGRLEDGER, "LINK", Usual("LINK_SR"), true);
  StatementWalk w;
  w.account = code;
  w.from = DATEFROM;
  w.to = DATEUPTO;
  w.series = CSERIES;
  w.opening = statement_opening(*OGRLEDGER, code, stored, DATEFROM, CSERIES);
  w.go_on = [this] { return CONTINUED; };
  if (links && links->USED())
    w.adjustment = [this, &links](std::string_view s, std::string_view n) {
      return CREATEPART(std::string(s), std::string(n), *links);
    };
  heading_lines();
  OGRLEDGER->SETORDER(Usual("GL_AC"));
  const Statement st = LMONTHWISE ? monthly_statement(*OGRLEDGER, w) : detailed_statement(*OGRLEDGER, w);
  if (links && links->USED()) links->CLOSE();
  if (!LMONTHWISE && !st.has_entries && st.opening == 0) return;
  PRINTHEADING(Usual(true));
  for (const StatementLine& l : st.lines) {
    const Usual dr(l.debit), cr(l.credit), bal(l.balance);
    switch (l.kind) {
      case StatementLine::Kind::BroughtForward:
        DETAILLINE(l.date, l.voucher, l.prefix, l.particulars, dr, cr, bal);
        break;
      case StatementLine::Kind::Entry:
        DETAILLINE(l.date, l.voucher, l.prefix, l.particulars, dr, cr, bal, l.number, l.series, l.item);
        break;
      case StatementLine::Kind::Month:
        DETAILLINE({}, std::string(), std::string(), l.particulars, dr, cr, bal, {}, {}, {}, l.month_start,
                   l.month_account);
        break;
    }
  }
  PRINTTOTALS(1);
  footer_lines(st.closing);
  PRINTREPORTFOOTER();
}

bool ACST::START() {
  LPRINTLINE = false;
  REPONAME = "Account Statement from " + DATEFROM.dtoc() + " to " + DATEUPTO.dtoc();
  const Usual size[] = {Usual(FONTSIZE)};
  util::SAVEPARAMSUSER(kSaveKey, size);
  PAGELENGTH = HALFPAGE ? 36 : 72;
  // A caller that runs the report directly may leave the opening to it.
  if (!OACCOUNT || !OGRLEDGER || !OACCOUNT->USED() || !OGRLEDGER->USED()) OPENDB();
  if (OACCOUNT && OACCOUNT->USED()) {
    data::accounting::OrderKept kept(*OACCOUNT);
    const auto at = OACCOUNT->RECNO();
    OACCOUNT->SETORDER(Usual("AC_SR"));
    if (REPORTFLAG) {
      GETDATA(MACISNO);
    } else {
      for (const Usual& row : ACARRAY.items()) {
        if (!CONTINUED) break;
        const Usual code = row.is_array() && !row.as_array().empty() ? row.as_array()[1] : row;
        PAGECOUNT = 1;
        GETDATA(text(code));
        SKIPPAGE();
      }
    }
    OACCOUNT->GOTO(at);
  }
  PRINTOFF(true, {}, false);
  return true;
}

bool ACST::GRIDCELLDOUBLECLICK(util::TableServer& server) {
  // The typed values of the row, where the grid's texts would be cut.
  Array props;
  const long row = static_cast<long>(server.RECNO());
  if (GRIDPROPERTYLIST && row >= 1 && row <= GRIDPROPERTYLIST->COUNT()) {
    const Usual p = GRIDPROPERTYLIST->GET(row);
    if (p.is_array()) props = p.as_array();
  }
  auto cell = [&](const rt::Ref<report::TBREPORTCOL>& col) -> Usual {
    if (!col) return {};
    for (long i = 2; i <= column_count(); ++i)
      if (&column(i) == col.get() && static_cast<std::size_t>(i) <= props.size()) return props[static_cast<std::size_t>(i)];
    return server.FIELDGET(col->SYMNAME);
  };
  const std::string series = text(cell(GLVTSRCOL));
  const std::string number = text(cell(GLVHNOCOL));
  const std::string item = text(cell(GLISNOCOL));
  const std::string month_account = text(cell(VHNO1COL));
  const Usual month = cell(DATE1COL);
  if (!util::trim(month_account).empty()) {
    Date first = month.is_date() ? month.as_date() : Date::ctod(util::trim(text(month)));
    if (first.empty()) return true;
    gui::Window* owner = OOWNER ? OOWNER.get() : grid_window();
    SHOWACGSTATEMENT(owner, month_account.substr(0, 7), first, util::LASTDAYOFMONTH(first));
    return true;
  }
  // The brought-forward line has no ledger line and opens nothing.
  if (util::trim(series).empty() || !OGRLEDGER || !OGRLEDGER->USED()) return true;
  data::accounting::OrderKept kept(*OGRLEDGER);
  OGRLEDGER->SETORDER(Usual("GL_SR"));
  if (!OGRLEDGER->SEEK(Usual(padded(series, 3) + padded(number, 6) + padded(item, 2))) || OGRLEDGER->EOF_()) {
    util::info_box("Edit", "Can not edit");
    return true;
  }
  gui::Window* owner = grid_window();
  OGRLEDGER->OPENBROWSER(owner ? Usual(rt::Ref<rt::Object>(owner)) : Usual());
  return true;
}

bool ACST::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  for (Symbol n : {kCode, kName})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(n))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

rt::Ref<ACST> SHOWACGSTATEMENT(gui::Window* owner, const std::string& code, Date first, Date last) {
  auto r = rt::make_ref<ACST>();
  r->INIT(owner, false, false, false);
  r->LREADPARAM = false;
  r->LINECOUNT = 1;
  r->PRINTOPT = report::kGrid;
  r->DATEFROM = first;
  r->DATEUPTO = last;
  r->MACISNO = padded(code, 7);
  r->LMONTHWISE = false;
  r->REPORTFLAG = true;
  r->OPENDB();
  r->DIRECTRUN();
  return r;
}

const rt::ClassInfo& ACST::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> ACST& { return static_cast<ACST&>(o); };
  auto flag = [](const Usual& v) { return v.is_logic() && v.as_logic(); };
  static const rt::ClassInfo c =
      rt::ClassInfo("ACST", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ACST>()); })
          .method("TBSLEVALID_MACISNO", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACISNO()); })
          .method("TBSLEVALID_MACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACNAME()); })
          .method("PBSERIES", [self](rt::Object& o, Args) { return Usual(self(o).PBSERIES()); })
          .method("PBCDATE", [self](rt::Object& o, Args) { return Usual(self(o).PBCDATE()); })
          .method("PBTRIALBAL", [self](rt::Object& o, Args) { return Usual(self(o).PBTRIALBAL()); })
          .method("PBSEARCH", [self](rt::Object& o, Args) { return Usual(self(o).PBSEARCH()); })
          .method("TBVALID_ZZDATEFROM", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_ZZDATEFROM()); })
          .method("TBVALID_ZZDATEUPTO", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_ZZDATEUPTO()); })
          .method("CELLDOUBLECLICK", [self](rt::Object& o, Args) { return Usual(self(o).CELLDOUBLECLICK()); })
          .method("OPENDB", [self](rt::Object& o, Args) { return Usual(self(o).OPENDB()); })
          .method("GETDATA",
                  [self](rt::Object& o, Args a) {
                    self(o).GETDATA(text(rt::arg(a, 0)));
                    return Usual();
                  })
          .ivar("MACISNO", [self](rt::Object& o) { return Usual(self(o).MACISNO); },
                [self](rt::Object& o, const Usual& v) { self(o).MACISNO = padded(util::trim(text(v)), 7); })
          .ivar("MACNAME", [self](rt::Object& o) { return Usual(self(o).MACNAME); },
                [self](rt::Object& o, const Usual& v) { self(o).MACNAME = text(v); })
          .ivar("CACISNO", [self](rt::Object& o) { return Usual(self(o).CACISNO); },
                [self](rt::Object& o, const Usual& v) { self(o).CACISNO = util::trim(text(v)); })
          .ivar("GRIDBASED", [self](rt::Object& o) { return Usual(self(o).GRIDBASED); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).GRIDBASED = flag(v); })
          .ivar("REPORTFLAG", [self](rt::Object& o) { return Usual(self(o).REPORTFLAG); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).REPORTFLAG = flag(v); })
          .ivar("LMONTHWISE", [self](rt::Object& o) { return Usual(self(o).LMONTHWISE); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).LMONTHWISE = flag(v); })
          .ivar("PRINTVAR", [self](rt::Object& o) { return Usual(self(o).PRINTVAR); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).PRINTVAR = flag(v); })
          .ivar("MPRINTACINFO", [self](rt::Object& o) { return Usual(self(o).MPRINTACINFO); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).MPRINTACINFO = flag(v); })
          .ivar("MPRINTADJDTL", [self](rt::Object& o) { return Usual(self(o).MPRINTADJDTL); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).MPRINTADJDTL = flag(v); })
          .ivar("LSERIESWISE", [self](rt::Object& o) { return Usual(self(o).LSERIESWISE); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).LSERIESWISE = flag(v); })
          .ivar("HALFPAGE", [self](rt::Object& o) { return Usual(self(o).HALFPAGE); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).HALFPAGE = flag(v); })
          .ivar("FULLPAGE", [self](rt::Object& o) { return Usual(self(o).FULLPAGE); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).FULLPAGE = flag(v); })
          .ivar("PAGESIZE", [self](rt::Object& o) { return Usual(self(o).PAGESIZE); },
                [self](rt::Object& o, const Usual& v) { self(o).PAGESIZE = text(v); })
          .ivar("ACARRAY", [self](rt::Object& o) { return Usual(self(o).ACARRAY); },
                [self](rt::Object& o, const Usual& v) { self(o).ACARRAY = v.is_array() ? v.as_array() : Array(); })
          .ivar("PDATEFROM", [self](rt::Object& o) { return Usual(self(o).PDATEFROM); },
                [self](rt::Object& o, const Usual& v) { self(o).PDATEFROM = v.is_date() ? v.as_date() : Date(); })
          .ivar("PDATEUPTO", [self](rt::Object& o) { return Usual(self(o).PDATEUPTO); },
                [self](rt::Object& o, const Usual& v) { self(o).PDATEUPTO = v.is_date() ? v.as_date() : Date(); })
          .ivar("LINECOUNT", [self](rt::Object& o) { return Usual(self(o).LINECOUNT); },
                [self](rt::Object& o, const Usual& v) { self(o).LINECOUNT = v.is_number() ? v.as_long() : 0; })
          .ivar("LREADPARAM", [self](rt::Object& o) { return Usual(self(o).LREADPARAM); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).LREADPARAM = flag(v); });
  return c;
}

void register_acst_class() { rt::register_class(ACST::klass()); }

}  // namespace quim::accounting::statement
