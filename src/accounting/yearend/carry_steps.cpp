// The closing's stock steps: closing stock becomes the new company's
// opening stock, the old stock movements its history, and the stock holds
// move into the new year.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "accounting/yearend/carry_tables.h"
#include "data/accounting/fields.h"
#include "data/dbfcreate.h"
#include "data/inventory/stock/stockrules.h"
#include "platform/os/files.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::accounting::yearend {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

std::string batch_key(const std::string& product, const std::string& batch) {
  return padded(product, 12) + data::inventory::batch_no_key(batch);
}

// What the stock lines dated after the closing date move, by batch, by
// product and by location and batch.
struct Moves {
  struct Net {
    double qty = 0, free = 0;
  };
  std::map<std::string, Net> batch, product, location;
  Net of(const std::map<std::string, Net>& m, const std::string& k) const {
    auto it = m.find(k);
    return it == m.end() ? Net{} : it->second;
  }
};

// The quantity a stock line moves: the charged quantity and the whole part
// of the free quantity; and the free quantity.
double line_qty(data::DBFSERVER& s) { return number_at(s, "STQTYIN") + std::trunc(number_at(s, "STFREEQTY")); }

StepResult read_moves(const ClosingContext& ctx, const char* step, Moves& out) {
  CarryTable stock(ctx, true, "STOCK", nullptr, true);
  if (!stock.usable()) return open_failed(step, stock);
  if (!stock) return StepResult::success();
  data::DBFSERVER& s = *stock;
  s.SETORDER(Usual(0L));
  for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) {
    const rt::Date d = date_at(s, "STDATE");
    if (!(d > ctx.MCLOSINGDATE)) continue;
    const int dir = stock_direction(text_at(s, "STSR"));
    if (dir == 0) continue;
    const double q = dir * line_qty(s), f = dir * number_at(s, "STFREEQTY");
    const std::string product = padded(text_at(s, "STPDCODE"), 12);
    const std::string b = batch_key(product, text_at(s, "STBHNO"));
    for (auto* n : {&out.batch[b], &out.product[product], &out.location[padded(text_at(s, "STLOCCODE"), 2) + b]}) {
      n->qty += q;
      n->free += f;
    }
  }
  return StepResult::success();
}

struct Fields {
  const char *op, *opfr, *cur, *curfr, *transfer, *frtransfer;
};
constexpr Fields kBatchFields{"BHOPQTY", "BHOPFRQTY", "BHCURQTY", "BHCURFRQTY", "BHTRANSFER", "BHFRTRANS"};
constexpr Fields kProductFields{"PDOPQTY", "PDOPFRQTY", "PDCURQTY", "PDCURFRQTY", "PDTRANSFER", "PDFRTRANS"};
constexpr Fields kLocationFields{"OPQTY", "OPFRQTY", "CURQTY", "CURFRQTY", nullptr, nullptr};

// One table's pass: each record of the new company's table gets its
// figures; `key` gives the record's key in the movements and in the old
// table's order.
StepResult set_openings(ClosingContext& ctx, const char* step, const char* table, const char* order,
                        const StockRule& rule, const Fields& f, const std::map<std::string, Moves::Net>& moves,
                        const std::function<std::string(data::DBFSERVER&)>& key, bool optional) {
  CarryTable fresh(ctx, false, table, nullptr, optional);
  if (!fresh.usable()) return open_failed(step, fresh);
  if (!fresh) return StepResult::success();
  CarryTable old_table(ctx, true, table, order, true, rule.old_company);
  if (rule.old_company && !old_table.usable()) return open_failed(step, old_table);
  CarryTable* old = rule.old_company ? &old_table : nullptr;
  data::DBFSERVER& t = *fresh;
  t.SETORDER(Usual(0L));
  for (t.GOTOP(); !t.EOF_(); t.SKIP(1)) {
    const std::string k = key(t);
    double qty = 0, free = 0;
    if (old) {
      if (*old && (*old)->SEEK(Usual(k)) && !(*old)->EOF_()) {
        qty = number_at(**old, f.cur);
        free = number_at(**old, f.curfr);
      }
    } else {
      qty = number_at(t, f.cur);
      free = number_at(t, f.curfr);
    }
    auto it = moves.find(k);
    const Moves::Net net = it == moves.end() ? Moves::Net{} : it->second;
    bool expired = false;
    if (rule.kind == StockKind::Batch || rule.kind == StockKind::ExpiredBatch) {
      const rt::Date expiry = date_at(t, "BHEXPIRY");
      expired = !expiry.empty() && expiry + 365 < ctx.MCLOSINGDATE;
    }
    const StockFigures s = stock_figures(rule, qty - net.qty, free - net.free, net.qty, net.free, expired);
    const bool ok = s.keep ? rewrite(t,
                                     [&](data::DBFSERVER& r) {
                                       r.FIELDPUT(Usual(f.op), Usual(s.opening));
                                       r.FIELDPUT(Usual(f.opfr), Usual(s.opening_free));
                                       r.FIELDPUT(Usual(f.cur), Usual(s.current));
                                       r.FIELDPUT(Usual(f.curfr), Usual(s.current_free));
                                       if (f.transfer) r.FIELDPUT(Usual(f.transfer), Usual(0.0));
                                       if (f.frtransfer) r.FIELDPUT(Usual(f.frtransfer), Usual(0.0));
                                     })
                           : delete_current(t);
    if (!ok) return StepResult::failed(step, fresh.file(), "a record could not be written");
  }
  return StepResult::success();
}

