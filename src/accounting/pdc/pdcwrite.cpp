#include "accounting/pdc/pdcwrite.h"

#include "accounting/billlinks.h"
#include "accounting/pdc/pdcrules.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "platform/runtime/usual.h"
#include "util/money.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::pdc {

using data::DBFSERVER;
using data::accounting::GRLEDGER;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

Posted fail(std::string why) { return Posted::failed(std::move(why)); }

rt::Ref<DBFSERVER> declared(const char* name) { return data::create_table(Symbol(name), data::unopened()); }

data::OpenAs in_order(const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  return how;
}

std::string line_key_of(DBFSERVER& ledger) {
  return padded(text_at(ledger, "GLVTSERIES"), 3) + padded(text_at(ledger, "GLVHNO"), 6) +
         padded(text_at(ledger, "GLISNO"), 2);
}

// "SI -000123" for the reasons.
std::string shown_bill(const std::string& key) {
  return util::trim(key.substr(0, 3)) + "-" + util::trim(key.substr(3, 6));
}

std::string cheque_prefix(std::string_view series, long entry_no) {
  return padded(series, 3) + entry_key(entry_no);
}

}  // namespace

// ============================================================ bills held

BillHold::~BillHold() {
  try {
    release();
  } catch (...) {
    // The locks go with the server when it closes.
  }
}

std::string BillHold::take(const std::vector<std::string>& keys) {
  util::PreservedServer keep(ledger_);
  ledger_.SETORDER(Usual("GL_SR"));
  for (const std::string& key : keys) {
    if (held_.count(key)) continue;
    if (!ledger_.SEEK(Usual(key), Usual(false)) || ledger_.DELETED()) {
      release();
      return "The bill " + shown_bill(key) + " is no longer in the ledger.";
    }
    const std::int64_t rec = ledger_.RECNO();
    if (!ledger_.RLOCK(rec)) {
      release();
      return "The bill " + shown_bill(key) + " is in use by another user.";
    }
    held_[key] = rec;
    // The lock re-read the row: still the line asked for?
    ledger_.GOTO(rec);
    if (ledger_.DELETED() || line_key_of(ledger_) != key) {
      release();
      return "The bill " + shown_bill(key) + " is no longer in the ledger.";
    }
  }
  return {};
}

std::int64_t BillHold::record_of(const std::string& key) const {
  auto it = held_.find(key);
  return it == held_.end() ? 0 : it->second;
}

void BillHold::release() {
  for (const auto& [key, rec] : held_)
    if (ledger_.USED()) ledger_.UNLOCK(rec);
  held_.clear();
}

std::string bill_key(const ChequeLine& l) {
  return padded(l.bill_series, 3) + padded(l.bill_number, 6) + padded(l.bill_line, 2);
}

// ============================================================ saving

std::string next_line_serial(DBFSERVER& details, std::string_view series, long entry_no) {
  util::PreservedServer keep(details);
  details.SETORDER(Usual("PD2_NO"));
  const std::string prefix = cheque_prefix(series, entry_no);
  std::string last = "  ";
  for (bool found = details.SEEK(Usual(prefix), Usual(true)); found && !details.EOF_(); details.SKIP(1)) {
    const std::string key = padded(text_at(details, "PD2SR"), 3) +
                            entry_key(static_cast<long>(number_at(details, "PD2SEQNO"))) +
                            padded(text_at(details, "PD2ISNO"), 2);
    if (key.compare(0, prefix.size(), prefix) != 0) break;
    last = key.substr(prefix.size());
  }
  return util::NEXTISNO(last);
}

