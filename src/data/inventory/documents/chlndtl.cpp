#include "data/inventory/documents/chlndtl.h"

#include <functional>
#include <vector>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/exports/exportlayout.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "settings/constants.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;

namespace {

// A text field without its trailing blanks.
std::string trimmed(DBFSERVER& s, const char* field) {
  return util::rtrim(text_of(s.FIELDGET(Usual(field))));
}
std::string default_series() {
  return settings::has_sysconst() ? settings::sysconst().DEFAULTSSR : std::string("A");
}
std::string default_location() {
  return settings::has_sysconst() ? settings::sysconst().DEFLOCATION : std::string("01");
}

}  // namespace

double line_mrp(double line_box, double batch_box, double batch_mrp, double product_box) {
  if (line_box > 1 && batch_box == 1) return batch_mrp * product_box;
  if (line_box == 1 && batch_box > 1) return batch_mrp / batch_box;
  return batch_mrp;
}

// ============================================================ CHLNHDR

const rt::ClassInfo& CHLNHDR::klass() {
  static const rt::ClassInfo c = table_class<CHLNHDR>("CHLNHDR", PDBFSERVER::klass());
  return c;
}

Array CHLNHDR::FIELDDESC() const {
  return Array{
      field_row<CHARACTER1>("LHSERIES", "Series"),
      field_row<CHARACTER2>("LHLOCCODE", "Location"),
      field_row<NUMERIC6>("LHSEQNO", "Entry No."),
      field_row<DATEFS>("LHDATE", "Entry Date"),
      field_row<CHARACTER10>("LHCHALANNO", "Challan No."),
      field_row<DATEFS>("LHCHALANDT", "Challan Date"),
      field_row<CHARACTER7>("LHSPCD", "Stockist Code"),
      field_row<CHARACTER5>("LHURCODE", "User CODE"),
      field_row<CHARACTER5>("LHTIME", "Time"),
      field_row<LOGICALFS>("LHPRINTED", "Printed"),
  };
}

Array CHLNHDR::INDEXLIST() const {
  return index_file("CHLNHDR.CDX", {tag_row("LH_NO", "LHSERIES+PadL(LHSEQNO,6,'0')"),
                                            tag_row("LH_CH", "LHSPCD+Upper(LHCHALANNO)")});
}

bool CHLNHDR::POSTCHANGE(const Usual&, const Usual&) {
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Purchase challans: " + full_name() +
             " could not be had exclusively; series and locations are not filled");
    return false;
  }
  SETORDER(Usual(0));
  desc::status("Updating Challan Please Wait... ");
  const std::string ssr = default_series(), loc = default_location();
  const bool all = rewrite_all(
      *this,
      [&]() -> Changes {
        Changes c;
        if (trimmed(*this, "LHSERIES").empty()) c.emplace_back("LHSERIES", Usual(ssr));
        if (trimmed(*this, "LHLOCCODE").empty()) c.emplace_back("LHLOCCODE", Usual(loc));
        return c;
      },
      "Filling the series and locations of the purchase challans");
  desc::status("");
  return all;
}

// ============================================================ CHLNDTL

const rt::ClassInfo& CHLNDTL::klass() {
  auto self = [](rt::Object& o) -> CHLNDTL& { return static_cast<CHLNDTL&>(o); };
  static const rt::ClassInfo c =
      table_class<CHLNDTL>("CHLNDTL", PDBFSERVER::klass())
          .access("LDBOXLOOSEFLAG", [self](rt::Object& o) { return Usual(self(o).LDBOXLOOSEFLAG()); })
          .access("LDBOXLOOSECQTY", [self](rt::Object& o) { return Usual(self(o).LDBOXLOOSECQTY()); })
          .access("LDBOXLOOSEFQTY", [self](rt::Object& o) { return Usual(self(o).LDBOXLOOSEFQTY()); });
  return c;
}

Array CHLNDTL::FIELDDESC() const {
  return Array{
      field_row<CHARACTER1>("LDSERIES", "Series"),
      field_row<CHARACTER2>("LDLOCCODE", "Location"),
      field_row<NUMERIC6>("LDSEQNO", "Entry No."),
      field_row<NUMERIC6>("LDISEQNO", "Detail No."),
      field_row<DATEFS>("LDDATE", "Entry Date"),
      field_row<CHARACTER7>("LDSPCODE", "Stockist Code"),
      field_row<CHARACTER12>("LDPDCODE", "Product Code"),
      field_row<BNOWIDTHFS>("LDBHNO", "Batch No."),
      field_row("LDQTY", layout::spec<QTYWIDTHFS>(), "Quantity"),
      field_row<NUMERIC8_2>("LDFREEQTY", "Free Qty"),
      field_row<NUMERIC4>("LDSCHBASE", "Scheme Base Qty"),
      field_row<NUMERIC3>("LDSCHFREE", "Scheme Free Qty"),
      field_row("LDBOXSIZE", layout::spec<BOXSIZEFS>(), "Boxsize"),
      field_row("LDPART", layout::spec<STPARTFS>(), layout::remark_caption()),
      field_row("LDCARGO", layout::spec<STCARGOFS>(), "Cargo"),
      field_row<RATEFS>("LDMRP", "M.R.P."),
      field_row<CHARACTER1>("LDPSERIES", "Purchase Series"),
      field_row<NUMERIC6>("LDPSEQNO", "Purchase Bill No."),
      field_row<CHARACTER1>("LDOSERIES", "AdjustedSeries"),
      field_row<CHARACTER1>("LDOSSR", "Adjusted SSr"),
      field_row<NUMERIC6>("LDPOSEQNO", "Adjusted Order Seqno."),
      field_row<NUMERIC6>("LDOISEQNO", "Adjusted Order iSeqno."),
  };
}

