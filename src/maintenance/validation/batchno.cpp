// Every batch number a stock or note line uses present in its batch table.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/exbatch.h"
#include "data/inventory/stock/stockrules.h"
#include "data/opened_table.h"
#include "inventory/batches/batchrates.h"
#include "maintenance/corruption/walk.h"
#include "maintenance/repairs/repair_run.h"
#include "platform/gui/window.h"
#include "maintenance/reposting/frame.h"
#include "maintenance/validation/batchchecks.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using data::inventory::BATCH;
using data::inventory::EXBATCH;
using rt::Usual;

namespace {

std::string stored(data::DBFSERVER& t, const char* field) { return rt::text_or_empty(t.FIELDGET(Usual(field))); }
double number(data::DBFSERVER& t, const char* field) { return rt::number_or_zero(t.FIELDGET(Usual(field))); }

std::string batch_term() {
  return settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
}

// A line's reference: its letters and its entry number as six digits.
std::string line_reference(std::string_view letters, double number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%06ld", static_cast<long>(std::llround(number)));
  return std::string(letters) + buf;
}

std::string batch_key(std::string_view code, std::string_view batch_no) {
  return data::inventory::desc::pad(code, 12) + data::inventory::batch_no_key(batch_no);
}

// Runs `change` on the current record under its lock, commits and unlocks.
// False (the record left as it is, the journal told) when another station
// holds it.
template <class F>
bool locked_change(data::DBFSERVER& t, std::string_view what, const BatchCheckReport& report,
                   BatchNumberOutcome& out, F&& change) {
  reposting::DocumentLock lock;
  if (!lock.hold(t, t.RECNO())) {
    ++out.left;
    if (report.log) report.log->skipped(what, lock.refusal());
    return false;
  }
  t.GOTO(t.RECNO());  // as it stands under the lock
  change();
  t.COMMIT();
  lock.release();
  return true;
}

template <class T>
data::OpenedTable<T> open_typed(const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  how.optional = true;
  return data::OpenedTable<T>(how);
}

data::OpenedTable<data::DBFSERVER> open_named(const char* cls, const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  how.optional = true;
  return data::OpenedTable<data::DBFSERVER>(data::create_table(rt::Symbol(cls), data::unopened()), how);
}

// The main product's stock lines are worked unless only the second
// product's data is in use.
bool main_product_data() {
  return settings::global_logic("COMDATAVXZN") || settings::global_logic("ISVXRUNNING") ||
         !settings::global_logic("ISZNRUNNING");
}
bool second_product_data() {
  return settings::global_logic("COMDATAVXZN") || settings::global_logic("ISZNRUNNING");
}

bool high_first(std::string_view s) { return !s.empty() && static_cast<unsigned char>(s[0]) >= 128; }

std::vector<std::int64_t> records_in_order(data::DBFSERVER& t) {
  std::vector<std::int64_t> out;
  for (t.GOTOP(); !t.EOF_(); t.SKIP()) out.push_back(t.RECNO());
  return out;
}

void add(BatchNumberOutcome& into, const BatchNumberOutcome& more) {
  into.added += more.added;
  into.trimmed += more.trimmed;
  into.deleted += more.deleted;
  into.bar_codes += more.bar_codes;
  into.left += more.left;
}

// One batch number of one line; counts into `out`.
void check_one(data::DBFSERVER& product, BATCH& target, BATCH& source, std::string_view code,
               std::string_view batch_no, double box_size, rt::Date expiry, std::string_view reference,
               bool trim_found, const BatchCheckReport& report, BatchNumberOutcome& out) {
  const std::string key = batch_key(code, batch_no);
  if (target.SEEK(Usual(key))) {
    const std::string no = stored(target, "BHNO");
    if (trim_found && !no.empty() && no[0] == ' ') {
      const std::string what = target.CNAMEWITHOUTEXT() + " " + util::rtrim(code) + "/" + util::trim(no);
      if (locked_change(target, what, report, out, [&] { target.FIELDPUT(Usual("BHNO"), Usual(util::trim(no))); })) {
        ++out.trimmed;
        if (report.log) report.log->changed(what, "batch number stored without its leading blanks");
      }
    }
    return;
  }
  product.SEEK(Usual(data::inventory::desc::pad(code, 12)));
  const bool has_product = product.FOUND() && !product.EOF_();

  inventory::batches::BatchRates r;
  r.code = std::string(code);
  r.old_code = std::string("\x01", 1);  // never the line's own: the rates are read
  r.unit = box_size;
  r.purchase_unit = box_size;
  if (source.SEEK(Usual(key))) {
    r.batch = &source;
    r.batch_no = std::string(batch_no);
  } else {
    r.batch = &target;
  }
  inventory::batches::GETRATES(r);

  data::inventory::NewBatch nb;
  nb.sale_price = r.sales_rate.value_or(0);
  nb.trade_price = r.trade_rate.value_or(0);
  nb.institution_price = r.institution_rate.value_or(0);
  nb.purchase_price = r.new_purchase_rate.value_or(0);
  nb.net_price = r.net_rate.value_or(0);
  nb.mrp = r.batch_mrp.value_or(0);
  nb.expiry = r.expiry ? *r.expiry : expiry;
  nb.local_tax_included = r.local_tax && *r.local_tax == "I";
  nb.box_size = box_size < 1 ? 1 : box_size;
  if (has_product) {
    nb.sale_tax = stored(product, "PDSTXSEQNO");
    nb.purchase_tax = stored(product, "PDPTXSEQNO");
    nb.group = stored(product, "PDGPCODE");
  }
  const std::string trimmed_no = util::trim(batch_no);
  const std::string what = target.CNAMEWITHOUTEXT() + " " + util::rtrim(code) + "/" + trimmed_no;
  if (!target.ADDNEWBATCH(code, trimmed_no, nb)) {
    ++out.left;
    if (report.log) report.log->skipped(what, "the batch could not be added (see the error log)");
    return;
  }
  ++out.added;
  if (report.log) report.log->changed(what, "added for " + std::string(reference));
  if (report.message)
    report.message("Added in " + batch_term() + " table: " + std::string(batch_no) + " of " + std::string(code) +
                   " found in " + std::string(reference));
}

}  // namespace

