#include "accounting/inquiry/tranprint.h"

#include <cmath>
#include <cstdio>

#include "accounting/inquiry/traninquiry.h"
#include "accounting/lookups.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/runtime/codeblock.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::inquiry {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }
std::string two_decimals(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

std::string date_text(Date d) { return padded(d.dtoc(), 10); }

// A voucher as the headings write it: series, "-", the number with leading
// zeros to six digits, all in ten places.
std::string voucher_text(const std::string& series, const std::string& number) {
  const std::string n = util::trim(number);
  const std::string digits = n.size() < 6 ? std::string(6 - n.size(), '0') + n : n;
  return padded(util::rtrim(series) + "-" + digits, 10);
}

bool voucher_set(const TranConditions& c, bool first) {
  return first ? !util::is_blank(c.series1) && !util::is_blank(c.vno1)
               : !util::is_blank(c.series2) && !util::is_blank(c.vno2);
}

}  // namespace

long INQUIRETRANPRINT::view() const { return OITW ? OITW->BROWSEROPT : 1; }

namespace {
std::string name_of_view(long v) {
  const char* names[] = {"Transactions Detail", "Daily Balances", "Monthly Balances", "Account Wise Flow",
                         "Schedule Wise Flow"};
  return names[v >= 1 && v <= 5 ? v - 1 : 0];
}
}  // namespace

bool INQUIRETRANPRINT::EXPOSE(INQUIRETRANWINDOW& window) {
  OITW = rt::Ref<INQUIRETRANWINDOW>(&window);
  REPONAME = name_of_view(view());
  return report::TBWINREPORT::EXPOSE(Usual(REPONAME));
}

bool INQUIRETRANPRINT::EXPOSE(const Usual& window, const Usual&, const Usual&, const Usual&, const Usual&,
                              const Usual&) {
  if (auto* w = window.is_object() ? dynamic_cast<INQUIRETRANWINDOW*>(window.as_object().get()) : nullptr)
    return EXPOSE(*w);
  return report::TBWINREPORT::EXPOSE(window);
}

bool INQUIRETRANPRINT::DEFINECOLUMNS() {
  DATECOL = OPBALCOL = DRAMTCOL = CRAMTCOL = CLOSINGCOL = DESCCOL = VHNOCOL = REFVHNOCOL = {};
  const long v = view();
  auto amount = [](const char* role = nullptr) {
    auto o = report::graph_column_options(2, "FONTCONTINUE", role);
    o.picture = Usual("##########.##");
    o.totals = Usual(true);
    return o;
  };
  if (v == 2) {
    DATECOL = ADDCOLUMN(Symbol("DATECOL"), Usual("Date"), rt::make_ref<data::CHARACTERFS>(11),
                        report::graph_column_options(1, "FONTNORMAL", "CAP"));
    DATECOL->FOOTER = Usual("Total");
    OPBALCOL = ADDCOLUMN(Symbol("OPBALCOL"), Usual("Opening Bal"), rt::make_ref<data::CHARACTERFS>(19),
                         report::column_options(2, "FONTCONTINUE"));
    DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), Usual("Total Debit"), rt::make_ref<data::NUMERICFS>(13, 2), amount());
    CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), Usual("Total Credit"), rt::make_ref<data::NUMERICFS>(13, 2), amount());
    CLOSINGCOL = ADDCOLUMN(Symbol("CLOSINGCOL"), Usual("Closing Bal."), rt::make_ref<data::CHARACTERFS>(17),
                           report::graph_column_options(2, "FONTCONTINUE", "COL"));
    return true;
  }
  if (v >= 3 && v <= 5) {
    const char* caption = v == 3 ? "Month" : v == 4 ? "Account Name" : "Schedule Name";
    DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), Usual(caption), rt::make_ref<data::CHARACTERFS>(40),
                        report::column_options(1, "FONTNORMAL"));
    DESCCOL->FOOTER = Usual("Total");
    DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), Usual("Total Debit"), rt::make_ref<data::NUMERICFS>(18, 2), amount());
    CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), Usual("Total Credit"), rt::make_ref<data::NUMERICFS>(18, 2), amount());
    return true;
  }
  // The list: the amount columns the amount bounds ask for.
  const TranConditions c = OITW ? OITW->conditions() : TranConditions{};
  const bool debits = c.debit1 != 0 || c.debit2 != 0, credits = c.credit1 != 0 || c.credit2 != 0;
  PRINTDEBIT = !(debits || credits) || debits;
  PRINTCREDIT = !(debits || credits) || credits;
  const bool one = OITW && OITW->LFORONEACCOUNT;
  const bool narration = !util::trim(c.narration).empty();
  std::string caption;
  if (!one)
    caption = narration ? "Account Name" : "Account Name/Narration";
  else
    caption = narration ? "" : "Narration";
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), Usual("Date"), rt::make_ref<data::CHARACTERFS>(13),
                      report::graph_column_options(1, "FONTNORMAL", "CAP"));
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), Usual("Vh. No."), rt::make_ref<data::CHARACTERFS>(12),
                      report::graph_column_options(1, "FONTCONTINUE", "COL"));
  VHNOCOL->FOOTER = Usual("Total");
  REFVHNOCOL = ADDCOLUMN(Symbol("REFVHNOCOL"), Usual("Ref V.No."), rt::make_ref<data::CHARACTERFS>(12),
                         report::graph_column_options(1, "FONTCONTINUE", "COL"));
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), Usual(caption), rt::make_ref<data::CHARACTERFS>(41),
                      report::graph_column_options(1, "FONTCONTINUE", "NO"));
  auto o = amount();
  o.printable = Usual(PRINTDEBIT);
  DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), Usual("Dr.Amount"), rt::make_ref<data::NUMERICFS>(18, 2), o);
  o.printable = Usual(PRINTCREDIT);
  CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), Usual("Cr.Amount"), rt::make_ref<data::NUMERICFS>(18, 2), o);
  if (COLSDATAWIDTH() > 80) {
    COLCOMPRESS(true);
    COLSPRNWIDTHRESET();
  }
  return true;
}