Posted write_cheque_lines(std::string_view series, long entry_no, const std::vector<ChequeLine>& lines,
                          GRLEDGER& ledger, BillHold& held, DBFSERVER& links) {
  if (lines.empty()) return {};
  for (const ChequeLine& l : lines)
    if (held.record_of(bill_key(l)) == 0) return fail("The bill " + shown_bill(bill_key(l)) + " is not held.");
  data::OpenedTable<DBFSERVER> details(declared("PDCDTL"), in_order("PD2_NO"));
  if (!details) return fail("The bill lines (PDCDTL) could not be opened. " + details.failure());
  const int factor = factor_of(series);
  const std::string sr = padded(series, 3);
  const std::string number = entry_key(entry_no);
  util::PreservedServer keep(ledger);
  for (const ChequeLine& l : lines) {
    const std::string key = bill_key(l);
    const std::string serial = next_line_serial(*details, series, entry_no);
    const bool line_written = data::accounting::append_row(
        *details, "A bill line of the cheque could not be added.",
        [&] {
          details->FIELDPUT(Usual("PD2SR"), Usual(sr));
          details->FIELDPUT(Usual("PD2SEQNO"), Usual(entry_no));
          details->FIELDPUT(Usual("PD2ISNO"), Usual(serial));
          details->FIELDPUT(Usual("PD2BILLSR"), Usual(padded(l.bill_series, 3)));
          details->FIELDPUT(Usual("PD2BILLNO"), Usual(l.bill_no));
          details->FIELDPUT(Usual("PD2GLVHNO"), Usual(padded(l.bill_number, 6)));
          details->FIELDPUT(Usual("PD2GLISNO"), Usual(padded(l.bill_line, 2)));
          details->FIELDPUT(Usual("PD2DUEAMT"), Usual(l.due));
          details->FIELDPUT(Usual("PD2AMTRECD"), Usual(l.received));
          details->FIELDPUT(Usual("PD2REBATE"), Usual(l.rebate));
          details->FIELDPUT(Usual("PD2INTR"), Usual(l.interest));
          details->FIELDPUT(Usual("PD2BILLDT"), Usual(l.bill_date));
          details->FIELDPUT(Usual("PD2BILLAMT"), Usual(l.bill_amount));
        },
        "Saving a bill line of a post-dated cheque");
    if (!line_written) return fail("The bill line for " + shown_bill(key) + " could not be written.");

    const double allocation = allocation_of(l.received, l.rebate, l.interest, factor);
    ledger.GOTO(held.record_of(key));
    const std::string remark = padded(ledger.GLNARRATION(), 40);
    const double linked = money::round(number_at(ledger, "GLLINKED") + allocation, 2);
    if (!data::inventory::write_row(
            ledger, [&] { ledger.FIELDPUT(Usual("GLLINKED"), Usual(linked)); }, "Allocating a post-dated cheque",
            false))
      return fail("The settled amount of the bill " + shown_bill(key) + " could not be written.");
    held.forget(key);  // the write let the line go

    const bool link_written = data::accounting::append_row(
        links, "A bill link of the cheque could not be added.",
        [&] {
          links.FIELDPUT(Usual("LINKGLSR"), Usual(sr));
          links.FIELDPUT(Usual("LINKGLVN"), Usual(number));
          links.FIELDPUT(Usual("LINKGLIS"), Usual(serial));
          links.FIELDPUT(Usual("LINKEDGLSR"), Usual(key.substr(0, 3)));
          links.FIELDPUT(Usual("LINKEDGLVN"), Usual(key.substr(3, 6)));
          links.FIELDPUT(Usual("LINKEDGLIS"), Usual(key.substr(9, 2)));
          links.FIELDPUT(Usual("LINKAMOUNT"), Usual(-allocation));
          links.FIELDPUT(Usual("LINKREMARK"), Usual(remark));
        },
        "Linking a post-dated cheque to its bill");
    if (!link_written) return fail("The bill link for " + shown_bill(key) + " could not be written.");
  }
  return {};
}

// ============================================================ taking lines back

Posted remove_cheque_lines(std::string_view series, long entry_no, GRLEDGER& ledger, std::size_t* removed) {
  if (removed) *removed = 0;
  data::OpenAs how = in_order("PD2_NO");
  how.optional = true;
  data::OpenedTable<DBFSERVER> details(declared("PDCDTL"), how);
  if (details.missing()) return {};
  if (!details) return fail("The bill lines (PDCDTL) could not be opened. " + details.failure());
  util::NotificationPause quiet(&*details);
  const std::string prefix = cheque_prefix(series, entry_no);
  struct Row {
    std::int64_t recno;
    std::string serial, bill;
  };
  std::vector<Row> rows;
  for (bool found = details->SEEK(Usual(prefix), Usual(true)); found && !details->EOF_(); details->SKIP(1)) {
    if (padded(text_at(*details, "PD2SR"), 3) != padded(series, 3) ||
        entry_key(static_cast<long>(number_at(*details, "PD2SEQNO"))) != entry_key(entry_no))
      break;
    rows.push_back({details->RECNO(), padded(text_at(*details, "PD2ISNO"), 2),
                    padded(text_at(*details, "PD2BILLSR"), 3) + padded(text_at(*details, "PD2GLVHNO"), 6) +
                        padded(text_at(*details, "PD2GLISNO"), 2)});
  }
  // Every line row, then every bill still in the ledger, before anything moves.
  std::vector<std::int64_t> locked;
  auto let_go = [&] {
    for (std::int64_t rec : locked) details->UNLOCK(rec);
    locked.clear();
  };
  for (const Row& r : rows) {
    if (!details->RLOCK(r.recno)) {
      let_go();
      return fail("A bill line of the cheque is in use by another user.");
    }
    locked.push_back(r.recno);
  }
  std::vector<std::string> present;
  {
    util::PreservedServer keep(ledger);
    ledger.SETORDER(Usual("GL_SR"));
    for (const Row& r : rows)
      if (ledger.SEEK(Usual(r.bill), Usual(false)) && !ledger.DELETED()) present.push_back(r.bill);
  }
  BillHold hold(ledger);
  if (std::string why = hold.take(present); !why.empty()) {
    let_go();
    return fail(why);
  }
  const std::string number = entry_key(entry_no);
  for (const Row& r : rows) {
    if (Posted p = DELLINKS(padded(series, 3), number, r.serial, &ledger); !p) {
      let_go();
      return p;
    }
    hold.forget(r.bill);
    details->GOTO(r.recno);
    details->DELETE_();
    if (!details->COMMITANDUNLOCK()) {
      let_go();
      return fail("A bill line of the cheque could not be deleted.");
    }
    std::erase(locked, r.recno);
    if (removed) ++*removed;
  }
  return {};
}

