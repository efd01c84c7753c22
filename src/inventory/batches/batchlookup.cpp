#include "inventory/batches/batchlookup.h"

#include <algorithm>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stockrules.h"
#include "data/opened_table.h"
#include "platform/runtime/functions.h"
#include "settings/constants.h"
#include "ui/browse/columns.h"
#include "util/strings.h"

namespace quim::inventory::batches {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

Usual col(const char* name, const char* type, long len, long dec) {
  return Usual(Array{Usual(name), Usual(type), Usual(len), Usual(dec)});
}

std::string text(data::DBFSERVER& s, const char* f) { return data::inventory::text_of(s.FIELDGET(Usual(f))); }
double number(data::DBFSERVER& s, const char* f) { return data::inventory::number_of(s.FIELDGET(Usual(f))); }

bool truthy(const Usual& v) { return v.is_logic() && v.as_logic(); }

std::string text_arg(const Usual& v) { return v.is_string() ? std::string(v.str()) : std::string(); }

// The first `n` characters of a text, padded with blanks.
std::string fitted(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

std::string row_key(const Usual& row) {
  if (!row.is_array()) return {};
  const Array& r = row.as_array();
  return fitted(text_arg(r[1]), 12) + text_arg(r[2]);
}

// Whether the batch row the server stands on is listed by a fill of `kind`.
bool listed(BatchFill kind, data::DBFSERVER& b, bool inactive_too, std::string_view keep) {
  const bool inactive = data::inventory::logic_of(b.FIELDGET(Usual("BHINACTIVE")));
  if (kind != BatchFill::All && inactive && !inactive_too) return false;
  if (kind != BatchFill::Sale) return true;
  if (!keep.empty() && util::trim(text(b, "BHNO")) == util::trim(keep)) return true;
  return number(b, "BHCURQTY") > 0 || number(b, "BHCURFRQTY") > 0;
}

}  // namespace

bool stock_by_batch() { return !settings::has_sysconst() || settings::sysconst().STOCKBYBATCH; }

// ============================================================ the server

Array BATCHARRAYSERVER::structure_rows() {
  const long width = data::inventory::desc::batch_width();
  return Array{col("BHPDCODE", "C", 12, 0),   col("BHNO", "C", width, 0),  col("BHEXPIRY", "D", 8, 0),
               col("BHSTOCKDT", "D", 8, 0),   col("BHMRP", "N", 10, 2),    col("BHSPRICE", "N", 10, 2),
               col("BHCURQTY", "N", 12, 3),   col("BHCURFRQTY", "N", 12, 4), col("BHBOXSIZE", "N", 5, 0)};
}

Array BATCHARRAYSERVER::BROWSERCOL() {
  std::string term = settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
  const long width = data::inventory::desc::batch_width();
  return Array{Usual(Array{Usual(term), Usual(Symbol("BHNO")), Usual(std::max(width, 10L))}),
               ui::column("Expiry", "BHEXPIRY", 11),
               ui::column("M.R.P.", "BHMRP", 10),
               ui::column("Cur Qty", "BHCURQTY", 12),
               ui::column("Cur Fr Qty", "BHCURFRQTY", 12)};
}

BATCHARRAYSERVER::BATCHARRAYSERVER() : BARRAYSERVER(structure_rows()) { USE(Array()); }

void BATCHARRAYSERVER::take_rows(const Array& rows) {
  all_ = rows;
  apply_scope();
}

void BATCHARRAYSERVER::apply_scope() {
  ++scopes_;
  Array shown;
  for (std::size_t i = 1; i <= all_.size(); ++i) {
    const std::string key = row_key(all_[i]);
    if (!top_.empty() && key.substr(0, std::min(key.size(), top_.size())) < top_) continue;
    if (!bottom_.empty() && key.substr(0, std::min(key.size(), bottom_.size())) > bottom_) continue;
    shown.add(all_[i]);
  }
  USE(shown);
  GOTOP();
}

bool BATCHARRAYSERVER::ORDERSCOPE(int kind, const Usual& value) {
  const std::string v = text_arg(value);
  (kind == 0 ? top_ : bottom_) = v;
  apply_scope();
  return true;
}

bool BATCHARRAYSERVER::fill(BatchFill kind, std::string_view product, data::DBFSERVER* batch, bool inactive_too,
                            std::string_view keep) {
  const std::string code = fitted(util::trim(product), 12);
  data::OpenedTable<data::inventory::BATCH> own{data::closed_table};
  if (!batch || !batch->USED()) {
    data::OpenAs how;
    how.access = data::Access::ReadOnly;
    how.order = Usual("BH_PX");
    how.optional = true;
    how.quiet = true;
    batch = own.open(how) ? own.get() : nullptr;
  }
  Array rows;
  bool ok = batch != nullptr;
  if (batch) {
    data::inventory::KeepOrder keep_order(*batch, true);
    data::inventory::QuietTable quiet(*batch);
    batch->SETORDER(Usual("BH_PX"));
    batch->SEEK(Usual(code), Usual(true));
    const std::string wanted = util::trim(code);
    for (; !batch->EOF_() && util::trim(text(*batch, "BHPDCODE")) == wanted; batch->SKIP(1)) {
      if (!listed(kind, *batch, inactive_too, keep)) continue;
      rows.add(Usual(Array{Usual(code), batch->FIELDGET(Usual("BHNO")), batch->FIELDGET(Usual("BHEXPIRY")),
                           batch->FIELDGET(Usual("BHSTOCKDT")), Usual(number(*batch, "BHMRP")),
                           Usual(number(*batch, "BHSPRICE")), Usual(number(*batch, "BHCURQTY")),
                           Usual(number(*batch, "BHCURFRQTY")), Usual(number(*batch, "BHBOXSIZE"))}));
    }
  }
  top_ = bottom_ = code;
  take_rows(rows);
  return ok;
}

bool BATCHARRAYSERVER::FILLADJBATCHES(std::string_view p, data::DBFSERVER* b, bool inactive_too) {
  return fill(BatchFill::Adjustment, p, b, inactive_too);
}
bool BATCHARRAYSERVER::FILLALLBATCHES(std::string_view p, data::DBFSERVER* b, bool inactive_too) {
  return fill(BatchFill::All, p, b, inactive_too);
}
bool BATCHARRAYSERVER::FILLPURCHASEBATCHES(std::string_view p, data::DBFSERVER* b, bool inactive_too) {
  return fill(BatchFill::Purchase, p, b, inactive_too);
}
bool BATCHARRAYSERVER::FILLSALEBATCHES(std::string_view p, data::DBFSERVER* b, bool inactive_too,
                                       std::string_view keep) {
  return fill(BatchFill::Sale, p, b, inactive_too, keep);
}

namespace {

data::DBFSERVER* server_arg(const Usual& v) {
  return v.is_object() ? dynamic_cast<data::DBFSERVER*>(v.as_object().get()) : nullptr;
}

BATCHARRAYSERVER& rows_of(rt::Object& o) { return static_cast<BATCHARRAYSERVER&>(o); }

}  // namespace

const rt::ClassInfo& BATCHARRAYSERVER::klass() {
  using Args = std::span<const Usual>;
  auto filler = [](BatchFill kind) {
    return [kind](rt::Object& o, Args a) {
      return Usual(rows_of(o).fill(kind, text_arg(rt::arg(a, 0)), server_arg(rt::arg(a, 1)), truthy(rt::arg(a, 2)),
                                   text_arg(rt::arg(a, 3))));
    };
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("BATCHARRAYSERVER", &ui::BARRAYSERVER::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BATCHARRAYSERVER>()); })
          .method("FILLADJBATCHES", filler(BatchFill::Adjustment))
          .method("FILLALLBATCHES", filler(BatchFill::All))
          .method("FILLPURCHASEBATCHES", filler(BatchFill::Purchase))
          .method("FILLSALEBATCHES", filler(BatchFill::Sale))
          .method("ORDERSCOPE",
                  [](rt::Object& o, Args a) {
                    const Usual k = rt::arg(a, 0);
                    return Usual(rows_of(o).ORDERSCOPE(k.is_number() ? static_cast<int>(k.as_long()) : 0, rt::arg(a, 1)));
                  })
          .method("BROWSERCOL", [](rt::Object&, Args) { return Usual(BATCHARRAYSERVER::BROWSERCOL()); })
          .method("LASTREC", [](rt::Object& o, Args) { return Usual(static_cast<long>(rows_of(o).RECCOUNT())); });
  return c;
}

