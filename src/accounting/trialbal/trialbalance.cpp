#include "accounting/trialbal/trialbalance.h"

#include <cmath>

#include "accounting/postingtools.h"
#include "accounting/statement/acst.h"
#include "accounting/trialbal/ledgertables.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::accounting::trialbal {

using data::accounting::padded;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kDate("FDATE"), kSelect("MSELECT"), kSubLedger("MSCNAME"), kNil("PRINTNILBALAC"), kCode("PRINTCODE"),
    kSubLedgerButton("MSUBLEDGER");
const char* const kAmountPicture = "9999999999.99";

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

report::TBREPORTCOL::Options options(long alignment, const char* font) {
  report::TBREPORTCOL::Options o;
  o.alignment = alignment;
  o.font = Usual(Symbol(font));
  return o;
}

const Symbol& data_row() {
  static const Symbol s("DATA");
  return s;
}

Usual amount(const std::optional<double>& v) { return v ? Usual(*v) : Usual(); }

long closing_stock_schedule() { return data::global_setting_long("CLSTKSNO"); }
long opening_stock_schedule() { return data::global_setting_long("OPSTKSNO"); }

ScheduleViewHook& schedule_view() {
  static ScheduleViewHook h;
  return h;
}
BalanceValidationHook& balance_validation() {
  static BalanceValidationHook h;
  return h;
}

// The text centred in 79 characters, as the heading lines are laid out.
std::string centred_title(const std::string& text) {
  const std::string t = util::trim(text);
  if (t.size() >= 79) return t;
  const std::size_t left = (79 - t.size()) / 2;
  return std::string(left, ' ') + t + std::string(79 - t.size() - left, ' ');
}

}  // namespace

void set_schedule_view_hook(ScheduleViewHook hook) { schedule_view() = std::move(hook); }
void set_balance_validation_hook(BalanceValidationHook hook) { balance_validation() = std::move(hook); }

// ---- creation --------------------------------------------------------------------

bool STTRIALBALANCE::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual& caption, const Usual& help,
                            const Usual&) {
  TRIALDATE = data::global_setting_date("STMTDATE");
  if (!open_tables()) return false;
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return report::TBWINREPORT::EXPOSE(caption.is_string() ? caption : Usual("Trial Balance"), {},
                                     help.is_string() ? help : Usual("Trial Balance"));
}

bool STTRIALBALANCE::open_tables() {
  return open_ledger_tables("Trial Balance", ACCOUNT, GRLEDGER, SCHEDULE);
}

void STTRIALBALANCE::close_tables() { close_ledger_tables(ACCOUNT, GRLEDGER, SCHEDULE); }

// ---- the parameter window --------------------------------------------------------

bool STTRIALBALANCE::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  LGETDATERANGE = false;
  FDATE = TRIALDATE;
  MSELECT = 2;
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  const Usual type_help("Report Parameters, Statement Type");
  ADDPARAM(1, 2, "Date : ", 12, kDate, 12, Usual(FDATE), spec(rt::make_ref<data::DATEFS>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, {}, Usual("Report Parameters, Statement Date"));
  ADDPARAM(3, 2, "Summary", 9, Symbol("MSUMMARY"), 2, Usual(false), logic, Symbol("TBRADIOBUTTON"), {}, {}, {}, {},
           type_help);
  ADDPARAM(3, 17, "Detailed", 13, Symbol("MDETAILED"), 2, Usual(true), logic, Symbol("TBRADIOBUTTON"), {}, {}, {}, {},
           type_help);
  ADDPARAM(4, 2, "General Ledger", 14, Symbol("MGENLEDGER"), 2, Usual(false), logic, Symbol("TBRADIOBUTTON"), {}, {},
           {}, {}, type_help);
  ADDPARAM(4, 17, "Sub Ledger", 13, kSubLedgerButton, 2, Usual(false), logic, Symbol("TBRADIOBUTTON"), {}, {}, {}, {},
           type_help);
  ADDPARAM(2, 2, "Select Type", 10, kSelect, 22, Usual(MSELECT), spec(rt::make_ref<data::NUMERIC1>()),
           Symbol("TBRADIOBUTTONGROUP"), Usual(Array{1L, 2L, 3L, 4L}), Usual(2L));
  ADDPARAM(5, 2, "Print A/c with NIL Balances", 18, kNil, 1, Usual(PRINTNILBALAC), logic, Symbol("TBCHECKBOX"), {}, {},
           {}, {}, Usual("Report Parameters, Print A/c with Nil Balances"));
  ADDPARAM(6, 2, "Sub Ledger Name", 13, kSubLedger, 20, Usual(padded(MSCNAME, 40)),
           spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
           Usual(Symbol("ESCHEDULENAMESLE")), Usual("Report Parameters, Sub Ledger Name"));
  ADDPARAM(7, 2, "Print Account Code", 13, kCode, 2, Usual(PRINTCODE), logic, Symbol("TBCHECKBOX"), {}, {}, {}, {},
           Usual("Report Parameters, Print A/c Code"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool STTRIALBALANCE::POSTINIT(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSubLedger))) {
    f->CREATETABLE();
    if (auto* s = dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get()))
      f->TBFILTER(Usual(rt::make_block(
          [s](std::span<const Usual>) { return Usual(!rt::is_true(s->FIELDGET(Usual("SCGLFLAG")))); },
          ".Not. SCGLFLAG")));
    f->set_enabled(false);
  }
  return report::TBWINREPORT::POSTINIT(window);
}

