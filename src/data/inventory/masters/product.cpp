#include "data/inventory/masters/product.h"

#include <optional>
#include <string>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/table_guards.h"
#include "platform/runtime/error.h"
#include "platform/runtime/transform.h"
#include "settings/constants.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

namespace {

Usual nth(std::span<const Usual> a, std::size_t i) { return i < a.size() ? a[i] : Usual(); }

// Text equality of the run: trailing blanks do not count.
bool same_text(std::string_view a, std::string_view b) { return util::rtrim(a) == util::rtrim(b); }

std::string pad_right(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(s.size(), n)));
  t.resize(n, ' ');
  return t;
}

// A batch number as the batch keys hold it: trimmed, blank-padded on the
// left to the batch-number width.
std::string batch_key_part(std::string_view batch) {
  std::string b = util::trim(batch);
  const auto width = static_cast<std::size_t>(setting_width(Symbol("BHNOWIDTH")));
  if (b.size() >= width) return b.substr(0, width);
  return std::string(width - b.size(), ' ') + b;
}

const char kProductNegative[] = "Product Stock will become negative can't delete or change";
const char kBatchNegative[] = " Stock will become negative can't delete or change";
const char kLocationNegative[] = "Location Stock will become negative can't delete or change";

}  // namespace

PRODUCT::~PRODUCT() {
  if (own_group_ && GRPTBL) GRPTBL->CLOSE();
}

const rt::ClassInfo& PRODUCT::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> PRODUCT& { return static_cast<PRODUCT&>(o); };
  static const rt::ClassInfo c =
      table_class<PRODUCT>("PRODUCT", PDBFSERVER::klass())
          .ivar(
              "GRPTBL", [self](rt::Object& o) { return self(o).GRPTBL ? Usual(rt::Ref<rt::Object>(self(o).GRPTBL)) : Usual(); },
              [self](rt::Object& o, const Usual& v) {
                PRODUCT& p = self(o);
                if (p.own_group_ && p.GRPTBL) p.GRPTBL->CLOSE();
                p.own_group_ = false;
                p.GRPTBL = v.is_object() ? rt::Ref<DBFSERVER>(dynamic_cast<DBFSERVER*>(v.as_object().get()))
                                         : rt::Ref<DBFSERVER>();
              })
          .access("PDGPNAME", [self](rt::Object& o) { return Usual(self(o).PDGPNAME()); })
          .access("PACKINGDETAIL", [self](rt::Object& o) { return Usual(self(o).PACKINGDETAIL()); })
          .access("PDBOXLOOSECTQTY", [self](rt::Object& o) { return Usual(self(o).PDBOXLOOSECTQTY()); })
          .access("PDBOXLOOSECFQTY", [self](rt::Object& o) { return Usual(self(o).PDBOXLOOSECFQTY()); })
          .access("PDBOXLOOSEOTQTY", [self](rt::Object& o) { return Usual(self(o).PDBOXLOOSEOTQTY()); })
          .access("PDBOXLOOSEOFQTY", [self](rt::Object& o) { return Usual(self(o).PDBOXLOOSEOFQTY()); })
          .method("CLOSE", [self](rt::Object& o, Args) { return Usual(self(o).CLOSE()); })
          .method("GETPACKSIZE",
                  [self](rt::Object& o, Args a) {
                    std::string packing = text_of(nth(a, 0));
                    const Usual units = nth(a, 1);
                    return Usual(self(o).GETPACKSIZE(packing, units.is_number() ? units.as_double() : 1,
                                                     text_of(nth(a, 2))));
                  });
  return c;
}

