#include "accounting/cashbook/cashbookprint.h"

#include <cmath>
#include <map>

#include "accounting/cashbook/cashentry.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::cashbook {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

const char* const kWeekdays[] = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The rows of one line: the account (or voucher) row with its amount, then
// the narration and reference in bracketed pieces of 50.
void add_rows(DayBlock& b, double amount, const std::string& name, std::string text) {
  std::vector<SideRow>& side = amount > 0 ? b.to : b.by;
  side.push_back({(amount > 0 ? "To " : "By ") + name, std::fabs(amount)});
  while (!text.empty()) {
    const std::string piece = text.substr(0, 50);
    if (!util::trim(piece).empty()) side.push_back({"[" + piece + "]", std::nullopt});
    text = text.size() > 50 ? text.substr(50) : std::string();
  }
}

std::string narration_and_reference(data::accounting::GRLEDGER& l, std::string narration) {
  const std::string ref = text_at(l, "GLREFVNO");
  std::string text = util::trim(narration);
  if (!util::trim(ref).empty()) text += std::string(util::trim(narration).empty() ? "" : ",") + "Ref.V.No.: " + ref;
  return text;
}

}  // namespace

std::string block_heading(rt::Date day) {
  const int w = day.dow();
  return util::NPADC(Usual("CASH BOOK for " + std::string(kWeekdays[w >= 1 && w <= 7 ? w : 0]) + ", " +
                           util::DTWORDS(day)),
                     131);
}

std::vector<DayBlock> cash_book_blocks(data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& ledger,
                                       std::string_view cash_code_text, rt::Date from, rt::Date upto) {
  const std::string cash = padded(cash_code_text, 7);
  std::map<std::int32_t, DayBlock> days;
  auto block = [&](rt::Date d) -> DayBlock& {
    DayBlock& b = days[d.julian()];
    b.day = d;
    return b;
  };
  double running = 0;
  {
    util::PreservedServer keep(accounts);
    accounts.SETORDER(Usual("AC_SR"));
    if (accounts.SEEK(Usual(cash))) running = number_at(accounts, "ACOPBAL");
  }
  util::PreservedServer keep(ledger);
  // Everything on the cash account before the range, and the lines of
  // other series inside it.
  ledger.SETORDER(Usual("GL_AC"));
  ledger.SEEK(Usual(cash), Usual(true));
  for (; !ledger.EOF_() && padded(text_at(ledger, "GLACISNO"), 7) == cash; ledger.SKIP(1)) {
    const rt::Date d = date_at(ledger, "GLDATE");
    if (d > upto) break;
    if (d < from) {
      running += number_at(ledger, "GLAMOUNT");
      continue;
    }
    if (padded(text_at(ledger, "GLVTSERIES"), 3) == kSeries) continue;
    // A cash line of another voucher: listed as its voucher, on the side
    // its other accounts would take.
    add_rows(block(d), -number_at(ledger, "GLAMOUNT"), ledger.GLVOUCHERNO(),
             narration_and_reference(ledger, ledger.GLNARRATION()));
  }
  const double opening = -running;
  // The cash book's entries by their other account.
  ledger.SETORDER(Usual("GL_DT"));
  ledger.SEEK(Usual(std::string(kSeries) + from.dtos()), Usual(true));
  std::map<std::int32_t, std::vector<SideRow>> cb_to, cb_by;
  for (; !ledger.EOF_() && padded(text_at(ledger, "GLVTSERIES"), 3) == kSeries; ledger.SKIP(1)) {
    const rt::Date d = date_at(ledger, "GLDATE");
    if (d > upto) break;
    if (padded(text_at(ledger, "GLACISNO"), 7) == cash) continue;
    std::string name, station;
    {
      util::PreservedServer keep_accounts(accounts);
      accounts.SETORDER(Usual("AC_SR"));
      if (accounts.SEEK(Usual(padded(text_at(ledger, "GLACISNO"), 7)))) {
        name = util::trim(text_at(accounts, "ACPNAME"));
        station = util::trim(text_at(accounts, "ACSTATION"));
      }
    }
    if (!station.empty()) name += "," + station;
    DayBlock one;
    add_rows(one, number_at(ledger, "GLAMOUNT"), name, narration_and_reference(ledger, ledger.GLNARRATION()));
    auto& to = cb_to[d.julian()];
    auto& by = cb_by[d.julian()];
    to.insert(to.end(), one.to.begin(), one.to.end());
    by.insert(by.end(), one.by.begin(), one.by.end());
    block(d);
  }
  // Each date: the cash book's entries first, then the other vouchers; the
  // balance carried from one printed date to the next.
  std::vector<DayBlock> out;
  double balance = opening;
  for (auto& [j, b] : days) {
    DayBlock d;
    d.day = b.day;
    d.opening = balance;
    d.to.push_back({padded("To Opening Balance", 53), balance});
    double moved = 0;
    auto take = [&](std::vector<SideRow>& into, const std::vector<SideRow>& rows, double sign) {
      for (const SideRow& r : rows) {
        into.push_back(r);
        if (r.amount) moved += sign * *r.amount;
      }
    };
    take(d.to, cb_to[j], 1);
    take(d.to, b.to, 1);
    take(d.by, cb_by[j], -1);
    take(d.by, b.by, -1);
    balance = money::round(balance + moved, 2);
    d.closing = balance;
    d.by.push_back({"By Closing Balance", balance});
    out.push_back(std::move(d));
  }
  return out;
}