bool STTRIALBALANCE::BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) {
  const Usual sub = GETPARAMVALUE(kSubLedgerButton);
  bool on = rt::is_true(sub);
  if (!sub.is_logic()) {
    const Usual t = GETPARAMVALUE(kSelect);
    on = t.is_number() && t.as_long() == 4;
  }
  if (gui::Control* f = GETCONTROL(kSubLedger)) f->set_enabled(on);
  return report::TBWINREPORT::BUTTONCLICK(control, window);
}

Usual STTRIALBALANCE::UPDATEPARAM(ui::ParamWindowBase* window) {
  const Usual date = GETPARAMVALUE(kDate);
  const Date asked = date.is_date() ? date.as_date() : Date();
  if (asked.empty()) {
    util::error_box("Enter the date the trial balance is for.");
    return Usual(false);
  }
  const Usual type = GETPARAMVALUE(kSelect);
  const long select = type.is_number() ? type.as_long() : MSELECT;
  const Usual nil = GETPARAMVALUE(kNil);
  long schedule = 0;
  std::string name;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSubLedger))) {
    if (!util::trim(rt::text_or_empty(f->VALUE())).empty()) {
      name = rt::text_or_empty(f->DISPLAYVALUE());
      const Usual n = f->RETURNVALUE();
      schedule = n.is_number() ? static_cast<long>(n.as_double()) : 0;
    }
  }
  const Usual code = GETPARAMVALUE(kCode);
  if (select == 4 && util::trim(name).empty()) {
    util::error_box("Empty Sub Ledger Name");
    return Usual(false);
  }
  // The parameters pass: the date becomes the statement date.
  FDATE = asked;
  settings::set_global("STMTDATE", Usual(FDATE));
  MSELECT = select;
  if (nil.is_logic()) PRINTNILBALAC = nil.as_logic();
  MSCISNO = schedule;
  MSCNAME = name;
  if (code.is_logic()) PRINTCODE = code.as_logic();
  if (FDATE != TRIALDATE) {
    settings::set_global("CFLAGG", Usual(true));
    settings::set_global("FLAGG", Usual(true));
    TRIALDATE = FDATE;
  }
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool STTRIALBALANCE::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSubLedger))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

// ---- columns and rows ----------------------------------------------------------------

