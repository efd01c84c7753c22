#include "maintenance/validation/notestock.h"

#include <vector>

#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "data/opened_table.h"
#include "platform/gui/window.h"
#include "maintenance/reposting/frame.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

namespace {

struct Pass {
  const char* header;
  const char* header_order;
  const char* lines;
  const char* lines_order;
  const char* message;
};

struct Note {
  std::int64_t recno;
  std::string series, sub;
  long number;
};

std::string note_name(const Note& n) {
  std::string d = std::to_string(n.number);
  if (d.size() < 6) d.insert(0, 6 - d.size(), '0');
  return "Note " + n.series + n.sub + d;
}

}  // namespace

NoteStockResult repost_note_stock(JobContext& ctx) {
  NoteStockResult r;
  data::OpenedTable<data::inventory::STOCK> stock({.order = Usual("St_no")});
  if (!stock) {
    ctx.note("The stock lines of the notes were not rebuilt: the stock table could not be opened.");
    return r;
  }
  const Pass passes[] = {
      {"CRDRHDR", "CH_NO", "CRDRDTL", "CD_NO", "Please Wait ... Reposting Cr. Notes"},
      {"CR2HDR", "CH2_NO", "CR2DTL", "CD2_NO", "Please Wait ... Reposting Ret. To Sup"},
  };
  for (const Pass& p : passes) {
    if (ctx.stop()) break;
    data::OpenedTable<DBFSERVER> headers(data::create_table(Symbol(p.header), data::unopened()),
                                         {.order = Usual(p.header_order), .optional = true});
    data::OpenedTable<DBFSERVER> lines(data::create_table(Symbol(p.lines), data::unopened()),
                                       {.order = Usual(p.lines_order), .optional = true});
    if (!headers || !lines) continue;
    ctx.show(p.message);
    std::vector<Note> notes;
    for (headers->GOTOP(); !headers->EOF_(); headers->SKIP())
      notes.push_back({headers->RECNO(), field_trimmed(*headers, "CHSERIES"), field_text(*headers, "CHSSR"),
                       static_cast<long>(field_number(*headers, "CHSEQNO"))});
    for (const Note& n : notes) {
      if (ctx.stop()) break;
      const auto [back, replacement] = data::inventory::kinds_of_note_series(n.series);
      if (back.empty()) continue;
      std::vector<std::int64_t> records;
      stock->GETSTCDREC({back, replacement}, n.number, records, n.sub);
      reposting::DocumentLock lock;
      if (!lock.hold(*headers, n.recno) || !lock.hold_all(*stock, records)) {
        ++r.notes_skipped;
        ctx.skipped(note_name(n), lock.refusal());
        continue;
      }
      std::size_t position = 1;
      const bool written = stock->UPDATESTCD(*lines, n.series, n.number, &records, position, n.sub);
      const bool deleted = stock->DELETESTCD(records, position);
      lock.release();
      if (written && deleted) {
        ++r.notes_rebuilt;
        ctx.changed(note_name(n), std::to_string(position - 1) + " stock lines");
      } else {
        ++r.notes_skipped;
        ctx.skipped(note_name(n), "a stock line was not written; see the error log");
      }
    }
  }
  return r;
}

}  // namespace quim::maintenance::validation
