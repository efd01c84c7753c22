#include "accounting/bank/reconcileprint.h"

#include <cmath>

#include "accounting/bank/reconcile.h"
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
#include "util/strings.h"

namespace quim::accounting::bank {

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
const Symbol kType("MSELECT");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

Date working_date(const char* name, Date fallback) { return settings::global_date(name, fallback); }
Date year_start() { return working_date("STARTFY", util::working_dates().STARTFY); }

// The balance column's text: the amount with its side; blank for no amount.
Usual balance_picture(const char* picture) {
  const std::string pic = picture;
  return Usual(rt::make_block(
      [pic](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_string()) return v;
        if (!v.is_number()) return Usual(std::string());
        return Usual(util::ACTTRANS(v.as_double(), pic));
      },
      "ACTTRANS(value)"));
}

// For grid and export output: a debit balance positive.
Usual balance_value() {
  return Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        const std::string t = util::trim(v.is_string() ? v.str() : std::string());
        const double n = std::atof(t.c_str());
        return Usual(t.size() >= 2 && t.substr(t.size() - 2) == "Cr" ? -n : n);
      },
      "balance as a number"));
}

std::string control_text(gui::Control* c) {
  if (!c) return {};
  const Usual v = c->value();
  return v.is_string() ? v.str() : std::string();
}

}  // namespace

bool BANKRECONCILEPRINT::EXPOSE(const Usual& from, const Usual& to, const Usual& account, const Usual&,
                                const Usual&, const Usual&) {
  const Date start = from.is_date() ? from.as_date() : working_date("IDATE", year_start());
  const Date end = to.is_date() ? to.as_date() : working_date("LDATE", Date::today());
  ASKACCOUNT = !account.is_string();
  ACISNO = ASKACCOUNT ? std::string() : padded(util::trim(account.str()), 7);
  settings::set_global("IDATE", Usual(start));
  settings::set_global("LDATE", Usual(end));
  DATEFROM = start;
  DATEUPTO = end;
  PRINTPAGE = false;
  return report::TBWINREPORT::EXPOSE(Usual("Bank Reconciliation Statement"));
}

bool BANKRECONCILEPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  double r = 1;
  if (ASKACCOUNT) {
    ADDPARAM(1, 2, "A/c Name :", 10, kCode, 8, Usual(std::string(7, ' ')), spec(rt::make_ref<data::CHARACTER7>()),
             Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EACCOUNTCODESLE")),
             Usual("Report Parameters, Account Name"));
    ADDPARAM(1, 22, "-", 1, kName, 30, Usual(std::string(40, ' ')), spec(rt::make_ref<data::CHARACTER40>()),
             Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
             Usual("Report Parameters, Account Name"));
    r = 2;
  }
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  ADDPARAM(r + 1, 2, "Bank Reconciliation", 20, Symbol("MSUMMARYBANK"), 1, Usual(true), logic,
           Symbol("TBRADIOBUTTON"), {}, {}, {}, {}, Usual("Report Parameters, Report Type"));
  ADDPARAM(r + 1, 24, "Bank Statement", 16, Symbol("MDETAILED"), 1, Usual(false), logic, Symbol("TBRADIOBUTTON"), {},
           {}, {}, {}, Usual("Report Parameters, Report Type"));
  ADDPARAM(r, 1, "Select Type", 1, kType, 42, Usual(REPORTTYPE), spec(rt::make_ref<data::NUMERIC1>()),
           Symbol("TBRADIOBUTTONGROUP"), Usual(Array{1L, 2L}), Usual(1.1));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool BANKRECONCILEPRINT::POSTINIT(ui::ParamWindowBase* window) {
  try {
    OBLEDGER = open_bank_ledger("BGL_ACB", true);
    if (OBLEDGER && OBLEDGER->USED()) OBLEDGER->SUSPENDNOTIFICATION();
    OACCOUNT = data::open_for_reading<data::accounting::ACCOUNT>("AC_NM");
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Bank Reconciliation Statement: a table could not be opened.\r\n") + e.what());
  }
  if (ASKACCOUNT) {
    auto* code = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kCode));
    auto* name = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kName));
    if (code) {
      code->CREATETABLE();
      if (name) name->CREATETABLE(code->TBTABLE, {}, true);
    }
  }
  return report::TBWINREPORT::POSTINIT(window);
}

