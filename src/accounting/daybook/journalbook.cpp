#include "accounting/daybook/journalbook.h"

#include <cmath>
#include <optional>
#include <vector>

#include "accounting/daybook/bookrules.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::daybook {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kAccountName("MACNAME");
const Symbol kSeparate("PRINTSEPARATE");
const Symbol kStation("PRINTCODESTATION");
const Symbol kBlankLine("LPRINTBLANKLINE");

const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }
std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }
bool logic_of(const Usual& v) { return v.is_logic() && v.as_logic(); }

}  // namespace

// The state of one run: its tables, the balance B, the day, month and run
// totals, the current date and whether a page heading is due.
struct BK_PRINTACJ::Run {
  data::OpenedTable<data::accounting::VHEADER> vouchers{{.access = data::Access::ReadOnly, .order = Usual("VH_SR"),
                                                         .optional = true}};
  data::OpenedTable<data::accounting::ACCOUNT> accounts{{.access = data::Access::ReadOnly, .order = Usual("AC_SR"),
                                                         .optional = true}};
  data::OpenedTable<data::accounting::GRLEDGER> ledger{{.access = data::Access::ReadOnly, .order = Usual("GL_DT"),
                                                        .optional = true}};
  double B = 0, Td = 0, Tm = 0, G = 0;
  Date D;
  bool H = true;
  std::string account;        // types "A"/"C": the master account, padded to 7
  std::string one_code;       // types "J"/"O": the one series of the book
  std::string list;           // types "J"/"O": the series list
  std::string credit_prefix, credit_suffix;
  bool account_book = false;

  data::accounting::GRLEDGER& gl() { return *ledger; }
  // Whether the ledger's line belongs to the book (apart from its date).
  bool line_in_book() {
    if (account_book) return padded(text_at(gl(), "GLACISNO"), 7) == account;
    if (!one_code.empty()) return util::trim(text_at(gl(), "GLVTSERIES")) == one_code;
    return book_takes_series(text_at(gl(), "GLVTSERIES"), list);
  }
  // Passes over the lines of series the book does not hold (a book of
  // several series reads every series by date).
  void settle(Date upto) {
    if (account_book || !one_code.empty()) return;
    while (!gl().EOF_() && date_at(gl(), "GLDATE") <= upto && !line_in_book()) gl().SKIP(1);
  }
  bool in_range(Date upto) {
    return ledger.used() && !gl().EOF_() && line_in_book() && date_at(gl(), "GLDATE") <= upto;
  }
  // Makes the line's account current in the account table.
  void seek_account(const std::string& code) {
    if (accounts.used()) accounts->SEEK(Usual(padded(code, 7)));
  }
  std::string account_text(const char* field) {
    return accounts.used() && !accounts->EOF_() ? text_at(*accounts, field) : std::string();
  }
};

bool BK_PRINTACJ::EXPOSE_BOOK(const Usual& code, const Usual& name, const Usual& type, const Usual& link,
                              const Usual& debit, const Usual& credit, const Usual& page_skip, const Usual& ask) {
  MBKISNO = text_of(code);
  MBKNAME = centred_book_name(text_of(name));
  MBKTYPE = util::trim(text_of(type));
  MBKLINK = text_of(link);
  if (!account_book()) MBKLINK = book_series_list(MBKLINK);
  MBKDRAMT = text_of(debit);
  MBKCRAMT = text_of(credit);
  LPAGESKIP = logic_of(page_skip);
  LASKQUESTION = logic_of(ask);
  return report::TBWINREPORT::EXPOSE(Usual(MBKNAME), {}, Usual("Day Books (Report)"));
}

bool BK_PRINTACJ::asks_account() const { return account_book() && util::trim(MBKLINK).empty(); }

