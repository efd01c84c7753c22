#include "sample/cheques.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounting/pdc/pdcrules.h"
#include "accounting/pdc/pdcwrite.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/dbfcheck.h"
#include "data/opened_table.h"
#include "sample/sample.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::sample {

namespace {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("the post-dated cheques: " + what); }

using money::round2;

struct OpenBill {
  accounting::pdc::ChequeLine line;
};

// The open bills of the parties, oldest first: debits (customers' bills)
// and credits (suppliers' bills) apart.
void read_open_bills(std::map<std::string, std::vector<accounting::pdc::ChequeLine>>& owed_to_us,
                     std::map<std::string, std::vector<accounting::pdc::ChequeLine>>& owed_by_us) {
  // The parties: customers (schedule 3) and suppliers (schedule 4).
  std::map<std::string, long> schedule_of;
  {
    data::OpenAs by_code;
    by_code.order = Usual("AC_SR");
    data::OpenedTable<data::DBFSERVER> a(data::create_table(Symbol("ACCOUNT"), data::unopened()), by_code);
    if (!a) fail("the account table could not be opened");
    for (a->GOTOP(); !a->EOF_(); a->SKIP(1))
      schedule_of[padded(text_at(*a, "ACISNO"), 7)] = static_cast<long>(number_at(*a, "ACSCISNO"));
  }
  data::OpenAs how;
  how.order = Usual("GL_AC");
  data::OpenedTable<data::accounting::GRLEDGER> g(how);
  if (!g) fail("the ledger could not be opened");
  for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
    const std::string series = padded(text_at(*g, "GLVTSERIES"), 3);
    const std::string number = padded(text_at(*g, "GLVHNO"), 6);
    const std::string account = padded(text_at(*g, "GLACISNO"), 7);
    if (series == "CB " || number[0] == ' ' || util::trim(account) == "BANK" || util::trim(account) == "CASH") continue;
    const double due = round2(number_at(*g, "GLAMOUNT") + number_at(*g, "GLLINK") + number_at(*g, "GLLINKED"));
    if (std::fabs(due) <= money::kTolerance) continue;
    const long schedule = schedule_of.count(account) ? schedule_of[account] : 0;
    if (!((schedule == 3 && due < 0) || (schedule == 4 && due > 0))) continue;
    accounting::pdc::ChequeLine l;
    l.bill_series = series;
    l.bill_number = number;
    l.bill_line = padded(text_at(*g, "GLISNO"), 2);
    const std::string reference = util::trim(text_at(*g, "GLREFVNO"));
    l.bill_no = static_cast<long>(util::RVAL(reference.empty() ? number : reference)) % 1000000;
    l.bill_date = date_at(*g, "GLDATE");
    l.bill_amount = number_at(*g, "GLAMOUNT");
    (due < 0 ? owed_to_us : owed_by_us)[account].push_back(l);
  }
}

void add_header(data::DBFSERVER& h, const char* series, long entry, Date date, const std::string& account,
                double amount, const std::string& cheque, Date cheque_date, const std::string& bank) {
  const bool ok = data::accounting::append_row(
      h, "A sample cheque could not be added.",
      [&] {
        h.FIELDPUT(Usual("PDCSR"), Usual(series));
        h.FIELDPUT(Usual("PDCSEQNO"), Usual(entry));
        h.FIELDPUT(Usual("PDCDATE"), Usual(date));
        h.FIELDPUT(Usual("PDCACISNO"), Usual(account));
        h.FIELDPUT(Usual("PDCAMTRECD"), Usual(amount));
        h.FIELDPUT(Usual("PDCREBATE"), Usual(0.0));
        h.FIELDPUT(Usual("PDCINTR"), Usual(0.0));
        h.FIELDPUT(Usual("PDCCHQNO"), Usual(padded(cheque, 10)));
        h.FIELDPUT(Usual("PDCCHQDT"), Usual(cheque_date));
        h.FIELDPUT(Usual("PDCBANK"), Usual(padded(bank, 40)));
        h.FIELDPUT(Usual("PDCPRESENT"), Usual(false));
        h.FIELDPUT(Usual("PDCTYPE"), Usual("B"));
      },
      "Writing a sample post-dated cheque");
  if (!ok) fail("the cheque header could not be written");
}

}  // namespace