std::string batch_of(data::DBFSERVER& t) { return batch_key(text_at(t, "BHPDCODE"), text_at(t, "BHNO")); }

}  // namespace

// ---- openings -------------------------------------------------------------------------

StepResult UPDATEBATCH(ClosingContext& ctx, bool old_company) {
  Moves m;
  if (StepResult r = read_moves(ctx, "UPDATEBATCH", m); !r) return r;
  const StockRule rule{StockKind::Batch, ctx.options.MTRANSSTOCK, ctx.settings.USENEGATIVEACTQTY, old_company};
  return set_openings(ctx, "UPDATEBATCH", "BATCH", "BH_PB", rule, kBatchFields, m.batch, batch_of, false);
}

StepResult UPDATEEXBATCH(ClosingContext& ctx, bool old_company) {
  Moves m;
  if (StepResult r = read_moves(ctx, "UPDATEEXBATCH", m); !r) return r;
  const StockRule rule{StockKind::ExpiredBatch, ctx.options.MTRANSSTOCK, ctx.settings.USENEGATIVEACTQTY, old_company};
  return set_openings(ctx, "UPDATEEXBATCH", "EXBATCH", "BH_PB", rule, kBatchFields, m.batch, batch_of, true);
}

StepResult UPDATEPRODUCT(ClosingContext& ctx) {
  Moves m;
  if (StepResult r = read_moves(ctx, "UPDATEPRODUCT", m); !r) return r;
  const StockRule rule{StockKind::Product, ctx.options.MTRANSSTOCK, ctx.settings.USENEGATIVEACTQTY,
                       ctx.options.LRECALCPRODBAL};
  return set_openings(ctx, "UPDATEPRODUCT", "PRODUCT", "PD_CD", rule, kProductFields, m.product,
                      [](data::DBFSERVER& t) { return padded(text_at(t, "PDCODE"), 12); }, false);
}

StepResult UPDATESTOCKLOCATION(ClosingContext& ctx, bool old_company) {
  if (!ctx.settings.MULTIGODOWN) return StepResult::success();
  Moves m;
  if (StepResult r = read_moves(ctx, "UPDATESTOCKLOCATION", m); !r) return r;
  const StockRule rule{StockKind::Location, ctx.options.MTRANSSTOCK, ctx.settings.USENEGATIVEACTQTY, old_company};
  return set_openings(ctx, "UPDATESTOCKLOCATION", "STKLOC", "STK_LC", rule, kLocationFields, m.location,
                      [](data::DBFSERVER& t) {
                        return padded(text_at(t, "LCLOCCODE"), 2) + batch_key(text_at(t, "LCPDCODE"), text_at(t, "LCBHNO"));
                      },
                      true);
}

// ---- the stock history ------------------------------------------------------------------

