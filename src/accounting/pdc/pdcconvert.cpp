#include "accounting/pdc/pdcconvert.h"

#include <chrono>
#include <cmath>

#include "accounting/billlinks.h"
#include "accounting/ledgerpost.h"
#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::pdc {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {


// A number as a narration shows it: width 12, two decimals, trimmed.
std::string amount_text(double v) { return util::trim(util::TRANS(Usual(v), "999999999.99")); }

enum class Outcome { Converted, Skipped, Stop };
struct Step {
  Outcome outcome;
  std::string text;  // the voucher line when converted, else the reason
};
Step skip(std::string why) { return {Outcome::Skipped, std::move(why)}; }

// The open tables of one run.
struct Books {
  data::OpenedTable<data::DBFSERVER> headers{data::create_table(Symbol("PDCHDR"), data::unopened()),
                                             open_in("PDC_NO")};
  data::OpenedTable<data::DBFSERVER> details{data::create_table(Symbol("PDCDTL"), data::unopened()),
                                             open_in("PD2_NO", data::Access::Shared, true)};
  data::OpenedTable<data::accounting::LINK> links{open_in("LINK_SR", data::Access::Shared, true)};
  data::OpenedTable<data::accounting::VHEADER> vouchers{open_in("VH_SR")};
  data::OpenedTable<data::DBFSERVER> leaves{data::create_table(Symbol("CHQISSUE"), data::unopened()),
                                            open_in("CH_NO", data::Access::Shared, true)};
  data::OpenedTable<data::accounting::ACCOUNT> accounts{open_in("AC_SR")};
  data::OpenedTable<data::accounting::GRLEDGER> ledger{open_in("GL_SR")};

  std::string failure() const {
    auto why = [](const char* table, const auto& t) -> std::string {
      if (t || t.missing()) return {};
      return std::string("The table ") + table + " could not be opened" +
             (t.failure().empty() ? std::string(".") : ": " + t.failure());
    };
    for (const std::string& w : {why("PDCHDR", headers), why("PDCDTL", details), why("LINK", links),
                                 why("VHEADER", vouchers), why("CHQISSUE", leaves), why("ACCOUNT", accounts),
                                 why("GRLEDGER", ledger)})
      if (!w.empty()) return w;
    if (!headers) return "There is no post-dated cheque register (PDCHDR).";
    return {};
  }
};

// A bill row of the cheque and the link it keeps.
struct BillRow {
  std::string serial;  // PD2ISNO
  std::string bill;    // "S  -000123" as the narration lists it
  std::int64_t link_recno = 0;
  double link_amount = 0;
};

