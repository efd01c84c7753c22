#include "accounting/statutory/depprint.h"

#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/runtime/codeblock.h"
#include "util/dates.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::statutory {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

constexpr long kLeft = 1, kRight = 2;

report::TBREPORTCOL::Options options(long alignment, bool small = false) {
  report::TBREPORTCOL::Options o;
  o.alignment = Usual(alignment);
  o.font = Usual(small ? Symbol("FONTSMALL") : report::font_continue());
  return o;
}

// A signed amount as its absolute value with "Dr" or "Cr".
report::TBREPORTCOL::Options amount(const char* picture) {
  auto o = options(kRight);
  const std::string pic = picture;
  o.picture = Usual(rt::make_block(
      [pic](Args a) {
        const Usual v = rt::arg(a, 0);
        if (v.is_string()) return v;
        return Usual(util::ACTTRANS(v.is_number() ? v.as_double() : 0.0, pic));
      },
      "ACTTRANS(value)"));
  o.totals = Usual(true);
  return o;
}

// An amount column's field: its digits and the side after them, so that
// the "Dr" or "Cr" is never cut off.
rt::Ref<data::FIELDSPEC> side_spec(int width) { return rt::make_ref<data::NUMERICFS>(width + 3, 2); }

Usual caption(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
  return Usual(Array{Usual(a), Usual(b), Usual(c), Usual(d)});
}

using ui::whole;

}  // namespace

bool DEPPRINT::EXPOSE(const Usual& number, const Usual& series, const Usual&, const Usual&, const Usual&,
                      const Usual&) {
  MDEPNO = number.is_number() ? static_cast<long>(number.as_double()) : 0;
  MSR = series.is_string() ? series.str() : std::string();
  return report::TBWINREPORT::EXPOSE(Usual("Depreciation Chart"));
}

bool DEPPRINT::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  const util::WorkingDates& y = util::working_dates();
  const std::string end = util::DTOC2(y.ENDFY);
  const std::string before = util::DTOC2(y.STARTFY.empty() ? rt::Date() : y.STARTFY - 1);
  auto serial = options(kRight, true);
  serial.picture = Usual("9999");
  SNOCOL = ADDCOLUMN(Symbol("SNOCOL"), caption("", "S.No.", "", ""), rt::make_ref<data::NUMERICFS>(5, 0), serial);
  PARTCOL = ADDCOLUMN(Symbol("PARTCOL"), caption("", "Particular", "", ""), rt::make_ref<data::CHARACTERFS>(30),
                      options(kLeft));
  BALCOL = ADDCOLUMN(Symbol("BALCOL"), caption("", "I.T.", "Op.Bal", ""), side_spec(15),
                     amount("999999999999.99"));
  ADDCOL = ADDCOLUMN(Symbol("ADDCOL"), caption("GROSS", "Addition", "Dur. The", "Year/Adj"),
                     side_spec(13), amount("9999999999.99"));
  DEDUCTCOL = ADDCOLUMN(Symbol("DEDUCTCOL"), caption("BLOCK", "Deduction", "Dur. The", "Year/Adj"),
                        side_spec(13), amount("9999999999.99"));
  ASONCOL = ADDCOLUMN(Symbol("ASONCOL"), caption("", "As On ", "", end), side_spec(15),
                      amount("999999999999.99"));
  ITDEPCOL1 = ADDCOLUMN(Symbol("ITDEPCOL1"), caption("", "I.T.", "Depr. Upto", before),
                        side_spec(15), amount("999999999999.99"));
  ITDEPCOL2 = ADDCOLUMN(Symbol("ITDEPCOL2"), caption("DEPRECIATION", "I.T.", "Depr.", "Year/Adj"),
                        side_spec(18), amount("999999999999999.99"));
  DEDADJCOL = ADDCOLUMN(Symbol("DEDADJCOL"), caption("", "Deduction", "Adujst.", ""),
                        side_spec(15), amount("999999999999.99"));
  TOTALCOL = ADDCOLUMN(Symbol("TOTALCOL"), caption("", "Total", "Dep.Upto", end), side_spec(15),
                       amount("999999999999.99"));
  WDVCOL1 = ADDCOLUMN(Symbol("WDVCOL1"), caption("NET", "WDV As On", end, ""), side_spec(15),
                      amount("999999999999.99"));
  WDVCOL2 = ADDCOLUMN(Symbol("WDVCOL2"), caption("BLOCK", "WDV As On", before, ""),
                      side_spec(15), amount("999999999999.99"));
  auto rate = options(kRight);
  rate.picture = Usual(rt::make_block(
      [](Args a) {
        const Usual v = rt::arg(a, 0);
        return Usual(v.is_number() ? util::TRANSFORMZ(v.as_double(), "999.99") : std::string());
      },
      "TRANSFORMZ(value)"));
  RATECOL = ADDCOLUMN(Symbol("RATECOL"), caption("", "Rate", "", ""), rt::make_ref<data::NUMERICFS>(6, 2), rate);
  return true;
}

