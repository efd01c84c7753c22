#include "maintenance/validation/stockbal.h"

#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

StockBalanceOptions StockBalanceOptions::current(bool shortage_surplus) {
  StockBalanceOptions o;
  o.shortage_surplus = shortage_surplus;
  o.year_start = data::global_setting_date(Symbol("STARTFY"));
  o.year_end = data::global_setting_date(Symbol("ENDFY"));
  o.working_date = data::global_setting_date(Symbol("CURRENTDATE"));
  if (settings::has_sysconst()) {
    o.sub_series = settings::sysconst().DEFAULTSSR;
    o.location = settings::sysconst().DEFLOCATION;
  }
  return o;
}

long counted_quantity(double charged, double free, double replacement) {
  return static_cast<long>(std::trunc(charged + std::trunc(free) + replacement));
}

long print_order_of(std::string_view name) {
  const int code = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
  const int order = code - 64;
  return order < 1 ? 1 : order > 99 ? 99 : order;
}

namespace {

struct Movement {
  long quantity = 0;
  double free = 0;
};

bool plain(const std::string& text) { return text.empty() || static_cast<unsigned char>(text[0]) < 128; }

bool in_group(const std::string& letter, const std::string& group) {
  return letter.size() == 1 && group.find(letter[0]) != std::string::npos;
}

// Every counted line's movement, by product and batch.
std::unordered_map<std::string, Movement> movements(DBFSERVER& stock, const StockBalanceOptions& o,
                                                    StockBalanceResult& r, JobContext& ctx) {
  const std::string issues = settings::VXCONSTCLASS::ISSUESERIES();
  const std::string receipts = settings::VXCONSTCLASS::RECEIPTSERIES();
  std::unordered_map<std::string, Movement> out;
  for (stock.GOTOP(); !stock.EOF_(); stock.SKIP()) {
    if (!plain(field_text(stock, "STSERIES")) || !plain(field_text(stock, "STCHSERIES"))) continue;
    const rt::Date d = field_date(stock, "STDATE");
    if (!(d >= o.year_start || field_number(stock, "STSEQNO") > 0)) continue;
    const std::string letter = field_trimmed(stock, "STSR");
    const long q = counted_quantity(field_number(stock, "STQTYIN"), field_number(stock, "STFREEQTY"),
                                    field_number(stock, "STREPLQTY"));
    const double free = field_number(stock, "STFREEQTY");
    int sign = 0;
    if (in_group(letter, issues)) sign = -1;
    else if (in_group(letter, receipts)) sign = 1;
    if (sign == 0) {
      if (r.undefined_series.insert(letter).second)
        ctx.note("Undefined Series : " + letter + " (first met in record " + std::to_string(stock.RECNO()) + ")");
      continue;
    }
    Movement& m = out[batch_key(field_text(stock, "STPDCODE"), field_text(stock, "STBHNO"))];
    m.quantity += sign * q;
    m.free += sign * free;
  }
  return out;
}

// The next entry number of an adjustment series: one past the highest of
// that series and sub-series.
long next_adjustment_number(DBFSERVER& headers, const std::string& series, const std::string& sub) {
  long last = 0;
  for (headers.GOTOP(); !headers.EOF_(); headers.SKIP())
    if (field_trimmed(headers, "ADSR") == series && field_trimmed(headers, "ADSERIES") == util::rtrim(sub))
      last = std::max(last, static_cast<long>(field_number(headers, "ADSEQNO")));
  return last + 1;
}

struct Adjustment {
  long number = 0;
  std::int64_t header = 0;  // record of its header, 0 until written
  double value = 0;
};

}  // namespace