StepResult COPYSTOCKFILE(ClosingContext& ctx, const std::string& pcomp) {
  const char* step = "COPYSTOCKFILE";
  // The main principal's files carry no prefix, as the tables name them.
  const std::string code = ctx.settings.MULTIPCOMP ? util::trim(pcomp) : std::string();
  const std::string prefix = code.empty() || code[0] == '1' ? std::string() : code.substr(0, 1);
  const std::string source_name = prefix + "STOCK.DBF", target_name = prefix + "STHIST.DBF";
  const std::optional<std::string> source = os::find_path_ci(os::native_path(ctx.old_path(source_name)));
  if (!source) return StepResult::failed(step, source_name, "the stock file of the old company is missing");
  std::string target = os::native_path(ctx.new_path(target_name));
  if (auto there = os::find_path_ci(target)) target = *there;
  auto copy_checked = [&](const std::string& from, const std::string& to, const std::string& name) -> StepResult {
    if (int e = os::copy_file(from, to); e != 0)
      return StepResult::failed(step, name, std::string("the copy failed: ") + std::strerror(e));
    std::error_code a, b;
    const auto from_size = std::filesystem::file_size(from, a), to_size = std::filesystem::file_size(to, b);
    if (a || b || from_size != to_size)
      return StepResult::failed(step, name, "the copy is not the size of its source");
    return StepResult::success();
  };
  if (StepResult r = copy_checked(*source, target, source_name); !r) return r;
  // The memo file travels with its table.
  const std::string memo_name = prefix + "STOCK.FPT";
  if (auto memo = os::find_path_ci(os::native_path(ctx.old_path(memo_name)))) {
    std::string to = os::native_path(ctx.new_path(prefix + "STHIST.FPT"));
    if (auto there = os::find_path_ci(to)) to = *there;
    if (StepResult r = copy_checked(*memo, to, memo_name); !r) return r;
  }
  // The history's index was made for the file that was there: it is built
  // again for the copy.
  data::InitArgs args;
  args.folder = Usual(ctx.NEWDIR);
  args.principal = Usual(prefix.empty() ? std::string("1") : prefix);
  rt::Ref<data::DBFSERVER> history = data::create_table(Symbol("STHIST"), data::unopened(args));
  if (!history) return StepResult::failed(step, target_name, "the history table is unknown");
  if (!data::CREATEALLINDEX(*history, Usual(prefix)))
    return StepResult::failed(step, target_name, "its index could not be built");
  return StepResult::success();
}

// ---- holds ----------------------------------------------------------------------------

