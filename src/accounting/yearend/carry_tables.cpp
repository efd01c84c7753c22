#include "accounting/yearend/carry_tables.h"

#include <cmath>
#include <cstdio>

#include "data/inventory/stock/stockrules.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::accounting::yearend {

using rt::Symbol;
using rt::Usual;

CarryTable::CarryTable(const ClosingContext& ctx, bool old_side, const char* name, const char* order, bool optional,
                       bool open_it)
    : optional_(optional) {
  data::InitArgs args;
  args.folder = Usual(old_side ? ctx.OLDDIR : ctx.NEWDIR);
  if (!ctx.PCOMP.empty()) args.principal = Usual(ctx.PCOMP);
  // A table kept per principal opens the principal's files, whichever
  // principal the settings name now.
  rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(name), data::unopened(args));
  data::OpenAs how;
  how.access = old_side ? data::Access::ReadOnly : data::Access::Exclusive;
  if (order) how.order = Usual(order);
  how.optional = optional;
  how.quiet = true;
  file_ = s ? s->prefixed(std::string(name) + ".DBF") : std::string(name) + ".DBF";
  known_ = static_cast<bool>(s);
  if (open_it) t_.open(s, how);
}

CarryTable::~CarryTable() noexcept(false) {
  // Closed here, where a failure still reaches the step; while an error
  // is passing through, the table's own end reports it instead.
  if (!unwinding()) t_.close();
}

std::string CarryTable::failure() const {
  if (!known_) return "the table class is unknown";
  if (!t_.failure().empty()) return t_.failure();
  return t_.missing() ? "the file is missing" : "the file could not be opened for exclusive use";
}

StepResult open_failed(const char* step, const CarryTable& t) { return StepResult::failed(step, t.file(), t.failure()); }

bool append_copy(data::DBFSERVER& from, data::DBFSERVER& to, const std::function<void(data::DBFSERVER&)>& change) {
  if (!to.APPEND()) return false;
  const int n = to.FCOUNT();
  for (int i = 1; i <= n; ++i) {
    const std::string name = to.FIELDNAME(i);
    const int there = from.FIELDPOS(Usual(name));
    if (there > 0) to.FIELDPUT(Usual(name), from.FIELDGET(Usual(name)));
  }
  if (change) change(to);
  return to.COMMITANDUNLOCK();
}

bool rewrite(data::DBFSERVER& t, const std::function<void(data::DBFSERVER&)>& change) {
  if (!t.RECLOCK()) return false;
  change(t);
  return t.COMMITANDUNLOCK();
}

bool delete_current(data::DBFSERVER& t) { return t.RECLOCK() && t.DELETE_() && t.COMMITANDUNLOCK(); }

// ---- rules ---------------------------------------------------------------------------

std::optional<std::string> year_coded_series(std::string_view series, rt::Date closed_year_start) {
  const unsigned first = series.empty() ? 0u : static_cast<unsigned char>(series.front());
  if (first >= 128) return std::string(series);
  const unsigned digit = closed_year_start.empty() ? 0u : static_cast<unsigned>(closed_year_start.year() % 10);
  const unsigned code = first + 128 + digit;
  if (code > 255) return std::nullopt;
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

std::string not_carried_line(std::string_view series, std::string_view kind, long number) {
  return "Series " + std::string(series.substr(0, 1)) + " cannot be year-coded: " + std::string(kind) + " " +
         std::to_string(number) + " not carried";
}

StockFigures stock_figures(const StockRule& r, double closing_qty, double closing_free, double net_qty,
                           double net_free, bool expired) {
  StockFigures f;
  double q = r.transfer ? closing_qty : 0, fr = r.transfer ? closing_free : 0;
  const bool moved = std::fabs(net_qty) > 1e-9 || std::fabs(net_free) > 1e-9;
  switch (r.kind) {
    case StockKind::Batch:
    case StockKind::Location:
      if (r.old_company) {
        if (!(r.negative_allowed || q > 0)) q = fr = 0;
      } else if (!r.negative_allowed && (q == 0 || fr < 0)) {
        fr = 0;
      }
      break;
    case StockKind::ExpiredBatch: break;  // no sign test
    case StockKind::Product:
      if (r.old_company) {
        if (!(r.negative_allowed || q > 0)) q = fr = 0;
      } else if (!r.negative_allowed && q == 0) {
        fr = 0;
      }
      break;
  }
  f.opening = q;
  f.opening_free = fr;
  f.current = q + net_qty;
  f.current_free = fr + net_free;
  // A record the new year moves is kept whatever its opening.
  if (!r.old_company && !moved) {
    if ((r.kind == StockKind::Batch || r.kind == StockKind::ExpiredBatch) && expired) f.keep = false;
    if (r.kind == StockKind::Location && q + fr == 0 && !(r.negative_allowed && fr != 0)) f.keep = false;
  }
  return f;
}

int stock_direction(std::string_view kind) {
  if (data::inventory::is_receipt(kind)) return 1;
  if (data::inventory::is_issue(kind)) return -1;
  return 0;
}

}  // namespace quim::accounting::yearend
