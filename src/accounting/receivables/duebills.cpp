#include "accounting/receivables/duebills.h"

#include <cmath>
#include <optional>

#include "accounting/lookups.h"
#include "accounting/outstanding.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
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

namespace {

const char* const kParamKey = "WM20006.REP";
const Symbol kSchedule("MSCNAME"), kCode("MACISNO"), kName("MACNAME"), kDateWise("DATEWISE"),
    kSeriesButton("PBSERIES");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }
std::string text(const Usual& v) { return v.is_string() ? v.str() : std::string(); }
bool logic(const Usual& v) { return v.is_logic() && v.as_logic(); }

Date setting_date(Date util::WorkingDates::*field, const char* name) {
  return settings::global_date(name, util::working_dates().*field);
}

// The restored and saved parameters, by position.
const Usual* saved_fields() {
  static const Usual f[] = {Usual(),
                            Usual(),
                            Usual(Symbol("LDATE")),
                            Usual(Symbol("FDATE")),
                            Usual(Symbol("MSCISNO")),
                            Usual(Symbol("MACISNO")),
                            Usual(Symbol("DATEWISE")),
                            Usual(Symbol("CONSPDC"))};
  return f;
}

Usual amount_picture() {
  return Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (!v.is_number()) return Usual(std::string());
        return Usual(util::ACTTRANS(v.as_double(), "9999999999.99"));
      },
      "ACTTRANS(value)"));
}

Usual absolute_picture(const char* picture) {
  const std::string pic = picture;
  return Usual(rt::make_block(
      [pic](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (!v.is_number()) return Usual(std::string());
        return Usual(util::TRANS(Usual(std::fabs(v.as_double())), pic));
      },
      "ABS(value)"));
}

Usual short_date() {
  return Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        return Usual(v.is_date() && !v.as_date().empty() ? util::DTOC2(v.as_date()) : std::string());
      },
      "DTOC2(value)"));
}

report::TBREPORTCOL::Options options(long alignment, const char* font, long gap, bool printable = true,
                                     bool totals = false) {
  auto o = report::column_options(alignment, font, printable, totals);
  o.extra_space = Usual(gap);
  return o;
}

Usual centred_line(const std::string& t, long width) {
  return Usual(Array{Usual(t), Usual(width), Usual(3L)});
}

Date date_in(data::DBFSERVER& s, const Usual& at) {
  const Usual v = s.FIELDGET(at);
  return v.is_date() ? v.as_date() : Date();
}

std::string line_key(const std::string& series, const std::string& voucher, const std::string& item) {
  return padded(series, 3) + padded(voucher, 6) + padded(item, 2);
}

}  // namespace

// ---- the figures of one line --------------------------------------------------------

DueVariant due_variant(bool due, bool overdue) {
  if (due) return overdue ? DueVariant::IncludingOverdue : DueVariant::ExcludingOverdue;
  return overdue ? DueVariant::Overdue : DueVariant::Total;
}

std::string due_caption(DueVariant v) {
  switch (v) {
    case DueVariant::IncludingOverdue: return "Due Including OverDue";
    case DueVariant::ExcludingOverdue: return "Due Excluding OverDue";
    case DueVariant::Overdue: return "OverDue";
    case DueVariant::Total: break;
  }
  return "Total OutStanding";
}

std::string due_title(DueVariant v, Date as_on) {
  const std::string date = as_on.dtoc();
  switch (v) {
    case DueVariant::IncludingOverdue: return "Bill Wise Outstanding (Including OverDue) As on " + date;
    case DueVariant::ExcludingOverdue: return "Bill Wise Outstanding (Excluding OverDue) As on " + date;
    case DueVariant::Overdue: return "Over Due Outstanding As on " + date;
    case DueVariant::Total: break;
  }
  return "Total Outstanding As on " + date;
}

bool due_passes(DueVariant v, Date due, Date as_on) {
  switch (v) {
    case DueVariant::IncludingOverdue: return due <= as_on;
    case DueVariant::ExcludingOverdue: return due == as_on;
    case DueVariant::Overdue: return due < as_on;
    case DueVariant::Total: break;
  }
  return true;
}

Date bill_due_date(Date bill_date, Date stored_due, double credit_days) {
  if (!stored_due.empty()) return stored_due;
  if (bill_date.empty()) return bill_date;
  return bill_date + static_cast<long>(std::lround(credit_days));
}

bool open_enough(double open) { return std::fabs(open) > money::kTolerance + 1e-9; }