bool INQUIRETRANPRINT::START() {
  if (!OITW || OITW->destroyed() || !OITW->ledger() || !OITW->ledger()->USED()) {
    util::info_box("Inquire Transaction", "The inquiry was closed before its print started; nothing was printed.");
    return false;
  }
  return view() == 1 ? INQUIRETRANS() : OTHERPRINT();
}

std::vector<std::string> INQUIRETRANPRINT::transaction_heading() const {
  const TranConditions c = OITW ? OITW->conditions() : TranConditions{};
  std::string l1, l2;
  if (OITW && OITW->LFORONEACCOUNT)
    l1 += util::trim(text_of(ui::control_value(*OITW, "MACNAME"))) + " Op. Balance : " +
          util::trim(text_of(ui::control_value(*OITW, "MOPBAL"))) + " Cur. Balance: " +
          util::trim(text_of(ui::control_value(*OITW, "MCURBAL"))) + " ";
  if (!c.date1.empty() || !c.date2.empty()) {
    l1 += "Date >=" + date_text(c.date1);
    if (!c.date2.empty()) l1 += " <=" + date_text(c.date2);
  }
  if (voucher_set(c, true) || voucher_set(c, false)) {
    l1 += "Vouch. No. >=" + (voucher_set(c, true) ? voucher_text(c.series1, c.vno1) : std::string(10, ' '));
    if (voucher_set(c, false)) l1 += " <=" + voucher_text(c.series2, c.vno2);
  }
  if (!util::is_blank(c.ref1) || !util::is_blank(c.ref2)) {
    l1 += "Ref. Vno. >=" + padded(c.ref1, 11);
    if (!util::is_blank(c.ref2)) l1 += " <=" + padded(c.ref2, 11);
  }
  if (c.debit1 != 0 || c.debit2 != 0) {
    l2 += "Debit Amount >= " + (c.debit1 != 0 ? two_decimals(c.debit1) : std::string());
    if (c.debit2 != 0) l2 += " <= " + two_decimals(c.debit2);
    l2 += " ";
  }
  if (c.credit1 != 0 || c.credit2 != 0) {
    l2 += "Credit Amount >=" + (c.credit1 != 0 ? two_decimals(c.credit1) : std::string());
    if (c.credit2 != 0) l2 += " <=" + two_decimals(c.credit2);
    l2 += " ";
  }
  if (!util::trim(c.narration).empty()) l2 += "Particulars :" + util::trim(c.narration);
  return {l1, l2};
}

