#include "accounting/interest/interestprint.h"

#include <cmath>

#include "accounting/interest.h"
#include "accounting/interest/interestlines.h"
#include "accounting/lookups.h"
#include "accounting/masters/masterprotocol.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/runtime/codeblock.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::interest {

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

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }
using ui::whole;

report::TBREPORTCOL::Options options(long alignment, const char* font = "FONTSMALL") {
  report::TBREPORTCOL::Options o;
  o.alignment = Usual(alignment);
  o.font = Usual(Symbol(font));
  return o;
}

// A signed amount shown with its side: the absolute value and "Dr" or "Cr".
Usual side_picture(const char* picture) {
  const std::string pic = picture;
  return Usual(rt::make_block(
      [pic](Args a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_string()) return v;
        if (!v.is_number()) return Usual(std::string());
        return Usual(util::ACTTRANS(v.as_double(), pic));
      },
      "ACTTRANS(value)"));
}

// The number back from such a text: a debit below zero. An amount given
// as a number is read through the text it is shown as.
Usual side_value(bool credit_negative) {
  return Usual(rt::make_block(
      [credit_negative](Args a) {
        const Usual v = rt::arg(a, 0);
        const std::string t = util::trim(v.is_string()   ? v.str()
                                         : v.is_number() ? util::ACTTRANS(v.as_double(), "9999999999.99")
                                                         : std::string());
        const double n = std::atof(t.c_str());
        const bool credit = t.size() >= 2 && t.substr(t.size() - 2) == "Cr";
        return Usual(credit_negative ? (credit ? -n : n) : (credit ? n : -n));
      },
      "amount from its text"));
}

Usual blank_zero(const char* picture) {
  const std::string pic = picture;
  return Usual(rt::make_block(
      [pic](Args a) {
        const Usual v = rt::arg(a, 0);
        if (!v.is_number()) return Usual(std::string());
        return Usual(util::TRANSFORMZ(v.as_double(), pic));
      },
      "TRANSFORMZ(value)"));
}

std::string voucher_text(data::DBFSERVER& lines) {
  const std::string series = util::rtrim(text_at(lines, "IDGLSERIES"));
  std::string number = text_at(lines, "IDGLVHNO");
  if (!settings::global_logic("PRINTVNO")) number = text_at(lines, "IDREFVNO").substr(0, 6);
  const bool both = !util::trim(series).empty() && !util::trim(number).empty();
  return padded(series, 3) + (both ? "-" : " ") + number;
}

}  // namespace

// ============================================================ the statement of one calculation

bool INTRPRINT::EXPOSE(const Usual& number, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  IHNO = number.is_number() ? static_cast<long>(number.as_double()) : 0;
  PGMARGIN = 4;
  return report::TBWINREPORT::EXPOSE(Usual("Interest Calc. Printing"));
}

bool INTRPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  ADDPARAM(2, 3, "80 Col  ", 8, Symbol("MCOL1"), 1, Usual(PAGECHOICE != 2), logic, Symbol("TBRADIOBUTTON"));
  ADDPARAM(2, 15, "132 Col ", 8, Symbol("MCOL2"), 1, Usual(PAGECHOICE == 2), logic, Symbol("TBRADIOBUTTON"));
  ADDPARAM(1, 2, "Print in ", 9, Symbol("PGWIDTH"), 26, whole(PAGECHOICE), spec(rt::make_ref<data::NUMERIC1>()),
           Symbol("TBRADIOBUTTONGROUP"), Usual(Array{1L, 2L}), Usual(1.1));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool INTRPRINT::POSTINIT(ui::ParamWindowBase* window) {
  IHEADER = masters::open_master_table("IHEADER", "IH_SR", true);
  IDETAIL = masters::open_master_table("IDETAIL", "ID_SR", true);
  for (data::DBFSERVER* s : {IHEADER.get(), IDETAIL.get()})
    if (s && s->USED()) s->SUSPENDNOTIFICATION();
  return report::TBWINREPORT::POSTINIT(window);
}