// ============================================================ the pick list

bool BATCHARRAYBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>& server,
                                 const Usual& extra, ui::ListOptions options) {
  set_caption(settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) + " List" : "Batch No. List");
  auto rows = rt::make_ref<BATCHARRAYSERVER>();
  if (ODCBROWSER) ODCBROWSER->USEWITHFS(Ref<util::TableServer>(rows), {}, {}, {}, Usual(BATCHARRAYSERVER::BROWSERCOL()));
  options.add = options.modify = options.remove = false;
  options.print = false;
  (void)server;
  return ui::TBTABLE::POSTINIT(owner, id, rows, extra, options);
}

const rt::ClassInfo& BATCHARRAYBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("BATCHARRAYBROWSER", &ui::TBTABLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<BATCHARRAYBROWSER>());
  });
  return c;
}

// ============================================================ the field

EBATCHARRSLE::EBATCHARRSLE(std::string_view name) : ui::EMPTYTBTABLESLE(name) {}

void EBATCHARRSLE::PREINIT() {
  TBTABLESYM = Symbol("BATCHARRAYBROWSER");
  FIELDSPEC(rt::make_ref<data::BNOWIDTHFS>());
  TBINDEXORD(Usual("BH_PX"));
  CALLWINDOW = false;
  allow_new_ = false;
  ui::EMPTYTBTABLESLE::PREINIT();
}

