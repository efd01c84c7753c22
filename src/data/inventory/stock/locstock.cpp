#include "data/inventory/stock/locstock.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

#include "data/dbfserver.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stkloc.h"
#include "data/inventory/stock/stock.h"
#include "data/opened_table.h"
#include "settings/constants.h"
#include "settings/vxconst.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Ref;
using rt::Usual;

namespace {

std::string text(DBFSERVER& t, const char* field) {
  const Usual v = t.FIELDGET(Usual(field));
  return v.is_string() ? v.str() : std::string();
}
double number(DBFSERVER& t, const char* field) {
  const Usual v = t.FIELDGET(Usual(field));
  return v.is_number() ? v.as_double() : 0.0;
}
rt::Date date(DBFSERVER& t, const char* field) {
  const Usual v = t.FIELDGET(Usual(field));
  return v.is_date() ? v.as_date() : rt::Date();
}

bool several_locations() { return settings::has_sysconst() && settings::sysconst().MULTIGODOWN; }

// The principal's tables are opened shared; one that cannot be opened is
// reported by the run that needed it.
const OpenAs kShared{.quiet = true};

// A batch as location rows name it: product and batch number, trimmed.
using BatchId = std::pair<std::string, std::string>;
using RowId = std::tuple<std::string, std::string, std::string>;  // location, product, batch

BatchId batch_id(std::string_view product, std::string_view batch) {
  return {util::trim(product), util::trim(batch)};
}

std::string row_name(const RowId& r) {
  return std::get<0>(r) + "/" + std::get<1>(r) + "/" + std::get<2>(r);
}

// Every location row by its location, product and batch: its record number.
std::map<RowId, std::int64_t> location_rows(STKLOC& t) {
  std::map<RowId, std::int64_t> rows;
  for (t.GOTOP(); !t.EOF_(); t.SKIP()) {
    RowId id{util::trim(text(t, "LCLOCCODE")), util::trim(text(t, "LCPDCODE")), util::trim(text(t, "LCBHNO"))};
    rows.emplace(id, t.RECNO());
  }
  return rows;
}

// The batch's MRP per unit: the one rule for every location row.
double unit_mrp(DBFSERVER& batch) { return util::ADVDIV(number(batch, "BHMRP"), number(batch, "BHBOXSIZE")); }

// A new location row of a batch, written and unlocked; false when it could
// not be added.
bool append_row(STKLOC& t, const std::string& location, const std::string& product, const std::string& batch_no,
                DBFSERVER* batch, double current, double opening, double opening_free, double current_free) {
  if (!t.APPEND()) return false;
  t.FIELDPUT(Usual("LCLOCCODE"), Usual(location));
  t.FIELDPUT(Usual("LCPDCODE"), Usual(product));
  t.FIELDPUT(Usual("LCBHNO"), Usual(batch_no));
  if (batch) {
    t.FIELDPUT(Usual("LCBBOXSIZE"), batch->FIELDGET(Usual("BHBOXSIZE")));
    t.FIELDPUT(Usual("LCBHMRP"), Usual(unit_mrp(*batch)));
    t.FIELDPUT(Usual("LCBHEXPIRY"), batch->FIELDGET(Usual("BHEXPIRY")));
  }
  t.FIELDPUT(Usual("OPQTY"), Usual(opening));
  t.FIELDPUT(Usual("CURQTY"), Usual(current));
  t.FIELDPUT(Usual("OPFRQTY"), Usual(opening_free));
  t.FIELDPUT(Usual("CURFRQTY"), Usual(current_free));
  return t.COMMITANDUNLOCK();
}

// Finds the batch row of a product and batch number (trimmed compare).
bool find_batch(BATCH& b, const BatchId& id) {
  for (b.GOTOP(); !b.EOF_(); b.SKIP())
    if (batch_id(text(b, "BHPDCODE"), text(b, "BHNO")) == id) return true;
  return false;
}

}  // namespace

std::string LocationStockResult::message() const {
  if (!stopped.empty()) return stopped;
  if (skipped.empty()) return {};
  std::string m = "The location stock of these rows was not changed, their records being in use: ";
  for (std::size_t i = 0; i < skipped.size() && i < 20; ++i) m += (i ? ", " : "") + skipped[i];
  if (skipped.size() > 20) m += " and " + std::to_string(skipped.size() - 20) + " more";
  return m + ". Run the rebuild again when no one else is working.";
}