// ============================================================ the cheque book

namespace {

bool write_leaf(std::string_view cheque_no, const std::function<void(DBFSERVER&)>& fill) {
  if (util::trim(cheque_no).empty()) return false;
  data::OpenAs how = in_order("CH_NO");
  how.optional = true;
  data::OpenedTable<DBFSERVER> leaves(declared("CHQISSUE"), how);
  if (!leaves) return false;
  if (!leaves->SEEK(Usual(padded(cheque_no, 10)), Usual(false))) return false;
  if (!leaves->RLOCK(leaves->RECNO())) return false;
  return data::inventory::write_row(*leaves, [&] { fill(*leaves); }, "Writing a cheque-book leaf", false);
}

}  // namespace

bool mark_leaf(const LeafUse& u) {
  return write_leaf(u.cheque_no, [&](DBFSERVER& s) {
    s.FIELDPUT(Usual("CHQFORPDC"), Usual(true));
    s.FIELDPUT(Usual("CHQDATE"), Usual(u.date));
    s.FIELDPUT(Usual("CHQAMOUNT"), Usual(u.amount));
    s.FIELDPUT(Usual("CHQPACISNO"), Usual(padded(u.party, 7)));
    s.FIELDPUT(Usual("CHQPAYEE"), Usual(u.payee));
    s.FIELDPUT(Usual("CHQVHSR"), Usual(padded(u.series, 3)));
    s.FIELDPUT(Usual("CHQVHNO"), Usual(u.entry));
    s.FIELDPUT(Usual("CHQREMARK"), Usual(u.remark));
  });
}

bool release_leaf(std::string_view cheque_no) {
  return write_leaf(cheque_no, [](DBFSERVER& s) {
    s.FIELDPUT(Usual("CHQFORPDC"), Usual(false));
    s.FIELDPUT(Usual("CHQDATE"), Usual(rt::Date()));
    s.FIELDPUT(Usual("CHQAMOUNT"), Usual(0.0));
    s.FIELDPUT(Usual("CHQPACISNO"), Usual(std::string(7, ' ')));
    s.FIELDPUT(Usual("CHQPAYEE"), Usual(""));
    s.FIELDPUT(Usual("CHQVHSR"), Usual("  "));
    s.FIELDPUT(Usual("CHQVHNO"), Usual(""));
    s.FIELDPUT(Usual("CHQREMARK"), Usual(""));
  });
}

// ============================================================ cancelling

std::string cancel_refusal(DBFSERVER& header) {
  if (header.EOF_()) return "No cheque to cancel.";
  if (is_cancelled(text_at(header, "PDCACISNO"))) return "PDC Already Canceled";
  if (data::inventory::logic_of(header.FIELDGET(Usual("PDCPRESENT")))) return "Can Not Cancel ,Cheque Presented";
  return {};
}

Posted cancel_cheque(DBFSERVER& header) {
  if (std::string why = cancel_refusal(header); !why.empty()) return fail(why);
  const std::int64_t rec = header.RECNO();
  if (!header.RLOCK(rec)) return fail("The cheque is in use by another user.");
  header.GOTO(rec);
  auto unlock = [&] { header.UNLOCK(rec); };
  if (std::string why = cancel_refusal(header); !why.empty()) {
    unlock();
    return fail(why);
  }
  const std::string series = padded(text_at(header, "PDCSR"), 3);
  const long entry_no = static_cast<long>(number_at(header, "PDCSEQNO"));
  const std::string cheque_no = text_at(header, "PDCCHQNO");
  {
    data::OpenedTable<GRLEDGER> ledger(in_order("GL_SR"));
    if (!ledger) {
      unlock();
      return fail("The ledger could not be opened. " + ledger.failure());
    }
    if (Posted p = remove_cheque_lines(series, entry_no, *ledger); !p) {
      unlock();
      return p;
    }
  }
  if (!is_receipt(series)) release_leaf(cheque_no);
  const bool marked = data::inventory::write_row(
      header,
      [&] {
        header.FIELDPUT(Usual("PDCACISNO"), Usual(std::string(kCancelled)));
        header.FIELDPUT(Usual("PDCCHQNO"), Usual(""));
        header.FIELDPUT(Usual("PDCCHQDT"), Usual(rt::Date()));
      },
      "Cancelling a post-dated cheque", false);
  if (!marked) return fail("The bill lines were taken back, but the cheque could not be marked cancelled.");
  return {};
}

}  // namespace quim::accounting::pdc
