#include "accounting/chequelists/bankwalk.h"

#include "accounting/chequelists/listcommon.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "util/strings.h"

namespace quim::accounting::chequelists {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

LedgerLine ledger_line(data::DBFSERVER& g) {
  LedgerLine l;
  l.series = padded(text_at(g, "GLVTSERIES"), 3);
  l.number = padded(text_at(g, "GLVHNO"), 6);
  l.item = padded(text_at(g, "GLISNO"), 2);
  l.account = padded(text_at(g, "GLACISNO"), 7);
  l.reference = text_at(g, "GLREFVNO");
  l.date = date_at(g, "GLDATE");
  l.amount = number_at(g, "GLAMOUNT");
  return l;
}

namespace {

// Back on the kept line in order GL_AC however the walk ends.
class BackOnLine {
 public:
  explicit BackOnLine(data::DBFSERVER& g) : g_(g), recno_(g.RECNO()) {}
  ~BackOnLine() {
    try {
      g_.SETORDER(Usual("GL_AC"));
      g_.GOTO(recno_);
    } catch (...) {
    }
  }
  BackOnLine(const BackOnLine&) = delete;
  BackOnLine& operator=(const BackOnLine&) = delete;

 private:
  data::DBFSERVER& g_;
  std::int64_t recno_;
};

}  // namespace

std::vector<LedgerLine> lines_against(data::DBFSERVER& g, const LedgerLine& bank) {
  std::vector<LedgerLine> out;
  BackOnLine back(g);
  g.SETORDER(Usual("GL_SR"));
  const std::string voucher = bank.series + bank.number;
  auto same_voucher = [&] {
    return !g.EOF_() && padded(text_at(g, "GLVTSERIES"), 3) + padded(text_at(g, "GLVHNO"), 6) == voucher;
  };
  if (bank.series == "CB ") {
    if (!g.SEEK(Usual(voucher + bank.item))) return out;
    g.SKIP(1);
    if (same_voucher()) out.push_back(ledger_line(g));
    return out;
  }
  g.SEEK(Usual(voucher), Usual(true));
  for (; same_voucher(); g.SKIP(1)) {
    LedgerLine l = ledger_line(g);
    if (l.item == bank.item && l.account == bank.account) continue;
    out.push_back(std::move(l));
  }
  return out;
}

void each_bank_payment(
    data::DBFSERVER& ledger, const std::string& bank, rt::Date from, rt::Date upto,
    const std::function<bool()>& go,
    const std::function<void(const LedgerLine& payment, const std::vector<LedgerLine>& against)>& each) {
  ledger.SETORDER(Usual("GL_AC"));
  ledger.SEEK(Usual(bank + from.dtos()), Usual(true));
  for (; go() && !ledger.EOF_(); ledger.SKIP(1)) {
    const LedgerLine line = ledger_line(ledger);
    if (line.account != bank || upto < line.date) break;
    if (!(line.amount > 0)) continue;
    each(line, lines_against(ledger, line));
  }
}

data::DBFSERVER* ChequeLedger::reading() {
  if (!get() && !open()) report_unreadable("GRLEDGER", failure());
  return get();
}

bool ChequeLedger::open() {
  close();
  if (!table_.open(data::create_table(rt::Symbol("GRLEDGER"), data::unopened()),
                   open_in("GL_AC", data::Access::ReadOnly, true))) {
    failure_ = table_.failure();
    return failure_.empty();
  }
  table_->SUSPENDNOTIFICATION();
  return true;
}

void ChequeLedger::close() {
  if (table_) table_->RESETNOTIFICATION();
  table_.reset();
  failure_.clear();
}

}  // namespace quim::accounting::chequelists
