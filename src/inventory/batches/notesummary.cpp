#include "inventory/batches/notesummary.h"

#include <span>

#include "data/inventory/common.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/crdrarray.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/rates.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::inventory::batches {

using data::DBFSERVER;
using data::inventory::CRDRARRAY;
using data::inventory::num;
using data::inventory::txt;
using rt::Usual;

namespace {

CRDRARRAY* row_at(rt::Array& rows, std::size_t i) {
  const Usual& v = rows[i];
  return v.is_object() ? dynamic_cast<CRDRARRAY*>(v.as_object().get()) : nullptr;
}

}  // namespace

bool GETPDCRDRARRAY(data::inventory::CRDRDTLSERVER& lines, DBFSERVER& batches, const NoteSummaryRequest& q,
                    rt::Array& rows) {
  if (!lines.USED()) return true;
  const std::string code = util::trim(q.code);
  const std::string start = q.from.empty() ? q.code : data::inventory::desc::pad(q.code, 12) + q.from.dtos();
  lines.SEEK(Usual(start), Usual(true));
  const bool cnf = settings::has_vxconst() && settings::vxconst().CNFFLAG;
  for (; !lines.EOF_() && util::trim(txt(lines, "CDPDCODE")) == code &&
         (q.to.empty() || data::inventory::day(lines, "CDDATE") <= q.to);
       lines.SKIP()) {
    const std::string kind = txt(lines, "CDTYPE");
    if (!q.kinds.empty() && q.kinds.find(kind) == std::string::npos) continue;
    if (!q.include_flagged && data::inventory::logic_of(lines.FIELDGET(Usual("CDRTNFLAG")))) continue;
    const NoteLineValue v = GETCDPRICE(lines, batches, q.basis, q.less_excise);
    const std::string batch = txt(lines, "CDBHNO");
    CRDRARRAY* row = nullptr;
    for (std::size_t i = 1; i <= rows.size() && !row; ++i) {
      CRDRARRAY* r = row_at(rows, i);
      if (r && r->PDCODE == q.code && r->BHNO == batch && !r->GDEXPBRK) row = r;
    }
    if (!row) {
      auto made = rt::make_ref<CRDRARRAY>();
      made->INITVALUES(q.code, q.name, batch, data::inventory::day(lines, "CDEXPIRY"), v.box_size,
                       v.rate * v.box_size, false, num(lines, "CDMRP"));
      row = made.get();
      rows.add(Usual(rt::Ref<rt::Object>(made)));
    }
    double amount = v.value;
    if (q.basis == "C" && kind == "R" && cnf) {
      double price = num(lines, "CDPRICE");
      if (q.less_excise) {
        const std::string key =
            txt(lines, "CDPDCODE") + util::pad_left(util::trim(batch), data::inventory::desc::batch_width());
        if (batches.SEEK(Usual(key))) price -= num(batches, "BHEXDUTY");
      }
      amount = data::inventory::DECCDQTY(num(lines, "CDQTY"), num(lines, "CDLOWUNIT")) * price;
    }
    row->UPDATEVALUES(kind, data::inventory::DECCDQTY(num(lines, "CDQTY"), q.strip_size), amount);
  }
  return true;
}

void register_note_summary() {
  data::inventory::CRDRDTLSERVER::klass().add_method(
      "GETPDCRDRARRAY", [](rt::Object& o, std::span<const Usual> a) {
        auto value = [&](std::size_t i) -> const Usual& {
          static const Usual nil;
          return i < a.size() ? a[i] : nil;
        };
        DBFSERVER* batches = data::inventory::server_in(value(0));
        if (!batches || !value(5).is_array()) return Usual(true);
        NoteSummaryRequest q;
        q.code = rt::text_or_empty(value(1));
        q.name = rt::text_or_empty(value(2));
        if (value(3).is_date()) q.from = value(3).as_date();
        if (value(4).is_date()) q.to = value(4).as_date();
        if (value(6).is_string()) q.basis = value(6).str();
        q.less_excise = value(7).is_logic() && value(7).as_logic();
        q.strip_size = value(8).is_number() ? value(8).as_double() : 0;
        q.kinds = util::trim(rt::text_or_empty(value(9)));
        q.include_flagged = value(10).is_logic() && value(10).as_logic();
        rt::Array rows = value(5).as_array();  // shares the caller's array
        return Usual(GETPDCRDRARRAY(static_cast<data::inventory::CRDRDTLSERVER&>(o), *batches, q, rows));
      });
}

}  // namespace quim::inventory::batches