bool BANKRECONCILEPRINT::SETDEFAULTVALUES(bool first_time) {
  if (gui::Control* c = GETCONTROL(kType)) c->set_value(Usual(1L));
  return report::TBWINREPORT::SETDEFAULTVALUES(first_time);
}

bool BANKRECONCILEPRINT::TBSLEVALID_MACISNO() {
  const std::string code = util::trim(control_text(GETCONTROL(kCode)));
  std::string name;
  if (OACCOUNT && OACCOUNT->USED() && !code.empty()) {
    data::accounting::OrderKept kept(*OACCOUNT);
    OACCOUNT->SETORDER(Usual("AC_SR"));
    if (OACCOUNT->SEEK(Usual(padded(code, 7)))) name = util::rtrim(text_at(*OACCOUNT, "ACNAME"));
  }
  if (gui::Control* c = GETCONTROL(kName)) c->set_value(Usual(name));
  return true;
}

bool BANKRECONCILEPRINT::TBSLEVALID_MACNAME() {
  const std::string name = rt::upper_ascii(util::trim(control_text(GETCONTROL(kName))));
  std::string code;
  if (OACCOUNT && OACCOUNT->USED() && !name.empty()) {
    data::accounting::OrderKept kept(*OACCOUNT);
    OACCOUNT->SETORDER(Usual("AC_NM"));
    if (OACCOUNT->SEEK(Usual(name)) && rt::upper_ascii(util::trim(text_at(*OACCOUNT, "ACNAME"))) == name)
      code = util::rtrim(text_at(*OACCOUNT, "ACISNO"));
  }
  if (gui::Control* c = GETCONTROL(kCode)) c->set_value(Usual(code));
  return true;
}

Usual BANKRECONCILEPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  if (ASKACCOUNT) {
    std::string code = util::trim(control_text(GETCONTROL(kCode)));
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kCode))) {
      const Usual v = f->VALUE();
      if (v.is_string()) code = util::trim(v.str());
    }
    if (code.empty()) {
      util::info_box("PraxWin", "Blank Account Code");
      return Usual(false);
    }
    ACISNO = padded(code, 7);
  }
  const Usual t = GETPARAMVALUE(kType);
  REPORTTYPE = t.is_number() && t.as_long() == 2 ? 2 : 1;
  LKEEPPARAMWINDOW = false;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool BANKRECONCILEPRINT::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  DESC1COL = DESC2COL = AMTCOL = BALAMTCOL = DATECOL = VHNOCOL = DRAMTCOL = CRAMTCOL = {};
  if (REPORTTYPE == 1) {
    DESC1COL = ADDCOLUMN(Symbol("DESC1COL"), "Desc1Col", rt::make_ref<data::CHARACTERFS>(8),
                         report::column_options(1, "FONTSMALL"));
    DESC2COL = ADDCOLUMN(Symbol("DESC2COL"), "Desc2Col", rt::make_ref<data::CHARACTERFS>(80),
                         report::column_options(1, "FONTCONTINUE"));
    DESC2COL->FOOTER = Usual(std::string(41, ' ') + "Total");
    auto amount = report::column_options(2, "FONTCONTINUE");
    amount.totals = Usual(true);
    AMTCOL = ADDCOLUMN(Symbol("AMTCOL"), "Amount", rt::make_ref<data::NUMERICFS>(16, 2), amount);
    auto balance = report::column_options(2, "FONTCONTINUE");
    balance.picture = balance_picture("9999999999.99");
    balance.value_block = balance_value();
    BALAMTCOL = ADDCOLUMN(Symbol("BALAMTCOL"), "Balance", rt::make_ref<data::CHARACTERFS>(16), balance);
    return true;
  }
  PGMARGIN = 4;
  auto date = report::column_options(1, "FONTSMALL");
  date.picture = Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        return Usual(v.is_date() ? util::DTOC2(v.as_date()) : std::string());
      },
      "DTOC2(value)"));
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFS>(), date);
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(12),
                      report::column_options(1, "FONTCONTINUE"));
  DESC1COL = ADDCOLUMN(Symbol("DESC1COL"), "Particulars", rt::make_ref<data::CHARACTERFS>(56),
                       report::column_options(1, "FONTCONTINUE"));
  DESC1COL->FOOTER = Usual("Total");
  auto amount = report::column_options(2, "FONTCONTINUE");
  amount.picture = Usual("@Z ##########.##");
  amount.totals = Usual(true);
  DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), "Dr.Amount", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), "Cr.Amount", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  auto balance = report::column_options(2, "FONTCONTINUE");
  balance.picture = balance_picture("@Z 9999999999.99");
  balance.value_block = balance_value();
  BALAMTCOL = ADDCOLUMN(Symbol("BALAMTCOL"), "Balance", rt::make_ref<data::CHARACTERFS>(16), balance);
  return true;
}