Step convert_one(Books& b, const ConversionRequest& r, const ChequeRow& c, int factor, data::GLOBALTABLE& node) {
  const std::string key = cheque_key(r.register_series, c.entry);
  data::DBFSERVER& h = *b.headers;
  h.SETORDER(Usual("PDC_NO"));
  if (!h.SEEK(Usual(key))) return skip("it is no longer in the register");
  HeldRecords header_lock(h);
  if (!header_lock.take(h.RECNO())) return skip("it is in use at another station");
  if (h.FIELDGET(Usual("PDCPRESENT")).is_logic() && h.FIELDGET(Usual("PDCPRESENT")).as_logic())
    return skip("it has been converted already");
  const std::string party = padded(text_at(h, "PDCACISNO"), 7);
  if (party == kCancelledAccount) return skip("it has been cancelled");
  const bool received = factor == 1;
  const std::string cheque_no = text_at(h, "PDCCHQNO");
  const double amount = round2(received ? number_at(h, "PDCAMTRECD") : c.amount);
  const double rebate = round2(number_at(h, "PDCREBATE")), interest = round2(number_at(h, "PDCINTR"));
  std::string bank = padded(r.bank, 7);
  if (!received) {
    bank.clear();
    if (b.leaves && !util::trim(cheque_no).empty() && b.leaves->SEEK(Usual(padded(cheque_no, 10))))
      bank = padded(text_at(*b.leaves, "CHQBACISNO"), 7);
    if (util::trim(bank).empty())
      return skip("its cheque " + util::trim(cheque_no) + " has no leaf with a bank in the cheque-book register");
  }
  if (!(amount > 0)) return skip("its amount is not above zero");

  // The bill rows and their links, each link locked before anything moves.
  std::vector<BillRow> rows;
  std::string bills;
  HeldRecords link_locks(*b.links);
  if (b.details) {
    data::DBFSERVER& d = *b.details;
    d.SETORDER(Usual("PD2_NO"));
    for (d.SEEK(Usual(key), Usual(true)); !d.EOF_(); d.SKIP(1)) {
      if (padded(text_at(d, "PD2SR"), 3) + util::pad_left(std::to_string(static_cast<long>(number_at(d, "PD2SEQNO"))), 6, '0') != key)
        break;
      BillRow row;
      row.serial = padded(text_at(d, "PD2ISNO"), 2);
      row.bill = padded(text_at(d, "PD2BILLSR"), 3) + "-" +
                 util::pad_left(std::to_string(static_cast<long>(number_at(d, "PD2BILLNO"))), 6, '0');
      if (b.links && b.links->SEEK(Usual(key + row.serial))) {
        row.link_recno = b.links->RECNO();
        if (!link_locks.take(row.link_recno)) return skip("a bill link of it is in use at another station");
        row.link_amount = number_at(*b.links, "LINKAMOUNT");
      }
      bills += (bills.empty() ? "" : ",") + row.bill;
      rows.push_back(std::move(row));
    }
  }
  double allocated = 0;
  for (const BillRow& row : rows) allocated += -factor * row.link_amount;
  const double credited = round2(amount + rebate - interest);
  if (money::less(credited, round2(allocated)))
    return skip("its amount " + amount_text(amount) + " is below the " + amount_text(allocated) +
                " allocated to its bills");

  // Every account of the voucher must be there.
  std::vector<std::string> accounts{bank, party};
  if (rebate != 0) accounts.push_back(padded(r.rebate_account, 7));
  if (interest != 0) accounts.push_back(padded(r.interest_account, 7));
  for (const std::string& a : accounts)
    if (util::trim(a).empty() || !b.accounts->SEEK(Usual(a)))
      return skip("the account " + util::trim(a) + " is not in the account table");
  b.accounts->SEEK(Usual(party));
  const std::string name = util::rtrim(text_at(*b.accounts, "ACNAME"));

  // The number, reserved among the stations; without one the run stops.
  const std::string series = vouchers::series_key(r.voucher_series);
  long number = vouchers::next_voucher_number(*b.vouchers, series).number;
  if (std::string why = vouchers::reserve_number(node, *b.vouchers, r.holder, series, number); !why.empty())
    return {Outcome::Stop, "No voucher number could be reserved for cheque " + util::trim(cheque_no) + ": " + why};
  const std::string vno = vouchers::number_text(number);
  bool spent = false;
  if (voucher_in_ledger(*b.ledger, series, vno)) {
    vouchers::release_number(node, r.holder, true, series, number, false);
    return {Outcome::Stop, voucher_in_ledger_refusal(series, vno)};
  }
  struct Release {
    data::GLOBALTABLE& node;
    const ConversionRequest& r;
    const std::string& series;
    long number;
    bool& spent;
    ~Release() {
      try {
        vouchers::release_number(node, r.holder, true, series, number, spent);
      } catch (...) {
      }
    }
  } release{node, r, series, number, spent};

  const std::string main_line("\x80\x80"), party_line("\x80\x81");
  const std::string narration = cheque_narration(cheque_no, date_at(h, "PDCDATE"), text_at(h, "PDCBANK"));
  const bool by_bills = !received || util::trim(text_at(h, "PDCTYPE")) == "B";
  const std::string line_narration = narration + " recd against " + (by_bills ? " bill nos. " + bills : " on A/c.");
  std::string party_narration = line_narration;
  if (rebate != 0) party_narration += "(Rebate Allowed " + amount_text(rebate) + ")";
  if (interest != 0) party_narration += "(Interest Charged " + amount_text(interest) + ")";

  Voucher v;
  v.series = series;
  v.number = vno;
  v.date = r.voucher_date;
  v.narration = narration;
  v.accounts = {bank, party};
  v.amounts = {round2(-amount * factor), round2(credited * factor)};
  std::vector<std::string> line_narrations{line_narration, party_narration};
  std::vector<std::string> references{"", padded(cheque_no, 10)};
  std::vector<std::string> numbers{main_line, party_line};
  std::string last = party_line;
  if (rebate != 0) {
    last = util::NEXTISNO(last);
    v.accounts.push_back(padded(r.rebate_account, 7));
    v.amounts.push_back(round2(-rebate * factor));
    line_narrations.push_back("Rebate Allowed to " + name);
    references.push_back("");
    numbers.push_back(last);
  }
  if (interest != 0) {
    last = util::NEXTISNO(last);
    v.accounts.push_back(padded(r.interest_account, 7));
    v.amounts.push_back(round2(interest * factor));
    line_narrations.push_back("Interest charged from " + name);
    references.push_back("");
    numbers.push_back(last);
  }
  v.line_narrations = line_narrations;
  v.references = references;
  v.line_numbers = numbers;

  // The cheque is marked first: a voucher that goes missing later is found
  // by the re-posting, which returns the cheque to pending.
  auto mark = [&](bool converted) {
    if (converted) {
      h.FIELDPUT(Usual("PDCPRESENT"), Usual(true));
      h.FIELDPUT(Usual("PDCGLVTSR"), Usual(series));
      h.FIELDPUT(Usual("PDCGLVHNO"), Usual(vno));
      h.FIELDPUT(Usual("PDCGLISNO"), Usual(party_line));
      if (!received) {
        h.FIELDPUT(Usual("PDCAMTRECD"), Usual(amount));
        h.FIELDPUT(Usual("PDCTYPE"), Usual("B"));
        h.FIELDPUT(Usual("PDCCHQDT"), Usual(r.voucher_date));
      }
    } else {
      h.FIELDPUT(Usual("PDCPRESENT"), Usual(false));
      for (const char* f : {"PDCGLVTSR", "PDCGLVHNO", "PDCGLISNO"}) h.FIELDPUT(Usual(f), Usual(""));
    }
    return h.COMMIT();
  };
  if (!mark(true)) return skip("it could not be marked converted");
  if (Posted p = LEDGERPOST(v); !p) {
    mark(false);
    return skip("its voucher could not be written: " + p.reason);
  }
  b.vouchers->UPDATERECORD(true, series, vno, r.voucher_date, "PDC-" + util::pad_left(std::to_string(c.entry), 6, '0'),
                           r.voucher_date, std::fabs(credited), "", std::nullopt);

  // The links move onto the party line, whose GLLINK takes their total.
  double moved = 0;
  for (const BillRow& row : rows) {
    if (!row.link_recno) continue;
    b.links->GOTO(row.link_recno);
    b.links->FIELDPUT(Usual("LINKGLSR"), Usual(series));
    b.links->FIELDPUT(Usual("LINKGLVN"), Usual(vno));
    b.links->FIELDPUT(Usual("LINKGLIS"), Usual(party_line));
    b.links->COMMIT();
    moved += row.link_amount;
  }
  if (moved != 0) {
    data::accounting::GRLEDGER& g = *b.ledger;
    g.SETORDER(Usual("GL_SR"));
    if (g.SEEK(Usual(series + vno + party_line)) && g.RECLOCK()) {
      g.FIELDPUT(Usual("GLLINK"), Usual(round2(number_at(g, "GLLINK") + moved)));
      g.COMMITANDUNLOCK();
    }
    GLLINKUPD(false, series, vno, party_line);
  }
  spent = true;
  return {Outcome::Converted, util::rtrim(series) + "-" + vno};
}

}  // namespace