bool STTRIALBALANCE::DEFINECOLUMNS() {
  SCHNOCOL = SCHNAMECOL = DRAMTCOL = CRAMTCOL = ACISNOCOL = ACNAMECOL = STATIONCOL = {};
  auto amount = [](const char* font, bool blank_zero) {
    auto o = options(2, font);
    o.picture = Usual(blank_zero ? std::string("@Z ") + kAmountPicture : std::string(kAmountPicture));
    o.totals = Usual(true);
    return o;
  };
  if (MSELECT == 1) {
    if (DOSBASED) return true;  // the text-mode summary writes whole rows
    COLCOMPRESS(true);
    auto number = options(2, "FONTVERYSMALL");
    SCHNOCOL = ADDCOLUMN(Symbol("SCHNOCOL"), "No.", rt::make_ref<data::CHARACTERFS>(4), number);
    auto code = options(1, "FONTVERYSMALL");
    code.printable = Usual(PRINTCODE);
    ACISNOCOL = ADDCOLUMN(Symbol("ACISNOCOL"), "Code", rt::make_ref<data::CHARACTERFS>(7), code);
    SCHNAMECOL =
        ADDCOLUMN(Symbol("SCHNAMECOL"), "Schedule Name", rt::make_ref<data::CHARACTERFS>(57), options(1, "FONTVERYSMALL"));
    SCHNAMECOL->FOOTER = Usual("Total");
    STATIONCOL = ADDCOLUMN(Symbol("STATION"), "Station", rt::make_ref<data::CHARACTERFS>(11), options(1, "FONTVERYSMALL"));
    DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), "Dr.Amount", rt::make_ref<data::NUMERICFS>(13, 2),
                         amount("FONTVERYSMALL", true));
    CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), "Cr.Amount", rt::make_ref<data::NUMERICFS>(13, 2),
                         amount("FONTVERYSMALL", true));
    return true;
  }
  auto code = options(1, "FONTNORMAL");
  code.printable = Usual(PRINTCODE);
  ACISNOCOL = ADDCOLUMN(Symbol("ACISNOCOL"), "Acisno", rt::make_ref<data::CHARACTERFS>(7), code);
  ACNAMECOL = ADDCOLUMN(Symbol("ACNAMECOL"), "Account Name", rt::make_ref<data::CHARACTERFS>(51), options(1, "FONTSMALL"));
  ACNAMECOL->COLCOMPRESS(true);
  ACNAMECOL->SETPRNWIDTH();
  STATIONCOL = ADDCOLUMN(Symbol("STATION"), "Station", rt::make_ref<data::CHARACTERFS>(PRINTCODE ? 12 : 15),
                         options(1, "FONTNORMAL"));
  STATIONCOL->FOOTER = Usual("Total");
  DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), "Dr.Amount", rt::make_ref<data::NUMERICFS>(13, 2),
                       amount("FONTCONTINUE", false));
  CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), "Cr.Amount", rt::make_ref<data::NUMERICFS>(13, 2),
                       amount("FONTCONTINUE", false));
  if (MSELECT == 3) {
    auto hidden = options(2, "FONTNORMAL");
    hidden.printable = Usual(false);
    SCHNOCOL = ADDCOLUMN(Symbol("SCHNOCOL"), "No.", rt::make_ref<data::NUMERICFS>(3, 0), hidden);
  }
  return true;
}

bool STTRIALBALANCE::DETAILLINE(const std::string& name, const Usual& station, const Usual& debit,
                                const Usual& credit, const Usual& code, const Usual& schedule) {
  if (ACNAMECOL) ACNAMECOL->VALUE(Usual(name));
  if (STATIONCOL) STATIONCOL->VALUE(station);
  if (DRAMTCOL) DRAMTCOL->VALUE(debit);
  if (CRAMTCOL) CRAMTCOL->VALUE(credit);
  if (ACISNOCOL) ACISNOCOL->VALUE(code);
  if (MSELECT == 3 && SCHNOCOL) SCHNOCOL->VALUE(schedule);
  return QOUTCOLS(data_row());
}

bool STTRIALBALANCE::TRIALBALSUMLINE(const Usual& number, const std::string& name, const Usual& debit,
                                     const Usual& credit, const Usual& station, const std::string& code) {
  if (SCHNOCOL) SCHNOCOL->VALUE(number);
  if (SCHNAMECOL) SCHNAMECOL->VALUE(Usual(name));
  if (DRAMTCOL) DRAMTCOL->VALUE(debit);
  if (CRAMTCOL) CRAMTCOL->VALUE(credit);
  if (STATIONCOL) STATIONCOL->VALUE(station);
  if (ACISNOCOL) ACISNOCOL->VALUE(Usual(code));
  return QOUTCOLS(data_row());
}

