#include "accounting/ledger/ledgerreport.h"

#include <cmath>

#include "accounting/lookups.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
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

namespace quim::accounting::ledger {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const char* const kParamKey = "WM20002.REP";
const Symbol kSchedule("MSCNAME"), kAccount("MACNAME"), kListButton("PBACLIST");

// The nine options: check-box name, caption, help text.
struct Option {
  const char* name;
  const char* caption;
  const char* help;
};
const Option kOptions[] = {
    {"PRINTSUMMARY", "Print Monthly Summarized Posting", "Report Parameters, Print Monthly Summarized Posting"},
    {"PRINTZERO", "Print Zero Balance Accounts ", "Report Parameters, Print A/c with Nil Balances"},
    {"LPAGESKIP", "Print Each A/c on Seperate Page ", "Report Parameters, Print Each Account on Separate Page"},
    {"PRINTNARRATION", "Print Narration with each entry ", "Report Parameters, Print Narration with Each Entry"},
    {"PRINTACNAME", "Print A/c Name  with each entry ", "Report Parameters, Print Account Name with Each Entry"},
    {"PRINTREFNO", "Print Ref. No. in Narration  ", "Report Parameters, Print Reference Voucher no. in Narration"},
    {"PRINTLINK", "Print Linking V.No. in Narration", "Report Parameters, Print Linking Voucher No"},
    {"PRINTLINKED", "Print Linked V.Nos. in Narration", "Report Parameters, Print Linked Voucher No"},
    {"PRINTBALCOL", "Print Balance Column After Entry", "Report Parameters, Print Balance Column"},
};

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

bool& option_ref(LEDGER& r, std::string_view name) {
  if (name == "PRINTSUMMARY") return r.PRINTSUMMARY;
  if (name == "PRINTZERO") return r.PRINTZERO;
  if (name == "LPAGESKIP") return r.LPAGESKIP;
  if (name == "PRINTNARRATION") return r.PRINTNARRATION;
  if (name == "PRINTACNAME") return r.PRINTACNAME;
  if (name == "PRINTREFNO") return r.PRINTREFNO;
  if (name == "PRINTLINK") return r.PRINTLINK;
  if (name == "PRINTLINKED") return r.PRINTLINKED;
  return r.PRINTBALCOL;
}

data::DBFSERVER* server_of(ui::TBTABLESLE& f) { return dynamic_cast<data::DBFSERVER*>(f.TBSERVER.get()); }

// Keeps the rows of the field's list that `keep` accepts; the values are
// compared as data, never spliced into filter text.
void filter_by(ui::TBTABLESLE& f, std::function<bool(data::DBFSERVER&)> keep, std::string shown) {
  data::DBFSERVER* s = server_of(f);
  if (!s) return;
  f.TBFILTER(Usual(rt::make_block([s, keep = std::move(keep)](std::span<const Usual>) { return Usual(keep(*s)); },
                                  std::move(shown))));
}

bool opening_bill_number(const std::string& voucher) { return voucher.empty() || voucher[0] <= ' '; }

// The ledger's fields read by position: the walk reads every field of
// every line of an account.
struct LedgerFields {
  Usual account, date, amount, voucher, series, reference;
  explicit LedgerFields(data::DBFSERVER& gl)
      : account(static_cast<long>(gl.FIELDPOS(Usual("GLACISNO")))),
        date(static_cast<long>(gl.FIELDPOS(Usual("GLDATE")))),
        amount(static_cast<long>(gl.FIELDPOS(Usual("GLAMOUNT")))),
        voucher(static_cast<long>(gl.FIELDPOS(Usual("GLVHNO")))),
        series(static_cast<long>(gl.FIELDPOS(Usual("GLVTSERIES")))),
        reference(static_cast<long>(gl.FIELDPOS(Usual("GLREFVNO")))) {}
};
std::string text_of(data::DBFSERVER& s, const Usual& field) { return rt::text_or_empty(s.FIELDGET(field)); }
Date date_of(data::DBFSERVER& s, const Usual& field) {
  const Usual v = s.FIELDGET(field);
  return v.is_date() ? v.as_date() : Date();
}
double number_of(data::DBFSERVER& s, const Usual& field) { return rt::number_or_zero(s.FIELDGET(field)); }

const Symbol& data_row() {
  static const Symbol s("DATA");
  return s;
}

}  // namespace