std::vector<std::string> INQUIRETRANPRINT::summary_heading() const {
  const TranConditions c = OITW ? OITW->conditions() : TranConditions{};
  std::string l1, l2, l3;
  if (!c.date1.empty() || !c.date2.empty()) {
    l1 += "Date >=" + date_text(c.date1);
    if (!c.date2.empty()) l1 += " <=" + date_text(c.date2);
    l1 += " ";
  }
  if (voucher_set(c, true) || voucher_set(c, false)) {
    l1 += "Vouch.No.>= " + (voucher_set(c, true) ? voucher_text(c.series1, c.vno1) : std::string(10, ' '));
    if (voucher_set(c, false)) l1 += " <=" + voucher_text(c.series2, c.vno2);
    l1 += " ";
  }
  if (!util::is_blank(c.ref1) || !util::is_blank(c.ref2)) {
    l1 += "Ref.Vno.>= " + padded(c.ref1, 11);
    if (!util::is_blank(c.ref2)) l1 += " <=" + padded(c.ref2, 11);
  }
  if (c.debit1 != 0 || c.debit2 != 0) {
    l2 += "Dr.Amt.>= " + (c.debit1 != 0 ? two_decimals(c.debit1) : std::string());
    if (c.debit2 != 0) l2 += " <=" + two_decimals(c.debit2);
    l2 += " ";
  }
  if (c.credit1 != 0 || c.credit2 != 0) {
    l2 += "Cr.Amt.>= " + (c.credit1 != 0 ? two_decimals(c.credit1) : std::string());
    if (c.credit2 != 0) l2 += " <=" + two_decimals(c.credit2);
    l2 += " ";
  }
  if (!util::trim(c.narration).empty()) l3 = "Narration =" + util::trim(c.narration);
  return {l1, l2, l3};
}

bool INQUIRETRANPRINT::INQUIRETRANS() {
  data::accounting::GRLEDGER& g = *OITW->ledger();
  data::accounting::ACCOUNT* accounts = OITW->ACCOUNT.get();
  const bool one = OITW->LFORONEACCOUNT;
  const bool narration = !util::trim(OITW->conditions().narration).empty();
  util::NotificationPause quiet(&g);
  LPRINTLINE = false;
  REPONAME = "Transactions Detail";
  HEADLINE = Array();
  for (const std::string& l : transaction_heading())
    HEADLINE.add(Usual(util::is_blank(l) ? std::string() : FONT.COMPRESS + "For " + l + FONT.COMP_OFF));
  PRINTHEADING();
  const std::int64_t at = g.RECNO();
  long count = 0;
  for (g.GOTOP(); CONTINUED && !g.EOF_(); g.SKIP(1)) {
    std::string desc;
    if (!one) {
      std::string name;
      if (accounts && accounts->USED()) {
        accounts->SETORDER(Usual("AC_SR"));
        if (accounts->SEEK(Usual(padded(text_at(g, "GLACISNO"), 7))) && !accounts->EOF_())
          name = text_at(*accounts, "ACNAME");
      }
      desc = padded(name, 40);
    }
    if (!narration) desc += util::rtrim(g.GLNARRATION());
    const double a = number_at(g, "GLAMOUNT");
    DATECOL->VALUE(Usual(data::accounting::date_at(g, "GLDATE").dtoc()));
    VHNOCOL->VALUE(Usual(g.VOUCHERNUMBER()));
    REFVHNOCOL->VALUE(Usual(text_at(g, "GLREFVNO")));
    DESCCOL->VALUE(Usual(util::rtrim(util::NMEMOLINE(desc, 40, 1))));
    DRAMTCOL->VALUE(Usual(a < 0 ? -a : 0.0));
    CRAMTCOL->VALUE(Usual(a > 0 ? a : 0.0));
    QOUTCOLS(Symbol("DATA"));
    for (int line = 2;; ++line) {
      const std::string more = util::NMEMOLINE(desc, 40, line);
      if (more.empty()) break;
      if (util::is_blank(more)) continue;
      const bool dr = DRAMTCOL->LPRINTTOTAL, cr = CRAMTCOL->LPRINTTOTAL;
      DRAMTCOL->LPRINTTOTAL = CRAMTCOL->LPRINTTOTAL = false;
      EMPTYALLCOLS();
      DESCCOL->VALUE(Usual(util::rtrim(more)));
      QOUTCOLS(Symbol("DATA"));
      DRAMTCOL->LPRINTTOTAL = dr;
      CRAMTCOL->LPRINTTOTAL = cr;
    }
    ++count;
  }
  char n[16];
  std::snprintf(n, sizeof n, "%5ld", count);
  REFVHNOCOL->FOOTER = Usual(std::string(n));
  PRINTTOTALS(1);
  g.GOTO(at);
  PRINTOFF(true, Usual(), false);
  return true;
}

