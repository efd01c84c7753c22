// The six default registers of a principal: receipt, sales, distribution
// sales, the third invoice kind's sales, sales summary and purchase. A
// missing one is created with its columns; an existing one only gets its
// name written again (its columns are the user's).
#include <string>
#include <vector>

#include "data/accounting/books.h"
#include "inventory/taxcodes.h"
#include "maintenance/defaults/defaults.h"
#include "maintenance/defaults/seeding.h"
#include "maintenance/defaults/steps.h"
#include "maintenance/defaults/texts.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/strings.h"

namespace quim::maintenance::defaults {

using data::accounting::BKDETAIL;
using data::accounting::BKTYPE;
using rt::Usual;

namespace {

constexpr std::size_t kNameWidth = 30;     // BKNAME
constexpr std::size_t kCaptionWidth = 20;  // BDCOLDESC

struct Column {
  std::string row, type, account;
  int schedule = 0;
  std::string debit, credit, caption;
  int width = 0;
};

// The header fields of a new book that differ between the six.
struct Header {
  std::string code, name, series, block, window;
  bool date = true, voucher = true, account_name = true, account_station = true;
  int station_length = 15, account_length = 30;
  bool particulars = false, net_flag = true;
  int net_width = 12;
  std::string date_caption = "Date ", voucher_caption = "BillNo", account_caption = "Customer Name",
              station_caption = "Place", particulars_caption, net_caption = "Net Amount";
  std::vector<Column> columns;
};

std::string cut(std::string text, std::size_t width) { return text.substr(0, std::min(text.size(), width)); }

struct BookSettings {
  std::string c, alias, third, cash, rate1, rate2;
  std::string rebate, interest, other, freight, octroi;
};

BookSettings book_settings() {
  BookSettings b;
  b.c = settings::has_vxconst() ? settings::vxconst().PCOMP.substr(0, 1) : std::string("1");
  if (b.c.empty()) b.c = "1";
  b.alias = principal_alias();
  b.cash = settings::global_text("CASH");
  b.rate1 = util::trim(inventory::rate_text(inventory::vat_rate_setting("TAXRATE4")));
  b.rate2 = util::trim(inventory::rate_text(inventory::vat_rate_setting("TAXRATE12")));
  if (settings::has_sysconst()) {
    const settings::SYSCONSTCLASS& s = settings::sysconst();
    b.third = util::trim(s.PKINVNAME);
    b.rebate = s.REBATEAC;
    b.interest = s.INTRAC;
    b.other = s.OTH_AC;
    b.freight = s.FREIGHT_AC;
    b.octroi = s.OCT_AC;
  }
  return b;
}

bool filled(const std::string& code) { return !util::trim(code).empty(); }
// OTH_AC names a freight account unless it is a sundry ("S...") code.
bool other_freight(const std::string& code) { return filled(code) && code[0] != 'S'; }

std::vector<Column> sales_columns(const BookSettings& b, bool with_cash) {
  std::vector<Column> v;
  if (with_cash) v.push_back({"01", "A", b.cash, 0, "Y", "B", "Cash Sales", 11});
  const std::string r1 = b.rate1 + "%", r2 = b.rate2 + "%";
  v.push_back({"02", "A", "SVAT0", 0, "B", "Y", "Tax Paid", 11});
  v.push_back({"03", "A", "SVAT1", 0, "B", "Y", "Taxable " + r1, 12});
  v.push_back({"04", "A", "SVAT2", 0, "B", "Y", "Taxable " + r2, 12});
  v.push_back({"05", "A", "OVAT1", 0, "B", "Y", "OutPut Tax " + r1, 12});
  v.push_back({"06", "A", "OVAT2", 0, "B", "Y", "OutPut Tax " + r2, 12});
  v.push_back({"07", "A", "SVAT1R", 0, "B", "Y", "(MRP) Reim. " + r1, 12});
  v.push_back({"08", "A", "SVAT2R", 0, "B", "Y", "(MRP) Reim. " + r2, 12});
  v.push_back({"09", "A", "OVAT1R", 0, "B", "Y", "(MRP)Tax Reim. " + r1, 12});
  v.push_back({"10", "A", "OVAT2R", 0, "B", "Y", "(MRP)Tax Reim. " + r2, 12});
  return v;
}

std::vector<Header> default_books(const BookSettings& b) {
  const std::string& c = b.c;
  const std::string& al = b.alias;
  std::vector<Header> books;

  Header rr;
  rr.code = "RR";
  rr.name = "Receipt Register " + al;
  rr.series = "Rc";
  rr.net_flag = false;
  rr.net_width = 10;
  rr.voucher_caption = "RcptNo";
  rr.net_caption = "Credit to Party";
  rr.columns = {{"01", "A", b.cash, 0, "Y", "B", "Cash Recd.", 10},
                {"02", "A", "BANK", 0, "Y", "B", "Cheque/DD", 11},
                {"03", "A", b.rebate, 0, "Y", "B", "Rebate", 10},
                {"04", "A", b.interest, 0, "B", "Y", "Interest", 10}};
  books.push_back(rr);

  Header sales;
  sales.code = c + "C";
  sales.name = "Sales Register " + al;
  sales.series = c + "CC";
  sales.date = false;
  sales.net_caption = "Credit Sales";
  if (const KindTexts* t = texts_of(book_texts(), "C")) {
    sales.block = t->block;
    sales.window = t->window;
  }
  sales.columns = sales_columns(b, true);
  if (other_freight(b.other)) sales.columns.push_back({"11", "A", b.other, 0, "Y", "B", "Freight", 8});
  books.push_back(sales);

  auto distribution_like = [&](Header h) {
    h.columns = sales_columns(b, true);
    if (filled(b.freight)) h.columns.push_back({"11", "A", b.freight, 0, "Y", "B", "Freight", 8});
    if (filled(b.octroi)) h.columns.push_back({"12", "A", b.octroi, 0, "Y", "B", "Octroi", 8});
    return h;
  };
  Header dist;
  dist.code = c + "S";
  dist.name = "Distribution Sales Register " + al;
  dist.series = c + "SS";
  books.push_back(distribution_like(dist));

  if (!b.third.empty()) {
    Header third;
    third.code = c + "A";
    third.name = "Sales Register " + b.third + " " + al;
    third.series = c + "AA";
    third.date_caption = "Date  ";
    books.push_back(distribution_like(third));
  }

  Header summary;
  summary.code = c + "M";
  summary.name = "Sales Summary " + al;
  summary.voucher = summary.account_name = summary.account_station = false;
  summary.station_length = 20;
  summary.account_length = 40;
  summary.voucher_caption = summary.account_caption = summary.station_caption = "";
  summary.net_caption = "Total";
  summary.columns = {{"01", "S", std::string(5, ' '), 13, "B", "Y", "Total Sales", 12}};
  for (Column& col : sales_columns(b, false)) summary.columns.push_back(col);
  if (other_freight(b.other)) summary.columns.push_back({"11", "A", b.other, 0, "Y", "B", "Freight", 8});
  books.push_back(summary);

  Header purchase;
  purchase.code = c + "P";
  purchase.name = "Purchase Register " + al;
  purchase.series = c + "PP";
  purchase.account_length = 40;
  purchase.particulars = true;
  purchase.net_flag = false;
  purchase.account_caption = "Supplier Name";
  purchase.particulars_caption = "Purchase Bill No. & Date";
  if (const KindTexts* t = texts_of(book_texts(), "P")) {
    purchase.block = t->block;
    purchase.window = t->window;
  }
  const std::string r1 = b.rate1 + "%", r2 = b.rate2 + "%";
  purchase.columns = {{"01", "A", "PVAT1", 0, "B", "Y", "Taxable " + r1, 12},
                      {"02", "A", "PVAT2", 0, "B", "Y", "Taxable " + r2, 12},
                      {"03", "A", "PVAT0", 0, "B", "Y", "Tax Paid", 11}};
  books.push_back(purchase);
  return books;
}

void fill_header(BKTYPE& t, const Header& h) {
  auto put = [&t](const char* f, const Usual& v) { t.FIELDPUT(Usual(f), v); };
  put("BKISNO", Usual(h.code));
  put("BKNAME", Usual(cut(h.name, kNameWidth)));
  put("BKTYPE", Usual("M"));
  put("BKVTSERIES", Usual(h.series));
  put("BKPAGESKIP", Usual(false));
  put("BKBLOCK", Usual(h.block));
  put("BKWBLOCK", Usual(h.window));
  put("BKPRNDATE", Usual(h.date));
  put("BKPRNVNO", Usual(h.voucher));
  put("BKPRNREFNO", Usual(false));
  put("BKPRNREFDT", Usual(false));
  put("BKPRNACNM", Usual(h.account_name));
  put("BKPRNACST", Usual(h.account_station));
  put("BKPRNSTLEN", Usual(static_cast<long>(h.station_length)));
  put("BKPRNACLEN", Usual(static_cast<long>(h.account_length)));
  put("BKPRNPART", Usual(h.particulars));
  put("BKPRNNET", Usual(true));
  put("BKPRNNETFL", Usual(h.net_flag));
  put("BKPRNNETCW", Usual(static_cast<long>(h.net_width)));
  put("BKDTCD", Usual(h.date_caption));
  put("BKVNOCD", Usual(h.voucher_caption));
  put("BKACCD", Usual(h.account_caption));
  put("BKSTCD", Usual(h.station_caption));
  put("BKPARTCD", Usual(h.particulars_caption));
  put("BKPARTFL", Usual(h.particulars));
  put("BKNETCD", Usual(h.net_caption));
}

}  // namespace

void add_default_books(BKTYPE& books, BKDETAIL& columns, SeedReport& report) {
  Seeding seed(books, "the book designs", report);
  Seeding column_seed(columns, "the book columns", report);
  for (const Header& h : default_books(book_settings())) {
    const std::string key = key_of(h.code, 2);
    const std::string name = cut(h.name, kNameWidth);
    const Seeded done = seed.add_when_missing(key, [&] {
      if (!column_seed.lock()) return false;
      const std::string what = "Adding the book " + h.code;
      if (!data::accounting::append_row(books, what + ": the row could not be appended",
                                        [&] { fill_header(books, h); }, what))
        return false;
      bool all = true;
      for (const Column& col : h.columns)
        all &= columns.APPENDRECORD(h.code, col.row, col.type, col.account, col.schedule, col.debit, col.credit,
                                    cut(col.caption, kCaptionWidth), col.width, "");
      if (!all) report.add("Some columns of the book " + h.code + " could not be written.");
      return true;
    });
    if (done != Seeded::Present) continue;
    if (util::rtrim(data::inventory::text_of(books.FIELDGET(Usual("BKNAME")))) == util::rtrim(name)) continue;
    if (!data::inventory::write_row(books, [&] { books.FIELDPUT(Usual("BKNAME"), Usual(name)); },
                                    "Naming the book " + h.code))
      report.add("The name of the book " + h.code + " could not be written.");
  }
}

}  // namespace quim::maintenance::defaults