bool series_chosen(std::string_view series, std::string_view chosen) {
  const std::string code = util::rtrim(std::string(series));
  if (code.empty()) return false;
  std::size_t at = 0;
  while (at < chosen.size()) {
    const std::size_t slash = chosen.find('/', at);
    const std::string_view piece = chosen.substr(at, slash == std::string_view::npos ? chosen.npos : slash - at);
    if (util::trim(std::string(piece)) == code) return true;
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return false;
}

LedgerFieldsAt::LedgerFieldsAt(data::DBFSERVER& gl) {
  auto pos = [&gl](const char* name) { return Usual(static_cast<long>(gl.FIELDPOS(Usual(name)))); };
  account = pos("GLACISNO");
  series = pos("GLVTSERIES");
  voucher = pos("GLVHNO");
  item = pos("GLISNO");
  date = pos("GLDATE");
  due = pos("GLDUEDATE");
  amount = pos("GLAMOUNT");
  own = pos("GLLINK");
  settled = pos("GLLINKED");
  reference = pos("GLREFVNO");
}

LineFigures line_figures(data::DBFSERVER& gl, data::DBFSERVER& links, data::DBFSERVER& settling, Date as_on,
                         bool dated) {
  const LedgerFieldsAt f(gl);
  return line_figures(gl, f, links, settling, as_on, dated);
}

LineFigures line_figures(data::DBFSERVER& gl, const LedgerFieldsAt& at, data::DBFSERVER& links,
                         data::DBFSERVER& settling, Date as_on, bool dated) {
  LineFigures f;
  f.amount = rt::number_or_zero(gl.FIELDGET(at.amount));
  f.own_links = rt::number_or_zero(gl.FIELDGET(at.own));
  const double stored = rt::number_or_zero(gl.FIELDGET(at.settled));
  // Nothing settled the line at all: no links to count.
  if (std::fabs(stored) < 1e-9) return f;
  if (!dated) f.settled = stored;
  const std::string key = line_key(rt::text_or_empty(gl.FIELDGET(at.series)), rt::text_or_empty(gl.FIELDGET(at.voucher)),
                                   rt::text_or_empty(gl.FIELDGET(at.item)));
  auto pos = [&links](const char* name) { return Usual(static_cast<long>(links.FIELDPOS(Usual(name)))); };
  const Usual by_series = pos("LINKGLSR"), by_voucher = pos("LINKGLVN"), by_item = pos("LINKGLIS"),
              of_series = pos("LINKEDGLSR"), of_voucher = pos("LINKEDGLVN"), of_item = pos("LINKEDGLIS"),
              link_amount = pos("LINKAMOUNT");
  auto field = [&links](const Usual& at) { return rt::text_or_empty(links.FIELDGET(at)); };
  double settled = 0, pdc = 0;
  for (links.SEEK(Usual(key)); !links.EOF_(); links.SKIP(1)) {
    if (line_key(field(of_series), field(of_voucher), field(of_item)) != key) break;
    const double amount = rt::number_or_zero(links.FIELDGET(link_amount));
    const std::string by = field(by_series);
    const bool cheque = util::trim(by) == "Rp" || util::trim(by) == "Ip";
    if (dated) {
      // Only what lines dated on or before the date settled counts, and so
      // only their cheques are added back.
      if (!settling.SEEK(Usual(line_key(by, field(by_voucher), field(by_item))))) continue;
      const Date d = date_in(settling, at.date);
      if (d.empty() || d > as_on) continue;
      settled -= amount;
    }
    if (cheque) pdc += amount;
  }
  if (dated) f.settled = settled;
  f.pdc = std::fabs(f.settled) < 1e-9 ? 0 : pdc;
  return f;
}

// ---- the report --------------------------------------------------------------------

DUEBILLS::~DUEBILLS() {
  try {
    close_tables();
  } catch (...) {
  }
}

bool DUEBILLS::EXPOSE(const Usual& due, const Usual& overdue, const Usual& heading, const Usual& filter, const Usual&,
                      const Usual&) {
  LDUE = logic(due);
  LOVERDUE = logic(overdue);
  LTOTAL = !LDUE && !LOVERDUE;
  CBEXTRAHEAD = heading.is_block() ? heading : Usual();
  CBFILTER = filter.is_block() ? filter : Usual();
  PARAMFILENAME = kParamKey;
  FRDATE = setting_date(&util::WorkingDates::STARTFY, "STARTFY");
  LDATE = FDATE = setting_date(&util::WorkingDates::CURRENTDATE, "CURRENTDATE");
  if (FDATE.empty()) LDATE = FDATE = Date::today();
  MSCISNO = 0;
  MACISNO = std::string(7, ' ');
  DATEWISE = false;
  LADDGRAPH = false;
  LADDGRID = true;
  util::RESTPARAMSOFCLASSUSER(*this, kParamKey, std::span<const Usual>(saved_fields(), 8));
  return report::TBWINREPORT::EXPOSE(Usual(due_caption(variant())));
}

bool DUEBILLS::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  LGETDATERANGE = false;
  const Usual date_spec = spec(rt::make_ref<data::DATEFS>());
  const Usual logic_spec = spec(rt::make_ref<data::LOGICALFS>());
  const Symbol edit("TBSINGLELINEEDIT"), check("TBCHECKBOX");
  const Usual upto_help("Report Parameters, Consider Bills Upto");
  ADDPARAM(1, 2, "Consider Bills From:", 13, Symbol("FRDATE"), 10, Usual(FRDATE), date_spec, edit, {}, {}, {}, {},
           upto_help);
  ADDPARAM(1, 27, "Upto :", 5, Symbol("LDATE"), 10, Usual(LDATE), date_spec, edit, {}, {}, {}, {}, upto_help);
  ADDPARAM(1, 45, "Select Series...", 11, kSeriesButton, 12, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Series"));
  ADDPARAM(2, 2, "Outstanding as on :", 13, Symbol("FDATE"), 10, Usual(FDATE), date_spec, edit, {}, {}, {}, {},
           Usual("Report Parameters, Outstanding As On"));
  ADDPARAM(3, 2, "Schedule Name :", 13, kSchedule, 35, Usual(MSCNAME), spec(rt::make_ref<data::CHARACTERFS>(40)), edit,
           {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")), Usual("Report Parameters, Schedule Name"));
  const Usual name_help("Report Parameters, ACCOUNT Name");
  if (settings::global_logic("WITHCODES")) {
    ADDPARAM(4, 2, "A/c Name :", 13, kCode, 10, Usual(MACISNO), spec(rt::make_ref<data::CHARACTERFS>(7)), edit, {}, {},
             {}, Usual(Symbol("EACCOUNTCODESLE")), Usual("Report Parameters, Account Name"));
    ADDPARAM(4, 27, "-", 1, kName, 22, Usual(MACNAME), spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {},
             Usual(Symbol("EACCOUNTNAMESLE")), name_help);
  } else {
    ADDPARAM(4, 2, "A/c Name :", 13, kName, 35, Usual(MACNAME), spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {},
             {}, Usual(Symbol("EACCOUNTNAMESLE")), name_help);
  }
  const Usual date_wise_help("Report Parameters, Date wise");
  ADDPARAM(5, 2, "Date Wise ", 12, kDateWise, 1, Usual(DATEWISE), logic_spec, check, {}, {}, {}, {}, date_wise_help);
  ADDPARAM(6, 2, "Print Account Address", 18, Symbol("PRINTCUADDRESS"), 1, Usual(PRINTCUADDRESS), logic_spec, check, {},
           {}, {}, {}, date_wise_help);
  ADDPARAM(7, 2, "Print PDC Amount ", 15, Symbol("CONSPDC"), 1, Usual(CONSPDC), logic_spec, check, {}, {}, {}, {},
           date_wise_help);
  ADDPARAM(8, 2, "Print Discount", 15, Symbol("PRINTDISCOUNT"), 1, Usual(PRINTDISCOUNT), logic_spec, check, {}, {}, {},
           {}, Usual("Report Parameters, Print Discount"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool DUEBILLS::OPENDB() {
  close_tables();
  try {
    GRLEDGER = data::open_for_reading<data::accounting::GRLEDGER>("GL_AC");
    ACCOUNT = data::open_for_reading<data::accounting::ACCOUNT>("AC_SR");
    if (ACCOUNT && ACCOUNT->USED()) ACCOUNT->SUSPENDNOTIFICATION();
    if (GRLEDGER && GRLEDGER->USED()) {
      ACADDRES = data::accounting::open_existing(*GRLEDGER, "ACADDRES", Usual("ACADD_SR"));
      if (ACADDRES && ACADDRES->USED()) ACADDRES->SUSPENDNOTIFICATION();
      LINK = data::accounting::open_existing(*GRLEDGER, "LINK", Usual("LINKD_SR"));
      if (LINK && LINK->USED()) LINK->SUSPENDNOTIFICATION();
    }
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Bill Wise Outstanding: a table could not be opened.\r\n") + e.what());
    close_tables();
    return false;
  }
  if (!GRLEDGER || !ACCOUNT || !GRLEDGER->USED() || !ACCOUNT->USED()) {
    util::error_box("Bill Wise Outstanding: the ledger or the account table could not be opened.");
    close_tables();
    return false;
  }
  return true;
}

void DUEBILLS::close_tables() {
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(GRLEDGER.get()),
                             static_cast<data::DBFSERVER*>(ACCOUNT.get()), LINK.get(), ACADDRES.get()})
    if (s && s->USED()) s->CLOSE();
  GRLEDGER = {};
  ACCOUNT = {};
  LINK = {};
  ACADDRES = {};
}

bool DUEBILLS::POSTINIT(ui::ParamWindowBase* window) {
  OPENDB();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
    f->CREATETABLE();
    if (MSCISNO != 0) f->RETURNVALUE(Usual(MSCISNO));
  }
  auto* code = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kCode));
  auto* name = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kName));
  if (code) {
    code->CREATETABLE();
    if (name) name->CREATETABLE(code->TBTABLE, {}, true);
  } else if (name) {
    name->CREATETABLE();
  }
  if (name && !util::trim(MACISNO).empty()) name->RETURNVALUE(Usual(MACISNO));
  if (gui::Control* c = GETCONTROL(kDateWise)) c->set_enabled(util::trim(shown(kName)).empty());
  return report::TBWINREPORT::POSTINIT(window);
}

