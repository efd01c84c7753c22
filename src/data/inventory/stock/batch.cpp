#include "data/inventory/stock/batch.h"

#include <algorithm>
#include <cmath>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrules.h"
#include "data/notices.h"
#include "data/table_guards.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/expr_util.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

std::string pad_right(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(s.size(), n)));
  t.resize(n, ' ');
  return t;
}

rt::Date date_arg(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }

// Box sizes divide as at least 1.
double divisor(double box) { return std::max(box, 1.0); }

// An array given as the list to fill.
class ArrayList final : public BatchList {
 public:
  explicit ArrayList(Array a) : a_(std::move(a)) {}
  void clear() override { a_.clear(); }
  void add(const std::string& batch) override { a_.add(Usual(batch)); }

 private:
  Array a_;
};

void status(std::string_view text) {
  if (auto& show = server_services().status_text) show(text);
}

}  // namespace

// ---- the class --------------------------------------------------------------------------

const rt::ClassInfo& BATCH::klass() {
  auto self = [](rt::Object& o) -> BATCH& { return static_cast<BATCH&>(o); };
  static const rt::ClassInfo c =
      table_class<BATCH>("BATCH", PDBFSERVER::klass())
          .access("BHCEXPIRY", [self](rt::Object& o) { return Usual(self(o).BHCEXPIRY()); })
          .access("BHCEXPIRYDD", [self](rt::Object& o) { return Usual(self(o).BHCEXPIRYDD()); })
          .access("BHCMFG", [self](rt::Object& o) { return Usual(self(o).BHCMFG()); })
          .access("BHCMFGDD", [self](rt::Object& o) { return Usual(self(o).BHCMFGDD()); })
          .access("BHLOOSEMRP", [self](rt::Object& o) { return Usual(self(o).BHLOOSEMRP()); })
          .access("BHLOOSEPPRICE", [self](rt::Object& o) { return Usual(self(o).BHLOOSEPPRICE()); })
          .access("BHLOOSEOCQTY", [self](rt::Object& o) { return Usual(self(o).BHLOOSEOCQTY()); })
          .access("BHBOXLOOSECTQTY", [self](rt::Object& o) { return Usual(self(o).BHBOXLOOSECTQTY()); })
          .access("BHBOXLOOSECFQTY", [self](rt::Object& o) { return Usual(self(o).BHBOXLOOSECFQTY()); })
          .access("BHBOXLOOSEOTQTY", [self](rt::Object& o) { return Usual(self(o).BHBOXLOOSEOTQTY()); })
          .access("BHBOXLOOSEOFQTY", [self](rt::Object& o) { return Usual(self(o).BHBOXLOOSEOFQTY()); })
          .access("BHBOXLOOSEOCQTY", [self](rt::Object& o) { return Usual(self(o).BHBOXLOOSEOCQTY()); })
          .access("BHBOXLOOSEFLAG", [self](rt::Object& o) { return Usual(self(o).BHBOXLOOSEFLAG()); })
          .method("SEEKBATCH",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).SEEKBATCH(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)),
                                                   server_in(rt::arg(a, 2))));
                  })
          .method("ADDNEWBATCH",
                  [self](rt::Object& o, Args a) {
                    NewBatch v;
                    auto n = [&](std::size_t i, double fallback) {
                      const Usual x = rt::arg(a, i);
                      return x.is_number() ? x.as_double() : fallback;
                    };
                    v.sale_price = n(2, 0);
                    v.trade_price = n(3, 0);
                    v.institution_price = n(4, 0);
                    v.purchase_price = n(5, 0);
                    v.net_price = n(6, 0);
                    v.mrp = n(7, 0);
                    v.expiry = date_arg(rt::arg(a, 8));
                    v.manufactured = date_arg(rt::arg(a, 9));
                    v.local_tax_included = rt::arg(a, 10).is_logic() ? rt::arg(a, 10).as_logic() : true;
                    v.excise_duty = n(11, 0);
                    v.tpr = n(12, 0);
                    v.box_size = n(13, 1);
                    v.stock_date = date_arg(rt::arg(a, 14));
                    v.sale_tax = text_of(rt::arg(a, 15));
                    v.purchase_tax = text_of(rt::arg(a, 16));
                    v.scheme = text_of(rt::arg(a, 17));
                    v.group = text_of(rt::arg(a, 18));
                    v.bar_code = n(19, 0);
                    return Usual(self(o).ADDNEWBATCH(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), v));
                  })
          .method("GETBHPRICE",
                  [self](rt::Object& o, Args a) {
                    const Usual box = rt::arg(a, 2);
                    return Usual(self(o).GETBHPRICE(text_of(rt::arg(a, 0)), server_in(rt::arg(a, 1)),
                                                    box.is_logic() ? box.as_logic() : true));
                  })
          .method("GETPRICEDETAIL",
                  [self](rt::Object& o, Args a) { return Usual(self(o).GETPRICEDETAIL(text_of(rt::arg(a, 0)))); })
          .method("CHECKDBLRATES",
                  [self](rt::Object& o, Args a) {
                    // The MRP comes back through the caller's reference when it passed
                    // one; a late-bound call sees only the answer.
                    const Usual m = rt::arg(a, 3);
                    double mrp = m.is_number() ? m.as_double() : 0;
                    return Usual(self(o).CHECKDBLRATES(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)),
                                                       text_of(rt::arg(a, 2)), m.is_number() ? &mrp : nullptr));
                  })
          .method("FILLFROMBATCH",
                  [self](rt::Object& o, Args a) {
                    const Usual l = rt::arg(a, 2);
                    if (!l.is_array()) rt::arg_error("FILLFROMBATCH", 3, l, rt::Type::Array);
                    ArrayList list(l.as_array());
                    return Usual(self(o).FILLFROMBATCH(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), list,
                                                       logic_of(rt::arg(a, 3))));
                  })
          .method("UPDATEBHPDBAL", [self](rt::Object& o, Args a) {
            return Usual(self(o).UPDATEBHPDBAL(server_in(rt::arg(a, 0)), number_of(rt::arg(a, 1)),
                                               number_of(rt::arg(a, 2))));
          });
  return c;
}