BATCHARRAYSERVER* EBATCHARRSLE::list_server() const { return dynamic_cast<BATCHARRAYSERVER*>(TBSERVER.get()); }

bool EBATCHARRSLE::ALLOWNEWBATCH(bool on) {
  allow_new_ = on && stock_by_batch();
  return allow_new_;
}

bool EBATCHARRSLE::filled(BatchFill kind, std::string_view product, const Usual& second, const Usual& third,
                          const Usual& fourth) {
  TAG = std::string(product);
  if (BATCHARRAYSERVER* s = list_server())
    s->fill(kind, product, server_arg(second), truthy(third), text_arg(fourth));
  return true;
}

bool EBATCHARRSLE::FILLADJBATCHES(std::string_view p, const Usual& b, const Usual& c) {
  return filled(BatchFill::Adjustment, p, b, c, {});
}
bool EBATCHARRSLE::FILLALLBATCHES(std::string_view p, const Usual& b, const Usual& c) {
  return filled(BatchFill::All, p, b, c, {});
}
bool EBATCHARRSLE::FILLPURCHASEBATCHES(std::string_view p, const Usual& b, const Usual& c) {
  return filled(BatchFill::Purchase, p, b, c, {});
}
bool EBATCHARRSLE::FILLSALEBATCHES(std::string_view p, const Usual& b, const Usual& c, const Usual& d) {
  return filled(BatchFill::Sale, p, b, c, d);
}

void EBATCHARRSLE::assign_tag(std::string_view product) {
  if (product != TAG)
    if (BATCHARRAYSERVER* s = list_server()) {
      s->ORDERSCOPE(0, Usual(std::string(product)));
      s->ORDERSCOPE(1, Usual(std::string(product)));
      s->GOTOP();
    }
  TAG = std::string(product);
}

void EBATCHARRSLE::TBFILTER(const Usual& filter) {
  const std::string text = filter.is_string() ? std::string(filter.str()) : std::string();
  if (text == last_filter_) return;
  ui::EMPTYTBTABLESLE::TBFILTER(text.empty() ? Usual() : Usual(text));
  last_filter_ = text;
}

Usual EBATCHARRSLE::ORDERKEYVAL() {
  BATCHARRAYSERVER* s = list_server();
  if (!s || s->EOF_()) return Usual(std::string());
  return s->FIELDGET(Usual("BHNO"));
}

int EBATCHARRSLE::SETORDER(const Usual&) { return 1; }