std::string DUEBILLS::shown(Symbol name) const {
  gui::Control* c = GETCONTROL(name);
  return c ? text(c->value()) : std::string();
}

void DUEBILLS::set_shown(Symbol name, const std::string& t) {
  if (gui::Control* c = GETCONTROL(name)) c->set_value(Usual(t));
}

void DUEBILLS::focus_on(Symbol name) {
  gui::Window* w = param_window_as_window();
  if (gui::Control* c = GETCONTROL(name); w && c) w->set_focus(c);
}

bool DUEBILLS::TBSLEVALID_MSCNAME(const Usual& value) {
  const bool given = !util::trim(value.is_nil() ? shown(kSchedule) : text(value)).empty();
  for (Symbol s : {kCode, kName}) {
    gui::Control* c = GETCONTROL(s);
    if (!c) continue;
    if (given) set_shown(s, std::string(s == kCode ? 7 : 30, ' '));
    c->set_enabled(!given);
  }
  if (given)
    if (gui::Control* c = GETCONTROL(kDateWise)) c->set_enabled(true);
  return true;
}

bool DUEBILLS::TBSLEVALID_MACISNO(const Usual& value) {
  const std::string code = util::trim(value.is_nil() ? shown(kCode) : text(value));
  if (gui::Control* c = GETCONTROL(kDateWise)) c->set_enabled(code.empty());
  if (!code.empty()) set_shown(kSchedule, std::string(40, ' '));
  if (util::trim(shown(kCode)).empty())
    set_shown(kName, std::string(30, ' '));
  else if (auto* name = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kName)))
    name->RETURNVALUE(Usual(padded(util::trim(shown(kCode)), 7)));
  return true;
}