// ---- creation --------------------------------------------------------------------

bool LEDGER::EXPOSE(const Usual& passed, const Usual& kind, const Usual& report_flag, const Usual& accounts,
                    const Usual& rows, const Usual&) {
  MSELECT = kind.is_number() ? kind.as_long() : 1;
  P_PASSED = rt::text_or_empty(passed);
  REPFLAG = report_flag.is_logic() ? report_flag.as_logic() : true;
  ACARRAY = accounts.is_array() ? accounts.as_array() : Array();
  ACFLGARRAY = rows.is_array() ? rows.as_array() : Array();
  MSCNAME = std::string(40, ' ');
  MACNAME = std::string(30, ' ');
  MSCISNO = 0;
  MACISNO = std::string(7, ' ');
  PARAMFILENAME = kParamKey;
  PRINTSUMMARY = false;
  PRINTZERO = true;
  LPAGESKIP = false;
  PRINTNARRATION = true;
  PRINTACNAME = PRINTREFNO = PRINTLINK = PRINTLINKED = false;
  PRINTBALCOL = util::trim(PRINTMODE) == "S";
  const Usual restored[] = {Usual(Symbol("PRINTSUMMARY")), Usual(Symbol("PRINTZERO")), Usual(Symbol("LPAGESKIP")),
                            Usual(Symbol("PRINTNARRATION")), Usual(),  Usual(), Usual(), Usual(),
                            Usual(Symbol("PRINTACNAME")),    Usual(Symbol("PRINTREFNO")), Usual(Symbol("PRINTLINK")),
                            Usual(Symbol("PRINTLINKED"))};
  util::RESTPARAMSOFCLASSUSER(*this, kParamKey, restored);
  close_account();
  try {
    ACCOUNT = data::open_for_reading<data::accounting::ACCOUNT>("AC_SR");
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("General Ledger: the account table could not be opened.\r\n") + e.what());
    return false;
  }
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return report::TBWINREPORT::EXPOSE(Usual(MSELECT == 1 ? "General Ledger" : "Sub Ledger"));
}

// ---- the parameter window --------------------------------------------------------

bool LEDGER::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  if (ui::ParamWindowBase* w = PARAMWINDOW()) w->LINEHEIGHT = 18;
  LGETDATERANGE = true;
  if (P_PASSED.empty() && REPFLAG && MSELECT != 2) MSCISNO = 0;
  if (P_PASSED.empty()) {
    double r = 1;
    if (MSELECT == 2)
      ADDPARAM(r++, 2, "Schedule :", 10, kSchedule, 30, Usual(MSCNAME), spec(rt::make_ref<data::CHARACTER40>()),
               Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
               Usual("Report Parameters, Schedule Name"));
    if (REPFLAG) {
      ADDPARAM(r++, 2, "Account Name:", 10, kAccount, 30, Usual(MACNAME), spec(rt::make_ref<data::CHARACTER40>()),
               Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("EACCOUNTNAMESLE")),
               Usual("Report Parameters, Account Name"));
      ADDPARAM(r, 32, "&Account List...", 11, kListButton, 0, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
               Usual("Report Parameters, Account List"));
    }
    const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
    for (const Option& o : kOptions)
      ADDPARAM(r++, 2, o.caption, 26, Symbol(o.name), 1, Usual(option_ref(*this, o.name)), logic,
               Symbol("TBCHECKBOX"), {}, {}, {}, {}, Usual(o.help));
  }
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool LEDGER::POSTINIT(ui::ParamWindowBase* window) {
  if (REPFLAG && P_PASSED.empty()) {
    if (MSELECT == 2)
      if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
        f->CREATETABLE();
        filter_by(*f, [](data::DBFSERVER& s) { return !rt::is_true(s.FIELDGET(Usual("SCGLFLAG"))); },
                  ".Not. SCGLFLAG");
      }
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccount))) f->CREATETABLE();
    FILTERACCOUNT();
    if (gui::Control* b = GETCONTROL(kListButton)) b->set_enabled(util::trim(MACISNO).empty());
    const char* summary_note = "Effective when multi-column daybooks are designed.";
    if (gui::Control* c = GETCONTROL(Symbol("PRINTSUMMARY"))) {
      if (auto* box = dynamic_cast<ui::TEXTCONTROL*>(c))
        box->HYPERLABEL(
            rt::make_ref<data::HyperLabel>(Symbol("PRINTSUMMARY"), "Print Monthly Summarized Posting", summary_note));
      else
        c->set_description(summary_note);
    }
  }
  return report::TBWINREPORT::POSTINIT(window);
}