// ---------------------------------------------------------------- the report

bool CASHBOOKPRINT::EXPOSE(const Usual& date, const Usual& point, const Usual& help, const Usual& width,
                           const Usual& length, const Usual& font) {
  const rt::Date d = date.is_date() ? date.as_date() : rt::Date::today();
  DATEFROM = d;
  DATEUPTO = d;
  return report::TBWINREPORT::EXPOSE(Usual("Cash Book Printing"), point, help, width, length, font);
}

bool CASHBOOKPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  ADDPARAM(Usual(1L), Usual(2L), Usual("Each Date on seperate Page "), Usual(20L), Usual(Symbol("PGSKIP")), Usual(1L),
           Usual(MPGSKIP), Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())), Usual(Symbol("TBCHECKBOX")));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

Usual CASHBOOKPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  const Usual skip = GETPARAMVALUE(Symbol("PGSKIP"));
  MPGSKIP = skip.is_logic() && skip.as_logic();
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool CASHBOOKPRINT::POSTINIT(ui::ParamWindowBase* window) {
  OACCOUNT = data::open_for_reading<data::accounting::ACCOUNT>("AC_SR");
  OGRLEDGER = data::open_for_reading<data::accounting::GRLEDGER>("GL_AC");
  return report::TBWINREPORT::POSTINIT(window);
}

bool CASHBOOKPRINT::DEFINECOLUMNS() {
  auto options = [](long alignment, const char* font, bool totals, bool bar) {
    report::TBREPORTCOL::Options o;
    o.alignment = alignment;
    o.font = Usual(Symbol(font));
    if (totals) o.totals = Usual(true);
    if (bar) o.draw_bar = Usual(true);
    return o;
  };
  RDESCCOL = ADDCOLUMN(Symbol("RDESCCOL"), "Particulars", rt::make_ref<data::CHARACTERFS>(52),
                       options(1, "FONTNORMAL", false, false));
  RAMTCOL = ADDCOLUMN(Symbol("RAMTCOL"), "Amount", rt::make_ref<data::NUMERICFS>(12, 2),
                      options(2, "FONTCONTINUE", true, true));
  PDESCCOL = ADDCOLUMN(Symbol("PDESCCOL"), "Particulars", rt::make_ref<data::CHARACTERFS>(52),
                       options(1, "FONTCONTINUE", false, false));
  PAMTCOL = ADDCOLUMN(Symbol("PAMTCOL"), "Amount", rt::make_ref<data::NUMERICFS>(12, 2),
                      options(2, "FONTCONTINUE", true, false));
  return true;
}

bool CASHBOOKPRINT::START() {
  REPONAME = "Cash Book";
  std::vector<DayBlock> blocks;
  if (OACCOUNT && OACCOUNT->USED() && OGRLEDGER && OGRLEDGER->USED())
    blocks = cash_book_blocks(*OACCOUNT, *OGRLEDGER, cash_code(), DATEFROM, DATEUPTO);
  for (const DayBlock& b : blocks) {
    if (!CONTINUED) break;
    HEADLINE = rt::Array{Usual(block_heading(b.day))};
    CONTINUED = PRINTGROUPHEADING(true, MPGSKIP);
    PGMARGIN = 6;
    const std::size_t rows = std::max(b.to.size(), b.by.size());
    for (std::size_t i = 0; i < rows && CONTINUED; ++i) {
      EMPTYALLCOLS();
      if (i < b.to.size()) {
        RDESCCOL->VALUE(Usual(b.to[i].text));
        if (b.to[i].amount) RAMTCOL->VALUE(Usual(*b.to[i].amount));
      }
      if (i < b.by.size()) {
        PDESCCOL->VALUE(Usual(b.by[i].text));
        if (b.by[i].amount) PAMTCOL->VALUE(Usual(*b.by[i].amount));
      }
      QOUTCOLS(Symbol("DATA"));
    }
    QOUTHZLINE();
    QOUTEMPTYLINE();
    if (MPGSKIP) {
      PGMARGIN = 6;
      CONTINUED = PAGEBREAK();
    }
  }
  PRINTOFF(!MPGSKIP, Usual(true), false);
  return true;
}

bool CASHBOOKPRINT::DESTROY(ui::ParamWindowBase* window) {
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(OACCOUNT.get()), static_cast<data::DBFSERVER*>(OGRLEDGER.get())})
    if (s && s->USED()) s->CLOSE();
  OACCOUNT = {};
  OGRLEDGER = {};
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& CASHBOOKPRINT::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("CASHBOOKPRINT", &report::TBWINREPORT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<CASHBOOKPRINT>());
  });
  return c;
}

rt::Ref<CASHBOOKPRINT> open_cash_book_print(gui::Window& owner, rt::Date day) {
  auto r = rt::make_ref<CASHBOOKPRINT>();
  r->INIT(&owner, false, false);
  r->EXPOSE(Usual(day));
  return r;
}

void register_cash_book_print() { rt::register_class(CASHBOOKPRINT::klass()); }

}  // namespace quim::accounting::cashbook