bool DUEBILLS::TBSLEVALID_MACNAME(const Usual& value) {
  const std::string name = util::trim(value.is_nil() ? shown(kName) : text(value));
  if (gui::Control* c = GETCONTROL(kDateWise)) c->set_enabled(name.empty());
  if (!name.empty()) set_shown(kSchedule, std::string(40, ' '));
  if (GETCONTROL(kCode)) {
    if (util::trim(shown(kName)).empty())
      set_shown(kCode, std::string(7, ' '));
    else if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kName)))
      set_shown(kCode, text(f->RETURNVALUE()));
  }
  return true;
}

bool DUEBILLS::PBSERIES() {
  std::string selected;
  Array rows;
  if (GETVTSERIES(selected, rows, SeriesList{}, pick_window_beside(param_window_as_window(), "SELECT SERIES"))) {
    CSERIES = selected;
    ASERIES = rows;
  }
  return true;
}

Usual DUEBILLS::UPDATEPARAM(ui::ParamWindowBase* window) {
  bool any = false;
  for (const Usual& r : ASERIES.items())
    if (r.is_array() && r.as_array().size() >= 2 && logic(r.as_array()[2])) any = true;
  if (!any) {
    focus_on(kSeriesButton);
    util::error_box("Select Series");
    return Usual(false);
  }
  const std::string schedule = util::trim(shown(kSchedule)), name = util::trim(shown(kName));
  if (schedule.empty() && name.empty()) {
    util::error_box("Select Account Name");
    return Usual(false);
  }
  auto date_of = [this](const char* field, Date fallback) {
    const Usual v = GETPARAMVALUE(Symbol(field));
    return v.is_date() ? v.as_date() : fallback;
  };
  LDATE = date_of("LDATE", LDATE);
  FRDATE = date_of("FRDATE", FRDATE);
  FDATE = date_of("FDATE", FDATE);
  if (schedule.empty()) {
    MSCISNO = 0;
    MSCNAME.clear();
  } else {
    MSCNAME = schedule;
    const auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule));
    const Usual n = f ? const_cast<ui::TBTABLESLE*>(f)->RETURNVALUE() : Usual();
    MSCISNO = n.is_number() ? n.as_long() : 0;
  }
  if (name.empty()) {
    MACISNO = std::string(7, ' ');
    MACNAME.clear();
  } else {
    MACNAME = name;
    auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kName));
    MACISNO = padded(util::trim(f ? text(f->RETURNVALUE()) : std::string()), 7);
  }
  if (GETCONTROL(kCode)) MACISNO = padded(util::trim(shown(kCode)), 7);
  DATEWISE = logic(GETPARAMVALUE(kDateWise));
  PRINTCUADDRESS = logic(GETPARAMVALUE(Symbol("PRINTCUADDRESS")));
  CONSPDC = logic(GETPARAMVALUE(Symbol("CONSPDC")));
  PRINTDISCOUNT = logic(GETPARAMVALUE(Symbol("PRINTDISCOUNT")));
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool DUEBILLS::DEFINECOLUMNS() {
  // Each run lays out its columns again: the layout follows the parameters.
  CLEARCOLUMNLIST();
  COLCOMPRESS(true);
  auto date = [](long gap) {
    auto o = options(1, "FONTCONTINUE", gap);
    o.picture = short_date();
    return o;
  };
  auto amount = [](long gap) {
    auto o = options(2, "FONTCONTINUE", gap, true, true);
    o.picture = amount_picture();
    return o;
  };
  auto number = options(2, "FONTSMALL", 2);
  number.picture = Usual("9999.");
  VHNOCOL = PARTYCOL = NETAMTCOL = TRANSIDCOL = {};
  if (date_wise_layout()) {
    SNOCOL = ADDCOLUMN(Symbol("SNOCOL"), "No.", rt::make_ref<data::NUMERICFS>(5), number);
    VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(10), options(1, "FONTCONTINUE", 2));
    DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFSYY>(), date(2));
    PARTYCOL = ADDCOLUMN(Symbol("PARTYCOL"), "Name of Party", rt::make_ref<data::CHARACTERFS>(56),
                         options(1, "FONTCONTINUE", 2));
    DUEONCOL = ADDCOLUMN(Symbol("DUEONCOL"), "Due On", rt::make_ref<data::DATEFSYY>(), date(2));
    DUEAMTCOL = ADDCOLUMN(Symbol("DUEAMTCOL"), "Due Amount", rt::make_ref<data::NUMERICFS>(16, 2), amount(2));
  } else {
    number.extra_space = Usual(1L);
    SNOCOL = ADDCOLUMN(Symbol("SNOCOL"), "No.", rt::make_ref<data::NUMERICFS>(5), number);
    DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFSYY>(), date(1));
    TRANSIDCOL = ADDCOLUMN(Symbol("TRANSIDCOL"), "Transaction Id", rt::make_ref<data::CHARACTERFS>(27),
                           options(1, "FONTCONTINUE", 1));
    NETAMTCOL = ADDCOLUMN(Symbol("NETAMTCOL"), "Net Amount", rt::make_ref<data::NUMERICFS>(16, 2), amount(1));
    DUEAMTCOL = ADDCOLUMN(Symbol("DUEAMTCOL"), "Due Amount", rt::make_ref<data::NUMERICFS>(16, 2), amount(1));
    DUEONCOL = ADDCOLUMN(Symbol("DUEONCOL"), "Due On", rt::make_ref<data::DATEFSYY>(), date(0));
  }
  auto pdc = options(2, "FONTCONTINUE", 1, CONSPDC, true);
  pdc.picture = absolute_picture("9999999999.99");
  PDCAMTCOL = ADDCOLUMN(Symbol("PDCAMTCOL"), "PDC Amount", rt::make_ref<data::NUMERICFS>(16, 2), pdc);
  // Carried with each row into the grid, where the drill-down reads them.
  TVHNOCOL = ADDCOLUMN(Symbol("TVHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(6),
                       options(1, "FONTCONTINUE", 2, false));
  TVTSRCOL = ADDCOLUMN(Symbol("TVTSRCOL"), "Sr", rt::make_ref<data::CHARACTERFS>(3), options(1, "FONTCONTINUE", 2, false));
  TISNOCOL = ADDCOLUMN(Symbol("TISNOCOL"), "Isno", rt::make_ref<data::CHARACTERFS>(2),
                       options(1, "FONTCONTINUE", 2, false));
  auto disc = options(2, "FONTCONTINUE", 1, PRINTDISCOUNT, true);
  disc.picture = absolute_picture("9999999.99");
  DISCCOL = ADDCOLUMN(Symbol("DISCCOL"), "Discount", rt::make_ref<data::NUMERICFS>(10, 2), disc);
  return true;
}