Usual INTRPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  const Usual v = GETPARAMVALUE(Symbol("PGWIDTH"));
  if (v.is_number()) PAGECHOICE = static_cast<long>(v.as_double()) == 2 ? 2 : 1;
  PAGEWIDTH = PAGECHOICE == 1 ? 79 : 132;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool INTRPRINT::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  const bool wide = PAGECHOICE != 1;
  auto date = options(1);
  date.picture = Usual(rt::make_block(
      [](Args a) {
        const Usual v = rt::arg(a, 0);
        return Usual(v.is_date() && !v.as_date().empty() ? util::DTOC2(v.as_date()) : std::string());
      },
      "DTOC2(value)"));
  date.graph_role = Usual(Symbol("CAPTION"));
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFSYY>(), date);
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(10), options(1));
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), "Particulars", rt::make_ref<data::CHARACTERFS>(wide ? 60 : 40), options(1));
  DESCCOL->FOOTER = Usual("Total");
  auto amount = options(2);
  amount.picture = Usual("    ##########.##");
  amount.totals = Usual(true);
  DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), "Dr.Amount", rt::make_ref<data::NUMERICFS>(17, 2), amount);
  CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), "Cr.Amount", rt::make_ref<data::NUMERICFS>(17, 2), amount);
  auto balance = options(2);
  balance.picture = side_picture("  9999999999.99");
  balance.value_block = side_value(false);
  BALAMTCOL = ADDCOLUMN(Symbol("BALAMTCOL"), "Balance", rt::make_ref<data::NUMERICFS>(18, 2), balance);
  auto effective = options(1);
  effective.printable = Usual(wide);
  effective.extra_space = Usual(2L);
  effective.graph_role = Usual(Symbol("CAPTION"));
  EFFDTCOL = ADDCOLUMN(Symbol("EFFDTCOL"), "EffDt", rt::make_ref<data::CHARACTERFS>(5), effective);
  auto eff_amount = options(2);
  eff_amount.printable = Usual(wide);
  eff_amount.extra_space = Usual(2L);
  eff_amount.totals = Usual(true);
  eff_amount.picture = side_picture(" 9999999999.99");
  eff_amount.value_block = side_value(false);
  EFFAMTCOL = ADDCOLUMN(Symbol("EFFAMTCOL"), "Eff.Amount", rt::make_ref<data::NUMERICFS>(17, 2), eff_amount);
  auto days = options(2);
  days.extra_space = Usual(2L);
  days.totals = Usual(true);
  days.picture = Usual("9999");
  DAYSCOL = ADDCOLUMN(Symbol("DAYSCOL"), "Days", rt::make_ref<data::NUMERICFS>(4, 0), days);
  auto product = options(2);
  product.extra_space = Usual(2L);
  product.totals = Usual(true);
  product.picture = blank_zero("9999999999999");
  PRODUCTCOL = ADDCOLUMN(Symbol("PRODUCTCOL"), "Product", rt::make_ref<data::NUMERICFS>(13, 0), product);
  auto rate = options(2);
  rate.printable = Usual(wide);
  rate.totals = Usual(true);
  rate.picture = blank_zero("99.9999");
  RATECOL = ADDCOLUMN(Symbol("RATECOL"), "Rate", rt::make_ref<data::NUMERICFS>(7, 4), rate);
  auto interest = options(2);
  interest.printable = Usual(wide);
  interest.totals = Usual(true);
  interest.picture = blank_zero("    9999999999.99");
  INTRESTCOL = ADDCOLUMN(Symbol("INTRESTCOL"), "Interest", rt::make_ref<data::NUMERICFS>(17, 2), interest);
  return true;
}

bool INTRPRINT::DETAILLINE(const Row& r) {
  const bool wide = PAGECHOICE != 1;
  const std::string narration = padded(r.narration, 80);
  const std::size_t first = wide ? 48 : 36;
  DATECOL->VALUE(r.posted.empty() ? Usual() : Usual(r.posted));
  VHNOCOL->VALUE(Usual(r.voucher));
  DESCCOL->VALUE(Usual(r.prefix + " " + narration.substr(0, first)));
  DRAMTCOL->VALUE(Usual(r.debit));
  CRAMTCOL->VALUE(Usual(r.credit));
  BALAMTCOL->VALUE(Usual(r.balance));
  EFFDTCOL->VALUE(Usual(r.effective.empty() ? std::string() : util::DTOC2(r.effective).substr(0, 5)));
  EFFAMTCOL->VALUE(Usual(r.effective_amount));
  DAYSCOL->VALUE(whole(r.days));
  PRODUCTCOL->VALUE(Usual(r.product));
  RATECOL->VALUE(Usual(r.rate));
  INTRESTCOL->VALUE(Usual(r.interest));
  QOUTCOLS(Symbol("DATA"));
  const std::string rest = narration.substr(first);
  if (!util::trim(rest).empty()) {
    // The rest of the narration on a row of its own; nothing is counted twice.
    std::vector<std::pair<report::TBREPORTCOL*, bool>> totalled;
    for (report::TBREPORTCOL* c : {DRAMTCOL.get(), CRAMTCOL.get(), EFFAMTCOL.get(), DAYSCOL.get(), PRODUCTCOL.get(),
                                   RATECOL.get(), INTRESTCOL.get()}) {
      totalled.emplace_back(c, c->LPRINTTOTAL);
      c->LPRINTTOTAL = false;
    }
    for (report::TBREPORTCOL* c : {DATECOL.get(), VHNOCOL.get(), DRAMTCOL.get(), CRAMTCOL.get(), BALAMTCOL.get(),
                                   EFFDTCOL.get(), EFFAMTCOL.get(), DAYSCOL.get(), PRODUCTCOL.get(), RATECOL.get(),
                                   INTRESTCOL.get()})
      c->VALUE(Usual());
    DESCCOL->VALUE(Usual(util::rtrim(rest)));
    QOUTCOLS(Symbol("DATA"));
    for (auto& [c, on] : totalled) c->LPRINTTOTAL = on;
    QOUTROW();
  }
  return true;
}