Array batch_fields() {
  return Array{
      field_row("BHNO", make_ref<BNOWIDTHFS>(), "Batch No."),
      field_row("BHPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("BHSTOCKDT", make_ref<DATEFS>(), "Stock Date"),
      field_row("BHEXPIRY", make_ref<DATEFS>(), "Expiry Date"),
      field_row("BHMRP", make_ref<RATEFS>(), "M.R.P."),
      field_row("BHLTI", make_ref<LOGICALFS>(), "Local Tax Incl."),
      field_row("BHPPRICE", make_ref<RATEFS3DEC>(), "Purchase Price"),
      field_row("BHTPRICE", make_ref<RATEFS>(), "Trade Price"),
      field_row("BHSPRICE", make_ref<RATEFS>(), "Sales Price"),
      field_row("BHIPRICE", make_ref<RATEFS>(), "Inst. Price"),
      field_row("BHNPRICE", make_ref<RATEFS>(), "Net Price"),
      field_row("BHOPQTY", make_ref<QTYWIDTHFS>(3), "Opening Qty."),
      field_row("BHOPFRQTY", make_ref<NUMERIC12_4>(), "Opening Free Qty."),
      field_row("BHTRANSFER", make_ref<QTYWIDTHFS>(2), "Transfer"),
      field_row("BHFRTRANS", make_ref<NUMERIC10_2>(), "Free Transfer"),
      field_row("BHCURQTY", make_ref<QTYWIDTHFS>(3), "Current Qty."),
      field_row("BHCURFRQTY", make_ref<NUMERIC12_4>(), "Current Free Qty."),
      field_row("BHEXDUTY", make_ref<NUMERIC9_4>(), "Excise Duty"),
      field_row("BHTPR", make_ref<NUMERIC7_2>(), "TPR"),
      field_row("BHBOXSIZE", make_ref<BOXSIZEFS>(), "Boxsize"),
      field_row("BHMFG", make_ref<DATEFS>(), "Manufacturing Date"),
      field_row("BHINACTIVE", make_ref<LOGICALFS>(), "Inactive Flag"),
      field_row("BHSTXSEQNO", make_ref<CHARACTER7>(), "Tax Type For Sale"),
      field_row("BHPTXSEQNO", make_ref<CHARACTER7>(), "Tax Type For Purchase"),
      field_row("BHPART", make_ref<CHARACTER20>(), "Scheme Qty"),
      field_row("BHOPQTY2", make_ref<QTYWIDTHFS>(2), "Opening Qty.2"),
      field_row("BHCURQTY2", make_ref<QTYWIDTHFS>(2), "Current Qty.2"),
      field_row("LT", make_ref<CHARACTER1>(), "Local Tax"),
      field_row("LTRT", make_ref<NUMERIC5_2>(), "Local Tax Rate"),
      field_row("PURRTINCTX", make_ref<LOGICALFS>(), "Purchase Rate Includes Tax"),
      field_row("VATPERUNIT", make_ref<RATEFS>(), "VAT Per Unit"),
      field_row("WSALRT", make_ref<RATEFS>(), "Wholesale Price"),
      field_row("ADJQTY1", make_ref<NUMERIC15>(), "Adjustment Qty."),
      field_row("ADJQTY2", make_ref<NUMERIC15>(), "Adjustment Qty2"),
      field_row("LOTNO", make_ref<NUMERIC15>(), "BarCode"),
      field_row("BHMFGCD", make_ref<CHARACTER7>(), "Group"),
  };
}

Array BATCH::FIELDDESC() const { return batch_fields(); }

Array BATCH::INDEXLIST() const {
  // The batch-number width is checked as a whole number before it enters
  // the key text.
  const std::string w = std::to_string(desc::batch_width());
  const Usual basis = global_setting(Symbol("STOCKBASIS"));
  const bool by_expiry = basis.is_number() && basis.as_double() == 1;
  const std::string stock_order =
      std::string("BHPDCODE+DTOS(") + (by_expiry ? "BHEXPIRY" : "BHSTOCKDT") + ")+PADL(ALLTRIM(BHNO)," + w + ")";
  const std::string product_batch = "BHPDCODE+PADL(ALLTRIM(BHNO)," + w + ")";
  return Array{Usual(Array{index_file(), "",
                           Usual(Array{tag_row("BH_PX", stock_order.c_str()), tag_row("BH_PB", product_batch.c_str()),
                                       tag_row("BH_NO", "BHNO"),
                                       tag_row(batch_product_tag(), "BHNO+PADR(ALLTRIM(BHPDCODE),12)"),
                                       tag_row("BH_LN", "LOTNO")})})};
}

// ---- views ----------------------------------------------------------------------------

namespace {

std::string month_text(rt::Date d) {
  if (d.empty()) return "  /    ";
  const std::string t = d.dtoc();
  return t.size() > 3 ? t.substr(3) : std::string();
}

std::string day_text(rt::Date d) {
  if (d.empty()) return "  /  /  ";
  return util::DTOC2(d).substr(0, 8);
}

}  // namespace

std::string BATCH::BHCEXPIRY() { return month_text(day(*this, "BHEXPIRY")); }
std::string BATCH::BHCEXPIRYDD() { return day_text(day(*this, "BHEXPIRY")); }
std::string BATCH::BHCMFG() { return month_text(day(*this, "BHMFG")); }
std::string BATCH::BHCMFGDD() { return day_text(day(*this, "BHMFG")); }
double BATCH::BHLOOSEMRP() { return num(*this, "BHMRP") / divisor(num(*this, "BHBOXSIZE")); }
double BATCH::BHLOOSEPPRICE() { return num(*this, "BHPPRICE") / divisor(num(*this, "BHBOXSIZE")); }
double BATCH::BHLOOSEOCQTY() { return num(*this, "BHOPQTY") - std::trunc(num(*this, "BHOPFRQTY")); }

std::string BATCH::box_loose(const char* field, int decimals) {
  return GETBOXLOOSEQTY(num(*this, field), num(*this, "BHBOXSIZE"), decimals, 15);
}
std::string BATCH::BHBOXLOOSECTQTY() { return box_loose("BHCURQTY", 0); }
std::string BATCH::BHBOXLOOSECFQTY() { return box_loose("BHCURFRQTY", 2); }
std::string BATCH::BHBOXLOOSEOTQTY() { return box_loose("BHOPQTY", 0); }
std::string BATCH::BHBOXLOOSEOFQTY() { return box_loose("BHOPFRQTY", 2); }
std::string BATCH::BHBOXLOOSEOCQTY() {
  return GETBOXLOOSEQTY(BHLOOSEOCQTY(), num(*this, "BHBOXSIZE"), 0, 15);
}
std::string BATCH::BHBOXLOOSEFLAG() { return num(*this, "BHBOXSIZE") > 1 ? "*" : " "; }

// ---- finding and adding ---------------------------------------------------------------------

bool BATCH::SEEKBATCH(std::string_view code, std::string_view batch, DBFSERVER* products) {
  if (!USED()) return false;
  bool found;
  {
    KeepOrder keep(*this);
    QuietTable quiet(*this);
    SETORDER(Usual("BH_PB"));
    found = SEEK(Usual(std::string(code) + batch_no_key(batch)));
  }
  if (products && products->USED()) {
    KeepOrder keep(*products);
    products->SETORDER(Usual("PD_CD"));
    if (!products->SEEK(Usual(std::string(code)))) found = false;
  }
  return found;
}

bool BATCH::ADDNEWBATCH(std::string_view code, std::string_view batch, const NewBatch& v) {
  if (!USED()) return false;
  // The key is that of BH_PB, sought there whatever order the caller keeps.
  KeepOrder keep(*this);
  SETORDER(Usual("BH_PB"));
  const Usual key(pad_right(code, 12) + batch_no_key(batch));
  if (SEEK(key)) return true;
  QuietTable quiet(*this);
  FileLock lock(*this);
  if (!lock.ok()) {
    log_line("Adding the batch " + util::trim(batch) + " of " + util::trim(code) + ": " + full_name() +
             " is locked by another station");
    return false;
  }
  // Another station may have added the batch since the first look.
  if (SEEK(key)) return true;
  if (!APPEND()) {
    log_line("Adding the batch " + util::trim(batch) + " of " + util::trim(code) + ": no row could be added to " +
             full_name());
    return false;
  }
  auto put = [this](const char* f, Usual x) { FIELDPUT(Usual(f), x); };
  const bool written = write_row(
      *this,
      [&] {
        put("BHPDCODE", Usual(std::string(code)));
        put("BHNO", Usual(std::string(batch)));
        put("BHMRP", Usual(v.mrp));
        put("BHPPRICE", Usual(v.purchase_price));
        put("BHTPRICE", Usual(v.trade_price));
        put("BHSPRICE", Usual(v.sale_price));
        put("BHIPRICE", Usual(v.institution_price));
        put("BHNPRICE", Usual(v.net_price));
        put("BHLTI", Usual(v.local_tax_included));
        put("BHSTOCKDT", Usual(v.stock_date));
        put("BHEXPIRY", Usual(v.expiry));
        put("BHMFG", Usual(v.manufactured));
        put("BHEXDUTY", Usual(v.excise_duty));
        put("BHTPR", Usual(v.tpr));
        put("BHBOXSIZE", Usual(std::max(v.box_size, 1.0)));
        put("BHSTXSEQNO", Usual(v.sale_tax));
        put("BHPTXSEQNO", Usual(v.purchase_tax));
        put("BHPART", Usual(v.scheme));
        put("BHMFGCD", Usual(v.group));
        put("LOTNO", Usual(v.bar_code));
      },
      "Adding the batch " + util::trim(batch) + " of " + util::trim(code), false);
  if (written) return true;
  // The blank row appended for it goes again: no batch without a number.
  if (RECLOCK()) {
    DELETE_();
    COMMITANDUNLOCK();
  }
  notice_error("The batch " + util::trim(batch) + " of product " + util::trim(code) +
               " could not be added; see the error log.");
  return false;
}

// ---- prices ---------------------------------------------------------------------------------

double BATCH::GETBHPRICE(std::string_view kind, DBFSERVER* products, bool per_box) {
  double price = 0;
  if (kind == "S") price = num(*this, "BHSPRICE");
  else if (kind == "T") price = num(*this, "BHTPRICE");
  else if (kind == "I") price = num(*this, "BHIPRICE");
  else if (kind == "P") price = num(*this, "BHPPRICE");
  else if (kind == "N" || kind == "W") price = num(*this, "BHNPRICE");
  else if (kind == "M") price = num(*this, "BHMRP");
  else if (kind == "U") price = user_rate(products);
  else if (kind == "K") price = products && products->USED() ? num(*products, "PDQZVRATE") : 0;
  if (per_box || !in_box_units()) return price;
  if (kind == "K") return products && products->USED() ? price / divisor(num(*products, "PDBOXSIZE")) : price;
  return price / divisor(num(*this, "BHBOXSIZE"));
}

double BATCH::user_rate(DBFSERVER* products) {
  if (products) return user_rate_of(*this, products);
  // The product of this batch from a product table of our own, closed
  // again on every way out.
  rt::Ref<DBFSERVER> own = open_beside(*this, "PRODUCT");
  if (!own) return user_rate_of(*this, nullptr);
  util::CloseOnExit close(*own);
  QuietTable quiet(*own);
  own->SETORDER(Usual("PD_CD"));
  own->SEEK(FIELDGET(Usual("BHPDCODE")));
  return user_rate_of(*this, own.get());
}

namespace {

// The compiled user rate: one compile for each text the setting holds.
struct UserRate {
  std::string text;
  bool compiled = false;
  Usual block;
};

UserRate& user_rate_cache() {
  static UserRate cache;
  return cache;
}

}  // namespace

double user_rate_of(DBFSERVER& batch, DBFSERVER* product) {
  const std::string text = settings::has_sysconst() ? util::trim(settings::sysconst().REPUSERRATECB) : std::string();
  if (text.empty()) return 0;
  UserRate& cache = user_rate_cache();
  if (!cache.compiled || cache.text != text) {
    cache.text = text;
    cache.compiled = true;
    cache.block = util::CTOB(text, rt::Trust::User);
    if (!cache.block.is_block()) {
      cache.block = Usual();
      notice_error("The user rate formula of the settings cannot be read: " + text);
    }
  }
  if (!cache.block.is_block()) return 0;
  const Usual args[] = {Usual(rt::Ref<rt::Object>(&batch)),
                        product ? Usual(rt::Ref<rt::Object>(product)) : Usual()};
  try {
    const Usual v = cache.block.as_block()->eval(args);
    return v.is_number() ? v.as_double() : 0.0;
  } catch (const rt::RuntimeError& e) {
    log_line("The user rate formula of the settings failed on " + batch.full_name() + ": " + e.info().DESCRIPTION);
    return 0;
  }
}

Array BATCH::GETPRICEDETAIL(std::string_view kind) {
  return Array{Usual(GETBHPRICE(kind, nullptr, true)), FIELDGET(Usual("BHBOXSIZE"))};
}

bool BATCH::CHECKDBLRATES(std::string_view code, std::string_view batch, std::string_view kind, double* mrp) {
  if (!USED()) return false;
  KeepOrder keep(*this, true);  // the order and the record the caller stood on
  const int order = INDEXORD();
  SETORDER(Usual("BH_PB"));
  SEEK(Usual(std::string(code) + batch_no_key(batch)));
  const double reference = GETBHPRICE(kind, nullptr, true);
  // The scan runs in the caller's order, which begins with the product code.
  SETORDER(Usual(order));
  QuietTable quiet(*this);
  const std::string wanted = util::trim(batch);
  for (SEEK(Usual(std::string(code)), Usual(true)); !EOF_(); SKIP()) {
    if (util::rtrim(txt(*this, "BHPDCODE")) != util::rtrim(code)) break;
    if (util::trim(txt(*this, "BHNO")) == wanted || num(*this, "BHCURQTY") <= 0) continue;
    if (GETBHPRICE(kind, nullptr, true) != reference || (mrp && *mrp != num(*this, "BHMRP"))) {
      if (mrp) *mrp = num(*this, "BHMRP");
      return true;
    }
  }
  return false;
}

std::string BATCH::FILLFROMBATCH(std::string_view code, std::string_view batch, BatchList& list, bool all) {
  const auto width = static_cast<std::size_t>(desc::batch_width());
  std::string result(width, ' ');
  if (!USED()) return result;
  KeepOrder keep(*this);
  SETORDER(Usual("BH_PX"));
  list.clear();
  const bool have_sys = settings::has_sysconst();
  const bool need_stock = have_sys && settings::sysconst().STOCKCTRL == "1";
  const bool need_life = have_sys && settings::sysconst().USEEXPIRY;
  const Usual current = global_setting(Symbol("CURRENTDATE"));
  const rt::Date today = current.is_date() ? current.as_date() : rt::Date::today();
  const std::string given = util::trim(batch);
  bool first = true;
  for (SEEK(Usual(std::string(code)), Usual(true)); !EOF_(); SKIP(), process_pending_events()) {
    if (util::rtrim(txt(*this, "BHPDCODE")) != util::rtrim(code)) break;
    const std::string number = txt(*this, "BHNO");
    const bool is_given = !given.empty() && util::trim(number) == given;
    if (!all && !is_given) {
      if (need_stock && num(*this, "BHCURQTY") <= 0) continue;
      const rt::Date expiry = day(*this, "BHEXPIRY");
      if (need_life && !expiry.empty() && expiry < today) continue;
    }
    list.add(number);
    if (given.empty() ? first : is_given) result = number;
    first = false;
  }
  return result;
}

std::optional<std::string> BATCH::expiry_warning(rt::Date date) {
  const rt::Date expiry = day(*this, "BHEXPIRY");
  if (expiry.empty()) return std::nullopt;
  const bool have_sys = settings::has_sysconst();
  const std::string term = util::trim(have_sys ? settings::sysconst().BTNAME : std::string("Batch No."));
  if (date >= expiry) return "Expired " + term;
  const long limit = have_sys ? settings::sysconst().EXPLIMIT : 93;
  if (date >= expiry - limit) return "Near Expiry " + term;
  return std::nullopt;
}

// ---- balances --------------------------------------------------------------------------------

bool BATCH::add_to_balances(DBFSERVER& s, const char* quantity_field, const char* free_field, double quantity,
                            double free_quantity) {
  return write_row(
      s,
      [&] {
        s.FIELDPUT(Usual(quantity_field), Usual(num(s, quantity_field) + quantity));
        s.FIELDPUT(Usual(free_field), Usual(num(s, free_field) + free_quantity));
      },
      "Updating the balance of " + util::trim(txt(s, s.FIELDPOS(Usual("BHNO")) ? "BHNO" : "PDCODE")));
}

bool BATCH::UPDATEBHPDBAL(DBFSERVER* products, double quantity, double free_quantity) {
  const std::string what = "Updating the balances of the batch " + util::trim(USED() ? txt(*this, "BHNO") : "");
  if (!USED() || EOF_()) {
    log_line(what + ": the batch table stands on no batch");
    return false;
  }
  if (!products || !products->USED() || products->EOF_()) {
    log_line(what + ": no product row is given; neither balance is changed");
    return false;
  }
  // Both rows are held before either changes; the values are read again
  // under the locks.
  if (!RECLOCK()) {
    log_line(what + ": the batch row is locked by another station; neither balance is changed");
    return false;
  }
  if (!products->RECLOCK()) {
    UNLOCK(RECNO());
    log_line(what + ": the product row is locked by another station; neither balance is changed");
    return false;
  }
  bool refused;
  {
    RefusalWatch batch_watch(*this);
    RefusalWatch product_watch(*products);
    FIELDPUT(Usual("BHCURQTY"), Usual(num(*this, "BHCURQTY") + quantity));
    FIELDPUT(Usual("BHCURFRQTY"), Usual(num(*this, "BHCURFRQTY") + free_quantity));
    products->FIELDPUT(Usual("PDCURQTY"), Usual(num(*products, "PDCURQTY") + quantity));
    products->FIELDPUT(Usual("PDCURFRQTY"), Usual(num(*products, "PDCURFRQTY") + free_quantity));
    refused = batch_watch.refusal().has_value() || product_watch.refusal().has_value();
    if (refused) {
      log_line(what + ": the new balance does not fit its field (" +
               (batch_watch.refusal() ? batch_watch.refusal()->name : product_watch.refusal()->name) +
               "); neither balance is changed");
      REFRESH();
      products->REFRESH();
    }
  }
  if (refused) {
    UNLOCK(RECNO());
    products->UNLOCK(products->RECNO());
    return false;
  }
  const bool batch_written = COMMITANDUNLOCK();
  const bool product_written = products->COMMITANDUNLOCK();
  if (!batch_written || !product_written) {
    log_line(what + ": the " + (batch_written ? "product" : "batch") + " row could not be written");
    return false;
  }
  return true;
}

// ---- migration ---------------------------------------------------------------------------------

bool BATCH::fill_from_products(DBFSERVER& batches, bool taxes, bool groups) {
  if (!taxes && !groups) return true;
  rt::Ref<DBFSERVER> products = open_beside(*this, "PRODUCT");
  if (!products) return true;  // no products: nothing to copy
  util::CloseOnExit close(*products);
  products->SETORDER(Usual("PD_CD"));
  batches.SETORDER(Usual("BH_PX"));
  bool all = true;
  // Neither column is part of a key, so the walk in BH_PX order is safe.
  for (products->GOTOP(); !products->EOF_(); products->SKIP()) {
    const std::string code = txt(*products, "PDCODE");
    if (groups) status("Update GpCode of Product " + code);
    const Usual sale = products->FIELDGET(Usual("PDSTXSEQNO"));
    const Usual purchase = products->FIELDGET(Usual("PDPTXSEQNO"));
    const Usual group = products->FIELDGET(Usual("PDGPCODE"));
    for (batches.SEEK(Usual(code)); !batches.EOF_() && txt(batches, "BHPDCODE") == code; batches.SKIP()) {
      all &= write_row(
          batches,
          [&] {
            if (taxes) {
              batches.FIELDPUT(Usual("BHSTXSEQNO"), sale);
              batches.FIELDPUT(Usual("BHPTXSEQNO"), purchase);
            }
            if (groups) batches.FIELDPUT(Usual("BHMFGCD"), group);
          },
          "Filling the batches' tax types and groups from the products");
    }
  }
  if (groups) status("");
  return all;
}

bool BATCH::POSTCHANGE(const Usual& old_structure, const Usual&) {
  const bool taxes = !has_old_field(old_structure, "BHSTXSEQNO");
  const bool groups = !has_old_field(old_structure, "BHMFGCD");
  const bool schemes = !has_old_field(old_structure, "BHPART");
  if (!taxes && !groups && !schemes) return true;
  HeldAlone held(*this, UDBFSHARED, Usual());
  if (!held.ok()) {
    log_line("Batches: " + full_name() + " could not be had exclusively; the new columns are not filled");
    return false;
  }
  KeepOrder keep(*this, true);  // for a server that was open already
  bool all = fill_from_products(*this, taxes, groups);
  if (!schemes) return all;

  rt::Ref<DBFSERVER> stock = open_beside(*this, "STOCK");
  if (!stock) return all;  // no stock lines: no scheme to take
  util::CloseOnExit close_stock(*stock);
  const std::string w = std::to_string(desc::batch_width());
  const std::string key = "STPDCODE+PadL(Alltrim(STBHNO)," + w + ")+DToS(STDATE)";
  TemporaryOrder lines(*stock, "ST_TMP", key.c_str());
  if (!lines.ok()) {
    log_line("Batches: the purchase lines of " + stock->full_name() + " could not be ordered; BHPART is not filled");
    return false;
  }
  SETORDER(Usual("BH_PB"));
  for (stock->GOTOP(); !stock->EOF_(); stock->SKIP()) {
    const std::string kind = txt(*stock, "STSR");
    if (kind != "P" && kind != "p") continue;
    const double free = num(*stock, "STFREEQTY");
    const bool with_scheme = free > 0 || (free == 0 && txt(*stock, "STSDISCTYP") == "%" && num(*stock, "STSDISCOUN") > 0);
    if (!with_scheme) continue;
    const std::string code = txt(*stock, "STPDCODE");
    const std::string number = txt(*stock, "STBHNO");
    status("Generating BhPart For Product: " + code + " Batch:" + number);
    if (!SEEK(Usual(code + batch_no_key(number)))) continue;
    const std::string scheme = GETSCHEMESTRING(num(*stock, "STQTYIN"), free, 0, "%");
    all &= write_row(
        *this, [&] { FIELDPUT(Usual("BHPART"), Usual(scheme)); }, "Filling the batches' scheme texts");
  }
  status("");
  return all;
}

}  // namespace quim::data::inventory