bool DUEBILLS::DETAILLINE(const rt::Ref<report::TBREPORTCOL>& sno, const rt::Ref<report::TBREPORTCOL>& vhno,
                          const rt::Ref<report::TBREPORTCOL>& date, const rt::Ref<report::TBREPORTCOL>& party,
                          const rt::Ref<report::TBREPORTCOL>& dueon, const rt::Ref<report::TBREPORTCOL>& netamt,
                          const rt::Ref<report::TBREPORTCOL>& dueamt) {
  SNOCOL = sno;
  VHNOCOL = vhno;
  DATECOL = date;
  PARTYCOL = party;
  DUEONCOL = dueon;
  NETAMTCOL = netamt;
  DUEAMTCOL = dueamt;
  QOUTCOLS(Symbol("DATA"));
  return true;
}

// ---- the run -----------------------------------------------------------------------

std::set<long> DUEBILLS::schedule_list() const {
  std::set<long> out;
  const rt::Array below = POPSCHEDULE(MSCISNO);  // kept: the loop reads its items
  for (const Usual& n : below.items())
    if (n.is_number()) out.insert(n.as_long());
  out.insert(MSCISNO);
  return out;
}

bool DUEBILLS::account_has_later_lines(const std::string& code) {
  const auto it = later_.find(code);
  if (it != later_.end()) return it->second;
  bool later = false;
  {
    util::PreservedServer keep(*GRLEDGER);
    GRLEDGER->SETORDER(Usual("GL_AC"));
    std::string after = padded(code, 7);
    after[6] = static_cast<char>(static_cast<unsigned char>(after[6]) + 1);
    GRLEDGER->SEEK(Usual(after), Usual(true));
    GRLEDGER->SKIP(-1);
    later = !GRLEDGER->BOF() && !GRLEDGER->EOF_() && padded(text_at(*GRLEDGER, "GLACISNO"), 7) == padded(code, 7) &&
            date_at(*GRLEDGER, "GLDATE") > FDATE;
  }
  later_[code] = later;
  return later;
}

