#include "accounting/statutory/tdsreg.h"

#include "accounting/statutory/form16a.h"

#include <algorithm>
#include <cstdio>

#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::statutory {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

// PadR and PadL: cut to the width or padded on the right or the left.
std::string pad_r(std::string_view s, std::size_t w) { return padded(s, w); }
std::string pad_l(std::string_view s, std::size_t w) {
  if (s.size() >= w) return std::string(s.substr(0, w));
  return std::string(w - s.size(), ' ') + std::string(s);
}

std::string number_text(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

Usual captions(const char* a, const char* b, const char* c) { return Usual(Array{Usual(a), Usual(b), Usual(c)}); }

report::TBREPORTCOL::Options options(long alignment, bool totals = false) {
  report::TBREPORTCOL::Options o;
  o.alignment = alignment;
  o.font = Usual(Symbol("FONTVERYSMALL"));
  if (totals) o.totals = Usual(true);
  return o;
}

Usual column_value(const rt::Ref<report::TBREPORTCOL>& c) { return c ? Usual(rt::Ref<rt::Object>(c)) : Usual(); }

}  // namespace

std::vector<RegisterRow> register_rows(data::DBFSERVER& entries, Date from, Date upto) {
  std::vector<RegisterRow> out;
  if (!entries.USED()) return out;
  util::PreservedServer keep(entries);
  // Record order: entries of one party on one day keep the order they were made in.
  entries.SETORDER(Usual(0L));
  for (entries.GOTOP(); !entries.EOF_(); entries.SKIP(1)) {
    const Date d = date_at(entries, "TDSDATE");
    if (d < from || d > upto) continue;
    RegisterRow r;
    r.date = d;
    r.party = padded(text_at(entries, "ACISNO"), 7);
    r.bank_code = padded(text_at(entries, "WDACISNO"), 7);
    r.paid = number_at(entries, "WDAMOUNT");
    r.tds = number_at(entries, "TDSAMT");
    r.challan = text_at(entries, "TRNCHLNNO");
    r.bsr = text_at(entries, "BSRCODE");
    r.deposited = date_at(entries, "DEPOSITDT");
    r.recno = entries.RECNO();
    out.push_back(std::move(r));
  }
  std::stable_sort(out.begin(), out.end(), [](const RegisterRow& a, const RegisterRow& b) {
    if (a.date != b.date) return a.date < b.date;
    return a.party < b.party;
  });
  return out;
}

// ============================================================ the window

void TDSREGISTER::open_entries() {
  if (TDSDTL && TDSDTL->USED()) return;
  TDSDTL = data::create_table(Symbol("TDSDTL"), data::unopened());
  if (!TDSDTL) return;
  entries_missing_ = false;
  entries_failure_.clear();
  data::open_as(*TDSDTL, open_in("TDS_NO", data::Access::ReadOnly, true), &entries_missing_, &entries_failure_);
}

bool TDSREGISTER::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  if (!PARAMWINDOW()) return true;  // made without a window: the caller runs it
  return report::TBWINREPORT::EXPOSE();
}

bool TDSREGISTER::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool TDSREGISTER::POSTINIT(ui::ParamWindowBase* window) {
  open_entries();
  return report::TBWINREPORT::POSTINIT(window);
}

bool TDSREGISTER::DESTROY(ui::ParamWindowBase* window) {
  if (TDSDTL && TDSDTL->USED()) TDSDTL->CLOSE();
  TDSDTL = {};
  return report::TBWINREPORT::DESTROY(window);
}