bool BK_PRINTACJ::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  double r = 1;
  if (asks_account()) {
    ADDPARAM(r++, 2, "Master A/c Name :", 18, kAccountName, 30, Usual(std::string(30, ' ')),
             spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
             Usual(Symbol("EACCOUNTNAMESLE")), Usual("Report Parameters, Master A/c"));
  }
  ADDPARAM(r++, 2, "Print Separate Entry :", 36, kSeparate, 1, Usual(PRINTSEPARATE), logic, Symbol("TBCHECKBOX"), {},
           {}, {}, {}, Usual("Report Parameters, Print Separate Entry"));
  if (account_book())
    ADDPARAM(r++, 2, "Print Code && Station :", 36, kStation, 1, Usual(PRINTCODESTATION), logic,
             Symbol("TBCHECKBOX"), {}, {}, {}, {}, Usual("Report Parameters, Print Code & Station"));
  ADDPARAM(r++, 2, "Print Blank Line After Each Entry :", 36, kBlankLine, 1, Usual(true), logic,
           Symbol("TBCHECKBOX"), {}, {}, {}, {}, Usual("Report Parameters, Print Blank Line"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool BK_PRINTACJ::POSTINIT(ui::ParamWindowBase* window) {
  if (auto* name = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccountName))) name->CREATETABLE();
  return report::TBWINREPORT::POSTINIT(window);
}

Usual BK_PRINTACJ::UPDATEPARAM(ui::ParamWindowBase* window) {
  if (asks_account() || GETCONTROL(kAccountName)) {
    std::string code, name;
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccountName))) {
      name = util::trim(text_of(f->DISPLAYVALUE()));
      if (!name.empty()) code = util::trim(text_of(f->RETURNVALUE()));
    } else if (gui::Control* c = GETCONTROL(kAccountName)) {
      name = util::trim(text_of(c->value()));
    }
    MACNAME = code.empty() ? std::string() : name;
    MBKLINK = code;
    if (MACNAME.empty()) {
      // A book of no account prints nothing: the window stays for one.
      util::error_box("Empty Account");
      return Usual(false);
    }
  }
  PRINTSEPARATE = logic_of(GETPARAMVALUE(kSeparate));
  if (account_book()) {
    PRINTCODESTATION = logic_of(GETPARAMVALUE(kStation));
    PAGESKIP = true;
  }
  LPRINTBLANKLINE = logic_of(GETPARAMVALUE(kBlankLine));
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool BK_PRINTACJ::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  DATECOL = VHNOCOL = DESCCOL = DRAMTCOL = CRAMTCOL = {};
  if (!cash_book()) {
    auto o = report::column_options(1, "FONTSMALL");
    o.picture = Usual(rt::make_block(
        [](std::span<const Usual> a) {
          const Usual v = rt::arg(a, 0);
          return Usual(v.is_date() ? util::DTWORDS(v.as_date()).substr(0, 6) : std::string());
        },
        "SUBSTR(DTWORDS(value), 1, 6)"));
    o.extra_space = Usual(3L);
    o.graph_role = Usual(Symbol("CAP"));
    DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFS>(), o);
  }
  auto v = report::column_options(1, "FONTSMALL");
  v.graph_role = Usual(Symbol("COL"));
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(15), v);
  auto p = report::column_options(1, "FONTCONTINUE");
  p.graph_role = Usual(Symbol("NO"));
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), "Particulars", rt::make_ref<data::CHARACTERFS>(cash_book() ? 72 : 56), p);
  auto amount = report::column_options(2, "FONTCONTINUE");
  amount.picture = Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        return Usual(v.is_number() ? util::TRANSFORMZ(v.as_double(), "#########.##") : std::string());
      },
      "TRANSFORMZ(value, '#########.##')"));
  amount.totals = Usual(true);
  DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), Usual(MBKDRAMT), rt::make_ref<data::NUMERICFS>(20, 2), amount);
  CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), Usual(MBKCRAMT), rt::make_ref<data::NUMERICFS>(20, 2), amount);
  return true;
}

Usual BK_PRINTACJ::GETSTATION(data::DBFSERVER* accounts, const Usual& station) const {
  if (!PRINTCODESTATION) return {};
  if (accounts) {
    const std::string s = accounts->USED() && !accounts->EOF_() ? text_at(*accounts, "ACSTATION") : std::string();
    return util::trim(s).empty() ? Usual() : Usual(s);
  }
  return station.is_string() && !util::trim(station.str()).empty() ? station : Usual();
}