bool DUEBILLS::candidate(Candidate& c) {
  data::accounting::GRLEDGER& gl = *GRLEDGER;
  const std::string series = rt::text_or_empty(gl.FIELDGET(fields_->series));
  if (!series_chosen(series, CSERIES)) return false;
  if (LINK && LINK->USED() && settling_ && settling_->USED()) {
    c.figures = line_figures(gl, *fields_, *LINK, *settling_, FDATE,
                             account_has_later_lines(rt::text_or_empty(gl.FIELDGET(fields_->account))));
  } else {
    c.figures.amount = number_at(gl, "GLAMOUNT");
    c.figures.own_links = number_at(gl, "GLLINK");
    c.figures.settled = number_at(gl, "GLLINKED");
  }
  if (!open_enough(c.figures.open())) return false;
  const auto s = series_.find(padded(series, 3));
  c.series = s == series_.end() ? nullptr : &s->second;
  c.due = bill_due_date(date_in(gl, fields_->date), date_in(gl, fields_->due), c.series ? c.series->credit_days : 0);
  if (CBFILTER.is_block() && !rt::is_true(CBFILTER.as_block()->eval({}))) return false;
  return due_passes(variant(), c.due, FDATE);
}

void DUEBILLS::bill_values(const Candidate& c) {
  data::accounting::GRLEDGER& gl = *GRLEDGER;
  EMPTYALLCOLS();
  SNOCOL->VALUE(Usual(static_cast<double>(++running_)));
  DATECOL->VALUE(Usual(date_at(gl, "GLDATE")));
  DUEONCOL->VALUE(c.due.empty() ? Usual() : Usual(c.due));
  DUEAMTCOL->VALUE(Usual(c.figures.open()));
  TVHNOCOL->VALUE(Usual(text_at(gl, "GLVHNO")));
  TVTSRCOL->VALUE(Usual(text_at(gl, "GLVTSERIES")));
  TISNOCOL->VALUE(Usual(text_at(gl, "GLISNO")));
  PDCAMTCOL->VALUE(Usual(std::fabs(c.figures.pdc)));
  const std::string narration =
      gl.GETNARRATION(text_at(gl, "GLVTSERIES"), text_at(gl, "GLVHNO"), text_at(gl, "GLISNO"), true, true);
  DISCCOL->VALUE(Usual(GETDISCAMT(narration)));
}

void DUEBILLS::party_walk() {
  data::accounting::GRLEDGER& gl = *GRLEDGER;
  data::accounting::ACCOUNT& ac = *ACCOUNT;
  const bool one = !MACNAME.empty();
  gl.SETORDER(Usual("GL_AC"));
  std::set<long> schedules;
  if (!one) {
    ac.SETORDER(Usual("AC_NM"));
    ac.GOTOP();
    if (MSCISNO != 0) schedules = schedule_list();
  }
  while (CONTINUED && !ac.EOF_()) {
    const auto at = ac.RECNO();
    if (!one && MSCISNO != 0 && !schedules.count(static_cast<long>(number_at(ac, "ACSCISNO")))) {
      ac.SKIP(1);
      continue;
    }
    bool heading_pending = !one;
    const std::string code = padded(text_at(ac, "ACISNO"), 7);
    gl.SEEK(Usual(code), Usual(true));
    for (; CONTINUED && !gl.EOF_() && padded(rt::text_or_empty(gl.FIELDGET(fields_->account)), 7) == code;
         gl.SKIP(1)) {
      const Date d = date_in(gl, fields_->date);
      if (d > LDATE) break;
      if (d < FRDATE) continue;
      Candidate c;
      if (!candidate(c)) continue;
      if (heading_pending) {
        const Array lines = ac.ACCOUNTHEADING(Usual(rt::Ref<rt::Object>(this)), PRINTCUADDRESS);
        if (lines.size() >= 1) QOUTROW(lines[1]);
        if (PRINTCUADDRESS && lines.size() >= 2) QOUTROW(lines[2]);
        heading_pending = false;
      }
      bill_values(c);
      std::string id = gl.GLVOUCHERNO() + " Ref. ";
      const std::string ref = util::trim(text_at(gl, "GLREFVNO"));
      id += ref.empty() ? (c.series ? c.series->name : std::string()) : ref;
      TRANSIDCOL->VALUE(Usual(id));
      NETAMTCOL->VALUE(Usual(c.figures.net()));
      QOUTCOLS(Symbol("DATA"));
    }
    if (!heading_pending) {
      if (!COLTOTALAREZERO(1)) {
        TRANSIDCOL->FOOTER = Usual("Total");
        PRINTTOTALS(1);
      }
      if (one) break;
      QOUTHZLINE();
    }
    ac.GOTO(at);
    if (one) break;
    ac.SKIP(1);
  }
  if (!one && !COLTOTALAREZERO(2)) {
    TRANSIDCOL->FOOTER = Usual("Grand Total");
    PRINTTOTALS(2);
  }
}