std::string STTRIALBALANCE::condensed(const std::string& name, const report::PrinterCodes& font) const {
  if (util::trim(name).size() <= 30) return padded(name, 30);
  // The printer's codes belong in text pages only; a grid or a drawn page
  // shows the name as it is.
  if (!DOSBASED || ONGRID() || ONEXPORT()) return padded(name, 51);
  return font.COMPRESS + padded(name, 51) + font.COMP_OFF;
}

void STTRIALBALANCE::heading(const std::vector<std::string>& lines) {
  HEADLINE = Array();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool separator = !lines[i].empty() && lines[i].find_first_not_of('-') == std::string::npos;
    if (separator)
      HEADLINE.add(Usual(lines[i]));
    else
      HEADLINE.add(Usual(Array{Usual(centred_title(lines[i])), Usual(PAGEWIDTH), Usual(3L), Usual(Symbol("FONTNORMAL"))}));
  }
}

void STTRIALBALANCE::print_rows(const std::vector<TrialRow>& rows, const report::PrinterCodes& font, bool condense) {
  for (const TrialRow& r : rows) {
    if (!CONTINUED) break;
    switch (r.kind) {
      case TrialRow::Kind::Account:
        DETAILLINE(condense ? condensed(r.name, font) : padded(r.name, 51), Usual(r.station), amount(r.debit),
                   amount(r.credit), Usual(r.code));
        break;
      case TrialRow::Kind::ScheduleTotal:
        DETAILLINE(r.name, Usual(), amount(r.debit), amount(r.credit), Usual(), Usual(r.schedule));
        break;
      case TrialRow::Kind::Control:
        DETAILLINE(padded(r.name, 31), Usual(), amount(r.debit), amount(r.credit), Usual());
        break;
      default:
        break;
    }
  }
}

bool STTRIALBALANCE::PRINTTRIALBALANCEDETAIL(const report::PrinterCodes& font) {
  heading({"(Detailed)"});
  PRINTHEADING();
  const auto rows = detailed_rows(snapshot_, PRINTNILBALAC, closing_stock_schedule());
  print_rows(rows, font, false);
  totals_ = totals_of(rows);
  return true;
}

bool STTRIALBALANCE::PRINTLEDGER(const report::PrinterCodes& font) {
  heading({"(General Ledger)"});
  PRINTHEADING();
  const auto rows = general_ledger_rows(snapshot_, PRINTNILBALAC, closing_stock_schedule());
  print_rows(rows, font, true);
  totals_ = totals_of(rows);
  return true;
}

bool STTRIALBALANCE::PRINTSUBLEDGER(const report::PrinterCodes& font) {
  heading({"(" + util::trim(MSCNAME) + " Ledger)"});
  PRINTHEADING();
  const auto rows = sub_ledger_rows(snapshot_, PRINTNILBALAC, MSCISNO);
  print_rows(rows, font, true);
  totals_ = totals_of(rows);
  return true;
}

namespace {

std::string summary_header() {
  return util::pad_left("No.", 4) + padded("Schedule Name", 30) + std::string(17, ' ') + util::pad_left("Dr.Amount", 13) +
         util::pad_left("Cr.Amount", 13);
}

std::string number_text(long n) { return util::pad_left(std::to_string(n), 3); }

std::string figure(double v) { return util::TRANS(Usual(v), kAmountPicture); }

}  // namespace

void STTRIALBALANCE::summary_text_row(const TrialRow& r, const report::PrinterCodes& font) {
  const std::string blanks13(13, ' ');
  auto figures = [&](const TrialRow& row) {
    std::string s;
    if (row.debit) {
      MTOTDRAMT += *row.debit;
      s = figure(*row.debit) + blanks13;
    } else if (row.credit) {
      MTOTCRAMT += *row.credit;
      s = blanks13 + figure(*row.credit);
    }
    return s;
  };
  switch (r.kind) {
    case TrialRow::Kind::Blank:
      QOUTROW();
      break;
    case TrialRow::Kind::ScheduleHead:
      QOUTROW(Usual(number_text(r.schedule) + "." + condensed(r.name, font) + std::string(17, ' ')));
      break;
    case TrialRow::Kind::Account:
      QOUTROW(Usual(std::string(4, ' ') + condensed(r.name, font) + " " + padded(r.station, 16) + figures(r)));
      break;
    case TrialRow::Kind::ScheduleTotal:
      QOUTROW(Usual(number_text(r.schedule) + "." + condensed(r.name, font) + std::string(17, ' ') + figures(r)));
      break;
    default:
      break;
  }
}