bool TDSREGISTER::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  auto text = [](long w) { return rt::make_ref<data::CHARACTERFS>(w); };
  auto amount = [] { return rt::make_ref<data::NUMERICFS>(13, 2); };
  SRNOCOL = ADDCOLUMN(Symbol("SRNOCOL"), captions("", "Sl", "No."), text(3), options(1));
  PANNOCOL = ADDCOLUMN(Symbol("PANNOCOL"), captions("Pan of", "the", "Deductee"), text(20), options(1));
  PARTYCOL = ADDCOLUMN(Symbol("PARTYCOL"), captions("", "Name OF the", "deductee"), text(30), options(1));
  ADDRESSCOL = ADDCOLUMN(Symbol("ADDRESSCOL"), captions("", "", "Address"), text(20), options(1));
  DATEPCOL = ADDCOLUMN(Symbol("DATEPCOL"), captions("Date of ", "payment", "credit"), rt::make_ref<data::DATEFSYY>(),
                       options(1));
  AMTPAIDCOL = ADDAMTCOLUMN(Symbol("AMTPAIDCOL"), captions("", "Amount", "paid"), amount(), options(2, true));
  RATECOL = ADDCOLUMN(Symbol("RATECOL"), captions("", "", "Rate"), text(7), options(2));
  AMTTDSCOL = ADDAMTCOLUMN(Symbol("AMTTDSCOL"), captions("", "TDS", "Amount"), amount(), options(2, true));
  CHALLANCOL = ADDCOLUMN(Symbol("CHALLANCOL"), captions("", "Challan", "No."), text(12), options(1));
  DATEBCOL = ADDCOLUMN(Symbol("DATEBCOL"), captions("", "", "Date"), rt::make_ref<data::DATEFSYY>(), options(1));
  BANKCOL = ADDCOLUMN(Symbol("BANKCOL"), captions("", "Bank", "Name"), text(20), options(1));
  UNDERCOL = ADDCOLUMN(Symbol("UNDERCOL"), captions("", "Under", "Sec"), text(6), options(1));
  return true;
}

bool TDSREGISTER::PRINTDETAILLINE(const Usual& serial, const Usual& pan, const Usual& name, const Usual& place,
                                  const Usual& paid_on, const Usual& paid, const Usual& rate, const Usual& tds,
                                  const Usual& challan, const Usual& deposited, const Usual& bank,
                                  const Usual& section) {
  SRNOCOL->VALUE(serial);
  PANNOCOL->VALUE(pan);
  PARTYCOL->VALUE(name);
  ADDRESSCOL->VALUE(place);
  DATEPCOL->VALUE(paid_on);
  AMTPAIDCOL->VALUE(paid);
  RATECOL->VALUE(rate);
  AMTTDSCOL->VALUE(tds);
  CHALLANCOL->VALUE(challan);
  DATEBCOL->VALUE(deposited);
  BANKCOL->VALUE(bank);
  UNDERCOL->VALUE(section);
  return QOUTCOLS(Symbol("DATA"));
}

// ============================================================ the run

