#include "maintenance/validation/expirybal.h"

#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "data/inventory/stock/stockrules.h"
#include "data/opened_table.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

NoteCount note_line_count(double cdqty, double units_per_box, double base, double free) {
  NoteCount c;
  c.quantity = data::inventory::DECCDQTY(cdqty, units_per_box);
  const double share = base + free == 0 ? 0.0 : free / (base + free);
  c.free = rt::round_half_away(c.quantity * share, 1);
  return c;
}

namespace {

using Totals = std::unordered_map<std::string, NoteCount>;

// Adds the expiry and breakage lines of a note table, signed.
void add_note_lines(const char* table, int sign, Totals& totals) {
  data::OpenedTable<DBFSERVER> lines(data::create_table(Symbol(table), data::unopened()),
                                     {.access = data::Access::ReadOnly, .order = Usual(0L), .optional = true});
  if (!lines) return;
  for (lines->GOTOP(); !lines->EOF_(); lines->SKIP()) {
    const std::string type = field_trimmed(*lines, "CDTYPE");
    if (type != "E" && type != "B") continue;
    const NoteCount c = note_line_count(field_number(*lines, "CDQTY"), field_number(*lines, "CDLOWUNIT"),
                                        field_number(*lines, "CDBASEQTY"), field_number(*lines, "CDFREEQTY"));
    NoteCount& t = totals[batch_key(field_text(*lines, "CDPDCODE"), field_text(*lines, "CDBHNO"))];
    t.quantity += sign * c.quantity;
    t.free += sign * c.free;
  }
}

}  // namespace

ExpiryBalanceResult validate_expiry_balances(const ExpiryBalanceTables& t, JobContext& ctx) {
  ExpiryBalanceResult r;
  ctx.show("Validate Exp./Brk. Balances");
  Totals totals;
  {
    // Read in record order: the walk over every line is the run's bulk.
    data::OpenedTable<DBFSERVER> lines(data::create_table(Symbol("STOCK"), data::unopened()),
                                       {.access = data::Access::ReadOnly, .order = Usual(0L), .quiet = true});
    DBFSERVER& s = lines ? *lines : t.stock;
    for (s.GOTOP(); !s.EOF_(); s.SKIP()) {
      if (field_trimmed(s, "STSR") != "B") continue;
      NoteCount& n = totals[batch_key(field_text(s, "STPDCODE"), field_text(s, "STBHNO"))];
      n.quantity += field_number(s, "STQTYIN") + std::trunc(field_number(s, "STFREEQTY")) + field_number(s, "STREPLQTY");
      n.free += field_number(s, "STFREEQTY");
    }
  }
  add_note_lines("CRDRDTL", 1, totals);
  add_note_lines("CR2DTL", -1, totals);

  std::map<std::string, std::vector<std::int64_t>> batches_of;
  for (t.ex_batches.GOTOP(); !t.ex_batches.EOF_(); t.ex_batches.SKIP())
    batches_of[field_trimmed(t.ex_batches, "BHPDCODE")].push_back(t.ex_batches.RECNO());
  std::vector<std::int64_t> products;
  for (t.products.GOTOP(); !t.products.EOF_(); t.products.SKIP()) products.push_back(t.products.RECNO());

  for (std::size_t at = 0; at < products.size(); ++at) {
    const std::int64_t precno = products[at];
    if (ctx.stop()) break;
    ctx.position(long(at), long(products.size()));
    t.products.GOTO(precno);
    const std::string code = field_text(t.products, "PDCODE");
    const auto found = batches_of.find(util::rtrim(code));
    if (found == batches_of.end()) continue;
    ctx.show("Validate Exp./Brk. Balances for " + code);
    for (std::int64_t brecno : found->second) {
      t.ex_batches.GOTO(brecno);
      const std::string bno = field_text(t.ex_batches, "BHNO");
      const auto m = totals.find(batch_key(code, bno));
      const NoteCount moved = m == totals.end() ? NoteCount{} : m->second;
      const double cur = field_number(t.ex_batches, "BHOPQTY") + moved.quantity;
      const double cur_free = field_number(t.ex_batches, "BHOPFRQTY") + moved.free;
      if (!differs(cur, field_number(t.ex_batches, "BHCURQTY")) &&
          !differs(cur_free, field_number(t.ex_batches, "BHCURFRQTY")))
        continue;
      const std::string what = "Exp./Brk. batch " + util::rtrim(code) + "/" + util::trim(bno);
      std::string why;
      if (write_record(t.ex_batches, brecno, {{"BHCURQTY", Usual(cur)}, {"BHCURFRQTY", Usual(cur_free)}}, why)) {
        ++r.batches_written;
        ctx.changed(what, "current " + qty_text(cur));
      } else {
        ctx.skipped(what, why);
      }
    }
  }
  return r;
}

}  // namespace quim::maintenance::validation