StepResult TRANSFERHOLDRELESE(ClosingContext& ctx) {
  const char* step = "TRANSFERHOLDRELESE";
  if (!ctx.options.MTRANSHOLD) return StepResult::success();
  CarryTable new_docs(ctx, false, "ADJHDR", nullptr, true), new_stock(ctx, false, "STOCK");
  CarryTable new_products(ctx, false, "PRODUCT", "PD_CD"), new_batches(ctx, false, "BATCH", "BH_PB");
  CarryTable old_docs(ctx, true, "ADJHDR", "AD_NO", true), old_stock(ctx, true, "STOCK", "ST_NO", true);
  CarryTable old_products(ctx, true, "PRODUCT", "PD_CD", true), old_batches(ctx, true, "BATCH", "BH_PB", true);
  for (const CarryTable* t :
       {&new_docs, &new_stock, &new_products, &new_batches, &old_docs, &old_stock, &old_products, &old_batches})
    if (!t->usable()) return open_failed(step, *t);
  if (!old_docs) return StepResult::success();  // no holds to move
  if (!new_docs) return StepResult::failed(step, new_docs.file(), "the new company has no adjustment table");

  // The numbering goes on from the highest hold the new company has.
  long m = 0;
  for (new_docs->GOTOP(); !new_docs->EOF_(); new_docs->SKIP(1))
    if (util::trim(text_at(*new_docs, "ADSR")) == "D")
      m = std::max(m, static_cast<long>(number_at(*new_docs, "ADSEQNO")));
  const rt::Date d = ctx.MCLOSINGDATE + 1;
  const std::string& control = ctx.settings.STOCKCTRL;
  const bool balances = !util::trim(control).empty() && std::string("1/2/4").find(util::trim(control)) != std::string::npos;

  data::DBFSERVER& od = *old_docs;
  bool any = false;
  for (od.SEEK(Usual("D"), Usual(true)); !od.EOF_() && text_at(od, "ADSR") == "D"; od.SKIP(1)) {
    any = true;
    // A hold of the new year is moved by the record transfer as it is.
    if (date_at(od, "ADDATE") > ctx.MCLOSINGDATE) continue;
    ++m;
    const std::string series = text_at(od, "ADSERIES");
    const long number = static_cast<long>(number_at(od, "ADSEQNO"));
    if (!append_copy(od, *new_docs, [&](data::DBFSERVER& r) {
          r.FIELDPUT(Usual("ADSEQNO"), Usual(m));
          r.FIELDPUT(Usual("ADDATE"), Usual(d));
        }))
      return StepResult::failed(step, new_docs.file(), "a hold could not be written");
    if (!old_stock) continue;
    data::DBFSERVER& os_ = *old_stock;
    const std::string key = data::inventory::document_key("D", series, number);
    for (os_.SEEK(Usual(key)); !os_.EOF_(); os_.SKIP(1)) {
      if (text_at(os_, "STSR") != "D" || text_at(os_, "STSERIES") != series ||
          static_cast<long>(number_at(os_, "STSEQNO")) != number)
        break;
      if (date_at(os_, "STDATE") > ctx.MCLOSINGDATE) continue;
      ctx.STATUS("Genrating Hold Stock No " + util::pad_left(std::to_string(number), 6, '0'));
      const std::string product = padded(text_at(os_, "STPDCODE"), 12);
      const std::string bkey = batch_key(product, text_at(os_, "STBHNO"));
      const double q = line_qty(os_), f = number_at(os_, "STFREEQTY");
      if (!append_copy(os_, *new_stock, [&](data::DBFSERVER& r) {
            r.FIELDPUT(Usual("STSEQNO"), Usual(m));
            r.FIELDPUT(Usual("STDATE"), Usual(d));
          }))
        return StepResult::failed(step, new_stock.file(), "a hold's stock line could not be written");
      if (!balances) continue;
      // The old year gets the held goods back once the new company is
      // registered; the new year opens with them.
      if (old_batches && old_batches->SEEK(Usual(bkey)) && !old_batches->EOF_())
        ctx.removals.push_back({Removal::Kind::AddQuantity, old_batches.file(), "", "", "", bkey, "", "", "BH_PB",
                                "BHCURQTY", "BHCURFRQTY", q, f});
      if (old_products && old_products->SEEK(Usual(product)) && !old_products->EOF_())
        ctx.removals.push_back({Removal::Kind::AddQuantity, old_products.file(), "", "", "", product, "", "", "PD_CD",
                                "PDCURQTY", "PDCURFRQTY", q, f});
      if (new_batches->SEEK(Usual(bkey)) && !new_batches->EOF_() &&
          !rewrite(*new_batches, [&](data::DBFSERVER& r) {
            r.FIELDPUT(Usual("BHOPQTY"), Usual(number_at(r, "BHOPQTY") + q));
            r.FIELDPUT(Usual("BHOPFRQTY"), Usual(number_at(r, "BHOPFRQTY") + f));
          }))
        return StepResult::failed(step, new_batches.file(), "a batch's opening could not be raised");
      if (new_products->SEEK(Usual(product)) && !new_products->EOF_() &&
          !rewrite(*new_products, [&](data::DBFSERVER& r) {
            r.FIELDPUT(Usual("PDOPQTY"), Usual(number_at(r, "PDOPQTY") + q));
            r.FIELDPUT(Usual("PDOPFRQTY"), Usual(number_at(r, "PDOPFRQTY") + f));
          }))
        return StepResult::failed(step, new_products.file(), "a product's opening could not be raised");
    }
  }
  ctx.STATUS(std::string());
  if (any) {
    // The holds and their stock lines leave the old year.
    Removal docs;
    docs.kind = Removal::Kind::DeleteWhere;
    docs.file = old_docs.file();
    docs.condition = "ADSR == \"D\"";
    ctx.removals.push_back(docs);
    if (old_stock) {
      Removal lines = docs;
      lines.file = old_stock.file();
      lines.condition = "STSR == \"D\"";
      ctx.removals.push_back(lines);
    }
  }
  return StepResult::success();
}

}  // namespace quim::accounting::yearend