bool BK_PRINTACJ::BKDETAILLINE(Date date, const std::string& voucher, const std::string& name, double debit,
                               double credit, bool first, const std::string& credit_prefix,
                               const std::string& credit_suffix, const std::string& narration, bool cash) {
  const int width = cash ? 68 : 51;
  if (DATECOL) DATECOL->VALUE(first && !date.empty() ? Usual(date) : Usual());
  VHNOCOL->VALUE(Usual(first ? voucher : std::string()));
  DESCCOL->VALUE(Usual(journal_particulars(name, debit, credit, credit_prefix, credit_suffix, width)));
  DRAMTCOL->VALUE(Usual(debit));
  CRAMTCOL->VALUE(Usual(credit));
  QOUTCOLS(Symbol("DATA"));
  if (util::trim(PRINTMODE) == "S" && !util::trim(narration).empty()) {
    for (const std::string& l : bracketed_narration(narration, width)) {
      EMPTYALLCOLS();
      DESCCOL->VALUE(Usual(l));
      QOUTCOLS(Symbol("DATA"));
    }
  }
  return true;
}

bool BK_PRINTACJ::CBDETAILLINE(Date date, const Usual& voucher, const std::string& prefix, const std::string& name,
                               double debit, double credit, const std::string& narration, const Usual& station,
                               bool cash) {
  const int width = cash ? 68 : 51;
  const std::string st = station.is_string() ? util::trim(station.str()) : std::string();
  std::string particulars;
  if (!cash) {
    if (DATECOL) DATECOL->VALUE(date.empty() ? Usual() : Usual(date));
    particulars = prefix + " " + name;
  } else {
    particulars = prefix + " " + util::trim(name) + (st.empty() ? std::string() : "," + st);
  }
  VHNOCOL->VALUE(Usual(text_of(voucher)));
  DESCCOL->VALUE(Usual(particulars));
  DRAMTCOL->VALUE(Usual(debit));
  CRAMTCOL->VALUE(Usual(credit));
  QOUTCOLS(Symbol("DATA"));
  if (!cash && !st.empty()) {
    EMPTYALLCOLS();
    DESCCOL->VALUE(Usual(st));
    QOUTCOLS(Symbol("DATA"));
  }
  EMPTYALLCOLS();
  for (const std::string& l : bracketed_narration(narration, width)) {
    DESCCOL->VALUE(Usual(l));
    QOUTCOLS(Symbol("DATA"));
  }
  if (LPRINTBLANKLINE) QOUTROW();
  return true;
}

void BK_PRINTACJ::total_line(const std::string& label, double total) {
  BKDETAILLINE({}, std::string(), label, total, total, false, "   ", "", std::string(), cash_book());
}

void BK_PRINTACJ::print_heading_if_due(Run& run) {
  if (!run.H) return;
  if (LPAGESKIP || DATEFROM == DATEUPTO) {
    const Date d = run.in_range(DATEUPTO) ? date_at(run.gl(), "GLDATE") : run.D;
    const std::string day = d.empty() ? std::string() : kWeekdays[d.dow() - 1];
    REPONAME = util::trim(MBKNAME) + " for " + day + ", " + util::DTWORDS(d);
  }
  PRINTHEADING(Usual(true));
  FOOTLINE = Array();
  run.H = false;
}