bool EBATCHARRSLE::TBSEEK() {
  if (allow_new_) return true;
  const Usual v = TBTABLESLE::VALUE();
  const std::string value = v.is_string() ? std::string(v.str()) : TEXTVALUE();
  if (ALLOWBLANK && util::trim(value).empty()) {
    if (BATCHARRAYSERVER* s = list_server()) s->GOTO(s->RECCOUNT() + 1);
    return true;
  }
  // TAG is the product code as BHPDCODE holds it; a code handed over
  // trimmed is widened to it so that the key lines up with the rows.
  return SERVERSEEK(Usual((TAG.size() < 12 ? fitted(TAG, 12) : TAG) + value));
}

bool EBATCHARRSLE::SERVERSEEK(const Usual& key, const Usual&, bool) {
  BATCHARRAYSERVER* s = list_server();
  if (!s) return false;
  const std::size_t width = 12 + static_cast<std::size_t>(data::inventory::desc::batch_width());
  const std::string wanted = fitted(text_arg(key), width);
  for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) {
    const std::string row = fitted(text_arg(s->FIELDGET(Usual("BHPDCODE"))), 12) +
                            fitted(text_arg(s->FIELDGET(Usual("BHNO"))), width - 12);
    if (row == wanted) return true;
  }
  s->GOBOTTOM();
  return false;
}

bool EBATCHARRSLE::OPEN() {
  const bool edit = !settings::has_sysconst() || settings::sysconst().EDTBATCH;
  if (edit && stock_by_batch()) OPENINDIRECT();
  return true;
}

void EBATCHARRSLE::VALUE(const Usual& v) {
  if (stock_by_batch()) {
    TBTABLESLE::VALUE(v);
    return;
  }
  TBTABLESLE::VALUE(Usual(settings::has_sysconst() ? settings::sysconst().DEFAULTBATCH : std::string()));
  set_enabled(false);
}

const rt::ClassInfo& EBATCHARRSLE::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> EBATCHARRSLE& { return static_cast<EBATCHARRSLE&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("EBATCHARRSLE", &ui::EMPTYTBTABLESLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<EBATCHARRSLE>()); })
          .access("ALLOWNEWBATCH", [self](rt::Object& o) { return Usual(self(o).ALLOWNEWBATCH()); })
          .assign("ALLOWNEWBATCH", [self](rt::Object& o, const Usual& v) { self(o).ALLOWNEWBATCH(truthy(v)); })
          .method("FILLADJBATCHES",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).FILLADJBATCHES(text_arg(rt::arg(a, 0)), rt::arg(a, 1), rt::arg(a, 2)));
                  })
          .method("FILLALLBATCHES",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).FILLALLBATCHES(text_arg(rt::arg(a, 0)), rt::arg(a, 1), rt::arg(a, 2)));
                  })
          .method("FILLPURCHASEBATCHES",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).FILLPURCHASEBATCHES(text_arg(rt::arg(a, 0)), rt::arg(a, 1), rt::arg(a, 2)));
                  })
          .method("FILLSALEBATCHES",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).FILLSALEBATCHES(text_arg(rt::arg(a, 0)), rt::arg(a, 1), rt::arg(a, 2),
                                                         rt::arg(a, 3)));
                  })
          .assign("TAG", [self](rt::Object& o, const Usual& v) { self(o).assign_tag(text_arg(v)); })
          .assign("TBFILTER", [self](rt::Object& o, const Usual& v) { self(o).TBFILTER(v); })
          .access("ORDERKEYVAL", [self](rt::Object& o) { return self(o).ORDERKEYVAL(); })
          .method("SETORDER", [self](rt::Object& o, Args a) { return Usual(static_cast<long>(self(o).SETORDER(rt::arg(a, 0)))); })
          .method("TBSEEK", [self](rt::Object& o, Args) { return Usual(self(o).TBSEEK()); })
          .method("SERVERSEEK", [self](rt::Object& o, Args a) { return Usual(self(o).SERVERSEEK(rt::arg(a, 0))); })
          .method("OPEN", [self](rt::Object& o, Args) { return Usual(self(o).OPEN()); });
  return c;
}

void register_batch_lookup_classes() {
  for (const rt::ClassInfo* c : {&BATCHARRAYSERVER::klass(), &BATCHARRAYBROWSER::klass(), &EBATCHARRSLE::klass()})
    rt::register_class(*c);
}

}  // namespace quim::inventory::batches