bool voucher_in_ledger(data::DBFSERVER& ledger, std::string_view series, std::string_view number) {
  util::PreservedServer keep(ledger);
  ledger.SETORDER(Usual("GL_SR"));
  const std::string key = padded(series, 3) + padded(number, 6);
  ledger.SEEK(Usual(key), Usual(true));
  return !ledger.EOF_() && padded(text_at(ledger, "GLVTSERIES"), 3) + padded(text_at(ledger, "GLVHNO"), 6) == key;
}

std::string voucher_in_ledger_refusal(std::string_view series, std::string_view number) {
  return "Voucher No. " + util::trim(series) + "-" + std::string(number) +
         " is in the ledger without its voucher header; no voucher is written over it.";
}

HeldRecords::~HeldRecords() {
  for (std::int64_t r : held_) {
    try {
      s_.UNLOCK(r);
    } catch (...) {
    }
  }
}

bool HeldRecords::take(std::int64_t recno) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (s_.RLOCK(recno)) {
      held_.push_back(recno);
      return true;
    }
    data::pause_for_lock(std::chrono::seconds(1));
  }
  return false;
}

int series_factor(std::string_view register_series) { return util::trim(register_series) == "Rp" ? 1 : -1; }

std::string cheque_key(std::string_view register_series, long entry) {
  return padded(register_series, 3) + util::pad_left(std::to_string(entry), 6, '0');
}

std::string run_holder(std::string_view machine_id) {
  std::string id(machine_id);
  if (!id.empty()) id[0] = static_cast<char>((static_cast<unsigned char>(id[0]) + 128) % 256);
  return id;
}

bool cheque_offered(const ChequeFacts& c, std::string_view register_series, rt::Date cutoff, bool show_all) {
  const std::string series = util::trim(c.series);
  const std::string dated = c.cheque_date.empty() ? std::string() : c.cheque_date.dtos();
  const std::string cut = cutoff.empty() ? std::string() : cutoff.dtos();
  const bool due = dated <= cut;
  bool offered = util::trim(register_series) == "Rp" ? (due || (c.entry < 0 && series == "Rp"))
                                                    : ((c.cheque_date.empty() || due) && series == "Ip");
  offered = offered && padded(c.account, 7) != kCancelledAccount &&
            std::string(register_series).find(padded(c.series, 3)) != std::string::npos &&
            (show_all || !c.converted);
  return offered;
}

