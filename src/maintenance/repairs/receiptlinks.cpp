#include "maintenance/repairs/receiptlinks.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::maintenance::repairs {

using data::DBFSERVER;
using data::OpenedTable;
using rt::Symbol;
using rt::Usual;

namespace {

const std::string kMark(2, '\x7f');

bool blank(const std::string& s) { return util::trim(s).empty(); }
bool damaged_item(const std::string& s) { return blank(s) || static_cast<unsigned char>(s[0]) >= 128; }
bool sound_item(const std::string& s) { return !blank(s) && static_cast<unsigned char>(s[0]) <= 127; }
bool blank_led(const std::string& s) { return !s.empty() && s[0] == ' '; }

long long cents(const Usual& v) { return v.is_number() ? money::paise(v.as_double()) : 0; }

struct LedgerLine {
  std::int64_t recno;
  std::string series, voucher, item, account, reference;
  rt::Date date;
  long long amount;
  Usual linked;
};

using Twins =
    std::tuple<std::string, std::int32_t, std::string, std::string>;  // series, day, account, reference

}  // namespace

RepairOutcome relink_receipt_bills(int* marked) {
  RepairOutcome result;
  run_guarded(result, [&](RepairOutcome& out) {
    if (marked) *marked = 0;
    OpenedTable<DBFSERVER> rows(data::create_table(Symbol("RCDTL2"), data::unopened()),
                                {.order = Usual(0L), .optional = true});
    OpenedTable<DBFSERVER> ledger(data::create_table(Symbol("GRLEDGER"), data::unopened()),
                                  {.order = Usual(0L), .optional = true});
    if (!rows || !ledger) return;
    out.ran = true;
    std::vector<LedgerLine> lines;
    std::map<std::string, std::size_t> by_pointer;    // series+voucher+item as the row holds them
    std::map<Twins, std::vector<std::size_t>> sound;  // in record order
    for (ledger->GOTOP(); !ledger->EOF_(); ledger->SKIP(1)) {
      const Usual d = ledger->FIELDGET(Usual("GLDATE"));
      LedgerLine l{ledger->RECNO(),
                   text_of(*ledger, "GLVTSERIES"),
                   text_of(*ledger, "GLVHNO"),
                   text_of(*ledger, "GLISNO"),
                   text_of(*ledger, "GLACISNO"),
                   text_of(*ledger, "GLREFVNO"),
                   d.is_date() ? d.as_date() : rt::Date(),
                   cents(ledger->FIELDGET(Usual("GLAMOUNT"))),
                   ledger->FIELDGET(Usual("GLLINKED"))};
      lines.push_back(l);
      by_pointer.emplace(l.series + l.voucher + l.item, lines.size() - 1);
      if (sound_item(l.item))
        sound[{l.series, l.date.julian(), l.account, l.reference}].push_back(lines.size() - 1);
    }

    std::vector<std::int64_t> broken;
    std::set<std::int64_t> held_back;  // rows a station's lock kept from their twin: tried by the next run
    for (rows->GOTOP(); !rows->EOF_(); rows->SKIP(1))
      if (blank_led(text_of(*rows, "RD2GLVHNO")) && damaged_item(text_of(*rows, "RD2GLISNO")))
        broken.push_back(rows->RECNO());

    for (std::int64_t r : broken) {
      rows->GOTO(r);
      const std::string series = text_of(*rows, "RD2BILLSR"), voucher = text_of(*rows, "RD2GLVHNO"),
                        item = text_of(*rows, "RD2GLISNO");
      const auto p = by_pointer.find(series + voucher + item);
      if (p == by_pointer.end()) continue;
      const LedgerLine& bad = lines[p->second];
      const auto t = sound.find({bad.series, bad.date.julian(), bad.account, bad.reference});
      if (t == sound.end()) continue;
      const LedgerLine* twin = nullptr;
      for (std::size_t i : t->second)
        if (lines[i].amount == bad.amount) {
          twin = &lines[i];
          break;
        }
      if (!twin && t->second.size() == 1) twin = &lines[t->second.front()];
      const std::string name =
          "Bill " + util::trim(series) + "/" + util::trim(voucher) + " of receipt line " + std::to_string(r);
      if (!twin) {
        out.left.push_back(name + " (several ledger lines could be its own)");
        continue;
      }
      RecordLocks locks;
      if (!locks.lock(*ledger, twin->recno) || !locks.lock(*rows, r)) {
        out.left.push_back(name);
        held_back.insert(r);
        continue;
      }
      rows->GOTO(r);
      if (text_of(*rows, "RD2GLVHNO") != voucher || text_of(*rows, "RD2GLISNO") != item)
        continue;  // changed meanwhile
      std::vector<SavedField> undo;
      try {
        write_field(*ledger, twin->recno, "GLLINKED", bad.linked, undo);
        write_field(*rows, r, "RD2GLVHNO", Usual(twin->voucher), undo);
        write_field(*rows, r, "RD2GLISNO", Usual(twin->item), undo);
      } catch (const rt::RuntimeError& e) {
        undo_fields(undo);
        out.failure = name + " could not be linked: " + e.what();
        return;
      }
      ++out.changed;
    }

    // The rows that still point nowhere: marked, so that no later run picks them.
    for (rows->GOTOP(); !rows->EOF_(); rows->SKIP(1)) {
      const std::string voucher = text_of(*rows, "RD2GLVHNO");
      if (blank(text_of(*rows, "RD2BILLSR")) || blank(voucher) || !blank(text_of(*rows, "RD2GLISNO")) ||
          !blank_led(voucher))
        continue;
      const std::int64_t r = rows->RECNO();
      if (held_back.count(r)) continue;
      RecordLocks lock;
      if (!lock.lock(*rows, r)) {
        out.left.push_back("Receipt line " + std::to_string(r));
        continue;
      }
      std::vector<SavedField> undo;
      try {
        write_field(*rows, r, "RD2GLISNO", Usual(kMark), undo);
      } catch (const rt::RuntimeError& e) {
        out.failure = "Receipt line " + std::to_string(r) + " could not be marked: " + e.what();
        return;
      }
      if (marked) ++*marked;
    }
  });
  return result;
}

void UPDATERCDTL2() {
  const RepairOutcome r = relink_receipt_bills();
  if (!r.ok()) data::inventory::log_line(r.failure);
  for (const std::string& l : r.left) data::inventory::log_line(l + " was not linked to the ledger.");
}

}  // namespace quim::maintenance::repairs