StockBalanceResult validate_stock_balances(const StockBalanceTables& t, const StockBalanceOptions& o, JobContext& ctx) {
  StockBalanceResult r;
  ctx.show("Please Wait... Validating Balances");
  std::unordered_map<std::string, Movement> moved;
  {
    // Read in record order: the walk over every line is the run's bulk.
    data::OpenedTable<DBFSERVER> lines(data::create_table(Symbol("STOCK"), data::unopened()),
                                       {.access = data::Access::ReadOnly, .order = Usual(0L), .quiet = true});
    moved = movements(lines ? *lines : t.stock, o, r, ctx);
  }

  // The batches of each product, in their order.
  std::map<std::string, std::vector<std::int64_t>> batches_of;
  for (t.batches.GOTOP(); !t.batches.EOF_(); t.batches.SKIP())
    batches_of[field_trimmed(t.batches, "BHPDCODE")].push_back(t.batches.RECNO());

  data::OpenedTable<DBFSERVER> headers(data::create_table(Symbol("ADJHDR"), data::unopened()),
                                       {.order = Usual("Ad_no"), .optional = !o.shortage_surplus});
  const rt::Date adjustment_date =
      !o.year_end.empty() && o.working_date > o.year_end ? o.year_end : o.working_date;
  std::map<std::string, Adjustment> adjustments;

  std::vector<std::int64_t> products;
  for (t.products.GOTOP(); !t.products.EOF_(); t.products.SKIP()) products.push_back(t.products.RECNO());

  for (std::size_t at = 0; at < products.size(); ++at) {
    const std::int64_t precno = products[at];
    if (ctx.stop()) break;
    ctx.position(long(at), long(products.size()));
    t.products.GOTO(precno);
    const std::string code = field_text(t.products, "PDCODE");
    ctx.show("Please Wait... Validating Balances for " + code);
    long opening = 0, movement = 0, correction = 0;
    double opening_free = 0, free_movement = 0;
    const auto found = batches_of.find(util::rtrim(code));
    if (found != batches_of.end())
      for (std::int64_t brecno : found->second) {
        t.batches.GOTO(brecno);
        const std::string bno = field_text(t.batches, "BHNO");
        const auto m = moved.find(batch_key(code, bno));
        const Movement mv = m == moved.end() ? Movement{} : m->second;
        movement += mv.quantity;
        free_movement += mv.free;
        const double op = field_number(t.batches, "BHOPQTY");
        const double op_free = field_number(t.batches, "BHOPFRQTY");
        const std::string what = "Batch " + util::rtrim(code) + "/" + util::trim(bno);
        if (!o.shortage_surplus) {
          const double cur = op + mv.quantity, cur_free = op_free + mv.free;
          if (differs(cur, field_number(t.batches, "BHCURQTY")) ||
              differs(cur_free, field_number(t.batches, "BHCURFRQTY"))) {
            std::string why;
            if (write_record(t.batches, brecno, {{"BHCURQTY", Usual(cur)}, {"BHCURFRQTY", Usual(cur_free)}}, why)) {
              ++r.batches_written;
              ctx.changed(what, "current " + qty_text(cur));
            } else {
              ctx.skipped(what, why);
            }
          }
        } else {
          const double computed = op + mv.quantity + field_number(t.batches, "BHTRANSFER");
          const double difference = field_number(t.batches, "BHCURQTY") - computed;
          if (differs(difference, 0)) {
            const std::string series = difference > 0 ? "U" : "H";
            Adjustment& a = adjustments[series];
            std::string why;
            if (!headers) {
              ctx.skipped(what, "the adjustment headers could not be opened");
            } else {
              if (a.header == 0) {
                // The header stands before its first line.
                a.number = next_adjustment_number(*headers, series, o.sub_series);
                if (append_record(*headers, {{"ADSR", Usual(series)}, {"ADSERIES", Usual(o.sub_series)},
                                             {"ADSEQNO", Usual(a.number)}, {"ADDATE", Usual(adjustment_date)},
                                             {"ADNETAMT", Usual(0.0)}},
                                  why))
                  a.header = headers->RECNO();
              }
              const double qty = std::fabs(difference), rate = field_number(t.batches, "BHPPRICE");
              if (a.header == 0) {
                ctx.skipped(what, why);
              } else if (append_record(t.stock,
                                       {{"STSR", Usual(series)},
                                        {"STSEQNO", Usual(a.number)},
                                        {"STDATE", Usual(adjustment_date)},
                                        {"STPDCODE", Usual(code)},
                                        {"STBHNO", Usual(bno)},
                                        {"STSERIES", Usual(o.sub_series)},
                                        {"STLOCCODE", Usual(o.location)},
                                        {"STQTYIN", Usual(qty)},
                                        {"STRATE", Usual(rate)},
                                        {"STBOXSIZE", Usual(1L)},
                                        {"STMRP", t.batches.FIELDGET(Usual("BHMRP"))},
                                        {"STLOTNO", t.batches.FIELDGET(Usual("LOTNO"))}},
                                       why)) {
                a.value += qty * rate;
                correction += static_cast<long>(std::trunc(difference));
                ++r.adjustment_lines;
                ctx.changed(what, (series == "U" ? "surplus " : "shortage ") + qty_text(qty));
              } else {
                ctx.skipped(what, why);
              }
            }
          }
        }
        opening += static_cast<long>(std::trunc(op));
        opening_free += op_free;
      }

    t.products.GOTO(precno);
    const double cur = double(opening + movement + correction), cur_free = opening_free + free_movement;
    FieldValues values;
    if (differs(opening, field_number(t.products, "PDOPQTY"))) values.push_back({"PDOPQTY", Usual(double(opening))});
    if (differs(opening_free, field_number(t.products, "PDOPFRQTY")))
      values.push_back({"PDOPFRQTY", Usual(opening_free)});
    if (differs(cur, field_number(t.products, "PDCURQTY"))) values.push_back({"PDCURQTY", Usual(cur)});
    if (differs(cur_free, field_number(t.products, "PDCURFRQTY"))) values.push_back({"PDCURFRQTY", Usual(cur_free)});
    if (field_number(t.products, "PDPRINTORD") == 0)
      values.push_back({"PDPRINTORD", Usual(print_order_of(field_text(t.products, "PDNAME")))});
    if (values.empty()) continue;
    std::string why;
    if (write_record(t.products, precno, values, why)) {
      ++r.products_written;
      ctx.changed("Product " + util::rtrim(code), "current " + qty_text(cur));
    } else {
      ctx.skipped("Product " + util::rtrim(code), why);
    }
  }

  // Each header's value total once its lines are written.
  for (auto& [series, a] : adjustments) {
    if (a.header == 0 || !headers) continue;
    std::string why;
    if (!write_record(*headers, a.header, {{"ADNETAMT", Usual(rt::round_half_away(a.value, 2))}}, why))
      ctx.skipped("Adjustment " + series + util::rtrim(o.sub_series) + std::to_string(a.number), why);
  }
  return r;
}

}  // namespace quim::maintenance::validation