bool TDSREGISTER::START() {
  rt::Ref<TDSREGISTER> keep(this);
  challan_total_ = 0;
  REPONAME = "TDS Return (From " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc() + ")";
  PRINTHEADING();
  data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SR", data::Access::ReadOnly, true));
  data::OpenedTable<data::accounting::ACADDRES> addresses(open_in("ACADD_SR", data::Access::ReadOnly, true));
  open_entries();
  // Entries that are there but cannot be read print no register of zeros.
  if (!(TDSDTL && TDSDTL->USED()) && !entries_missing_) {
    util::error_box("TDS Register: the TDS entry table could not be opened." +
                    (entries_failure_.empty() ? std::string() : "\r\n" + entries_failure_));
    PRINTOFF(true, {}, false);
    return true;
  }
  std::vector<RegisterRow> rows;
  if (TDSDTL && TDSDTL->USED()) rows = register_rows(*TDSDTL, DATEFROM, DATEUPTO);

  struct Challan {
    std::string bank, bsr, number;
    Date deposited;
    double tds = 0;
  };
  std::vector<Challan> challans;
  long serial = 1;
  for (const RegisterRow& r : rows) {
    if (!CONTINUED) break;
    std::string name, pan, place, bank;
    if (accounts && accounts->SEEK(Usual(r.party), Usual(false))) name = text_at(*accounts, "ACNAME");
    if (addresses && addresses->SEEK(Usual(r.party), Usual(false))) {
      pan = text_at(*addresses, "ACPAN");
      place = text_at(*addresses, "ACSTATION");
    }
    if (accounts && !util::is_blank(r.bank_code) && accounts->SEEK(Usual(r.bank_code), Usual(false)))
      bank = text_at(*accounts, "ACNAME");
    PRINTDETAILLINE(Usual(std::to_string(serial)), Usual(pan), Usual(name), Usual(place), Usual(r.date),
                    Usual(r.paid), Usual("10.00%"), Usual(r.tds), Usual(r.challan), Usual(r.deposited), Usual(bank),
                    Usual(""));
    ++serial;
    challans.push_back({bank, r.bsr, r.challan, r.deposited, r.tds});
  }
  PRINTTOTALS(1);
  PRINTDETAILLINE();
  QOUTROW();

  // The challan details, line by line.
  const auto rule = [this] { QOUTHZLINE(Usual(79L), {}, {}, {}, Usual(Array()), Usual(Symbol("NONE"))); };
  const Usual normal(Symbol("FONTNORMAL"));
  const auto cell = [&normal](bool first, TDSREGISTER& self, const std::string& text, long width, long align) {
    if (first) return self.QOUTROW(Usual(text), Usual(width), Usual(align), normal);
    return self.QQOUTROW(Usual(text), Usual(width), Usual(align), normal);
  };
  rule();
  const auto page = static_cast<std::size_t>(std::max(0L, PAGEWIDTH));
  QOUTROW(Usual(FONT.UL + padc("Challan Details", page) + FONT.UL_OFF), Usual(PAGEWIDTH), Usual(3L));
  QOUTROW();
  QOUTROW();
  QOUTROW(Usual(FONT.COMPRESS));
  cell(true, *this, pad_r("Bank Name", 20), 20, 1);
  cell(false, *this, pad_l("BRS Code", 10), 10, 1);
  cell(false, *this, pad_l("Challan No.", 13), 13, 1);
  cell(false, *this, pad_l("Date", 10), 10, 1);
  cell(false, *this, pad_l("Amount ", 15), 15, 2);
  cell(false, *this, pad_l("Sec", 13), 13, 1);
  rule();
  QOUTROW();
  double total = 0;
  for (const Challan& c : challans) {
    cell(true, *this, pad_r(c.bank, 20), 20, 1);
    cell(false, *this, pad_l(c.bsr, 10), 10, 1);
    cell(false, *this, pad_l(c.number, 13), 13, 1);
    cell(false, *this, pad_l(c.deposited.dtoc(), 10), 10, 1);
    cell(false, *this, pad_l(number_text(c.tds), 15), 15, 2);
    cell(false, *this, std::string(13, ' '), 13, 1);
    total = round2(total + c.tds);
  }
  rule();
  cell(true, *this, std::string(20, ' '), 20, 1);
  cell(false, *this, std::string(10, ' '), 10, 1);
  cell(false, *this, std::string(13, ' '), 13, 1);
  cell(false, *this, std::string(10, ' '), 10, 1);
  cell(false, *this, pad_l(number_text(total), 15), 15, 2);
  cell(false, *this, std::string(13, ' '), 13, 1);
  rule();
  challan_total_ = total;
  accounts.close();
  addresses.close();
  PRINTOFF(true, {}, false);
  return true;
}

// ============================================================ class

const rt::ClassInfo& TDSREGISTER::klass() {
  auto self = [](rt::Object& o) -> TDSREGISTER& { return static_cast<TDSREGISTER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TDSREGISTER", &report::fmtdoc::TBWINFMTREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TDSREGISTER>()); })
          .method("PRINTDETAILLINE",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : Usual(); };
                    return Usual(self(o).PRINTDETAILLINE(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6),
                                                         arg(7), arg(8), arg(9), arg(10), arg(11)));
                  })
          .access("SRNOCOL", [self](rt::Object& o) { return column_value(self(o).SRNOCOL); })
          .access("AMTPAIDCOL", [self](rt::Object& o) { return column_value(self(o).AMTPAIDCOL); })
          .access("AMTTDSCOL", [self](rt::Object& o) { return column_value(self(o).AMTTDSCOL); });
  return c;
}

void register_tds_register_class() { rt::register_class(TDSREGISTER::klass()); }

}  // namespace quim::accounting::statutory