void DUEBILLS::date_walk() {
  data::accounting::GRLEDGER& gl = *GRLEDGER;
  data::accounting::ACCOUNT& ac = *ACCOUNT;
  ac.SETORDER(Usual("AC_SR"));
  gl.SETORDER(Usual("GL_DV"));
  const std::set<long> schedules = schedule_list();
  struct Party {
    bool in_schedule = false;
    std::string party;
  };
  std::map<std::string, Party> parties;
  for (gl.GOTOP(); CONTINUED && !gl.EOF_(); gl.SKIP(1)) {
    const Date d = date_in(gl, fields_->date);
    if (d > LDATE) break;
    if (d < FRDATE) continue;
    const std::string code = padded(rt::text_or_empty(gl.FIELDGET(fields_->account)), 7);
    auto it = parties.find(code);
    if (it == parties.end()) {
      Party p;
      if (ac.SEEK(Usual(code)) && !ac.EOF_()) {
        p.in_schedule = schedules.count(static_cast<long>(number_at(ac, "ACSCISNO"))) > 0;
        p.party = util::trim(text_at(ac, "ACPNAME")) + "," + util::trim(text_at(ac, "ACSTATION"));
      }
      it = parties.emplace(code, p).first;
    }
    if (!it->second.in_schedule) continue;
    Candidate c;
    if (!candidate(c)) continue;
    bill_values(c);
    const std::string ref = util::trim(text_at(gl, "GLREFVNO"));
    VHNOCOL->VALUE(Usual(ref.empty() ? gl.GLVOUCHERNO() : ref));
    PARTYCOL->VALUE(Usual(it->second.party));
    QOUTCOLS(Symbol("DATA"));
    if (PRINTCUADDRESS) {
      std::string address = " ()";
      if (ACADDRES && ACADDRES->USED() && ACADDRES->SEEK(Usual(code)) && !ACADDRES->EOF_())
        address = util::trim(text_at(*ACADDRES, "ACADDRESS1")) + " (" + util::trim(text_at(*ACADDRES, "ACLOCNAME")) + ")";
      EMPTYALLCOLS();
      PARTYCOL->VALUE(Usual(address));
      QOUTCOLS(Symbol("DATA"));
    }
  }
  if (!COLTOTALAREZERO(1)) {
    PARTYCOL->FOOTER = Usual("Total");
    PRINTTOTALS(1);
  }
}

bool DUEBILLS::START() {
  running_ = 0;
  later_.clear();
  series_.clear();
  for (const Usual& r : ASERIES.items()) {
    if (!r.is_array() || r.as_array().size() < 1) continue;
    const Array& a = r.as_array();
    const std::string code = padded(text(a[1]), 3);
    if (series_.count(code)) continue;  // the first entry of a code stands
    SeriesEntry e;
    if (a.size() >= 3 && a[3].is_number()) e.credit_days = a[3].as_double();
    if (a.size() >= 4) e.name = text(a[4]);
    series_[code] = e;
  }
  std::string extra;
  if (CBEXTRAHEAD.is_block()) extra = text(CBEXTRAHEAD.as_block()->eval({}));
  LPRINTLINE = false;
  util::SAVEPARAMSUSER(kParamKey, std::vector<Usual>{Usual(), Usual(), Usual(LDATE), Usual(FDATE), Usual(MSCISNO),
                                                     Usual(MACISNO), Usual(DATEWISE), Usual(CONSPDC)});
  if (!GRLEDGER || !ACCOUNT || !GRLEDGER->USED() || !ACCOUNT->USED()) OPENDB();
  const bool ready = GRLEDGER && ACCOUNT && GRLEDGER->USED() && ACCOUNT->USED();
  std::string address;
  bool account_found = false;
  if (ready) {
    ACCOUNT->SETORDER(Usual("AC_SR"));
    if (!util::trim(MACISNO).empty()) {
      account_found = ACCOUNT->SEEK(Usual(padded(MACISNO, 7))) && !ACCOUNT->EOF_();
      if (account_found) {
        if (PRINTCUADDRESS) {
          if (ACADDRES && ACADDRES->USED() && ACADDRES->SEEK(Usual(padded(MACISNO, 7))) && !ACADDRES->EOF_())
            address = util::trim(text_at(*ACADDRES, "ACADDRESS1")) + "(" +
                      util::trim(text_at(*ACADDRES, "ACLOCNAME")) + ")";
          else
            address = "()";
          address += util::trim(text_at(*ACCOUNT, "ACSTATION"));
        } else {
          address = util::trim(text_at(*ACCOUNT, "ACSTATION"));
        }
      }
    }
  }
  REPONAME = due_title(variant(), FDATE);
  HEADLINE = Array();
  if (!extra.empty()) HEADLINE.add(Usual(extra));
  HEADLINE.add(centred_line(" Upto " + LDATE.dtoc(), PAGEWIDTH));
  std::string scope = util::trim(MSCNAME);
  if (!util::trim(MACISNO).empty() && !util::trim(MSCNAME).empty()) scope += " : ";
  scope += util::trim(MACNAME);
  if (!address.empty()) scope += "," + address;
  HEADLINE.add(centred_line(scope, PAGEWIDTH));
  PRINTHEADING();
  if (ready) {
    fields_ = std::make_unique<LedgerFieldsAt>(*GRLEDGER);
    if (LINK && LINK->USED()) LINK->SETORDER(Usual("LINKD_SR"));
    try {
      settling_ = data::open_for_reading<data::accounting::GRLEDGER>("GL_SR");
    } catch (const rt::RuntimeError&) {
      settling_ = {};  // the stored settled totals stand
    }
    std::optional<util::CloseOnExit> close_settling;
    if (settling_) close_settling.emplace(rt::Ref<rt::Object>(settling_.get()));
    const bool one = !MACNAME.empty();
    if (one && !account_found) {
      // An account the table does not hold: the headings alone.
    } else if (one || !DATEWISE) {
      party_walk();
    } else {
      date_walk();
    }
  }
  settling_ = {};
  PRINTOFF(true, Usual(true), DATEWISE || !util::trim(MACISNO).empty());
  return true;
}