bool BANKRECONCILEPRINT::START() {
  if (REPORTTYPE == 1)
    SUMMARYREPO();
  else
    DETAILREPO();
  return true;
}

bool BANKRECONCILEPRINT::seek_account() {
  if (!OACCOUNT || !OACCOUNT->USED()) return false;
  OACCOUNT->SETORDER(Usual("AC_SR"));
  return OACCOUNT->SEEK(Usual(padded(ACISNO, 7))) && !OACCOUNT->EOF_();
}

bool BANKRECONCILEPRINT::SUMMARYLINE(const Usual& first, const Usual& second, const Usual& amount,
                                     const Usual& balance) {
  DESC1COL->VALUE(first);
  DESC2COL->VALUE(second);
  AMTCOL->VALUE(amount.is_number() ? Usual(std::fabs(amount.as_double())) : amount);
  BALAMTCOL->VALUE(balance);
  return QOUTCOLS(Symbol("DATA"));
}

bool BANKRECONCILEPRINT::DETAILLINE(Date date, const std::string& voucher, const std::string& prefix,
                                    const std::string& narration, double debit, double credit,
                                    const Usual& balance) {
  const std::string text = util::rtrim(narration);
  const std::string first = text.substr(0, std::min<std::size_t>(51, text.size()));
  const std::string second = text.size() > 51 ? util::rtrim(text.substr(51, 51)) : std::string();
  DATECOL->VALUE(date.empty() ? Usual() : Usual(date));
  VHNOCOL->VALUE(Usual(voucher));
  DESC1COL->VALUE(Usual(" " + prefix + "  " + first));
  DRAMTCOL->VALUE(Usual(debit));
  CRAMTCOL->VALUE(Usual(credit));
  BALAMTCOL->VALUE(balance);
  QOUTCOLS(Symbol("DATA"));
  if (!util::trim(second).empty()) {
    // The second line of the narration only: the amounts are not counted twice.
    const bool dr = DRAMTCOL->LPRINTTOTAL, cr = CRAMTCOL->LPRINTTOTAL;
    DRAMTCOL->LPRINTTOTAL = CRAMTCOL->LPRINTTOTAL = false;
    DATECOL->VALUE(Usual());
    VHNOCOL->VALUE(Usual(std::string()));
    DESC1COL->VALUE(Usual("     " + second));
    DRAMTCOL->VALUE(Usual());
    CRAMTCOL->VALUE(Usual());
    BALAMTCOL->VALUE(Usual());
    QOUTCOLS(Symbol("DATA"));
    DRAMTCOL->LPRINTTOTAL = dr;
    CRAMTCOL->LPRINTTOTAL = cr;
  }
  return true;
}