void BK_PRINTACJ::account_line(Run& run) {
  auto& gl = run.gl();
  const double a = number_at(gl, "GLAMOUNT");
  const std::string series = text_at(gl, "GLVTSERIES");
  const std::string voucher = text_at(gl, "GLVHNO");
  const std::string narration = gl.GLNARRATION();
  run.Td += std::fabs(a);
  run.Tm += std::fabs(a);
  run.G += std::fabs(a);
  run.B += a;
  if (series == "CB ") {
    cash_book_voucher(run, a, narration);
    gl.SKIP(1);
    return;
  }
  // The contra line: the adjacent record when it is the same voucher's on
  // the other side, else the voucher's first line of the other side.
  const std::int64_t here = gl.RECNO();
  const LedgerSide master{series, voucher, a};
  const std::string cash = util::trim(settings::global_text("CASH"));
  const bool from_cash = run.account == padded(cash.empty() ? std::string("CASH") : cash, 7);
  std::optional<std::string> contra;  // its account
  if (gl.GOTO(here + (from_cash ? -1 : 1)) && !gl.EOF_() && here + (from_cash ? -1 : 1) > 0) {
    const LedgerSide adjacent{text_at(gl, "GLVTSERIES"), text_at(gl, "GLVHNO"), number_at(gl, "GLAMOUNT")};
    if (adjacent_is_contra(master, adjacent)) contra = text_at(gl, "GLACISNO");
  }
  if (!contra) {
    const int order = gl.INDEXORD();
    gl.SETORDER(Usual("GL_SR"));
    std::vector<LedgerSide> lines;
    std::vector<std::string> codes;
    for (gl.SEEK(Usual(series + voucher)); !gl.EOF_() && text_at(gl, "GLVTSERIES") == series &&
                                            text_at(gl, "GLVHNO") == voucher;
         gl.SKIP(1)) {
      lines.push_back({series, voucher, number_at(gl, "GLAMOUNT")});
      codes.push_back(text_at(gl, "GLACISNO"));
    }
    if (const auto i = first_other_side(master, lines)) contra = codes[*i];
    gl.SETORDER(Usual(static_cast<long>(order)));
  }
  gl.GOTO(here);
  if (std::fabs(a) > money::kTolerance) {
    std::string name, station;
    if (contra) {
      run.seek_account(*contra);
      name = util::rtrim(run.account_text("ACNAME"));
      station = run.account_text("ACSTATION");
    }
    CBDETAILLINE(date_at(gl, "GLDATE"), Usual(gl.VOUCHERNUMBERTOPRINT()), gl.GLPREFIX(Usual(a)), name,
                 util::ABSIFNEGATIVE(a), util::ABSIFPOSITIVE(a), narration, GETSTATION(nullptr, Usual(station)),
                 cash_book());
  }
  gl.SKIP(1);
}