LocationStockResult UPDBHLOCATION(std::string_view location) {
  LocationStockResult r;
  if (!several_locations()) return r;
  OpenedTable<BATCH> batches(kShared);
  OpenedTable<STKLOC> rows(kShared);
  if (!batches.used() || !rows.used()) {
    r.stopped = "The batch or location stock table could not be opened; no batch was placed at a location.";
    return r;
  }
  std::map<BatchId, bool> placed;
  for (rows->GOTOP(); !rows->EOF_(); rows->SKIP())
    placed[batch_id(text(*rows, "LCPDCODE"), text(*rows, "LCBHNO"))] = true;
  const rt::Date today = util::working_dates().CURRENTDATE;
  const std::string loc(location);
  for (batches->GOTOP(); !batches->EOF_(); batches->SKIP()) {
    const BatchId id = batch_id(text(*batches, "BHPDCODE"), text(*batches, "BHNO"));
    const rt::Date expiry = date(*batches, "BHEXPIRY");
    if (placed.count(id) || expiry.empty() || !(expiry > today)) continue;
    const double opening = number(*batches, "BHOPQTY"), current = number(*batches, "BHCURQTY");
    if (opening <= 0 && current <= 0) continue;
    if (!rows->APPEND()) {
      r.skipped.push_back(loc + "/" + id.first + "/" + id.second);
      continue;
    }
    rows->FIELDPUT(Usual("LCPDCODE"), batches->FIELDGET(Usual("BHPDCODE")));
    rows->FIELDPUT(Usual("LCBHNO"), batches->FIELDGET(Usual("BHNO")));
    rows->FIELDPUT(Usual("LCLOCCODE"), Usual(loc));
    rows->FIELDPUT(Usual("LCBBOXSIZE"), batches->FIELDGET(Usual("BHBOXSIZE")));
    rows->FIELDPUT(Usual("LCBHMRP"), Usual(unit_mrp(*batches)));
    rows->FIELDPUT(Usual("OPQTY"), Usual(opening));
    rows->FIELDPUT(Usual("OPQTY2"), batches->FIELDGET(Usual("BHOPQTY2")));
    rows->FIELDPUT(Usual("CURQTY"), Usual(current));
    rows->FIELDPUT(Usual("CURQTY2"), batches->FIELDGET(Usual("BHCURQTY2")));
    rows->FIELDPUT(Usual("LCBHEXPIRY"), Usual(expiry));
    rows->COMMITANDUNLOCK();
    placed[id] = true;
  }
  return r;
}