bool STTRIALBALANCE::PRINTTRIALBALANCESUMMARY(const report::PrinterCodes& font) {
  const std::string rule(79, '-');
  heading({"(Summary)", rule, summary_header(), rule});
  if (DOSBASED) {
    PRINTCOMPANY(Usual(true));
    PRINTREPONAME();
    QOUTHZLINE();
    QOUTROW(Usual(summary_header()));
    QOUTHZLINE();
  } else {
    PRINTHEADING();
  }
  MTOTCRAMT = 0;
  MTOTDRAMT = 0;
  const auto rows = summary_rows(snapshot_, PRINTNILBALAC, closing_stock_schedule());
  for (const TrialRow& r : rows) {
    if (!CONTINUED) break;
    if (DOSBASED) {
      summary_text_row(r, font);
      continue;
    }
    const Usual number(number_text(r.schedule) + ".");
    switch (r.kind) {
      case TrialRow::Kind::Blank:
        QOUTROW();
        break;
      case TrialRow::Kind::ScheduleHead:
        TRIALBALSUMLINE(number, util::trim(r.name), Usual(), Usual(), Usual());
        break;
      case TrialRow::Kind::Account:
        TRIALBALSUMLINE(Usual(), condensed(r.name, font), amount(r.debit), amount(r.credit),
                        Usual(padded(r.station, 16)), r.code);
        break;
      case TrialRow::Kind::ScheduleTotal:
        TRIALBALSUMLINE(number, r.name, amount(r.debit), amount(r.credit), Usual());
        break;
      default:
        break;
    }
  }
  if (DOSBASED) {
    MTOTDRAMT = round2(MTOTDRAMT);
    MTOTCRAMT = round2(MTOTCRAMT);
    QOUTHZLINE();
    QOUTROW(Usual(std::string(4, ' ') + padded("Total", 30) + std::string(17, ' ') + figure(MTOTDRAMT) +
                  figure(MTOTCRAMT)));
    QOUTHZLINE();
    totals_ = Totals{MTOTDRAMT, MTOTCRAMT};
  } else {
    totals_ = totals_of(rows);
  }
  return true;
}

// ---- the run ---------------------------------------------------------------------------

bool STTRIALBALANCE::START() {
  rt::Ref<STTRIALBALANCE> keep(this);
  LPRINTLINE = false;
  REPONAME = "Trial Balance as on " + FDATE.dtoc();
  totals_ = {};
  if (!open_tables()) return false;
  // This run's own balances, for its own date.
  snapshot_ = balances_as_on(FDATE, *ACCOUNT, *GRLEDGER, SCHEDULE.get(), closing_stock_schedule(),
                             opening_stock_schedule());
  store_balances();
  settings::set_global("FLAGG", Usual(false));
  switch (MSELECT) {
    case 1: PRINTTRIALBALANCESUMMARY(FONT); break;
    case 2: PRINTTRIALBALANCEDETAIL(FONT); break;
    case 3: PRINTLEDGER(FONT); break;
    case 4: PRINTSUBLEDGER(FONT); break;
    default: break;
  }
  if (!CONTINUED) return true;
  if (!(MSELECT == 1 && DOSBASED)) {
    PRINTTOTALS(1);  // between two rules
  }
  PRINTOFF(false, Usual(true), false);
  if (MSELECT == 1 || MSELECT == 2) difference_check();
  return true;
}

void STTRIALBALANCE::store_balances() {
  data::OpenedTable<data::accounting::ACCOUNT> a(open_in("AC_SR"));
  data::OpenedTable<data::accounting::SCHEDULE> sc(open_in("SC_SR"));
  if (!a || !sc) {
    data::inventory::log_line("Trial Balance: the report balances were not stored: " +
                              (a ? sc.failure() : a.failure()));
    return;
  }
  store_report_balances(snapshot_, *a, *sc, closing_stock_schedule(), opening_stock_schedule());
}

