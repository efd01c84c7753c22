#include "accounting/statutory/fbtreport.h"

#include <cmath>

#include "accounting/statutory/fbtheads.h"
#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::statutory {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kDetail("PRINTDTL");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

report::TBREPORTCOL::Options fbt_column(long alignment, const char* font, bool totals, bool bar) {
  report::TBREPORTCOL::Options o = report::column_options(alignment, font, true, totals);
  o.draw_bar = Usual(bar);
  return o;
}

Usual two_lines(const char* upper, const char* lower) { return Usual(Array{Usual(upper), Usual(lower)}); }

// One head of the detail part: its description and its accounts.
struct HeadDetail {
  std::string description;
  std::vector<std::pair<std::string, double>> accounts;
};

}  // namespace

// ---- the rules ----------------------------------------------------------------------------

FbtFigures fbt_figures(double total, double rate) {
  FbtFigures f;
  f.total = total;
  f.value = total * rate / 100.0;
  f.tax = money::round(f.value * kFbtTaxRate / 100.0, 0);
  return f;
}

bool fbt_posting_counts(double amount, std::string_view voucher, std::string_view series, double smallest) {
  if (std::fabs(amount) < smallest) return false;
  const bool numbered = !voucher.empty() && static_cast<unsigned char>(voucher[0]) > ' ';
  return numbered || padded(series, 3) == "CB ";
}

// ---- the window ---------------------------------------------------------------------------

FBTREPORT::~FBTREPORT() { close_tables(); }

bool FBTREPORT::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  LGETDATERANGE = true;
  PRINTDTL = false;
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return report::TBWINREPORT::EXPOSE(Usual("FBT Details"));
}