bool CHECKBHNOOFCURREC(data::DBFSERVER& product, BATCH& target, BATCH& source, std::string_view code,
                       std::string_view batch_no, double box_size, rt::Date expiry, std::string_view reference,
                       bool trim_found, const BatchCheckReport& report) {
  BatchNumberOutcome out;
  check_one(product, target, source, code, batch_no, box_size, expiry, reference, trim_found, report, out);
  return out.added > 0;
}

BatchNumberOutcome CHECKBHNO(const BatchCheckReport& report) {
  BatchNumberOutcome out;
  data::OpenedTable<BATCH> batch = open_typed<BATCH>("BH_PB");
  data::OpenedTable<EXBATCH> exbatch = open_typed<EXBATCH>("BH_PB");
  data::OpenedTable<data::DBFSERVER> product = open_named("PRODUCT", "PD_CD");
  if (!batch || !exbatch || !product) return out;
  // The batches a line adds are reported in the journal, not on the row.
  BatchCheckReport quiet = report;
  quiet.message = nullptr;

  if (main_product_data()) {
    data::OpenedTable<data::DBFSERVER> stock = open_named("STOCK", "ST_NO");
    if (stock) {
      for (std::int64_t rec : records_in_order(*stock)) {
        stock->GOTO(rec);
        if (stock->EOF_() || stock->DELETED()) continue;
        const std::string sr = stored(*stock, "STSR"), series = stored(*stock, "STSERIES");
        const std::string ref = line_reference(sr + series, number(*stock, "STSEQNO"));
        repairs::status_line("Check Stock " + sr + "-" + ref.substr(sr.size()));
        if (high_first(series) || high_first(stored(*stock, "STCHSERIES"))) continue;
        const std::string code = stored(*stock, "STPDCODE"), no = stored(*stock, "STBHNO");
        const double box = number(*stock, "STBOXSIZE");
        if (number(*stock, "STQTYIN") > 0 || number(*stock, "STFREEQTY") > 0 || number(*stock, "STREPLQTY") > 0) {
          check_one(*product, *batch, *exbatch, code, no, box, {}, ref, false, quiet, out);
          if (sr == "B") check_one(*product, *exbatch, *batch, code, no, box, {}, ref, false, quiet, out);
        } else if (number(*stock, "STQTYOUT") == 0) {
          stock->GOTO(rec);
          const std::string what = "STOCK " + ref + " " + util::rtrim(code) + "/" + util::trim(no);
          if (locked_change(*stock, what, report, out, [&] { stock->DELETE_(); })) {
            ++out.deleted;
            if (report.log) report.log->changed(what, "line without any quantity deleted");
          }
          continue;
        }
        stock->GOTO(rec);
        if (number(*stock, "STLOTNO") == 0 && batch->SEEK(Usual(batch_key(code, no)))) {
          const double lot = number(*batch, "LOTNO");
          if (lot != 0) {
            const std::string what = "STOCK " + ref + " " + util::rtrim(code) + "/" + util::trim(no);
            if (locked_change(*stock, what, report, out, [&] { stock->FIELDPUT(Usual("STLOTNO"), Usual(lot)); }))
              ++out.bar_codes;
          }
        }
        if (report.events) report.events();
      }
    }
  }
  if (second_product_data()) {
    corruption::CheckedTable c_stock = corruption::open_for_check("C_STOCK.DBF");
    if (*c_stock) {
      data::DBFSERVER& s = **c_stock;
      for (s.GOTOP(); !s.EOF_(); s.SKIP()) {
        if (number(s, "TOTQTY1") <= 0) continue;
        const std::string ref = line_reference(stored(s, "STSR"), number(s, "STSEQNO"));
        const std::int64_t rec = s.RECNO();
        check_one(*product, *batch, *exbatch, stored(s, "PDCD"), stored(s, "BHNO"), number(s, "STBOXSIZE"), {}, ref,
                  false, quiet, out);
        s.GOTO(rec);
        if (report.events) report.events();
      }
    }
  }
  repairs::status_line("");
  return out;
}