Array PRODUCT::FIELDDESC() const {
  return Array{
      field_row("PDCODE", make_ref<CHARACTER12>(), "Code"),
      field_row("PDNAME", make_ref<CHARACTER40>(), "Name"),
      field_row("PDPACKING", make_ref<CHARACTER10>(), "Packing"),
      field_row("PDCASELOT", make_ref<NUMERIC6>(), "Cases"),
      field_row("PDOPQTY", make_ref<QTYWIDTHFS>(3), "Opening Qty."),
      field_row("PDOPFRQTY", make_ref<NUMERIC12_4>(), "Op. Free Qty."),
      field_row("PDTRANSFER", make_ref<QTYWIDTHFS>(2), "Transfer"),
      field_row("PDFRTRANS", make_ref<NUMERIC10_2>(), "Free Transfer"),
      field_row("PDCURQTY", make_ref<QTYWIDTHFS>(3), "Current Qty."),
      field_row("PDCURFRQTY", make_ref<NUMERIC12_4>(), "Cur. Free Qty."),
      field_row("PDGPCODE", make_ref<CHARACTER7>(), "Group Code"),
      field_row("PDPRINTORD", make_ref<NUMERIC2>(), "Print Order"),
      field_row("PDMINSTOCK", make_ref<QTYWIDTHFS>(2), "Minimum Stock"),
      field_row("PDMAXSTOCK", make_ref<QTYWIDTHFS>(2), "Maximum Stock"),
      field_row("PDDISDT", make_ref<DATEFS>(), "Discontinue Date"),
      field_row("PDWT", make_ref<NUMERIC8_3>(), "Weight"),
      field_row("PDOCTROI", make_ref<LOGICALFS>(), "Octroi"),
      field_row("PDOCTROIRT", make_ref<NUMERIC8_4>(), "Octroi Rate"),
      field_row("PDSTXSEQNO", make_ref<CHARACTER7>(), "Sales Tax Type"),
      field_row("PDPTXSEQNO", make_ref<CHARACTER7>(), "Purch. Tax Type"),
      field_row("PDQZVCODE", make_ref<CHARACTER12>(), "QZV Code"),
      field_row("PDQZVRATE", make_ref<RATEFS4DEC>(), "QZV Rate"),
      field_row("PDLOWUNIT", make_ref<NUMERIC8_3>(), "Strip Size"),
      field_row("PDBOXSIZE", make_ref<BOXSIZEFS>(), "Box size"),
      field_row("PDPDISC", make_ref<NUMERIC5_2>(), "Purch. Discount"),
      field_row("PDSHELFID", make_ref<CHARACTER15>(), "Shelf Id"),
      field_row("PDGENCODE", make_ref<CHARACTER5>(), "Generic Code"),
      field_row("PDLTI", make_ref<LOGICALFS>(), "Local Tax"),
      field_row("PDOPQTY2", make_ref<QTYWIDTHFS>(2), "Opening Qty.2"),
      field_row("PDCURQTY2", make_ref<QTYWIDTHFS>(2), "Current Qty.2"),
      field_row("PDCATCD", make_ref<CHARACTER3>(), "Product Type"),
      field_row("UDF1", make_ref<CHARACTER20>(), "UDF1 Name"),
      field_row("UDF2", make_ref<CHARACTER20>(), "UDF2 Name"),
      field_row("LT", make_ref<CHARACTER1>(), "Local Tax"),
      field_row("ADJQTY1", make_ref<NUMERIC15>(), "Adjustment Qty1"),
      field_row("ADJQTY2", make_ref<NUMERIC15>(), "Adjustment Qty2"),
      field_row("UNITCD", make_ref<CHARACTER5>(), "Unit Code"),
      field_row("UNITPUR", make_ref<LOGICALFS>(), "Unit Purchase"),
      field_row("SCHEDULE", make_ref<LOGICALFS>(), "Scheduled Product"),
      field_row("LOTNO", make_ref<NUMERIC15>(), "BarCode"),
      field_row("RECONDATE", make_ref<DATEFS>(), "Reconcile Date"),
      field_row("LTRT", make_ref<NUMERIC5_2>(), "Local Tax Rate"),
      field_row("UPC", make_ref<CHARACTER20>(), "UPC"),
      field_row("UPCPDNAME", make_ref<CHARACTER50>(), "UPC Name"),
  };
}

