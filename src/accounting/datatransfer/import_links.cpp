#include "accounting/datatransfer/import_links.h"

#include <map>

#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::accounting::datatransfer {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

const std::string kOpeningLine("\x7f\x7f", 2);

struct RefFields {
  const char* series;
  const char* voucher;
  const char* item;
};

// Str(GLAMOUNT) of the ledger's numeric 13.2.
std::string amount_text(double v) { return rt::str_number(Usual(v), 13, 2); }

std::string match_prefix(const std::string& series, rt::Date date, const std::string& account,
                         const std::string& reference) {
  return series + date.dtos() + account + reference;
}

bool stale_reference(const std::string& voucher, const std::string& item) {
  if (voucher.empty() || voucher[0] != ' ') return false;
  return util::trim(item).empty() || static_cast<unsigned char>(item[0]) > 127;
}

LinkRepair repair(const char* table, const char* order, RefFields f, bool number_empty) {
  LinkRepair out;
  data::OpenAs ref_how;
  ref_how.order = Usual(order);
  ref_how.optional = true;
  rt::Ref<data::DBFSERVER> made = data::create_table(Symbol(table), data::unopened());
  if (!made) {
    data::accounting::declared_class(table);
    made = data::create_table(Symbol(table), data::unopened());
  }
  data::OpenedTable<data::DBFSERVER> refs(made, ref_how);
  if (refs.missing()) return out;
  data::OpenAs ledger_how;
  ledger_how.order = Usual("GL_SR");
  data::OpenedTable<data::accounting::GRLEDGER> ledger(ledger_how);
  if (!refs || !ledger) {
    out.failure = std::string("The ") + table + " or ledger table could not be opened.";
    return out;
  }
  // The matching order over the converted lines, first line of a key first.
  std::map<std::string, std::int64_t> converted;
  for (ledger->GOTOP(); !ledger->EOF_(); ledger->SKIP(1)) {
    const std::string item = padded(text_at(*ledger, "GLISNO"), 2);
    if (util::trim(item).empty() || static_cast<unsigned char>(item[0]) > 127) continue;
    const std::string key = match_prefix(padded(text_at(*ledger, "GLVTSERIES"), 3), date_at(*ledger, "GLDATE"),
                                         padded(text_at(*ledger, "GLACISNO"), 7), padded(text_at(*ledger, "GLREFVNO"), 12)) +
                            amount_text(number_at(*ledger, "GLAMOUNT"));
    converted.emplace(key, ledger->RECNO());
  }
  std::vector<std::int64_t> stale;
  for (refs->GOTOP(); !refs->EOF_(); refs->SKIP(1))
    if (stale_reference(padded(text_at(*refs, f.voucher), 6), padded(text_at(*refs, f.item), 2)))
      stale.push_back(refs->RECNO());
  for (std::int64_t rec : stale) {
    refs->GOTO(rec);
    const std::string series = padded(text_at(*refs, f.series), 3);
    const std::string key = series + padded(text_at(*refs, f.voucher), 6) + padded(text_at(*refs, f.item), 2);
    if (!ledger->SEEK(Usual(key))) continue;
    const std::string prefix = match_prefix(series, date_at(*ledger, "GLDATE"), padded(text_at(*ledger, "GLACISNO"), 7),
                                            padded(text_at(*ledger, "GLREFVNO"), 12));
    const double linked = number_at(*ledger, "GLLINKED");
    auto it = converted.find(prefix + amount_text(number_at(*ledger, "GLAMOUNT")));
    if (it == converted.end()) {
      it = converted.lower_bound(prefix);
      if (it == converted.end() || it->first.compare(0, prefix.size(), prefix) != 0) continue;
    }
    ledger->GOTO(it->second);
    const std::string voucher = padded(text_at(*ledger, "GLVHNO"), 6);
    const std::string item = padded(text_at(*ledger, "GLISNO"), 2);
    if (!data::inventory::write_row(
            *ledger, [&] { ledger->FIELDPUT(Usual("GLLINKED"), Usual(linked)); }, "The linked total of a line")) {
      ++out.locked;
      continue;
    }
    if (!data::inventory::write_row(
            *refs,
            [&] {
              refs->FIELDPUT(Usual(f.voucher), Usual(voucher));
              refs->FIELDPUT(Usual(f.item), Usual(item));
            },
            std::string("A reference of ") + table)) {
      ++out.locked;
      continue;
    }
    ++out.moved;
  }
  if (number_empty) {
    std::vector<std::int64_t> empty;
    for (refs->GOTOP(); !refs->EOF_(); refs->SKIP(1)) {
      const std::string voucher = padded(text_at(*refs, f.voucher), 6);
      if (util::trim(text_at(*refs, f.series)).empty() || util::trim(voucher).empty()) continue;
      if (voucher[0] == ' ' && util::trim(text_at(*refs, f.item)).empty()) empty.push_back(refs->RECNO());
    }
    for (std::int64_t rec : empty) {
      refs->GOTO(rec);
      if (data::inventory::write_row(
              *refs, [&] { refs->FIELDPUT(Usual(f.item), Usual(kOpeningLine)); }, std::string("A reference of ") + table))
        ++out.numbered;
      else
        ++out.locked;
    }
  }
  return out;
}

}  // namespace

LinkRepair UPDATELINK() { return repair("LINK", "LINKD_SR", {"LINKEDGLSR", "LINKEDGLVN", "LINKEDGLIS"}, true); }

LinkRepair UPDATEPDC(bool number_empty) {
  return repair("PDCDTL", "PD2_NO", {"PD2BILLSR", "PD2GLVHNO", "PD2GLISNO"}, number_empty);
}

}  // namespace quim::accounting::datatransfer
