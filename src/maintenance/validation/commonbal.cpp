#include "maintenance/validation/commonbal.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/fieldspecs.h"
#include "data/inventory/stock/cstock.h"
#include "data/opened_table.h"
#include "maintenance/validation/stripqty.h"
#include "settings/vxconst.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using data::DBFSERVER;
using rt::Symbol;
using rt::Usual;

namespace {

struct Pair {
  double main = 0, lower = 0;
  void add(double m, double l) {
    main += m;
    lower += l;
  }
};

bool flag(const char* name) {
  const Usual v = data::global_setting(Symbol(name));
  return v.is_logic() && v.as_logic();
}

bool high(const std::string& text) { return !text.empty() && static_cast<unsigned char>(text[0]) >= 128; }

struct MainMove {
  long quantity = 0;
  double free = 0;
};

struct SecondLine {
  std::int64_t recno;
  std::string letter, sub, doc_series, order;
  double q1, q2;
  rt::Date expiry;
};

}  // namespace

CommonBalanceResult validate_common_balances(DBFSERVER& products, bool adjust_only, std::string_view product,
                                             JobContext& ctx) {
  CommonBalanceResult r;
  const bool common = flag("COMDATAVXZN"), main_running = flag("ISVXRUNNING"), second_running = flag("ISZNRUNNING");
  const bool read_main = common || main_running, read_second = common || second_running;
  const rt::Date year_start = data::global_setting_date(Symbol("STARTFY"));

  data::OpenedTable<DBFSERVER> batches(data::create_table(Symbol("BATCH"), data::unopened()),
                                       {.order = Usual("BH_PB")});
  if (!batches) {
    ctx.note("The item balances were not rebuilt: the batch table could not be opened.");
    return r;
  }
  std::unordered_map<std::string, MainMove> main_moves;
  if (read_main) {
    data::OpenedTable<DBFSERVER> stock(data::create_table(Symbol("STOCK"), data::unopened()),
                                       {.access = data::Access::ReadOnly, .order = Usual(0L), .optional = true});
    const std::string issues = settings::VXCONSTCLASS::ISSUESERIES(), receipts = settings::VXCONSTCLASS::RECEIPTSERIES();
    if (stock)
      for (stock->GOTOP(); !stock->EOF_(); stock->SKIP()) {
        if (!(field_number(*stock, "STSEQNO") > 0 && field_date(*stock, "STDATE") >= year_start)) continue;
        const std::string letter = field_trimmed(*stock, "STSR");
        int sign = 0;
        if (letter.size() == 1 && issues.find(letter[0]) != std::string::npos) sign = -1;
        else if (letter.size() == 1 && receipts.find(letter[0]) != std::string::npos) sign = 1;
        if (sign == 0) continue;
        MainMove& m = main_moves[batch_key(field_text(*stock, "STPDCODE"), field_text(*stock, "STBHNO"))];
        m.quantity += sign * static_cast<long>(std::trunc(field_number(*stock, "STQTYIN") +
                                                           std::trunc(field_number(*stock, "STFREEQTY")) +
                                                           field_number(*stock, "STREPLQTY")));
        m.free += sign * field_number(*stock, "STFREEQTY");
      }
  }
  std::unordered_map<std::string, std::vector<SecondLine>> second_lines;
  data::OpenedTable<DBFSERVER> cstock{data::closed_table};
  if (read_second) {
    if (cstock.open(data::create_table(Symbol("C_STOCK"), data::unopened()),
                    data::OpenAs{.order = Usual(0L), .optional = true}))
      for (cstock->GOTOP(); !cstock->EOF_(); cstock->SKIP()) {
        DBFSERVER& c = *cstock;
        second_lines[batch_key(field_text(c, "PDCD"), field_text(c, "BHNO"))].push_back(
            {c.RECNO(), field_trimmed(c, "STSR"), field_trimmed(c, "STISEQSR"), field_text(c, "STSEQSR"),
             field_text(c, "STOSEQNO"), field_number(c, "TOTQTY1"), field_number(c, "TOTQTY2"),
             field_date(c, "EXPIRY")});
      }
  }

  std::map<std::string, std::vector<std::int64_t>> batches_of;
  for (batches->GOTOP(); !batches->EOF_(); batches->SKIP())
    batches_of[field_trimmed(*batches, "BHPDCODE")].push_back(batches->RECNO());
  std::vector<std::int64_t> product_records;
  for (products.GOTOP(); !products.EOF_(); products.SKIP())
    if (product.empty() || field_text(products, "PDCODE") == product) product_records.push_back(products.RECNO());

  for (std::size_t at = 0; at < product_records.size(); ++at) {
    const std::int64_t precno = product_records[at];
    if (ctx.stop()) break;
    ctx.position(long(at), long(product_records.size()));
    products.GOTO(precno);
    const std::string code = field_text(products, "PDCODE");
    ctx.show("Please Wait Updating Product " + util::trim(code) + "  " + field_text(products, "PDNAME"));
    const double factor = std::trunc(field_number(products, "PDLOWUNIT"));
    bool bad = false;
    // A pair with tablets is brought into normal form; a strip size of 0
    // or below leaves it as it is and is reported once for the product.
    auto normalise = [&](Pair& p) {
      if (p.lower == 0) return;
      if (factor <= 0) {
        bad = true;
        return;
      }
      long strips = static_cast<long>(p.main), tablets = static_cast<long>(p.lower);
      NCONV_STRIP_TABU(code, strips, tablets, factor);
      p.main = double(strips);
      p.lower = double(tablets);
    };
    long movement = 0, opening = 0;
    double opening_free = 0, net_free = 0;
    Pair current, opened, adjusted;
    const auto found = batches_of.find(util::rtrim(code));
    if (found != batches_of.end())
      for (std::int64_t brecno : found->second) {
        batches->GOTO(brecno);
        const std::string bno = field_text(*batches, "BHNO");
        const std::string key = batch_key(code, bno);
        const std::string what = "Batch " + util::rtrim(code) + "/" + util::trim(bno);
        const double op = field_number(*batches, "BHOPQTY"), op2 = field_number(*batches, "BHOPQTY2");
        double running = op;
        FieldValues values;
        auto set = [&](const char* f, double v) {
          if (differs(v, field_number(*batches, f))) values.push_back({f, Usual(v)});
        };
        long batch_movement = 0;
        if (read_main) {
          const auto m = main_moves.find(key);
          const MainMove mv = m == main_moves.end() ? MainMove{} : m->second;
          batch_movement = mv.quantity;
          movement += mv.quantity;
          net_free += mv.free;
          set("BHCURFRQTY", field_number(*batches, "BHOPFRQTY") + mv.free);
          opening += static_cast<long>(std::trunc(op));
          opening_free += field_number(*batches, "BHOPFRQTY");
          running = op + mv.quantity;
        }
        if (read_second) {
          const double adj1 = field_number(*batches, "ADJQTY1"), adj2 = field_number(*batches, "ADJQTY2");
          Pair pair{running + adj1, op2 + adj2};
          const rt::Date expiry = field_date(*batches, "BHEXPIRY");
          if (const auto l = second_lines.find(key); l != second_lines.end() && cstock)
            for (const SecondLine& s : l->second) {
              if (high(s.doc_series) && s.sub != "M") continue;
              if (data::inventory::is_issue_kind(s.letter, s.sub)) {
                if (!(s.letter == "I" && high(s.order))) pair.add(-s.q1, -s.q2);
              } else if (data::inventory::is_receipt_kind(s.letter, s.sub)) {
                if (!(s.letter == "P" && high(s.order))) pair.add(s.q1, s.q2);
              }
              if (!expiry.empty() && !(s.expiry == expiry)) {
                std::string why;
                if (write_record(*cstock, s.recno, {{"EXPIRY", Usual(expiry)}}, why)) ++r.lines_written;
                else ctx.skipped(what + " line " + std::to_string(s.recno), why);
              }
            }
          if (!adjust_only) {
            normalise(pair);
            set("BHCURQTY", pair.main);
            set("BHCURQTY2", pair.lower);
            current.add(pair.main, pair.lower);
            adjusted.add(adj1, adj2);
          } else {
            Pair a{adj1 + (field_number(*batches, "BHCURQTY") - pair.main),
                   adj2 + (field_number(*batches, "BHCURQTY2") - pair.lower)};
            normalise(a);
            set("ADJQTY1", a.main);
            set("ADJQTY2", a.lower);
            current.add(field_number(*batches, "BHCURQTY"), field_number(*batches, "BHCURQTY2"));
            adjusted.add(a.main, a.lower);
          }
        }
        opened.add(op, op2);
        if (main_running && !common) set("BHCURQTY", op + batch_movement);
        if (values.empty()) continue;
        std::string why;
        if (write_record(*batches, brecno, values, why)) {
          ++r.batches_written;
          ctx.changed(what);
        } else {
          ctx.skipped(what, why);
        }
      }

    products.GOTO(precno);
    FieldValues values;
    auto set = [&](const char* f, double v) {
      if (differs(v, field_number(products, f))) values.push_back({f, Usual(v)});
    };
    if (read_main) {
      set("PDOPFRQTY", opening_free);
      set("PDCURFRQTY", opening_free + net_free);
    }
    if (read_second) {
      normalise(current);
      normalise(opened);
      normalise(adjusted);
      set("PDCURQTY2", current.lower);
      set("ADJQTY1", adjusted.main);
      set("ADJQTY2", adjusted.lower);
      set("PDOPQTY2", opened.lower);
    }
    set("PDCURQTY", !second_running && !common ? double(opening + movement) : current.main);
    set("PDOPQTY", opened.main);
    if (bad) {
      ++r.bad_factors;
      const std::string text = bad_product_factor_text(factor, code);
      ctx.note(text);
      util::info_box("Error", text);
    }
    if (values.empty()) continue;
    std::string why;
    if (write_record(products, precno, values, why)) {
      ++r.products_written;
      ctx.changed("Product " + util::rtrim(code));
    } else {
      ctx.skipped("Product " + util::rtrim(code), why);
    }
  }
  return r;
}

}  // namespace quim::maintenance::validation