LocationStockResult STKLOCBALVALID() {
  LocationStockResult r;
  if (!several_locations()) return r;
  OpenedTable<BATCH> batches(kShared);
  OpenedTable<STOCK> moves(kShared);
  OpenedTable<STKLOC> rows(kShared);
  OpenedTable<STTFDTL> transfers(kShared);
  if (!batches.used() || !rows.used()) {
    r.stopped = "The batch or location stock table could not be opened; the location stock was not rebuilt.";
    return r;
  }
  // The reset and the new totals go together: without the whole table no
  // balance is touched.
  if (!rows->FLOCK()) {
    r.stopped = "The location stock table is in use by another user; the location stock was not rebuilt.";
    return r;
  }
  for (rows->GOTOP(); !rows->EOF_(); rows->SKIP()) {
    rows->FIELDPUT(Usual("OPQTY"), Usual(0.0));
    rows->FIELDPUT(Usual("CURQTY"), Usual(0.0));
  }
  rows->COMMIT();

  // The counted movements of each batch, per location in order of first use.
  const util::WorkingDates& wd = util::working_dates();
  const std::string issue = settings::VXCONSTCLASS::ISSUESERIES(), receipt = settings::VXCONSTCLASS::RECEIPTSERIES();
  std::map<BatchId, std::vector<std::pair<std::string, double>>> per_batch;
  auto add = [](std::vector<std::pair<std::string, double>>& list, const std::string& loc, double q) {
    for (auto& [l, sum] : list)
      if (l == loc) {
        sum += q;
        return;
      }
    list.emplace_back(loc, q);
  };
  if (moves.used()) {
    for (moves->GOTOP(); !moves->EOF_(); moves->SKIP()) {
      const std::string series = text(*moves, "STSERIES"), chseries = text(*moves, "STCHSERIES");
      const bool plain = (series.empty() || static_cast<unsigned char>(series[0]) < 128) &&
                         (chseries.empty() || static_cast<unsigned char>(chseries[0]) < 128);
      const rt::Date when = date(*moves, "STDATE");
      if (!plain || !(when >= wd.STARTFY || number(*moves, "STSEQNO") > 0)) continue;
      const double q = number(*moves, "STQTYIN") + std::trunc(number(*moves, "STFREEQTY")) + number(*moves, "STREPLQTY");
      const std::string kind = text(*moves, "STSR");
      const char k = kind.empty() ? '\0' : kind[0];
      const double effect = k && issue.find(k) != std::string::npos     ? -q
                            : k && receipt.find(k) != std::string::npos ? q
                                                                        : 0.0;
      add(per_batch[batch_id(text(*moves, "STPDCODE"), text(*moves, "STBHNO"))],
          util::trim(text(*moves, "STLOCCODE")), effect);
    }
  }
  std::map<RowId, std::int64_t> existing = location_rows(*rows);
  const std::string home = util::trim(settings::sysconst().DEFLOCATION);
  for (batches->GOTOP(); !batches->EOF_(); batches->SKIP()) {
    const std::string product = text(*batches, "BHPDCODE"), batch_no = text(*batches, "BHNO");
    const BatchId id = batch_id(product, batch_no);
    std::vector<std::pair<std::string, double>> list{{home, number(*batches, "BHOPQTY")}};
    if (auto it = per_batch.find(id); it != per_batch.end())
      for (auto& [loc, q] : it->second) add(list, loc, q);
    // The opening quantity was the first pair's start; the movements added to it.
    for (const auto& [loc, q] : list) {
      const RowId rid{loc, id.first, id.second};
      const double opening = loc == home ? number(*batches, "BHOPQTY") : 0.0;
      if (auto row = existing.find(rid); row != existing.end()) {
        rows->GOTO(row->second);
        rows->FIELDPUT(Usual("LCBHEXPIRY"), batches->FIELDGET(Usual("BHEXPIRY")));
        rows->FIELDPUT(Usual("CURQTY"), Usual(number(*rows, "CURQTY") + q));
        rows->FIELDPUT(Usual("OPQTY"), Usual(opening));
      } else {
        if (!rows->APPEND()) {
          r.skipped.push_back(row_name(rid));
          continue;
        }
        rows->FIELDPUT(Usual("LCLOCCODE"), Usual(loc));
        rows->FIELDPUT(Usual("LCPDCODE"), Usual(product));
        rows->FIELDPUT(Usual("LCBHNO"), Usual(batch_no));
        rows->FIELDPUT(Usual("LCBBOXSIZE"), batches->FIELDGET(Usual("BHBOXSIZE")));
        rows->FIELDPUT(Usual("LCBHMRP"), Usual(unit_mrp(*batches)));
        rows->FIELDPUT(Usual("LCBHEXPIRY"), batches->FIELDGET(Usual("BHEXPIRY")));
        rows->FIELDPUT(Usual("CURQTY"), Usual(q));
        rows->FIELDPUT(Usual("OPQTY"), Usual(opening));
        existing.emplace(rid, rows->RECNO());
      }
    }
  }
  rows->COMMIT();
  // The transfers between locations, batch by batch, as they were keyed.
  if (transfers.used()) {
    for (transfers->GOTOP(); !transfers->EOF_(); transfers->SKIP()) {
      const std::string from = util::trim(text(*transfers, "STKFRLOCCD")), to = util::trim(text(*transfers, "STKLOCCODE"));
      const BatchId id = batch_id(text(*transfers, "STKPDCODE"), text(*transfers, "STKBHNO"));
      const double q = number(*transfers, "STKTRNQTY");
      const RowId to_id{to, id.first, id.second}, from_id{from, id.first, id.second};
      auto to_row = existing.find(to_id);
      if (to_row == existing.end()) {
        if (q == 0) continue;
        const bool have_batch = find_batch(*batches, id);
        if (!rows->APPEND()) {
          r.skipped.push_back(row_name(to_id));
          continue;
        }
        rows->FIELDPUT(Usual("LCLOCCODE"), Usual(to));
        rows->FIELDPUT(Usual("LCPDCODE"), transfers->FIELDGET(Usual("STKPDCODE")));
        rows->FIELDPUT(Usual("LCBHNO"), transfers->FIELDGET(Usual("STKBHNO")));
        if (have_batch) {
          rows->FIELDPUT(Usual("LCBBOXSIZE"), batches->FIELDGET(Usual("BHBOXSIZE")));
          rows->FIELDPUT(Usual("LCBHMRP"), Usual(unit_mrp(*batches)));
          rows->FIELDPUT(Usual("LCBHEXPIRY"), batches->FIELDGET(Usual("BHEXPIRY")));
          rows->FIELDPUT(Usual("OPFRQTY"), batches->FIELDGET(Usual("BHOPFRQTY")));
          rows->FIELDPUT(Usual("CURFRQTY"), batches->FIELDGET(Usual("BHCURFRQTY")));
        }
        rows->FIELDPUT(Usual("CURQTY"), Usual(0.0));
        to_row = existing.emplace(to_id, rows->RECNO()).first;
      }
      rows->GOTO(to_row->second);
      rows->FIELDPUT(Usual("CURQTY"), Usual(number(*rows, "CURQTY") + q));
      if (!from.empty())
        if (auto from_row = existing.find(from_id); from_row != existing.end()) {
          rows->GOTO(from_row->second);
          rows->FIELDPUT(Usual("CURQTY"), Usual(number(*rows, "CURQTY") - q));
        }
    }
  }
  rows->COMMIT();
  rows->UNLOCK();
  return r;
}