bool LEDGER::FILTERACCOUNT() {
  MSCISNO = 0;
  if (MSELECT == 2)
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
      if (!util::trim(rt::text_or_empty(f->VALUE())).empty()) {
        const Usual n = f->RETURNVALUE();
        MSCISNO = n.is_number() ? static_cast<long>(n.as_double()) : 0;
      }
    }
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccount))) {
    if (MSCISNO != 0) {
      const long schedule = MSCISNO;
      filter_by(*f,
                [schedule](data::DBFSERVER& s) {
                  return static_cast<long>(rt::number_or_zero(s.FIELDGET(Usual("ACSCISNO")))) == schedule;
                },
                "ACSCISNO==" + std::to_string(schedule));
    } else {
      f->TBFILTER(Usual());
    }
  }
  return true;
}

bool LEDGER::TBSLEVALID_MSCNAME() {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
    const Usual n = f->RETURNVALUE();
    MSCISNO = n.is_number() ? static_cast<long>(n.as_double()) : 0;
  }
  return FILTERACCOUNT();
}

bool LEDGER::TBSLEVALID_MACNAME() {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccount));
  const bool empty = !f || util::trim(rt::text_or_empty(f->VALUE())).empty();
  if (gui::Control* b = GETCONTROL(kListButton)) b->set_enabled(empty);
  MACISNO = empty ? std::string(7, ' ') : padded(util::trim(rt::text_or_empty(f->RETURNVALUE())), 7);
  return true;
}

bool LEDGER::PBACLIST() {
  rt::Ref<LEDGER> keep(this);
  const Usual zero = GETPARAMVALUE(Symbol("PRINTZERO"));
  if (zero.is_logic()) PRINTZERO = zero.as_logic();
  Array display, items;
  std::optional<long> loaded = REPACSC;
  AccountList how;
  how.schedule = MSCISNO;
  how.loaded = &loaded;
  if (!PRINTZERO)
    how.filter = [](data::DBFSERVER& a) { return money::significant(number_at(a, "ACCURBAL")); };
  PickWindow where;
  gui::Window* owner = param_window_as_window();
  where.origin = Usual(Array{Usual(owner ? owner->size().width : 0L), Usual(0L)});
  where.owner = rt::Ref<gui::Window>(owner);
  if (LOADACARRAY(display, items, how, true, where)) {
    ACARRAY = display;
    ACFLGARRAY = items;
  }
  if (loaded) REPACSC = *loaded;
  return true;
}

Usual LEDGER::UPDATEPARAM(ui::ParamWindowBase* window) {
  if (REPFLAG && P_PASSED.empty()) {
    if (MSELECT == 2) {
      auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule));
      if (!f || util::trim(rt::text_or_empty(f->VALUE())).empty()) {
        util::error_box("Empty Schedule Name");
        return Usual(false);
      }
      MSCNAME = rt::text_or_empty(f->DISPLAYVALUE());
      const Usual n = f->RETURNVALUE();
      MSCISNO = n.is_number() ? static_cast<long>(n.as_double()) : 0;
    } else {
      MSCISNO = 0;
      MSCNAME = std::string(40, ' ');
    }
    auto* a = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kAccount));
    if (!a || util::trim(rt::text_or_empty(a->VALUE())).empty()) {
      bool any = false;
      for (const Usual& r : ACFLGARRAY.items())
        any = any || (r.is_array() && r.as_array().size() >= 2 && rt::is_true(r.as_array()[2]));
      if (!any) {
        util::error_box("Select Account Name From Account List");
        return Usual(false);
      }
      MACISNO = std::string(7, ' ');
      MACNAME.clear();
    } else {
      MACNAME = rt::text_or_empty(a->DISPLAYVALUE());
      MACISNO = padded(util::trim(rt::text_or_empty(a->RETURNVALUE())), 7);
    }
  }
  for (const Option& o : kOptions) {
    const Usual v = GETPARAMVALUE(Symbol(o.name));
    if (v.is_logic()) option_ref(*this, o.name) = v.as_logic();
  }
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool LEDGER::DESTROY(ui::ParamWindowBase* window) {
  close_account();
  ACARRAY = Array();
  ACFLGARRAY = Array();
  for (Symbol n : {kSchedule, kAccount})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(n))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