Array CHLNDTL::INDEXLIST() const {
  return index_file(
      "CHLNDTL.CDX", {tag_row("LD_NO", "LDSERIES+PADL(LDSEQNO,6,\"0\")+PADL(LDISEQNO,6,\"0\")"),
                      tag_row("LD_ST", "LDSPCODE+LDSERIES+padl(LDSEQNO,6,\"0\")")});
}

bool CHLNDTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  const bool series = !has_old_field(old_structure, "LDPSERIES");
  const bool mrp = !has_old_field(old_structure, "LDLOCCODE");
  if (!series && !mrp) {
    desc::status("");
    return true;
  }
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Purchase challan lines: " + full_name() +
             " could not be had exclusively; the new columns are not filled");
    return false;
  }
  SETORDER(Usual(0));
  bool all = true;
  if (series) {
    desc::status("Updating Challan dtl Please Wait... ");
    const std::string ssr = default_series(), loc = default_location();
    all &= rewrite_all(
        *this,
        [&]() -> Changes {
          Changes c{{"LDSERIES", Usual(ssr)}};
          if (num(*this, "LDPSEQNO") != 0) c.emplace_back("LDPSERIES", Usual("P"));
          if (trimmed(*this, "LDOSSR").empty() && num(*this, "LDPOSEQNO") != 0)
            c.emplace_back("LDOSSR", Usual(ssr));
          if (trimmed(*this, "LDLOCCODE").empty()) c.emplace_back("LDLOCCODE", Usual(loc));
          return c;
        },
        "Filling the series and locations of the purchase challan lines");
  }
  if (mrp) {
    rt::Ref<DBFSERVER> products = open_beside(*this, "PRODUCT");
    rt::Ref<DBFSERVER> batches = open_beside(*this, "BATCH");
    const bool orders =
        products && batches && products->SETORDER(Usual("PD_CD")) && batches->SETORDER(Usual("BH_PB"));
    if (orders) {
      all &= rewrite_all(
          *this,
          [&]() -> Changes {
            std::string n = std::to_string(static_cast<long>(num(*this, "LDSEQNO")));
            if (n.size() < 6) n.insert(0, 6 - n.size(), '0');
            desc::status("Updating Challan No. " + n);
            const std::string code = text_of(FIELDGET(Usual("LDPDCODE")));
            // A line whose batch is gone keeps the M.R.P. it has (0 in a
            // new column); a product not found counts with box size 0.
            if (!batches->SEEK(Usual(code + batch_no_key(text_of(FIELDGET(Usual("LDBHNO"))))))) return {};
            const bool product = products->SEEK(Usual(code));
            const double value = line_mrp(num(*this, "LDBOXSIZE"), num(*batches, "BHBOXSIZE"),
                                          num(*batches, "BHMRP"), product ? num(*products, "PDBOXSIZE") : 0);
            return {{"LDMRP", Usual(money::round(value, 2))}};
          },
          "Filling the M.R.P. of the purchase challan lines");
    } else {
      log_line("Purchase challan lines: the product or batch table of " + full_name() +
               " could not be opened; the M.R.P. of the lines is not filled");
      all = false;
    }
    if (products) products->CLOSE();
    if (batches) batches->CLOSE();
  }
  desc::status("");
  return all;
}

std::string CHLNDTL::LDBOXLOOSEFLAG() { return num(*this, "LDBOXSIZE") > 1 ? "*" : " "; }

std::string CHLNDTL::LDBOXLOOSECQTY() {
  return GETBOXLOOSEQTY(num(*this, "LDQTY"), num(*this, "LDBOXSIZE"), 0, 13);
}

std::string CHLNDTL::LDBOXLOOSEFQTY() {
  return GETBOXLOOSEQTY(num(*this, "LDFREEQTY"), num(*this, "LDBOXSIZE"), 2, 13);
}

}  // namespace quim::data::inventory