Array PRODUCT::INDEXLIST() const {
  return Array{Usual(Array{
      "PRODUCT.CDX", "",
      Usual(Array{plain_tag_row("PD_CD", "PDCODE"), tag_row("PD_NM", "UPPER(PDNAME)"),
                  tag_row("PD_GP", "PDGPCODE+PADL(PDPRINTORD,2,\"0\")+PDNAME"),
                  tag_row("PD_SH", "PDSHELFID+UPPER(PDNAME)"), tag_row("PD_GN", "PDGENCODE"),
                  tag_row("PD1_LN", "LOTNO"), tag_row("PD1_CT", "PDCATCD+Upper(PDNAME)"),
                  tag_row("PD1_NM1", "UPPER(PDNAME)", "Left(PDCODE,2)!= CHR(128)+CHR(128)"),
                  tag_row("PD_UPC", "UPC"), tag_row("PD1_PK", "UPPER(PDNAME)+Upper(PDPACKING)")})})};
}

bool PRODUCT::CLOSE() {
  if (own_group_ && GRPTBL) {
    GRPTBL->CLOSE();
    GRPTBL = {};
    own_group_ = false;
  }
  return DBFSERVER::CLOSE();
}

// ---- the current row ----------------------------------------------------------------

std::string PRODUCT::PDGPNAME() {
  if (!GRPTBL) {
    GRPTBL = open_beside(*this, "GROUP");
    own_group_ = static_cast<bool>(GRPTBL);
    if (GRPTBL && GRPTBL->INDEXORD() == 0) GRPTBL->SETORDER(Usual("GP_CD"));
  }
  if (!GRPTBL || !GRPTBL->USED()) return std::string(30, ' ');
  GRPTBL->SEEK(FIELDGET(Usual("PDGPCODE")));
  const Usual name = GRPTBL->FIELDGET(Usual("GPNAME"));
  return name.is_string() ? name.str() : std::string(30, ' ');
}

Array PRODUCT::PACKINGDETAIL() {
  return Array{FIELDGET(Usual("PDPACKING")), FIELDGET(Usual("PDLOWUNIT")), FIELDGET(Usual("PDBOXSIZE")),
               FIELDGET(Usual("PDCASELOT"))};
}

std::optional<std::string> PRODUCT::discontinued_warning(rt::Date date) {
  if (date.empty()) {
    const Usual current = global_setting(Symbol("CURRENTDATE"));
    date = current.is_date() ? current.as_date() : rt::Date::today();
  }
  const Usual until = FIELDGET(Usual("PDDISDT"));
  if (until.is_date() && !until.as_date().empty() && date >= until.as_date())
    return std::string("Product already Discontinued");
  return std::nullopt;
}

std::string PRODUCT::GETPACKSIZE(std::string& packing, double units, std::string_view code) {
  if (!code.empty()) SEEK(Usual(pad_right(code, 12)));
  std::string result = text_of(FIELDGET(Usual("PDPACKING")));
  if (in_box_units()) {
    const double strip = number_of(FIELDGET(Usual("PDLOWUNIT")));
    if (strip > 1) result = util::trim(rt::transform(Usual(strip), "999")) + " " + result;
    if (units > 1) result = util::trim(rt::transform(Usual(units), "9999")) + "x" + result;
  }
  packing = result;
  return result;
}

std::string PRODUCT::box_loose(const char* field, int decimals) {
  return GETBOXLOOSEQTY(number_of(FIELDGET(Usual(field))), number_of(FIELDGET(Usual("PDBOXSIZE"))), decimals, 15);
}
std::string PRODUCT::PDBOXLOOSECTQTY() { return box_loose("PDCURQTY", 0); }
std::string PRODUCT::PDBOXLOOSECFQTY() { return box_loose("PDCURFRQTY", 2); }
std::string PRODUCT::PDBOXLOOSEOTQTY() { return box_loose("PDOPQTY", 0); }
std::string PRODUCT::PDBOXLOOSEOFQTY() { return box_loose("PDOPFRQTY", 2); }

// ---- the negative-stock guard ---------------------------------------------------------------