ChequeSummary write_pending_cheques(Date end, std::uint64_t seed) {
  ChequeSummary out;
  if (!data::check_tables({{"PDCHDR", ""}, {"PDCDTL", ""}, {"CHQISSUE", ""}}, false))
    fail("the cheque tables could not be made");
  Random rng(seed ^ 0x9dc0ULL);
  std::map<std::string, std::vector<accounting::pdc::ChequeLine>> customers, suppliers;
  read_open_bills(customers, suppliers);

  // The cheque book of the bank account: leaves 100001 on.
  {
    data::OpenedTable<data::DBFSERVER> book(data::create_table(Symbol("CHQISSUE"), data::unopened()), {});
    if (!book) fail("the cheque book could not be opened");
    for (long n = 1; n <= 12; ++n) {
      const bool ok = data::accounting::append_row(
          *book, "A cheque-book leaf could not be added.",
          [&] {
            book->FIELDPUT(Usual("CHQSEQNO"), Usual(n));
            book->FIELDPUT(Usual("CHQNO"), Usual(std::to_string(100000 + n)));
            book->FIELDPUT(Usual("CHQBACISNO"), Usual("BANK   "));
          },
          "Writing the sample cheque book");
      if (!ok) fail("the cheque book could not be written");
    }
  }

  data::OpenAs by_key;
  by_key.order = Usual("GL_SR");
  data::OpenedTable<data::accounting::GRLEDGER> ledger(by_key);
  data::OpenAs links_how;
  links_how.order = Usual("LINK_SR");
  data::OpenedTable<data::DBFSERVER> links(data::create_table(Symbol("LINK"), data::unopened()), links_how);
  data::OpenedTable<data::DBFSERVER> headers(data::create_table(Symbol("PDCHDR"), data::unopened()), {});
  if (!ledger || !links || !headers) fail("the ledger, links or cheque headers could not be opened");

  auto write = [&](const char* series, long entry, const std::string& account,
                   std::vector<accounting::pdc::ChequeLine> lines, const std::string& cheque, const std::string& bank) {
    const bool receipt = accounting::pdc::is_receipt(series);
    double total = 0;
    for (auto& l : lines) {
      // The whole open amount of the bill, as a user would allocate it.
      data::OpenedTable<data::accounting::GRLEDGER> g(by_key);
      g->SEEK(Usual(accounting::pdc::bill_key(l)));
      const double due = round2(number_at(*g, "GLAMOUNT") + number_at(*g, "GLLINK") + number_at(*g, "GLLINKED"));
      l.due = std::fabs(due);
      l.received = std::fabs(due);
      total += l.received;
    }
    accounting::pdc::BillHold held(*ledger);
    std::vector<std::string> keys;
    for (const auto& l : lines) keys.push_back(accounting::pdc::bill_key(l));
    if (std::string why = held.take(keys); !why.empty()) fail(why);
    if (accounting::Posted p = accounting::pdc::write_cheque_lines(series, entry, lines, *ledger, held, *links); !p)
      fail(p.reason);
    const Date cheque_date = end + rng.between(5, 40);
    add_header(*headers, series, entry, end - rng.between(0, 10), account, round2(total), cheque, cheque_date, bank);
    if (!receipt)
      accounting::pdc::mark_leaf({cheque, cheque_date, round2(total), account, "", "", series,
                                  accounting::pdc::entry_key(entry)});
    out.lines += static_cast<long>(lines.size());
  };

  const std::vector<std::string> banks{"STATE BANK, MAIN ROAD", "CITY CO-OP BANK, MARKET", "UNITED BANK, STATION ROAD"};
  std::string own_bank = "BANK";
  {
    data::OpenAs by_code;
    by_code.order = Usual("AC_SR");
    data::OpenedTable<data::DBFSERVER> accounts(data::create_table(Symbol("ACCOUNT"), data::unopened()), by_code);
    if (accounts && accounts->SEEK(Usual("BANK   "))) own_bank = util::trim(text_at(*accounts, "ACNAME"));
  }
  long entry = 0;
  for (const auto& [account, bills] : customers) {
    if (entry == 5) break;
    std::vector<accounting::pdc::ChequeLine> lines(bills.begin(), bills.begin() + std::min<std::size_t>(2, bills.size()));
    ++entry;
    write("Rp ", entry, account, lines, std::to_string(rng.between(300000, 399999)), rng.pick(banks));
    ++out.received;
  }
  entry = 0;
  for (const auto& [account, bills] : suppliers) {
    if (entry == 3) break;
    std::vector<accounting::pdc::ChequeLine> lines(bills.begin(), bills.begin() + 1);
    ++entry;
    write("Ip ", entry, account, lines, std::to_string(100000 + entry), own_bank);
    ++out.issued;
  }
  return out;
}

}  // namespace quim::sample