namespace {

// A quantity as the messages give it: whole numbers without decimals.
std::string held_text(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, v == std::trunc(v) ? "%.0f" : "%.2f", v);
  return buf;
}

}  // namespace

LocationStockResult UPDSTKLOCWISE(std::string_view from_sv, std::string_view to_sv, std::string_view product,
                                  std::string_view batch_no, double quantity, bool no_create, double opening_free,
                                  double current_free, bool within_stock) {
  LocationStockResult r;
  if (!several_locations()) return r;
  OpenedTable<STKLOC> rows(kShared);
  if (!rows.used()) {
    r.stopped = "The location stock table could not be opened; the stock was not moved.";
    return r;
  }
  const std::string from = util::trim(from_sv), to = util::trim(to_sv);
  const BatchId id = batch_id(product, batch_no);
  const std::map<RowId, std::int64_t> existing = location_rows(*rows);
  const auto to_row = existing.find({to, id.first, id.second});
  const auto from_row = from.empty() ? existing.end() : existing.find({from, id.first, id.second});
  // Both rows are locked before either changes: the move is whole or not at all.
  std::vector<std::int64_t> locked;
  auto lock = [&](std::int64_t recno) {
    if (!rows->RLOCK(recno)) return false;
    locked.push_back(recno);
    return true;
  };
  auto unlock_all = [&] {
    for (std::int64_t n : locked) rows->UNLOCK(n);
  };
  if ((to_row != existing.end() && !lock(to_row->second)) || (from_row != existing.end() && !lock(from_row->second))) {
    unlock_all();
    r.skipped.push_back(to + "/" + id.first + "/" + id.second);
    r.stopped = "The location stock of " + id.first + " " + id.second + " is in use by another user; nothing was moved.";
    return r;
  }
  if (within_stock) {
    double held = 0;
    if (from_row != existing.end()) {
      rows->GOTO(from_row->second);
      held = number(*rows, "CURQTY");
    }
    if (from_row == existing.end() || held < quantity) {
      unlock_all();
      r.stopped = "Location " + from + " holds only " + held_text(held) + " of " + id.first + " " +
                  id.second + "; nothing was moved.";
      return r;
    }
  }
  if (to_row != existing.end()) {
    rows->GOTO(to_row->second);
    rows->FIELDPUT(Usual("CURQTY"), Usual(number(*rows, "CURQTY") + quantity));
  } else if (!no_create && (quantity != 0 || opening_free != 0 || current_free != 0)) {
    OpenedTable<BATCH> batches(kShared);
    const bool have = batches.used() && find_batch(*batches, id);
    if (!append_row(*rows, to, std::string(product), std::string(batch_no), have ? &*batches : nullptr, quantity, 0,
                    opening_free, current_free)) {
      unlock_all();
      r.stopped = "A location stock row could not be added; nothing was moved.";
      return r;
    }
  }
  if (from_row != existing.end()) {
    rows->GOTO(from_row->second);
    rows->FIELDPUT(Usual("CURQTY"), Usual(number(*rows, "CURQTY") - quantity));
  }
  rows->COMMIT();
  unlock_all();
  return r;
}

}  // namespace quim::data::inventory