std::optional<std::string> PRODUCT::new_stock_refusal(DBFSERVER* batches, std::string_view old_code, std::string_view new_code,
                                                        std::string_view old_batch, std::string_view new_batch, double old_qty, double new_qty,
                                                        std::string_view location) {
  const bool have = settings::has_sysconst();
  const std::string control = have ? settings::sysconst().STOCKCTRL : std::string("1");
  if ((!control.empty() && std::string_view("3/4").find(control) != std::string_view::npos) ||
      (have && settings::sysconst().STFALLOW))
    return std::nullopt;
  const bool same_product = same_text(old_code, new_code);
  const bool same_batch = same_text(old_batch, new_batch);
  if (same_product && same_batch && old_qty == new_qty) return std::nullopt;

  if (control == "2") {
    const double back = same_product ? new_qty : 0;
    util::PreservedServer keep(*this);
    if (!SETORDER(Usual("PD_CD"))) return std::nullopt;
    if (SEEK(Usual(std::string(old_code))) && number_of(FIELDGET(Usual("PDCURQTY"))) - old_qty + back < 0) {
      return std::string(kProductNegative);
    }
    return std::nullopt;
  }
  if (control != "1") return std::nullopt;

  const double back = same_product && same_batch ? new_qty : 0;
  const std::string batch_key = std::string(old_code) + batch_key_part(old_batch);
  rt::Ref<DBFSERVER> own_batches;
  std::optional<util::CloseOnExit> close_own;
  if (!batches) {
    own_batches = open_beside(*this, "BATCH");
    batches = own_batches.get();
    if (own_batches) close_own.emplace(*own_batches);
  }
  if (batches && batches->USED()) {
    util::PreservedServer keep(*batches);
    if (batches->SETORDER(Usual("BH_PB")) && batches->SEEK(Usual(batch_key)) &&
        number_of(batches->FIELDGET(Usual("BHCURQTY"))) - old_qty + back < 0) {
      const std::string term = have ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
      return std::string(term + kBatchNegative);
    }
  }
  close_own.reset();

  if (!have || !settings::sysconst().MULTIGODOWN) return std::nullopt;
  rt::Ref<DBFSERVER> stock = open_beside(*this, "STKLOC");
  if (!stock) return std::nullopt;
  util::CloseOnExit close(*stock);
  if (stock->SETORDER(Usual("STK_LC")) &&
      stock->SEEK(Usual(std::string(location) + std::string(old_code) + batch_key_part(old_batch))) &&
      number_of(stock->FIELDGET(Usual("CURQTY"))) - old_qty + back < 0) {
    return std::string(kLocationNegative);
  }
  return std::nullopt;
}

// ---- migration --------------------------------------------------------------------------------

bool PRODUCT::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "PDLTI")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Products: " + full_name() + " could not be had exclusively; PDLTI is not filled");
    return false;
  }
  if (file_beside(*this, "BATCH").empty()) return true;  // no batches: nothing to take
  rt::Ref<DBFSERVER> batches = open_beside(*this, "BATCH", false);
  if (!batches) {
    log_line("Products: the batch table beside " + full_name() + " could not be had exclusively; PDLTI is not filled");
    return false;
  }
  util::CloseOnExit close_batches(*batches);
  if (batches->FIELDPOS(Usual("BHLTI")) == 0 || batches->FIELDPOS(Usual("BHSTOCKDT")) == 0) return true;
  TemporaryOrder latest(*batches, "BH_PXN", "BHPDCODE+DtoS(BHSTOCKDT)");
  if (!latest.ok()) return false;

  SETORDER(Usual(0));
  bool all = true;
  for (GOTOP(); !EOF_(); SKIP()) {
    const std::string code = text_of(FIELDGET(Usual("PDCODE")));
    // The product's batches sort by stock date; the last one is the latest.
    Usual lti;
    for (batches->SEEK(Usual(code), Usual(true)); !batches->EOF_(); batches->SKIP()) {
      if (text_of(batches->FIELDGET(Usual("BHPDCODE"))) != code) break;
      lti = batches->FIELDGET(Usual("BHLTI"));
    }
    if (!lti.is_logic()) continue;
    all &= write_row(
        *this, [&] { FIELDPUT(Usual("PDLTI"), lti); }, "Filling the local-tax flag of the products");
  }
  return all;
}

}  // namespace quim::data::inventory