std::vector<ChequeRow> offered_cheques(std::string_view register_series, rt::Date cutoff, bool show_all,
                                       std::string* failure) {
  std::vector<ChequeRow> out;
  data::OpenAs how = open_in("PDC_CHDT");
  how.access = data::Access::ReadOnly;
  data::OpenedTable<data::DBFSERVER> h(data::create_table(Symbol("PDCHDR"), data::unopened()), how);
  data::OpenAs names = open_in("AC_SR");
  names.access = data::Access::ReadOnly;
  data::OpenedTable<data::accounting::ACCOUNT> accounts(names);
  if (!h) {
    if (failure)
      *failure = h.missing() ? "There is no post-dated cheque register (PDCHDR)."
                             : "The cheque register (PDCHDR) could not be read: " + h.failure();
    return out;
  }
  util::NotificationPause pause(*h);
  for (h->GOTOP(); !h->EOF_(); h->SKIP(1)) {
    ChequeFacts f;
    f.series = text_at(*h, "PDCSR");
    f.entry = static_cast<long>(number_at(*h, "PDCSEQNO"));
    f.account = text_at(*h, "PDCACISNO");
    f.cheque_date = date_at(*h, "PDCCHQDT");
    const Usual present = h->FIELDGET(Usual("PDCPRESENT"));
    f.converted = present.is_logic() && present.as_logic();
    if (!cheque_offered(f, register_series, cutoff, show_all)) continue;
    ChequeRow row;
    row.entry = f.entry;
    row.account = padded(f.account, 7);
    if (accounts && accounts->SEEK(Usual(row.account))) row.account_name = util::rtrim(text_at(*accounts, "ACNAME"));
    row.cheque_no = text_at(*h, "PDCCHQNO");
    row.amount = number_at(*h, "PDCAMTRECD");
    row.converted = f.converted;
    out.push_back(std::move(row));
  }
  return out;
}

std::string voucher_type_refusal(const vouchers::VoucherType& t, std::string_view bank, std::string_view bank_name,
                                 bool bank_checked, bool refuse_debit_master) {
  const std::string master = util::trim(t.account);
  if (master.empty()) return {};
  if (refuse_debit_master && t.account_debit) return "Master A/c of Voucher type can not Credited";
  if (bank_checked && !t.account_editable && padded(master, 7) != padded(bank, 7))
    return "Master A/c of Voucher type is not " + util::trim(bank_name);
  return {};
}

std::string cheque_narration(std::string_view cheque_no, rt::Date entry_date, std::string_view bank) {
  return "Cheque No. " + util::trim(cheque_no) + " Dt." + entry_date.dtoc() + " of " + util::trim(bank);
}

ConversionResult convert_cheques(const ConversionRequest& r) {
  ConversionResult out;
  data::GLOBALTABLE* node = data::global_table();
  if (!node || !node->USED()) {
    out.stopped = "The number table (GLOBAL) is not open: no voucher number can be reserved.";
    return out;
  }
  if (util::trim(r.voucher_series).empty()) {
    out.stopped = "Please Select Voucher Type";
    return out;
  }
  Books b;
  if (std::string why = b.failure(); !why.empty()) {
    out.stopped = why;
    return out;
  }
  const int factor = series_factor(r.register_series);
  PostingSession session;
  for (const ChequeRow& c : r.cheques) {
    if (!c.selected || c.converted) continue;
    Step s;
    try {
      s = convert_one(b, r, c, factor, *node);
    } catch (const rt::RuntimeError& e) {
      s = {Outcome::Stop, "Cheque " + util::trim(c.cheque_no) + ": " + e.what()};
    }
    if (s.outcome == Outcome::Converted) {
      out.vouchers.push_back(s.text);
      out.entries.push_back(c.entry);
    } else if (s.outcome == Outcome::Skipped) {
      out.skipped.push_back({c.entry, util::trim(c.cheque_no), s.text});
    } else {
      out.stopped = s.text;
      break;
    }
  }
  return out;
}

std::string conversion_summary(const ConversionResult& r) {
  std::string t = "Converted to Voucher No(s)\r\n";
  for (const std::string& v : r.vouchers) t += v + "\r\n";
  if (!r.skipped.empty()) {
    t += "\r\nNot converted:\r\n";
    for (const SkippedCheque& s : r.skipped)
      t += "Entry " + std::to_string(s.entry) + " (cheque " + s.cheque_no + "): " + s.reason + "\r\n";
  }
  if (!r.stopped.empty()) t += "\r\nThe run stopped: " + r.stopped + "\r\n";
  return t;
}

}  // namespace quim::accounting::pdc