bool INTRPRINT::START() {
  LPRINTLINE = false;
  const bool found = IHEADER && IHEADER->USED() && IHEADER->SEEK(Usual(static_cast<double>(IHNO)), Usual(false));
  const Date from = found ? date_at(*IHEADER, "IHDATEFROM") : Date();
  const Date upto = found ? date_at(*IHEADER, "IHDATEUPTO") : Date();
  const std::string basis = found && util::trim(text_at(*IHEADER, "IHBASIS")) == "A" ? "A" : "M";
  REPONAME = "Interest Statement from " + from.dtoc() + " to " + upto.dtoc();
  std::string heading;
  if (found) {
    std::string station;
    heading = util::trim(ACCOUNTNAME(text_at(*IHEADER, "IHACISNO"), &station));
    if (!util::trim(station).empty()) heading += "," + util::trim(station);
  }
  HEADLINE = Array{Usual(Array{Usual(FONT.DS_EXP + heading + FONT.DS_EXP_OFF), whole(PAGEWIDTH), whole(1)})};
  PRINTGROUPHEADING();
  if (found && IDETAIL && IDETAIL->USED()) {
    const long number = static_cast<long>(number_at(*IHEADER, "IHNO"));
    IDETAIL->SEEK(Usual(util::pad_left(std::to_string(number), 5, '0')), Usual(true));
    for (; CONTINUED && !IDETAIL->EOF_() && static_cast<long>(number_at(*IDETAIL, "IDIHNO")) == number;
         IDETAIL->SKIP(1)) {
      Row r;
      r.posted = date_at(*IDETAIL, "IDGLDATE");
      r.voucher = voucher_text(*IDETAIL);
      r.prefix = number_at(*IDETAIL, "IDGLAMOUNT") < 0 ? "To" : "By";
      r.narration = text_at(*IDETAIL, "IDPART");
      const double amount = number_at(*IDETAIL, "IDAMOUNT");
      r.debit = util::ABSIFNEGATIVE(amount);
      r.credit = util::ABSIFPOSITIVE(amount);
      r.balance = number_at(*IDETAIL, "IDBALANCE");
      r.effective = date_at(*IDETAIL, "IDDATE");
      r.effective_amount = amount;
      r.days = static_cast<long>(number_at(*IDETAIL, "IDDAYS"));
      r.rate = number_at(*IDETAIL, "IDRATE");
      r.product = statement_product(r.balance, r.days);
      r.interest = statement_interest(r.product, r.rate, basis);
      DETAILLINE(r);
    }
  }
  DESCCOL->FOOTER = Usual("Total");
  PRINTTOTALS(1);
  if (PAGECHOICE == 1 && found) {
    const std::string line = std::string(5, ' ') + " " + "Rate of Interest :" + " " +
                             util::TRANS(Usual(number_at(*IHEADER, "IHRATE")), "99.9999") + "%" + " " +
                             (basis == "A" ? " p.a." : " p.m.") + " " + std::string(3, ' ') + " " +
                             "Total Interest :" + " " + util::ACTTRANS(number_at(*IHEADER, "IHINTEREST"), "999999999.99");
    QOUTROW(Usual(line));
  }
  QOUTHZLINE();
  QOUTEMPTYLINE();
  PRINTOFF(false, Usual(true), false);
  return true;
}

