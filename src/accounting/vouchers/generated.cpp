#include "accounting/vouchers/generated.h"

#include <algorithm>
#include <set>

#include "accounting/ledgerpost.h"
#include "accounting/pdc/pdcconvert.h"
#include "accounting/postingtools.h"
#include "accounting/vouchers/numbering.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::vouchers {

using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

// Tries of the reservation when another station's header takes the
// reserved number between the reservation and our own header.
constexpr int kNumberTries = 5;

// Takes the header of record `recno` out again.
void drop_header(data::accounting::VHEADER& headers, std::int64_t recno) {
  if (recno <= 0 || !headers.GOTO(recno) || !headers.RECLOCK()) return;
  headers.DELETEPART();
  headers.DELETE_();
  headers.COMMITANDUNLOCK();
}

// Takes out the header record a failed write appended. When the table's
// index is what failed, the record is marked deleted through a server that
// opens the table without it (the index then asks to be rebuilt, as after
// any interrupted update).
void drop_appended_header(data::OpenedTable<data::accounting::VHEADER>& headers, std::int64_t recno,
                          const std::string& number) {
  auto ours = [&](data::DBFSERVER& t) {
    if (!t.GOTO(recno)) return false;
    const std::string held = text_at(t, "VHNO");
    return held == number || util::trim(held).empty();
  };
  try {
    if (ours(*headers)) drop_header(*headers, recno);
    return;
  } catch (const std::exception&) {
  }
  try {
    headers.close();
  } catch (const std::exception&) {
  }
  try {
    rt::ErrorBlockGuard quiet([](rt::ErrorInfo&) { return Usual(); });
    data::OpenedTable<data::DBFSERVER> plain(data::create_table(Symbol("VHEADER"), data::unopened()), data::OpenAs{});
    if (plain && ours(*plain) && plain->RECLOCK()) {
      plain->DELETE_();
      plain->COMMITANDUNLOCK();
    }
  } catch (const std::exception&) {
  }
}

// The voucher in the ledger's form.
Voucher ledger_voucher(const GeneratedVoucher& g, const std::string& series, const std::string& number) {
  Voucher v;
  v.series = series;
  v.number = number;
  v.date = g.date;
  v.narration = g.narration;
  std::vector<std::string> narrations, references, items;
  std::vector<rt::Date> dues;
  for (std::size_t i = 0; i < g.lines.size(); ++i) {
    const GeneratedLine& l = g.lines[i];
    v.accounts.push_back(padded(l.account, 7));
    v.amounts.push_back(round2(l.amount));
    narrations.push_back(l.narration);
    references.push_back(l.reference);
    dues.push_back(l.due);
    items.push_back(!l.item.empty() ? l.item
                                    : std::string{'\x80', static_cast<char>(static_cast<unsigned char>(129 + i))});
  }
  v.line_narrations = narrations;
  v.references = references;
  v.dues = dues;
  v.line_numbers = items;
  return v;
}

}  // namespace