bool BANKRECONCILEPRINT::SUMMARYREPO() {
  const bool found = seek_account();
  const double opening = found ? number_at(*OACCOUNT, "ACOPBAL") : 0;
  LPRINTLINE = false;
  REPONAME = "Bank Reconciliation Statement";
  std::string party = found ? util::trim(text_at(*OACCOUNT, "ACPNAME")) : std::string();
  const std::string station = found ? text_at(*OACCOUNT, "ACSTATION") : std::string();
  if (!util::trim(station).empty()) party += "," + station;
  const std::string period = "From " + DATEFROM.dtoc() + " TO " + DATEUPTO.dtoc();
  const long width = PAGEWIDTH;
  const std::size_t pad = period.size() < static_cast<std::size_t>(width) ? (width - period.size()) / 2 : 0;
  HEADLINE.add(Usual(Array{
      Usual(Array{Usual("For : " + FONT.DS_EXP + party + FONT.DS_EXP_OFF), Usual(width - 32), Usual(1L)}),
      Usual(Array{Usual(std::string(pad, ' ') + period), Usual(30L), Usual(2L)})}));
  PRINTHEADING();
  QOUTHZLINE();

  std::vector<BankLine> lines;
  if (OBLEDGER && OBLEDGER->USED()) lines = read_bank_lines(*OBLEDGER, ACISNO);
  const Statement st = reconciliation_statement(lines, opening, DATEFROM, DATEUPTO, year_start());

  SUMMARYLINE(Usual(std::string()), Usual("Balance As Per Account Books: "), Usual(), Usual(st.book_balance));
  QOUTEMPTYLINE();
  PRINTTOTALS(1, false);
  struct Section {
    const std::string& prefix;
    const char* text;
    const std::vector<StatementItem>& items;
  };
  const Section sections[] = {
      {st.first_prefix, "Cheques Deposited but not Credited by the Bank: ", st.deposits},
      {st.second_prefix, "Cheques Issued but not Debited by the Bank: ", st.cheques},
      {st.first_prefix, "Interest or Other Charges Debited by the Bank: ", st.charges},
      {st.second_prefix, "Interest or Other Entries Credited by the Bank: ", st.credits},
  };
  for (const Section& s : sections) {
    SUMMARYLINE(Usual(s.prefix), Usual(s.text), Usual(), Usual());
    for (const StatementItem& i : s.items)
      SUMMARYLINE(Usual(std::string()), Usual(util::rtrim(i.narration)), Usual(i.amount), Usual());
    PRINTTOTALS(1, true, Usual(Symbol("SINGLE")), Usual(Symbol("SINGLE")));
    QOUTEMPTYLINE();
  }
  QOUTHZLINE();
  SUMMARYLINE(Usual(std::string()), Usual("Balance As Per Bank Statement: "), Usual(),
              Usual(-st.bank_balance + 0.0));
  QOUTHZLINE();
  close_tables();
  PRINTOFF(true, Usual(true), false);
  return true;
}