void INTRPRINT::close_tables() {
  for (data::DBFSERVER* s : {IHEADER.get(), IDETAIL.get()})
    if (s && s->USED()) s->CLOSE();
}

bool INTRPRINT::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  IHEADER = {};
  IDETAIL = {};
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& INTRPRINT::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("INTRPRINT", &report::TBWINREPORT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<INTRPRINT>());
  });
  return c;
}

// ============================================================ the interest of a schedule's accounts

bool CALCINTEREST::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  schedule_ = 0;
  schedule_name_ = std::string(40, ' ');
  basis_ = "A";
  const Usual r = data::global_setting(Symbol("INTRATE"));
  rate_ = r.is_number() ? r.as_double() : 0;
  return report::TBWINREPORT::EXPOSE(Usual("Interest Statement"));
}

bool CALCINTEREST::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  ADDPARAM(1, 2, "Schedule Name", 11, Symbol("MSCNAME"), 25, Usual(schedule_name_),
           spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
           Usual(Symbol("ESCHEDULENAMESLE")), Usual("Report Parameters, Schedule Name"));
  ADDPARAM(3, 2, "Monthly", 10, Symbol("MMONTHLY"), 1, Usual(basis_ == "M"), logic, Symbol("TBRADIOBUTTON"), {}, {},
           {}, {}, Usual("Report Parameters, Interest Basis"));
  ADDPARAM(3, 15, "Annual", 10, Symbol("MANNUAL"), 1, Usual(basis_ == "A"), logic, Symbol("TBRADIOBUTTON"), {}, {},
           {}, {}, Usual("Report Parameters, Interest Basis"));
  ADDPARAM(2, 1.9, "Interest Basis", 10, Symbol("MBASIS"), 26, Usual(basis_), spec(rt::make_ref<data::CHARACTER1>()),
           Symbol("TBRADIOBUTTONGROUP"), Usual(Array{Usual("M"), Usual("A")}), Usual(1L));
  ADDPARAM(4, 2, "Rate of Interest", 12, Symbol("MRATE"), 8, Usual(rate_), spec(rt::make_ref<data::NUMERIC5_2>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, {}, Usual("Report Parameters, Interest Rate"));
  ADDPARAM(4, 24, "&Account List...", 11, Symbol("PBACLIST"), 11, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Account List"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool CALCINTEREST::POSTINIT(ui::ParamWindowBase* window) {
  GRLEDGER = data::open_for_reading<data::accounting::GRLEDGER>("GL_SR");
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) {
    f->CREATETABLE({}, {}, true);
  }
  if (gui::Control* b = GETCONTROL(Symbol("PBACLIST"))) b->set_enabled(false);
  return report::TBWINREPORT::POSTINIT(window);
}

bool CALCINTEREST::TBSLEVALID_MSCNAME() {
  long n = 0;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) {
    const Usual shown = f->VALUE();
    const Usual v = f->RETURNVALUE();
    if (!(shown.is_string() && util::trim(shown.str()).empty()) && v.is_number()) n = static_cast<long>(v.as_double());
  }
  schedule_ = n;
  if (gui::Control* b = GETCONTROL(Symbol("PBACLIST"))) b->set_enabled(n != 0);
  return true;
}

bool CALCINTEREST::PBACLIST() {
  rt::Ref<CALCINTEREST> keep(this);
  gui::Window* owner = param_window_as_window();
  Array display, items;
  AccountList how;
  how.schedule = schedule_;
  how.initial_tick = false;
  PickWindow where;
  where.caption = "Select Accounts";
  where.origin = Usual(Array{whole(owner ? owner->size().width : 0), whole(0)});
  where.owner = rt::Ref<gui::Window>(owner);
  if (LOADACARRAY(display, items, how, true, where)) {
    accounts_ = display;
    chosen_ = items;
  }
  return true;
}