void LEDGER::close_account() {
  if (ACCOUNT && ACCOUNT->USED()) ACCOUNT->CLOSE();
  ACCOUNT = {};
}

// ---- columns and rows ----------------------------------------------------------------

LedgerFlags LEDGER::flags() const {
  LedgerFlags f;
  f.narration = PRINTNARRATION;
  f.account_names = PRINTACNAME;
  f.reference = PRINTREFNO;
  f.link = PRINTLINK;
  f.linked = PRINTLINKED;
  f.balance_column = PRINTBALCOL;
  return f;
}

bool LEDGER::DEFINECOLUMNS() {
  COLCOMPRESS(PRINTBALCOL);
  const char* font = PRINTBALCOL ? "FONTSMALL" : "FONTNORMAL";
  DATECOL =
      ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::DATEFSYY>(), report::column_options(1, font));
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(10),
                      report::column_options(1, font));
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), "Particulars",
                      rt::make_ref<data::CHARACTERFS>(particulars_width(PRINTBALCOL)),
                      report::column_options(1, font));
  DESCCOL->FOOTER = Usual("Total");
  auto amount = report::column_options(2, font);
  amount.picture = Usual("@Z ##########.##");
  amount.totals = Usual(true);
  DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), "Dr.Amount", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), "Cr.Amount", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  auto balance = report::column_options(2, font);
  balance.printable = Usual(PRINTBALCOL);
  balance.picture = Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_string()) return v;
        return Usual(v.is_number() ? balance_text(v.as_double()) : std::string());
      },
      "ACTTRANS(value, \"@Z 9999999999.99\")"));
  balance.value_block = Usual(rt::make_block(
      [](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_number()) return Usual(-v.as_double());
        return Usual(balance_value(rt::text_or_empty(v)));
      },
      "the balance as a number"));
  BALAMTCOL = ADDCOLUMN(Symbol("BALAMTCOL"), "Balance", rt::make_ref<data::CHARACTERFS>(16), balance);
  return true;
}

void LEDGER::print_rows(const std::vector<LedgerRow>& rows) {
  for (const LedgerRow& r : rows) {
    DATECOL->VALUE(r.date.empty() ? Usual() : Usual(r.date));
    VHNOCOL->VALUE(Usual(r.voucher));
    DESCCOL->VALUE(Usual(r.particulars));
    DRAMTCOL->VALUE(r.main ? Usual(r.debit) : Usual());
    CRAMTCOL->VALUE(r.main ? Usual(r.credit) : Usual());
    BALAMTCOL->VALUE(r.main && r.balance ? Usual(*r.balance) : Usual());
    QOUTCOLS(data_row());
  }
}

bool LEDGER::PRINTLEDGERENTRY(const LedgerEntry& entry) {
  print_rows(ledger_entry_rows(entry, flags()));
  return true;
}

bool LEDGER::DETAILLINE(Date date, const std::string& voucher, const std::string& prefix, const std::string& text,
                        double debit, double credit, std::optional<double> balance, const std::string& link) {
  print_rows(compact_entry_rows(date, voucher, prefix, text, debit, credit, balance, link, flags()));
  return true;
}