bool BANKRECONCILEPRINT::DETAILREPO() {
  LPRINTLINE = false;
  REPONAME = "Bank Statement from " + DATEFROM.dtoc() + " to " + DATEUPTO.dtoc();
  const bool found = seek_account();
  const double opening = found ? number_at(*OACCOUNT, "ACOPBAL") : 0;
  std::vector<BankLine> lines;
  if (OBLEDGER && OBLEDGER->USED()) lines = read_bank_lines(*OBLEDGER, ACISNO);
  double balance = reconcile_balances(lines, opening, DATEFROM, DATEUPTO, year_start()).bank_opening;
  if (found) HEADLINE = OACCOUNT->ACCOUNTHEADING(Usual(rt::Ref<rt::Object>(this)));
  PRINTHEADING();
  DETAILLINE(DATEFROM, std::string(), std::string(), "Balance b/f", util::ABSIFNEGATIVE(balance),
             util::ABSIFPOSITIVE(balance), Usual());
  if (OBLEDGER && OBLEDGER->USED()) {
    OBLEDGER->SETORDER(Usual("BGL_ACB"));
    const std::string code = padded(ACISNO, 7);
    OBLEDGER->SEEK(Usual(code + DATEFROM.dtos()), Usual(true));
    while (CONTINUED && !OBLEDGER->EOF_() && padded(text_at(*OBLEDGER, "GLACISNO"), 7) == code) {
      const Date cleared = data::accounting::date_at(*OBLEDGER, "GLBDATE");
      if (cleared > DATEUPTO) break;
      const double amount = number_at(*OBLEDGER, "GLAMOUNT");
      balance += amount;
      DETAILLINE(cleared, OBLEDGER->VOUCHERNUMBERTOPRINT(), amount < 0 ? "To" : "By", text_at(*OBLEDGER, "GLPART"),
                 util::ABSIFNEGATIVE(amount), util::ABSIFPOSITIVE(amount), Usual(balance));
      OBLEDGER->SKIP(1);
    }
  }
  PRINTTOTALS(1);
  REPORTFOOTER = Array{Usual(Array{Usual("Balance as on " + util::DTWORDS(DATEUPTO) + " : " +
                                         util::ACTTRANS(balance, "999999999.99")),
                                   Usual(PAGEWIDTH), Usual(1L), Usual(Symbol("FONTNORMAL"))})};
  PRINTREPORTFOOTER();
  QOUTEMPTYLINE();
  PRINTOFF(true, Usual(true), false);
  return CONTINUED;
}

bool BANKRECONCILEPRINT::PRINTHEADLINE() {
  if (REPORTTYPE != 1) return report::TBWINREPORT::PRINTHEADLINE();
  report::PageChecksOff one_page(*this);
  auto row = [](const Usual& r) {
    Array a = r.is_array() ? r.as_array().copy() : Array{r};
    while (a.size() < 5) a.add(Usual());
    return a;
  };
  for (const Usual& e : HEADLINE.items()) {
    if (e.is_array() && !e.as_array().empty() && e.as_array()[1].is_array()) {
      QOUTROW();
      for (const Usual& r : e.as_array().items()) {
        const Array b = row(r);
        QQOUTROW(b[1], b[2], b[3], b[4], b[1]);
      }
    } else {
      const Array b = row(e);
      QOUTROW(b[1], b[2], b[3], b[4], b[1]);
    }
  }
  return true;
}

void BANKRECONCILEPRINT::close_tables() {
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(OACCOUNT.get()), static_cast<data::DBFSERVER*>(OBLEDGER.get())})
    if (s && s->USED()) s->CLOSE();
}

bool BANKRECONCILEPRINT::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  OACCOUNT = {};
  OBLEDGER = {};
  for (Symbol n : {kCode, kName})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(n))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& BANKRECONCILEPRINT::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> BANKRECONCILEPRINT& { return static_cast<BANKRECONCILEPRINT&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BANKRECONCILEPRINT", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<BANKRECONCILEPRINT>()); })
          .method("TBSLEVALID_MACISNO", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACISNO()); })
          .method("TBSLEVALID_MACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACNAME()); })
          .ivar("REPORTTYPE", [self](rt::Object& o) { return Usual(self(o).REPORTTYPE); },
                [self](rt::Object& o, const Usual& v) { self(o).REPORTTYPE = v.is_number() ? v.as_long() : 1; })
          .access("ACISNO", [self](rt::Object& o) { return Usual(self(o).ACISNO); });
  return c;
}

void register_reconcile_print_class() { rt::register_class(BANKRECONCILEPRINT::klass()); }

}  // namespace quim::accounting::bank