void BK_PRINTACJ::cash_book_voucher(Run& run, double a, const std::string& narration) {
  auto& gl = run.gl();
  const std::int64_t here = gl.RECNO();
  const std::string series = text_at(gl, "GLVTSERIES");
  const std::string voucher = text_at(gl, "GLVHNO");
  const std::string vno = gl.VOUCHERNUMBERTOPRINT();
  struct Contra {
    std::string name;
    double amount;
    std::string narration;
    std::string station;
  };
  std::vector<Contra> contras;
  int k = 0;
  bool mixed = false;
  gl.SETORDER(Usual("GL_SR"));
  auto in_voucher = [&] {
    return !gl.EOF_() && text_at(gl, "GLVTSERIES") == series && text_at(gl, "GLVHNO") == voucher && CONTINUED;
  };
  for (gl.SEEK(Usual(series + voucher), Usual(true)); in_voucher(); gl.SKIP(1)) {
    if (padded(text_at(gl, "GLACISNO"), 7) == run.account) continue;
    const double amount = number_at(gl, "GLAMOUNT");
    run.seek_account(text_at(gl, "GLACISNO"));
    contras.push_back({padded(run.account_text("ACPNAME"), 30), amount, util::trim(gl.GLNARRATION()),
                       text_of(GETSTATION(run.accounts.get(), {}))});
    if (a * amount > 0)
      mixed = true;
    else
      ++k;
  }
  gl.SEEK(Usual(series + voucher), Usual(true));
  if ((mixed || k != 1) && !PRINTSEPARATE) {
    if (std::fabs(a) > money::kTolerance)
      CBDETAILLINE(run.D, Usual(vno), gl.GLPREFIX(Usual(a)), narration, util::ABSIFNEGATIVE(a),
                   util::ABSIFPOSITIVE(a), std::string(), {}, cash_book());
    if (!(mixed && voucher == run.D.dtos().substr(2))) {
      for (const Contra& c : contras) {
        EMPTYALLCOLS();
        std::string text;
        if (cash_book()) {
          text = util::trim(c.name) + (util::trim(c.station).empty() ? std::string() : "," + util::trim(c.station));
          text = padded(text, 53);
        } else {
          text = c.name;
        }
        DESCCOL->VALUE(Usual(text + util::ACTTRANS(c.amount, "999999999.99")));
        QOUTCOLS(Symbol("DATA"));
        if (!cash_book() && !util::trim(c.station).empty()) {
          EMPTYALLCOLS();
          DESCCOL->VALUE(Usual(util::trim(c.station)));
          QOUTCOLS(Symbol("DATA"));
        }
        EMPTYALLCOLS();
        DESCCOL->VALUE(Usual("[" + c.narration + "]"));
        QOUTCOLS(Symbol("DATA"));
      }
      QOUTROW();
    }
  } else {
    double R = a;
    while (in_voucher() && std::fabs(R) > 0) {
      const double amount = number_at(gl, "GLAMOUNT");
      if (R * amount >= 0 || padded(text_at(gl, "GLACISNO"), 7) == run.account) {
        gl.SKIP(1);
        continue;
      }
      const double part = std::copysign(std::min(std::fabs(R), std::fabs(amount)), R);
      if (std::fabs(part) > money::kTolerance) {
        run.seek_account(text_at(gl, "GLACISNO"));
        const std::string own = std::fabs(amount) <= std::fabs(a) ? gl.GLNARRATION() : narration;
        CBDETAILLINE(date_at(gl, "GLDATE"), Usual(gl.VOUCHERNUMBERTOPRINT()), gl.GLPREFIX(Usual(part)),
                     run.account_text("ACPNAME"), util::ABSIFNEGATIVE(part), util::ABSIFPOSITIVE(part), own,
                     GETSTATION(run.accounts.get(), {}), cash_book());
      }
      R -= part;
      if (money::is_zero(R)) R = 0;
      gl.SKIP(1);
    }
  }
  gl.SETORDER(Usual("GL_AC"));
  gl.GOTO(here);
}

void BK_PRINTACJ::journal_voucher(Run& run) {
  auto& gl = run.gl();
  const std::string series = text_at(gl, "GLVTSERIES");
  const std::string voucher = text_at(gl, "GLVHNO");
  std::string vn;
  if (run.vouchers.used() && run.vouchers->SEEK(Usual(series + voucher)) &&
      text_at(*run.vouchers, "VHVTSERIES") == series && text_at(*run.vouchers, "VHNO") == voucher)
    vn = run.vouchers->VHNARRATION();
  if (util::trim(vn).empty() && util::trim(PRINTMODE) != "S") vn = gl.GLNARRATION();
  bool first = true;
  while (!gl.EOF_() && text_at(gl, "GLVTSERIES") == series && text_at(gl, "GLVHNO") == voucher) {
    const double amount = number_at(gl, "GLAMOUNT");
    run.Td += std::fabs(amount);
    run.Tm += std::fabs(amount);
    run.G += std::fabs(amount);
    if (std::fabs(amount) > money::kTolerance) {
      run.seek_account(text_at(gl, "GLACISNO"));
      const std::string own = gl.GLNARRATION();
      BKDETAILLINE(date_at(gl, "GLDATE"), gl.VOUCHERNUMBERTOPRINT(), run.account_text("ACPNAME"),
                   util::ABSIFNEGATIVE(amount), util::ABSIFPOSITIVE(amount), first, run.credit_prefix,
                   run.credit_suffix, util::trim(own) != util::trim(vn) ? own : std::string(), false);
    }
    first = false;
    gl.SKIP(1);
  }
  if (!util::trim(vn).empty()) {
    for (const std::string& l : bracketed_narration(vn, 51)) {
      EMPTYALLCOLS();
      DESCCOL->VALUE(Usual(l));
      QOUTCOLS(Symbol("DATA"));
    }
    if (util::trim(PRINTMODE) == "S") QOUTROW();
  }
  run.settle(DATEUPTO);
}