bool FBTREPORT::DRAWWINDOW(const Usual& row, const Usual& col) {
  ADDPARAM(1, 2, "Print A/c Detail", 20, kDetail, 1, Usual(PRINTDTL), spec(rt::make_ref<data::LOGICALFS>()),
           Symbol("TBCHECKBOX"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool FBTREPORT::POSTINIT(ui::ParamWindowBase* window) {
  open_tables();
  return report::TBWINREPORT::POSTINIT(window);
}

Usual FBTREPORT::UPDATEPARAM(ui::ParamWindowBase* window) {
  const Usual v = GETPARAMVALUE(kDetail);
  PRINTDTL = v.is_logic() && v.as_logic();
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool FBTREPORT::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  return report::TBWINREPORT::DESTROY(window);
}

bool FBTREPORT::tables_open() const {
  for (const auto* s : {&OFBTMAST, &OFBTAC, &OACCOUNT, &OGRLEDGER})
    if (!*s || !(*s)->USED()) return false;
  return true;
}

bool FBTREPORT::open_tables() {
  struct Wanted {
    rt::Ref<data::DBFSERVER>* slot;
    const char* table;
    const char* order;
    const char* what;
  };
  const Wanted wanted[] = {{&OFBTMAST, "FBTMAST", "FBT_CD", "fringe-benefit head"},
                           {&OFBTAC, "FBTAC", "FBT_CD", "fringe-benefit account"},
                           {&OACCOUNT, "ACCOUNT", "AC_SR", "account"},
                           {&OGRLEDGER, "GRLEDGER", "GL_AC", "ledger"}};
  for (const Wanted& w : wanted) {
    if (*w.slot && (*w.slot)->USED()) continue;
    data::OpenAs how;
    how.access = data::Access::ReadOnly;
    how.order = Usual(w.order);
    how.optional = true;
    how.quiet = true;
    rt::Ref<data::DBFSERVER> s = data::accounting::open_declared(w.table, data::unopened());
    bool missing = false;
    std::string why;
    if (!data::open_as(*s, how, &missing, &why) && !missing) {
      util::error_box(std::string("FBT Details: the ") + w.what + " table could not be opened." +
                      (why.empty() ? std::string() : "\r\n" + why));
      return false;
    }
    // A company without the file has nothing of it: the server stays
    // closed and reads as empty.
    *w.slot = s;
  }
  if (OFBTAC && OFBTAC->USED() && OACCOUNT && OACCOUNT->USED() && OFBTAC->has_assign(Symbol("OACCOUNT")))
    OFBTAC->set(Symbol("OACCOUNT"), Usual(rt::Ref<rt::Object>(OACCOUNT)));
  return true;
}

void FBTREPORT::close_tables() {
  if (OFBTAC && OFBTAC->has_assign(Symbol("OACCOUNT"))) {
    try {
      OFBTAC->set(Symbol("OACCOUNT"), Usual());
    } catch (const rt::RuntimeError&) {
    }
  }
  for (auto* slot : {&OFBTMAST, &OFBTAC, &OACCOUNT, &OGRLEDGER}) {
    rt::Ref<data::DBFSERVER> s = std::move(*slot);
    *slot = {};
    if (!s) continue;
    try {
      if (s->USED()) s->CLOSE();
    } catch (const rt::RuntimeError& e) {
      data::inventory::log_line(std::string("FBT Details: a table did not close: ") + e.what());
    }
  }
}

// ---- columns ----------------------------------------------------------------------------------

bool FBTREPORT::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  SRNOCOL = ADDCOLUMN(Symbol("SRNOCOL"), two_lines("Sr.No.", ""), rt::make_ref<data::NUMERICFS>(8, 0),
                      fbt_column(2, "FONTSMALL", false, true));
  FBTHEADCOL = ADDCOLUMN(Symbol("FBTHEADCOL"), two_lines("Nature of Expenditure", ""),
                         rt::make_ref<data::CHARACTERFS>(50), fbt_column(1, "FONTCONTINUE", false, true));
  auto rate = fbt_column(2, "FONTCONTINUE", false, true);
  rate.picture = Usual(std::string("999%"));
  FBTRATECOL = ADDCOLUMN(Symbol("FBTRATECOL"), two_lines("Rate", ""), rt::make_ref<data::NUMERICFS>(8, 0), rate);
  TOTAMTCOL = ADDCOLUMN(Symbol("TOTAMTCOL"), two_lines("Amount of", "Expenditure"), rt::make_ref<data::NUMERICFS>(17, 2),
                        fbt_column(2, "FONTCONTINUE", true, true));
  FBTAMTCOL = ADDCOLUMN(Symbol("FBTAMTCOL"), two_lines("Value of", "Fringe Benifit"),
                        rt::make_ref<data::NUMERICFS>(17, 2), fbt_column(2, "FONTCONTINUE", true, true));
  FBTVALCOL = ADDCOLUMN(Symbol("FBTVALCOL"), two_lines("FBT arriving on", "such Benifits"),
                        rt::make_ref<data::NUMERICFS>(17, 2), fbt_column(2, "FONTCONTINUE", true, false));
  return true;
}

bool FBTREPORT::CHANGEBAR() {
  for (long i = 1; i <= column_count(); ++i) {
    report::TBREPORTCOL& c = column(i);
    c.LDRAWBAR = false;
    c.NEXTRASPACE = 1;
    c.SETPRNWIDTH();
  }
  if (FBTAMTCOL) FBTAMTCOL->LPRINTTOTAL = false;
  if (FBTVALCOL) FBTVALCOL->LPRINTTOTAL = false;
  COLSPRNWIDTHRESET();
  return true;
}

// ---- the run ------------------------------------------------------------------------------------

bool FBTREPORT::START() {
  rt::Ref<FBTREPORT> keep(this);
  CONTINUED = true;
  if (!open_tables()) {
    PRINTOFF();
    return true;
  }
  const double smallest = money::kTolerance;
  const auto used = [](const rt::Ref<data::DBFSERVER>& s) { return s && s->USED(); };
  std::vector<HeadDetail> details;
  long serial = 0;

  if (used(OFBTMAST)) {
    data::DBFSERVER& heads = *OFBTMAST;
    heads.SETORDER(Usual("FBT_CD"));
    for (heads.GOTOP(); !heads.EOF_() && CONTINUED; heads.SKIP(1)) {
      const long code = static_cast<long>(std::lround(number_at(heads, "FBTCODE")));
      HeadDetail detail{text_at(heads, "FBTDESC"), {}};
      ++serial;
      double total = 0;
      if (used(OFBTAC)) {
        data::DBFSERVER& lines = *OFBTAC;
        lines.SETORDER(Usual("FBT_CD"));
        lines.SEEK(Usual(head_key(code)), Usual(true));
        for (; !lines.EOF_() && static_cast<long>(std::lround(number_at(lines, "FBTCODE"))) == code; lines.SKIP(1)) {
          const std::string account = padded(text_at(lines, "FBTACISNO"), 7);
          double amount = 0;
          if (used(OGRLEDGER)) {
            data::DBFSERVER& ledger = *OGRLEDGER;
            ledger.SETORDER(Usual("GL_AC"));
            for (ledger.SEEK(Usual(account + DATEFROM.dtos()), Usual(true));
                 !ledger.EOF_() && padded(text_at(ledger, "GLACISNO"), 7) == account &&
                 !(DATEUPTO < date_at(ledger, "GLDATE")) && CONTINUED;
                 ledger.SKIP(1)) {
              const double a = number_at(ledger, "GLAMOUNT");
              if (fbt_posting_counts(a, text_at(ledger, "GLVHNO"), text_at(ledger, "GLVTSERIES"), smallest)) amount += a;
            }
          }
          if (PRINTDTL && std::fabs(amount) > smallest)
            detail.accounts.emplace_back(rt::text_or_empty(lines.get(Symbol("FBTACNAME"))), amount);
          total += amount;
        }
      }
      details.push_back(std::move(detail));
      if (serial == 1) PRINTHEADING();
      const double rate = number_at(heads, "FBTRATE");
      const FbtFigures f = fbt_figures(total, rate);
      EMPTYALLCOLS();
      SRNOCOL->VALUE(Usual(serial));
      FBTHEADCOL->VALUE(Usual(text_at(heads, "FBTDESC")));
      FBTRATECOL->VALUE(Usual(rate));
      TOTAMTCOL->VALUE(Usual(f.total));
      FBTAMTCOL->VALUE(Usual(f.value));
      FBTVALCOL->VALUE(Usual(f.tax));
      QOUTCOLS(Symbol("DATA"));
    }
  }

  FBTHEADCOL->FOOTER = Usual("Total");
  if (!COLTOTALAREZERO(1)) PRINTTOTALS(1, true, {}, Usual(Symbol("NONE")));

  if (PRINTDTL) {
    EMPTYALLCOLS();
    EMPTYALLFOOTER();
    for (long i = 1; i <= column_count(); ++i) column(i).REINITTOTALS(1);
    CHANGEBAR();
    QOUTEMPTYLINE();
    QOUTEMPTYLINE();
    for (std::size_t k = 0; k < details.size() && CONTINUED; ++k) {
      const HeadDetail& h = details[k];
      if (h.accounts.empty()) continue;
      EMPTYALLCOLS();
      SRNOCOL->VALUE(Usual(static_cast<long>(k + 1)));
      FBTHEADCOL->VALUE(Usual(h.description));
      QOUTCOLS(Symbol("DATA"));
      for (const auto& [name, amount] : h.accounts) {
        EMPTYALLCOLS();
        FBTHEADCOL->VALUE(Usual(name));
        TOTAMTCOL->VALUE(Usual(amount));
        QOUTCOLS(Symbol("DATA"));
      }
      EMPTYALLCOLS();
      PRINTTOTALS(1, true);
      EMPTYALLCOLS();
      QOUTEMPTYLINE();
    }
  }
  PRINTOFF();
  return true;
}

const rt::ClassInfo& FBTREPORT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("FBTREPORT", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FBTREPORT>()); })
          .method("CHANGEBAR", [](rt::Object& o, std::span<const Usual>) {
            return Usual(static_cast<FBTREPORT&>(o).CHANGEBAR());
          });
  return c;
}

void register_fbt_report_class() { rt::register_class(FBTREPORT::klass()); }

}  // namespace quim::accounting::statutory