void STTRIALBALANCE::difference_check() {
  if (!totals_disagree(totals_, money::kTolerance)) return;
  if (!util::yes_no_box("Difference", "There is difference in trial balance. Do You Want to run Balance Validation?"))
    return;
  gui::Window* owner = OOWNER.get();
  if (balance_validation()) {
    balance_validation()(owner);
    return;
  }
  util::info_box("Balance Validation", "The balance validation is not available in this version.");
}

bool STTRIALBALANCE::GRIDCELLDOUBLECLICK(util::TableServer& server) {
  // The typed values of the row, where the grid's texts would be cut or
  // the column is not shown.
  Array props;
  const long row = static_cast<long>(server.RECNO());
  if (GRIDPROPERTYLIST && row >= 1 && row <= GRIDPROPERTYLIST->COUNT()) {
    const Usual p = GRIDPROPERTYLIST->GET(row);
    if (p.is_array()) props = p.as_array();
  }
  auto cell = [&](const rt::Ref<report::TBREPORTCOL>& col) -> Usual {
    if (!col) return {};
    for (long i = 2; i <= column_count(); ++i)
      if (&column(i) == col.get() && static_cast<std::size_t>(i) <= props.size())
        return props[static_cast<std::size_t>(i)];
    return server.FIELDGET(col->SYMNAME);
  };
  auto text = [](const Usual& v) -> std::string {
    if (v.is_string()) return v.str();
    if (v.is_number()) return std::to_string(v.as_long());
    return {};
  };
  gui::Window* owner = OOWNER ? OOWNER.get() : grid_window();
  const std::string code = text(cell(ACISNOCOL));
  if (!util::trim(code).empty()) {
    Date first = data::global_setting_date("STARTFY");
    if (first.empty() || first > snapshot_.date) first = DATEFROM;
    statement::SHOWACGSTATEMENT(owner, code.substr(0, 7), first, snapshot_.date);
    return true;
  }
  if (!SCHNOCOL) return true;
  const std::string number = text(cell(SCHNOCOL));
  if (util::trim(number).empty()) return true;
  const long n = static_cast<long>(util::read_number(number));
  if (n == 0) return true;
  if (schedule_view())
    schedule_view()(owner, n, snapshot_.date);
  else
    util::info_box("Schedule", "The schedule view is not available in this version.");
  return true;
}

// ---- class -------------------------------------------------------------------------------

const rt::ClassInfo& STTRIALBALANCE::klass() {
  static const rt::ClassInfo c = [] {
    using Args = std::span<const Usual>;
    auto self = [](rt::Object& o) -> STTRIALBALANCE& { return static_cast<STTRIALBALANCE&>(o); };
    rt::ClassInfo k("STTRIALBALANCE", &report::TBWINREPORT::klass());
    std::move(k)
        .factory([] { return rt::Ref<rt::Object>(rt::make_ref<STTRIALBALANCE>()); })
        .method("PRINTTRIALBALANCESUMMARY",
                [self](rt::Object& o, Args) { return Usual(self(o).PRINTTRIALBALANCESUMMARY(self(o).FONT)); })
        .method("PRINTTRIALBALANCEDETAIL",
                [self](rt::Object& o, Args) { return Usual(self(o).PRINTTRIALBALANCEDETAIL(self(o).FONT)); })
        .method("PRINTLEDGER", [self](rt::Object& o, Args) { return Usual(self(o).PRINTLEDGER(self(o).FONT)); })
        .method("PRINTSUBLEDGER", [self](rt::Object& o, Args) { return Usual(self(o).PRINTSUBLEDGER(self(o).FONT)); })
        .access("FDATE", [self](rt::Object& o) { return Usual(self(o).FDATE); })
        .access("TRIALDATE", [self](rt::Object& o) { return Usual(self(o).TRIALDATE); })
        .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
        .access("MSCNAME", [self](rt::Object& o) { return Usual(self(o).MSCNAME); })
        .access("MTOTDRAMT", [self](rt::Object& o) { return Usual(self(o).MTOTDRAMT); })
        .access("MTOTCRAMT", [self](rt::Object& o) { return Usual(self(o).MTOTCRAMT); })
        .access("MSELECT", [self](rt::Object& o) { return Usual(self(o).MSELECT); });
    return k;
  }();
  return c;
}

void register_trial_balance_class() { rt::register_class(STTRIALBALANCE::klass()); }

}  // namespace quim::accounting::trialbal