bool BK_PRINTACJ::START() {
  LPRINTLINE = false;
  Run run;
  run.account_book = account_book();
  if (account_book()) {
    if (cash_book()) LPAGESKIP = true;
    run.account = padded(util::trim(MBKLINK), 7);
    if (util::trim(MACNAME).empty() && run.accounts.used()) {
      // A book of its own account is headed by that account's name.
      run.seek_account(run.account);
      MACNAME = util::trim(run.account_text("ACNAME"));
    }
    HEADLINE.add(Usual(MACNAME));
  }
  REPONAME = util::trim(MBKNAME) + " (From " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc() + ")";
  if (HEADLINE.size() == 1) {
    const long n = std::max(0L, (PAGEWIDTH - static_cast<long>(MACNAME.size())) / 2);
    const std::string blanks(static_cast<std::size_t>(n), ' ');
    HEADLINE = Array{Usual(Array{
        Usual(Array{Usual(blanks), Usual(n), Usual(1L), Usual(Symbol("FONTNORMAL"))}),
        Usual(Array{Usual(FONT.UL + FONT.DS + MACNAME + FONT.DS_OFF + FONT.UL_OFF),
                    Usual(static_cast<long>(MACNAME.size())), Usual(1L), Usual(Symbol("FONTNORMALUL"))}),
        Usual(Array{Usual(blanks), Usual(n), Usual(1L), Usual(Symbol("FONTNORMAL"))})})};
  }
  if (!run.ledger.used()) {
    PRINTHEADING(Usual(true));
    PRINTOFF(true, Usual(true), false);
    return true;
  }
  auto& gl = run.gl();
  if (account_book()) {
    gl.SETORDER(Usual("GL_AC"));
    double opening = 0;
    if (run.accounts.used()) {
      run.seek_account(run.account);
      opening = number_at(*run.accounts, "ACOPBAL");
      if (run.accounts->EOF_()) opening = 0;
    }
    run.B = opening + gl.GETREPBAL(run.account, DATEFROM - 1);
    gl.SETORDER(Usual("GL_AC"));
    gl.SEEK(Usual(run.account + DATEFROM.dtos()), Usual(true));
    run.G = std::fabs(run.B);
  } else {
    const std::vector<std::string> units = series_units(MBKLINK);
    run.list = MBKLINK;
    if (units.size() == 1 && util::rtrim(MBKLINK).size() <= 2) {
      run.one_code = units.front();
      gl.SETORDER(Usual("GL_DT"));
      gl.SEEK(Usual(series_key(run.one_code) + DATEFROM.dtos()), Usual(true));
    } else {
      gl.SETORDER(Usual("GL_DV"));
      gl.SEEK(Usual(DATEFROM.dtos()), Usual(true));
    }
    run.settle(DATEUPTO);
    run.credit_prefix = MBKTYPE == "J" ? "To " : "";
    run.credit_suffix = MBKTYPE == "J" ? "" : "Cr.";
  }
  run.D = DATEFROM;

  auto month_of = [&] { return date_at(gl, "GLDATE").month() * 10000 + date_at(gl, "GLDATE").year(); };
  const bool one_sided = account_book();
  while (CONTINUED && run.in_range(DATEUPTO)) {
    print_heading_if_due(run);
    const int month = month_of();
    const std::string month_full = [&] {
      static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
      return std::string(names[date_at(gl, "GLDATE").month() - 1]);
    }();
    run.Tm = std::fabs(run.B);
    while (CONTINUED && run.in_range(DATEUPTO) && month_of() == month) {
      print_heading_if_due(run);
      run.D = date_at(gl, "GLDATE");
      run.Td = std::fabs(run.B);
      if (one_sided && std::fabs(run.B) > money::kTolerance)
        CBDETAILLINE(run.D, {}, gl.GLPREFIX(Usual(run.B)), "Balance b/f", util::ABSIFNEGATIVE(run.B),
                     util::ABSIFPOSITIVE(run.B), std::string(), Usual(std::string()), cash_book());
      while (CONTINUED && run.in_range(DATEUPTO) && date_at(gl, "GLDATE") == run.D) {
        const double amount = number_at(gl, "GLAMOUNT");
        const std::string vhno = text_at(gl, "GLVHNO");
        const bool taken =
            amount != 0 && ((!vhno.empty() && static_cast<unsigned char>(vhno[0]) > ' ') ||
                            text_at(gl, "GLVTSERIES") == "CB ");
        if (!taken) {
          gl.SKIP(1);
          run.settle(DATEUPTO);
          continue;
        }
        if (one_sided)
          account_line(run);
        else
          journal_voucher(run);
      }
      if (one_sided) {
        run.Td = (run.Td + std::fabs(run.B)) / 2;
        if (std::fabs(run.B) > money::kTolerance)
          CBDETAILLINE(run.D, {}, gl.GLPREFIX(Usual(-run.B)), "Balance c/f", util::ABSIFNEGATIVE(-run.B),
                       util::ABSIFPOSITIVE(-run.B), std::string(), {}, cash_book());
      }
      QOUTROW();
      if (one_sided) total_line("Total for date " + run.D.dtoc(), run.Td);
      QOUTHZLINE();
      run.H = LPAGESKIP && run.in_range(DATEUPTO) && month_of() == month;
      if (run.H) PAGEBREAK();
    }
    if (one_sided) {
      run.Tm = (run.Tm + std::fabs(run.B)) / 2;
      if (run.Tm != 0 && DATEFROM != DATEUPTO) {
        total_line("Total for Month " + month_full, run.Tm);
        QOUTHZLINE();
        run.H = LPAGESKIP && run.in_range(DATEUPTO);
        if (run.H) PAGEBREAK();
      }
    }
    run.Tm = std::fabs(run.B);
  }
  if (one_sided) {
    run.G = (run.G + std::fabs(run.B)) / 2;
    const bool months_differ =
        DATEFROM.month() != DATEUPTO.month() || DATEFROM.year() != DATEUPTO.year();
    if (run.G != 0 && months_differ) {
      QOUTHZLINE();
      total_line("Grand Total", run.G);
      QOUTHZLINE();
      if (std::fabs(run.B) > money::kTolerance)
        CBDETAILLINE(run.D + 1, Usual(std::string()), "", "Balance c/f", util::ABSIFNEGATIVE(run.B),
                     util::ABSIFPOSITIVE(run.B), std::string(), {}, cash_book());
    }
  }
  PRINTOFF(!run.H, Usual(true), false);
  return true;
}