bool INQUIRETRANPRINT::OTHERPRINT() {
  const long v = view();
  HEADLINE = Array();
  if (v != 2)
    for (const std::string& l : summary_heading()) {
      if (util::is_blank(l)) continue;
      const std::size_t width = static_cast<std::size_t>(1.7 * static_cast<double>(PAGEWIDTH));
      HEADLINE.add(Usual(Array{Usual(FONT.COMPRESS + padded("For " + l, width) + FONT.COMP_OFF), Usual(PAGEWIDTH),
                               Usual(), Usual(Symbol("FONTSMALL"))}));
    }
  REPONAME = name_of_view(v);
  if (OITW->LFORONEACCOUNT) {
    REPONAME += " FOR " + util::trim(text_of(ui::control_value(*OITW, "MACNAME")));
  } else if (v == 2) {
    data::accounting::GRLEDGER* g = OITW->ledger();
    if (g && !g->EOF_()) REPONAME += " FOR " + util::trim(ACCOUNTNAME(text_at(*g, "GLACISNO")));
  }
  PRINTHEADING();
  ui::TBBROWSER* grid = OITW->balance_grid();
  auto* rows = grid ? dynamic_cast<DAILYBALSERVER*>(grid->SERVER().get()) : nullptr;
  if (rows) {
    util::NotificationPause quiet(rows);
    const std::int64_t at = rows->RECNO();
    for (rows->GOTOP(); CONTINUED && !rows->EOF_(); rows->SKIP(1)) {
      auto col = [rows](const char* f) { return text_of(rows->FIELDGET(Usual(f))); };
      if (v == 2) {
        DATECOL->VALUE(Usual(col("COL1")));
        OPBALCOL->VALUE(Usual(util::trim(col("COL2"))));
        DRAMTCOL->VALUE(Usual(util::read_number(util::trim(col("COL3")))));
        CRAMTCOL->VALUE(Usual(util::read_number(util::trim(col("COL4")))));
        CLOSINGCOL->VALUE(Usual(util::trim(col("COL5"))));
      } else {
        DESCCOL->VALUE(Usual(col("COL1")));
        DRAMTCOL->VALUE(Usual(util::read_number(util::trim(col("COL2")))));
        CRAMTCOL->VALUE(Usual(util::read_number(util::trim(col("COL3")))));
      }
      QOUTCOLS(Symbol("DATA"));
    }
    rows->GOTO(at);
  }
  PRINTTOTALS(1);
  PRINTOFF(true, Usual(), false);
  return true;
}

bool INQUIRETRANPRINT::DESTROY(ui::ParamWindowBase* window) {
  const bool ok = report::TBWINREPORT::DESTROY(window);
  OITW = {};
  return ok;
}

const rt::ClassInfo& INQUIRETRANPRINT::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("INQUIRETRANPRINT", &report::TBWINREPORT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<INQUIRETRANPRINT>());
  });
  return c;
}

void register_transaction_inquiry_print() { rt::register_class(INQUIRETRANPRINT::klass()); }

}  // namespace quim::accounting::inquiry