std::string LEDGER::LINKPART(data::DBFSERVER& gl, data::DBFSERVER& links) {
  if (!(PRINTLINK || PRINTLINKED) || !links.USED()) return {};
  const std::string series = padded(text_at(gl, "GLVTSERIES"), 3);
  const std::string voucher = padded(text_at(gl, "GLVHNO"), 6);
  const std::string line = padded(text_at(gl, "GLISNO"), 2);
  const std::string key = series + voucher + line;
  std::vector<LinkRef> in, by;
  data::accounting::OrderKept kept(links);
  if (PRINTLINK) {
    links.SETORDER(Usual("LINK_SR"));
    links.SEEK(Usual(key));
    for (; !links.EOF_() && padded(text_at(links, "LINKGLSR"), 3) == series &&
           padded(text_at(links, "LINKGLVN"), 6) == voucher && padded(text_at(links, "LINKGLIS"), 2) == line;
         links.SKIP(1)) {
      const std::string other = text_at(links, "LINKEDGLSR");
      in.push_back({util::trim(other).empty() ? std::string() : other, text_at(links, "LINKEDGLVN"),
                    text_at(links, "LINKREMARK"), number_at(links, "LINKAMOUNT")});
    }
  }
  if (PRINTLINKED) {
    links.SETORDER(Usual("LINKD_SR"));
    links.SEEK(Usual(key));
    for (; !links.EOF_() && padded(text_at(links, "LINKEDGLSR"), 3) == series &&
           padded(text_at(links, "LINKEDGLVN"), 6) == voucher && padded(text_at(links, "LINKEDGLIS"), 2) == line;
         links.SKIP(1))
      by.push_back({text_at(links, "LINKGLSR"), text_at(links, "LINKGLVN"), {}, number_at(links, "LINKAMOUNT")});
  }
  return link_particulars(in, by);
}

std::string LEDGER::account_name(const std::string& code) {
  auto it = names_.find(code);
  if (it != names_.end()) return it->second;
  std::string name;
  if (names_table_ && names_table_->USED()) {
    if (names_table_->SEEK(Usual(padded(code, 7)))) name = text_at(*names_table_, "ACNAME");
  }
  names_[code] = name;
  return name;
}

std::string LEDGER::type_name(const std::string& series) {
  auto it = types_.find(series);
  if (it != types_.end()) return it->second;
  const std::string name = util::trim(VNTYPENAME(series));
  types_[series] = name;
  return name;
}

// ---- the run ---------------------------------------------------------------------------