BatchNumberOutcome check_batch_numbers(const BatchCheckReport& report) {
  if (report.message) report.message("Checking " + batch_term());
  BatchNumberOutcome out = CHECKBHNO(report);
  if (report.message) report.message("Checking " + batch_term() + " in CrDrnotes");
  data::OpenedTable<BATCH> batch = open_typed<BATCH>("BH_PB");
  data::OpenedTable<EXBATCH> exbatch = open_typed<EXBATCH>("BH_PB");
  data::OpenedTable<data::DBFSERVER> product = open_named("PRODUCT", "PD_CD");
  if (!batch || !exbatch || !product) return out;
  for (const auto& [cls, order] : {std::pair{"CRDRDTL", "CD_NO"}, std::pair{"CR2DTL", "CD2_NO"}}) {
    data::OpenedTable<data::DBFSERVER> lines = open_named(cls, order);
    if (!lines) continue;
    BatchNumberOutcome part;
    for (std::int64_t rec : records_in_order(*lines)) {
      lines->GOTO(rec);
      if (lines->EOF_() || lines->DELETED()) continue;
      const std::string type = stored(*lines, "CDTYPE");
      if (!(number(*lines, "CDQTY") > 0 && (type == "E" || type == "B"))) continue;
      const std::string ref = line_reference(stored(*lines, "CDSERIES"), number(*lines, "CDSEQNO"));
      const std::string code = stored(*lines, "CDPDCODE");
      std::string no = stored(*lines, "CDBHNO");
      if (!no.empty() && no[0] == ' ') {
        const std::string what = std::string(cls) + " " + ref + " " + util::rtrim(code) + "/" + util::trim(no);
        const std::string now = util::trim(no);
        if (locked_change(*lines, what, report, part, [&] { lines->FIELDPUT(Usual("CDBHNO"), Usual(now)); })) {
          ++part.trimmed;
          if (report.log) report.log->changed(what, "batch number stored without its leading blanks");
        }
        lines->GOTO(rec);
        no = stored(*lines, "CDBHNO");
      }
      check_one(*product, *exbatch, *batch, code, no, number(*lines, "CDBOXSIZE"),
                rt::date_or_empty(lines->FIELDGET(Usual("CDEXPIRY"))), ref, true, report, part);
      if (report.events) report.events();
    }
    add(out, part);
  }
  return out;
}

}  // namespace quim::maintenance::validation