WrittenVoucher write_generated_voucher(const GeneratedVoucher& g) {
  WrittenVoucher out;
  out.series = series_key(g.series);
  auto failed = [&out](std::string why) {
    out.number.clear();
    out.reason = std::move(why);
    return out;
  };
  if (g.lines.empty()) return failed("The voucher has no lines.");
  // Numbered here, lines run from Chr(128)+Chr(129) to Chr(128)+Chr(255);
  // lines that bring their own item numbers need only distinct ones.
  const bool own_items = std::all_of(g.lines.begin(), g.lines.end(), [](const GeneratedLine& l) { return !l.item.empty(); });
  if (!own_items && g.lines.size() > 127) return failed("The voucher has more than 127 lines.");
  if (own_items) {
    std::set<std::string> items;
    for (const GeneratedLine& l : g.lines)
      if (!items.insert(l.item).second) return failed("Two lines of the voucher have the same item number.");
  }

  // Every account must be there before anything is written.
  {
    data::accounting::ACCOUNT* accounts = session_accounts();
    data::OpenedTable<data::accounting::ACCOUNT> own{data::closed_table};
    if (!accounts) {
      if (!own.open(open_in("AC_SR"))) return failed("The account table could not be opened. " + own.failure());
      accounts = own.get();
    }
    util::PreservedServer keep(*accounts);
    accounts->SETORDER(Usual("AC_SR"));
    for (const GeneratedLine& l : g.lines) {
      if (util::trim(l.account).empty()) return failed("An account of the voucher is empty.");
      if (!accounts->SEEK(Usual(padded(l.account, 7))))
        return failed(util::trim(l.account) + " Not Found in Account Master");
    }
  }

  data::GLOBALTABLE* node = data::global_table();
  if (!node || !node->USED()) return failed("The station table (GLOBAL) is not open; no voucher number can be reserved.");
  data::OpenedTable<data::accounting::VHEADER> headers(open_in("VH_SR"));
  if (!headers) return failed("The voucher headers (VHEADER) could not be opened. " + headers.failure());
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_SR"));
  if (!ledger) return failed("The ledger (GRLEDGER) could not be opened. " + ledger.failure());
  const std::string holder = g.holder.empty() ? data::machine_id() : g.holder;

  // The number: reserved, then claimed by our own header and checked free.
  long number = next_voucher_number(*headers, out.series).number;
  std::int64_t header_recno = 0;
  for (int attempt = 0;; ++attempt) {
    if (std::string why = reserve_number(*node, *headers, holder, out.series, number); !why.empty())
      return failed("No voucher number could be reserved: " + why);
    const std::string vno = number_text(number);
    bool free = !number_used(*headers, out.series, number) && !pdc::voucher_in_ledger(*ledger, out.series, vno);
    if (free) {
      const std::int64_t records_before = headers->LASTREC();
      bool written = false;
      std::string trouble;
      try {
        written = headers->UPDATERECORD(true, out.series, vno, g.date,
                                        g.reference_is_number ? vno : g.reference.substr(0, 10), g.reference_date,
                                        round2(g.amount), "", std::nullopt);
      } catch (const std::exception& e) {
        trouble = std::string(" ") + e.what();
      }
      if (!written) {
        // A record appended for it is taken out again, by its record
        // number: the index may be the part that failed.
        release_number(*node, holder, true, out.series, number, false);
        if (const std::int64_t last = headers->LASTREC(); last > records_before)
          drop_appended_header(headers, last, vno);
        return failed("The voucher header " + util::trim(out.series) + "-" + vno + " could not be written." + trouble);
      }
      header_recno = headers->RECNO();
      try {
        free = !number_used(*headers, out.series, number, header_recno);
      } catch (const std::exception& e) {
        // The header reached the file but its index did not come through.
        release_number(*node, holder, true, out.series, number, false);
        drop_appended_header(headers, header_recno, vno);
        return failed("The voucher header " + util::trim(out.series) + "-" + vno + " could not be written. " +
                      e.what());
      }
      if (free) break;
      drop_header(*headers, header_recno);
    }
    release_number(*node, holder, true, out.series, number, false);
    if (attempt + 1 >= kNumberTries)
      return failed("Voucher No. " + util::trim(out.series) + "-" + vno + " is taken; no free number was found.");
    ++number;
  }
  out.number = number_text(number);
  struct Release {
    data::GLOBALTABLE& node;
    const std::string& holder;
    const std::string& series;
    long number;
    bool spent = false;
    ~Release() {
      try {
        release_number(node, holder, true, series, number, spent);
      } catch (...) {
      }
    }
  } release{*node, holder, out.series, number};

  // Lines with their balances and narrations; any failure takes the
  // voucher out again.
  auto undo = [&](std::string why) {
    LEDGERDEL(out.series, out.number);
    drop_header(*headers, header_recno);
    return failed(std::move(why));
  };
  try {
    if (Posted p = LEDGERPOST(ledger_voucher(g, out.series, out.number)); !p)
      return undo("The voucher " + util::trim(out.series) + "-" + out.number + " could not be written: " + p.reason);
    if (g.link) {
      if (std::string why = g.link(out.series, out.number); !why.empty()) return undo(why);
    }
  } catch (const std::exception& e) {
    // A write the file refused midway: what was written goes out again.
    return undo("The voucher " + util::trim(out.series) + "-" + out.number + " could not be written: " + e.what());
  }
  release.spent = true;
  return out;
}

std::optional<FoundType> first_voucher_type(
    const std::function<bool(const VoucherType& type, std::string_view name)>& accept) {
  data::OpenedTable<data::DBFSERVER> types(data::create_table(Symbol("VNTYPE"), data::unopened()),
                                           data::OpenAs{});
  if (!types) return std::nullopt;
  types->SETORDER(Usual(0));
  for (types->GOTOP(); !types->EOF_(); types->SKIP()) {
    if (types->DELETED()) continue;
    const VoucherType t = voucher_type_of(*types);
    const std::string name = util::trim(text_at(*types, "VTNAME"));
    if (accept(t, name)) return FoundType{t.series, name};
  }
  return std::nullopt;
}

bool is_journal_type(const VoucherType& type, std::string_view name) {
  return util::trim(type.block).empty() && rt::upper_ascii(name).find("JOURNAL") != std::string::npos;
}

}  // namespace quim::accounting::vouchers