bool DEPPRINT::START() {
  data::OpenAs lines_how;
  lines_how.access = data::Access::ReadOnly;
  lines_how.order = Usual("DPD_NO");
  lines_how.optional = true;
  lines_how.quiet = true;
  data::OpenedTable<data::DBFSERVER> lines(data::create_table(Symbol("DEPDTL"), data::unopened()), lines_how);
  data::OpenAs accounts_how = lines_how;
  accounts_how.order = Usual("AC_SR");
  data::OpenedTable<data::DBFSERVER> accounts(data::create_table(Symbol("ACCOUNT"), data::unopened()), accounts_how);
  const std::string sr = padded(MSR, 2);
  if (lines) lines->SEEK(Usual(sr + util::pad_left(std::to_string(MDEPNO), 6, '0')), Usual(false));
  REPONAME = "Depreciation Chart";
  CONTINUED = PRINTGROUPHEADING();
  long counter = 1;
  for (; lines && CONTINUED && !lines->EOF_() && padded(text_at(*lines, "DPDSR"), 2) == sr &&
         static_cast<long>(number_at(*lines, "DPDNO")) == MDEPNO;
       lines->SKIP(1)) {
    std::string name;
    if (accounts && accounts->SEEK(Usual(padded(text_at(*lines, "DPDACISNO"), 7)), Usual(false)))
      name = text_at(*accounts, "ACPNAME");
    SNOCOL->VALUE(whole(counter));
    PARTCOL->VALUE(Usual(padded(name, 20).substr(0, 20)));
    BALCOL->VALUE(Usual(number_at(*lines, "DPDOPBAL")));
    ADDCOL->VALUE(Usual(number_at(*lines, "DPDDR")));
    DEDUCTCOL->VALUE(Usual(number_at(*lines, "DPDCR")));
    ASONCOL->VALUE(Usual(number_at(*lines, "DPDBALAMT")));
    ITDEPCOL1->VALUE(Usual(number_at(*lines, "DPDDPOPBAL")));
    ITDEPCOL2->VALUE(Usual(number_at(*lines, "DPDDPPROV")));
    DEDADJCOL->VALUE(Usual(number_at(*lines, "DPDDEDADJ")));
    TOTALCOL->VALUE(Usual(number_at(*lines, "DPDTDPAMT")));
    WDVCOL1->VALUE(Usual(number_at(*lines, "DPDCURBAL")));
    WDVCOL2->VALUE(Usual(number_at(*lines, "DPDLCURBAL")));
    RATECOL->VALUE(Usual(number_at(*lines, "DPDDPRATE")));
    QOUTCOLS(Symbol("DATA"));
    ++counter;
  }
  PRINTTOTALS(1);
  lines.close();
  accounts.close();
  PRINTOFF(true, Usual(true), false);
  return true;
}

const rt::ClassInfo& DEPPRINT::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("DEPPRINT", &report::TBWINREPORT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<DEPPRINT>());
  });
  return c;
}

void register_depreciation_print() { rt::register_class(DEPPRINT::klass()); }

}  // namespace quim::accounting::statutory