bool DUEBILLS::GRIDCELLDOUBLECLICK(util::TableServer& server) {
  Array props;
  const long row = static_cast<long>(server.RECNO());
  if (GRIDPROPERTYLIST && row >= 1 && row <= GRIDPROPERTYLIST->COUNT()) {
    const Usual p = GRIDPROPERTYLIST->GET(row);
    if (p.is_array()) props = p.as_array();
  }
  auto cell = [&](const rt::Ref<report::TBREPORTCOL>& col) -> std::string {
    if (!col) return {};
    for (long i = 1; i <= column_count(); ++i)
      if (&column(i) == col.get() && static_cast<std::size_t>(i) <= props.size())
        return text(props[static_cast<std::size_t>(i)]);
    return text(server.FIELDGET(col->SYMNAME));
  };
  const std::string series = cell(TVTSRCOL), number = cell(TVHNOCOL), item = cell(TISNOCOL);
  // Headings, totals and address rows carry no series and open nothing.
  if (util::trim(series).empty() || !GRLEDGER || !GRLEDGER->USED()) return true;
  data::accounting::OrderKept kept(*GRLEDGER);
  GRLEDGER->SETORDER(Usual("GL_SR"));
  GRLEDGER->SEEK(Usual(line_key(series, number, item)), Usual(true));
  gui::Window* owner = grid_window();
  GRLEDGER->OPENBROWSER(owner ? Usual(rt::Ref<rt::Object>(owner)) : Usual());
  return true;
}

bool DUEBILLS::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  for (Symbol n : {kSchedule, kCode, kName})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(n))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& DUEBILLS::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> DUEBILLS& { return static_cast<DUEBILLS&>(o); };
  auto flag = [](const Usual& v) { return v.is_logic() && v.as_logic(); };
  auto date = [](const Usual& v) { return v.is_date() ? v.as_date() : Date(); };
  static const rt::ClassInfo c =
      rt::ClassInfo("DUEBILLS", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<DUEBILLS>()); })
          .method("PBSERIES", [self](rt::Object& o, Args) { return Usual(self(o).PBSERIES()); })
          .method("TBSLEVALID_MSCNAME",
                  [self](rt::Object& o, Args a) { return Usual(self(o).TBSLEVALID_MSCNAME(rt::arg(a, 0))); })
          .method("TBSLEVALID_MACISNO",
                  [self](rt::Object& o, Args a) { return Usual(self(o).TBSLEVALID_MACISNO(rt::arg(a, 0))); })
          .method("TBSLEVALID_MACNAME",
                  [self](rt::Object& o, Args a) { return Usual(self(o).TBSLEVALID_MACNAME(rt::arg(a, 0))); })
          .ivar("LDATE", [self](rt::Object& o) { return Usual(self(o).LDATE); },
                [self, date](rt::Object& o, const Usual& v) { self(o).LDATE = date(v); })
          .ivar("FDATE", [self](rt::Object& o) { return Usual(self(o).FDATE); },
                [self, date](rt::Object& o, const Usual& v) { self(o).FDATE = date(v); })
          .ivar("FRDATE", [self](rt::Object& o) { return Usual(self(o).FRDATE); },
                [self, date](rt::Object& o, const Usual& v) { self(o).FRDATE = date(v); })
          .ivar("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); },
                [self](rt::Object& o, const Usual& v) { self(o).MSCISNO = v.is_number() ? v.as_long() : 0; })
          .ivar("MACISNO", [self](rt::Object& o) { return Usual(self(o).MACISNO); },
                [self](rt::Object& o, const Usual& v) { self(o).MACISNO = padded(util::trim(text(v)), 7); })
          .ivar("DATEWISE", [self](rt::Object& o) { return Usual(self(o).DATEWISE); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).DATEWISE = flag(v); })
          .ivar("CONSPDC", [self](rt::Object& o) { return Usual(self(o).CONSPDC); },
                [self, flag](rt::Object& o, const Usual& v) { self(o).CONSPDC = flag(v); })
          .ivar("LDUE", [self](rt::Object& o) { return Usual(self(o).LDUE); }, {})
          .ivar("LOVERDUE", [self](rt::Object& o) { return Usual(self(o).LOVERDUE); }, {})
          .ivar("LTOTAL", [self](rt::Object& o) { return Usual(self(o).LTOTAL); }, {});
  return c;
}

void register_duebills_class() { rt::register_class(DUEBILLS::klass()); }

}  // namespace quim::accounting::receivables