Usual CALCINTEREST::UPDATEPARAM(ui::ParamWindowBase* window) {
  std::string shown;
  long number = 0;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) {
    const Usual v = f->VALUE(), n = f->RETURNVALUE();
    shown = v.is_string() ? util::rtrim(v.str()) : std::string();
    number = n.is_number() ? static_cast<long>(n.as_double()) : 0;
  } else {
    shown = util::rtrim(rt::text_or_empty(GETPARAMVALUE(Symbol("MSCNAME"))));
    number = schedule_;
  }
  if (util::trim(shown).empty()) {
    util::error_box("Empty Schedule Name");
    return Usual(false);
  }
  bool any = false;
  for (const Usual& r : chosen_.items()) any = any || (r.is_array() && rt::is_true(r.as_array()[2]));
  if (!any) {
    util::error_box("Select Account Name From Account List");
    return Usual(false);
  }
  schedule_name_ = shown;
  schedule_ = number;
  const std::string b = util::trim(rt::text_or_empty(GETPARAMVALUE(Symbol("MBASIS"))));
  basis_ = b == "M" ? "M" : "A";
  rate_ = rt::number_or_zero(GETPARAMVALUE(Symbol("MRATE")));
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool CALCINTEREST::DESTROY(ui::ParamWindowBase* window) {
  if (GRLEDGER && GRLEDGER->USED()) GRLEDGER->CLOSE();
  GRLEDGER = {};
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MSCNAME")))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

bool CALCINTEREST::DEFINECOLUMNS() {
  auto serial = options(2, "FONTNORMAL");
  serial.picture = Usual("9999.");
  SNOCOL = ADDCOLUMN(Symbol("SNOCOL"), "S.No.", rt::make_ref<data::NUMERICFS>(5, 0), serial);
  ACNAMECOL = ADDCOLUMN(Symbol("ACNAMECOL"), "Account Name", rt::make_ref<data::CHARACTERFS>(50),
                        options(1, "FONTCONTINUE"));
  auto interest = options(2, "FONTCONTINUE");
  interest.totals = Usual(true);
  interest.picture = side_picture("99999999.99");
  interest.value_block = side_value(true);
  INTERSTCOL = ADDCOLUMN(Symbol("INTERSTCOL"), "Interest Amount", rt::make_ref<data::NUMERICFS>(15, 2), interest);
  return true;
}

bool CALCINTEREST::DETAILLINE(long serial, const std::string& account, double interest) {
  SNOCOL->VALUE(whole(serial));
  ACNAMECOL->VALUE(Usual(account));
  INTERSTCOL->VALUE(Usual(interest));
  return QOUTCOLS(Symbol("DATA"));
}

bool CALCINTEREST::START() {
  LPRINTLINE = false;
  std::vector<double> interest;
  for (const Usual& r : chosen_.items()) {
    double value = 0;
    if (r.is_array() && rt::is_true(r.as_array()[2]) && GRLEDGER && GRLEDGER->USED()) {
      const Array& row = r.as_array();
      double balance = rt::number_or_zero(row[3]);
      value = INTERESTAMT(*GRLEDGER, rt::text_or_empty(row[1]), DATEFROM, DATEUPTO, balance, basis_, rate_);
    }
    interest.push_back(value);
  }
  REPONAME = "Interest Statement for " + util::trim(schedule_name_);
  const std::string period = "From " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc();
  HEADLINE = Array{Usual(util::NPADC(Usual(period), static_cast<int>(PAGEWIDTH)))};
  PRINTHEADING();
  long serial = 0;
  for (std::size_t i = 1; i <= chosen_.size() && CONTINUED; ++i) {
    const Usual r = chosen_[i];
    if (!r.is_array() || !rt::is_true(r.as_array()[2])) continue;
    std::string text;
    if (i <= accounts_.size()) {
      const Usual d = accounts_[i];
      text = rt::text_or_empty(d.is_array() && !d.as_array().empty() ? d.as_array()[1] : d);
    }
    DETAILLINE(++serial, text, interest[i - 1]);
  }
  ACNAMECOL->FOOTER = Usual(util::NPADC(Usual("Total"), 50));
  PRINTTOTALS(1, true, Usual(Symbol("SINGLE")), Usual(Symbol("DOUBLE")));
  QOUTROW();
  PRINTOFF();
  return true;
}

const rt::ClassInfo& CALCINTEREST::klass() {
  auto self = [](rt::Object& o) -> CALCINTEREST& { return static_cast<CALCINTEREST&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CALCINTEREST", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CALCINTEREST>()); })
          .method("PBACLIST", [self](rt::Object& o, Args) { return Usual(self(o).PBACLIST()); })
          .method("TBSLEVALID_MSCNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MSCNAME()); })
          .ivar("GRLEDGER",
                [self](rt::Object& o) {
                  auto& r = self(o);
                  return r.GRLEDGER ? Usual(rt::Ref<rt::Object>(r.GRLEDGER)) : Usual();
                },
                [](rt::Object&, const Usual&) {});
  return c;
}

void register_interest_prints() {
  rt::register_class(INTRPRINT::klass());
  rt::register_class(CALCINTEREST::klass());
}

}  // namespace quim::accounting::interest