bool LEDGER::START() {
  rt::Ref<LEDGER> keep(this);
  const Usual saved[] = {Usual(PRINTSUMMARY),   Usual(PRINTZERO),   Usual(LPAGESKIP),          Usual(PRINTNARRATION),
                         Usual(DATEFROM),       Usual(DATEUPTO),    Usual(std::string(30, ' ')), Usual(std::string(30, ' ')),
                         Usual(PRINTACNAME),    Usual(PRINTREFNO),  Usual(PRINTLINK),          Usual(PRINTLINKED)};
  util::SAVEPARAMSUSER(kParamKey, saved);

  if (REPFLAG && !util::trim(MACISNO).empty() && ACCOUNT && ACCOUNT->USED()) {
    ACCOUNT->SETORDER(Usual("AC_SR"));
    if (ACCOUNT->SEEK(Usual(padded(MACISNO, 7)))) {
      ACARRAY = Array{Usual(Array{Usual(account_list_text(text_at(*ACCOUNT, "ACPNAME"), text_at(*ACCOUNT, "ACSTATION")))})};
      ACFLGARRAY = Array{Usual(Array{Usual(text_at(*ACCOUNT, "ACISNO")), Usual(true), Usual(number_at(*ACCOUNT, "ACOPBAL"))})};
    } else {
      ACARRAY = Array();
      ACFLGARRAY = Array();
    }
  }

  data::OpenedTable<data::accounting::GRLEDGER> gl(open_in("GL_AC", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::LINK> links(open_in("LINK_SR", data::Access::ReadOnly, true));
  data::OpenedTable<data::accounting::ACCOUNT> names(open_in("AC_SR", data::Access::ReadOnly, true));
  if (!gl) {
    util::error_box("General Ledger: the ledger table could not be opened.");
    return false;
  }
  util::NotificationPause quiet_gl(*gl);
  names_.clear();
  types_.clear();
  names_table_ = names ? names.ref() : rt::Ref<data::accounting::ACCOUNT>();

  REPONAME = ledger_title(MSCNAME, DATEFROM, DATEUPTO);
  LPRINTLINE = false;
  FOOTLINE = Array();

  for (std::size_t i = 1; i <= ACFLGARRAY.size() && CONTINUED; ++i) {
    const Usual& row = ACFLGARRAY[i];
    if (!row.is_array() || row.as_array().size() < 2 || !rt::is_true(row.as_array()[2])) continue;
    print_account(i, *gl, links ? &*links : nullptr);
  }
  names_table_ = {};
  gl.close();
  links.close();
  names.close();
  if (P_PASSED.empty()) PRINTOFF(false, Usual(true), false);
  return true;
}

void LEDGER::print_account(std::size_t index, data::accounting::GRLEDGER& gl, data::DBFSERVER* links) {
  const Array& row = ACFLGARRAY[index].as_array();
  const std::string code = padded(rt::text_or_empty(row[1]), 7);
  MACISNO = code;
  const bool known = ACCOUNT && ACCOUNT->USED() && (ACCOUNT->SETORDER(Usual("AC_SR")), ACCOUNT->SEEK(Usual(code)));
  const double eps = money::kTolerance;
  const bool print_vno = rt::is_true(data::global_setting(Symbol("PRINTVNO")));
  const std::string cash = padded(util::trim(rt::text_or_empty(data::global_setting(Symbol("CASH")))).empty()
                                      ? std::string("CASH")
                                      : util::trim(rt::text_or_empty(data::global_setting(Symbol("CASH")))),
                                  7);

  gl.SETORDER(Usual("GL_AC"));
  gl.SEEK(Usual(code), Usual(true));
  double balance = round2(rt::number_or_zero(row.size() >= 3 ? row[3] : Usual()) + gl.GETREPBAL(code, DATEFROM - 1));
  gl.SEEK(Usual(code + DATEFROM.dtos()), Usual(true));
  const LedgerFields at(gl);
  Date date;  // of the current line, once in_range() has said yes
  auto in_range = [&] {
    if (gl.EOF_() || padded(text_of(gl, at.account), 7) != code) return false;
    date = date_of(gl, at.date);
    return date <= DATEUPTO;
  };
  if (!in_range() && round2(balance) == 0) return;

  std::vector<std::string> summary;
  std::vector<double> sums;
  if (PRINTSUMMARY) {
    summary = DEFMVTSR(code);
    sums.assign(summary.size(), 0.0);
  }
  // The heading without the expanded-print codes: this report's font
  // object has no such codes to offer.
  if (known) HEADLINE = ACCOUNT->ACCOUNTHEADING(Usual());
  CONTINUED = PRINTGROUPHEADING(true, LPAGESKIP) && CONTINUED;

  auto entry = [&](Date day, std::string voucher, std::string reference, double amount, std::string particulars,
                   std::string narration, std::string link) {
    LedgerEntry e;
    e.date = day;
    e.voucher = std::move(voucher);
    e.reference = std::move(reference);
    e.prefix = prefix_of(amount);
    e.particulars = std::move(particulars);
    e.debit = util::ABSIFNEGATIVE(amount);
    e.credit = util::ABSIFPOSITIVE(amount);
    e.balance = balance;
    e.narration = std::move(narration);
    e.link = std::move(link);
    PRINTLEDGERENTRY(e);
  };

  if (std::fabs(balance) >= eps)
    entry(DATEFROM, "", "", balance, padded("Balance b/f", 30), PRINTACNAME ? std::string() : "Balance b/f", "");

  while (in_range() && CONTINUED) {
    Date month_date = date;
    const int month = month_date.month();
    while (in_range() && CONTINUED && date.month() == month) {
      const double amount = number_of(gl, at.amount);
      const std::string voucher = text_of(gl, at.voucher);
      const std::string series = padded(text_of(gl, at.series), 3);
      const bool counts = round2(amount) != 0 && (!opening_bill_number(voucher) || series == "CB ");
      if (!counts) {
        gl.SKIP(1);
        continue;
      }
      const int s = PRINTSUMMARY ? summary_series_index(series, summary) : -1;
      if (s >= 0) {
        sums[static_cast<std::size_t>(s)] += amount;
        month_date = date;
        gl.SKIP(1);
        continue;
      }
      const std::string link = links ? LINKPART(gl, *links) : std::string();
      if (PRINTACNAME && series == "CB ") {
        balance = round2(balance + amount);
        if (std::fabs(amount) >= eps) {
          const std::string narration = PRINTNARRATION ? gl.GLNARRATION() : std::string();
          if (code != cash) {
            entry(date, gl.VOUCHERNUMBERTOPRINT(), text_of(gl, at.reference), amount,
                  account_name(cash), narration, link);
          } else {
            // The other line of the cash-book pair: the line before this
            // one within its voucher.
            const std::int64_t here = gl.RECNO();
            Date day = date;
            std::string vno = gl.VOUCHERNUMBERTOPRINT(), ref = text_of(gl, at.reference), name;
            {
              data::accounting::OrderKept kept(gl);
              gl.SETORDER(Usual("GL_SR"));
              if (gl.SEEK(Usual(series + padded(voucher, 6) + padded(text_at(gl, "GLISNO"), 2)))) {
                gl.SKIP(-1);
                if (!gl.BOF() && !gl.EOF_() && padded(text_at(gl, "GLVTSERIES"), 3) == series &&
                    padded(text_at(gl, "GLVHNO"), 6) == padded(voucher, 6)) {
                  day = date_at(gl, "GLDATE");
                  vno = gl.VOUCHERNUMBERTOPRINT();
                  ref = text_at(gl, "GLREFVNO");
                  name = account_name(padded(text_at(gl, "GLACISNO"), 7));
                }
              }
            }
            gl.GOTO(here);
            entry(day, vno, ref, amount, name, narration, link);
          }
        }
      } else if (PRINTACNAME) {
        named_entries(gl, links, amount, link, balance);
      } else if (std::fabs(amount) >= eps) {
        balance = round2(balance + amount);
        const std::string reference = text_of(gl, at.reference);
        const std::string narration = PRINTNARRATION ? gl.GLNARRATION() : std::string();
        const std::string vno =
            series + " " + (print_vno ? voucher : PRINTNARRATION ? std::string(6, ' ') : reference);
        const std::string text = PRINTNARRATION ? narration : padded(type_name(series) + " " + reference, 80);
        if (PRINTBALCOL)
          DETAILLINE(date, vno, prefix_of(amount), text, util::ABSIFNEGATIVE(amount),
                     util::ABSIFPOSITIVE(amount), balance, link);
        else
          entry(date, vno, PRINTNARRATION ? reference : std::string(), amount, text, narration, link);
      }
      gl.SKIP(1);
    }
    for (std::size_t k = 0; k < sums.size(); ++k) {
      const double sum = round2(sums[k]);
      sums[k] = 0;
      if (std::fabs(sum) < eps) continue;
      balance = round2(balance + sum);
      const std::string text = summary_text(month_date, type_name(summary[k]));
      if (PRINTBALCOL)
        DETAILLINE(month_date, summary[k], prefix_of(sum), text, util::ABSIFNEGATIVE(sum), util::ABSIFPOSITIVE(sum),
                   balance, "");
      else
        entry(month_date, summary[k], std::string(6, ' '), sum, text,
              PRINTACNAME ? std::string(80, ' ') : padded(text, 80), "");
    }
  }
  PRINTTOTALS(1);
  if (!PRINTBALCOL) {
    REPORTFOOTER = Array{Usual(Array{Usual("Balance as on " + util::DTWORDS(DATEUPTO) + " : " +
                                           util::ACTTRANS(balance, "999999999.99")),
                                     Usual(PAGEWIDTH), Usual(1L), Usual(Symbol("FONTNORMAL"))})};
    PRINTREPORTFOOTER();
  }
  QOUTROW();
  QOUTROW();
  if (LPAGESKIP) PAGEBREAK();
}

void LEDGER::named_entries(data::accounting::GRLEDGER& gl, data::DBFSERVER*, double amount, const std::string& link,
                           double& balance) {
  const double eps = money::kTolerance;
  const bool print_vno = rt::is_true(data::global_setting(Symbol("PRINTVNO")));
  const std::int64_t here = gl.RECNO();
  const std::string series = padded(text_at(gl, "GLVTSERIES"), 3);
  const std::string voucher = padded(text_at(gl, "GLVHNO"), 6);
  const Date own_date = date_at(gl, "GLDATE");
  const std::string own_reference = text_at(gl, "GLREFVNO");
  const std::string own_narration = PRINTNARRATION ? gl.GLNARRATION() : std::string();
  struct Line {
    Date date;
    std::string account, reference, narration;
  };
  std::vector<VoucherLine> amounts;
  std::vector<Line> lines;
  {
    data::accounting::OrderKept kept(gl);
    gl.SETORDER(Usual("GL_SR"));
    gl.SEEK(Usual(series + voucher), Usual(true));
    for (; !gl.EOF_() && padded(text_at(gl, "GLVTSERIES"), 3) == series && padded(text_at(gl, "GLVHNO"), 6) == voucher;
         gl.SKIP(1)) {
      const double a = number_at(gl, "GLAMOUNT");
      amounts.push_back({a});
      const bool other_side = a != 0 && (a < 0) != (amount < 0);
      lines.push_back({date_at(gl, "GLDATE"), padded(text_at(gl, "GLACISNO"), 7), text_at(gl, "GLREFVNO"),
                       other_side && PRINTNARRATION ? gl.GLNARRATION() : std::string()});
    }
  }
  gl.GOTO(here);
  const std::string vno = series + "-" + (print_vno ? voucher : std::string(6, ' '));
  auto print = [&](Date date, const std::string& ref, double part, const std::string& particulars,
                   const std::string& narration) {
    LedgerEntry e;
    e.date = date;
    e.voucher = vno;
    e.reference = ref;
    e.prefix = prefix_of(part);
    e.particulars = particulars;
    e.debit = util::ABSIFNEGATIVE(part);
    e.credit = util::ABSIFPOSITIVE(part);
    e.balance = balance;
    e.narration = narration;
    e.link = link;
    PRINTLEDGERENTRY(e);
  };
  const Shared shared = share_over_lines(amount, amounts, eps);
  for (const Share& s : shared.shares) {
    balance = round2(balance + s.part);
    if (std::fabs(s.part) < eps) continue;
    const Line& l = lines[s.line];
    const bool theirs = std::fabs(amounts[s.line].amount) <= std::fabs(amount);
    print(l.date, theirs ? l.reference : own_reference, s.part, account_name(l.account),
          theirs ? l.narration : own_narration);
  }
  if (shared.remainder != 0) {
    // What the voucher's other lines do not cover still moves the balance.
    balance = round2(balance + shared.remainder);
    print(own_date, own_reference, shared.remainder, type_name(series) + " " + own_reference, own_narration);
  }
}

// ---- class -------------------------------------------------------------------------------

const rt::ClassInfo& LEDGER::klass() {
  static const rt::ClassInfo c = [] {
    using Args = std::span<const Usual>;
    auto self = [](rt::Object& o) -> LEDGER& { return static_cast<LEDGER&>(o); };
    rt::ClassInfo k("LEDGER", &report::TBWINREPORT::klass());
    std::move(k)
        .factory([] { return rt::Ref<rt::Object>(rt::make_ref<LEDGER>()); })
        .method("FILTERACCOUNT", [self](rt::Object& o, Args) { return Usual(self(o).FILTERACCOUNT()); })
        .method("TBSLEVALID_MSCNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MSCNAME()); })
        .method("TBSLEVALID_MACNAME", [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MACNAME()); })
        .method("PBACLIST", [self](rt::Object& o, Args) { return Usual(self(o).PBACLIST()); })
        .access("MACISNO", [self](rt::Object& o) { return Usual(self(o).MACISNO); })
        .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
        .access("MSELECT", [self](rt::Object& o) { return Usual(self(o).MSELECT); });
    for (const Option& opt : kOptions) {
      const std::string name = opt.name;
      std::move(k).ivar(
          opt.name, [self, name](rt::Object& o) { return Usual(option_ref(self(o), name)); },
          [self, name](rt::Object& o, const Usual& v) {
            if (v.is_logic()) option_ref(self(o), name) = v.as_logic();
          });
    }
    return k;
  }();
  return c;
}

void register_ledger_report_class() { rt::register_class(LEDGER::klass()); }

}  // namespace quim::accounting::ledger