bool BK_PRINTACJ::DESTROY(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccountName))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& BK_PRINTACJ::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> BK_PRINTACJ& { return static_cast<BK_PRINTACJ&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BK_PRINTACJ", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<BK_PRINTACJ>()); })
          .method("EXPOSE",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).EXPOSE_BOOK(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3),
                                                     rt::arg(a, 4), rt::arg(a, 5), rt::arg(a, 6), rt::arg(a, 7)));
                  })
          .ivar("MBKTYPE", [self](rt::Object& o) { return Usual(self(o).MBKTYPE); },
                [self](rt::Object& o, const Usual& v) { self(o).MBKTYPE = text_of(v); })
          .ivar("MBKLINK", [self](rt::Object& o) { return Usual(self(o).MBKLINK); },
                [self](rt::Object& o, const Usual& v) { self(o).MBKLINK = text_of(v); })
          .ivar("MACNAME", [self](rt::Object& o) { return Usual(self(o).MACNAME); },
                [self](rt::Object& o, const Usual& v) { self(o).MACNAME = text_of(v); })
          .ivar("LPAGESKIP", [self](rt::Object& o) { return Usual(self(o).LPAGESKIP); },
                [self](rt::Object& o, const Usual& v) { self(o).LPAGESKIP = logic_of(v); });
  return c;
}

void register_journal_book_class() { rt::register_class(BK_PRINTACJ::klass()); }

}  // namespace quim::accounting::daybook
