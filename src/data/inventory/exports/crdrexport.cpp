#include "data/inventory/exports/crdrexport.h"

#include <algorithm>
#include <cmath>

#include "data/fieldspecs.h"
#include "data/inventory/fieldtypes.h"
#include "platform/runtime/symbol.h"
#include "util/seqno.h"

namespace quim::data::inventory {

using layout::spec;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// A column of a pair of copies that hold the same columns in two orders.
struct Column {
  int supplier_pos;  // position in the supplier table's order
  int customer_pos;  // position in the customer table's order
  const char* name;
  rt::Ref<FIELDSPEC> (*spec)();
  const char* caption;  // null: the remark caption of the settings
};

// Amount and price of a note line: three decimals unless PR3DECIMAL is 2.
rt::Ref<FIELDSPEC> note_amount() {
  return three_decimal_rates() ? spec<NUMERIC11_3>() : spec<NUMERIC10_2>();
}

const Column kLineColumns[] = {
    {1, 41, "CDSSR", spec<CHARACTER1>, "CdSsr"},
    {2, 1, "CDSERIES", spec<CHARACTER1>, "Series"},
    {3, 2, "CDSEQNO", spec<NUMERIC6>, "Entry No."},
    {4, 3, "CDDATE", spec<DATEFS>, "Entry Date"},
    {5, 4, "CDTYPE", spec<CHARACTER1>, "Category"},
    {6, 5, "CDPDCODE", spec<CHARACTER12>, "Product Code"},
    {7, 6, "CDBHNO", spec<BNOWIDTHFS>, "Batch No."},
    {8, 7, "CDPART", layout::spec<STPARTFS>, nullptr},
    {9, 8, "CDQTY", spec<NUMERIC8_2>, "Quantity"},
    {10, 9, "CDLOWUNIT", spec<NUMERIC3>, "Strip Size"},
    {11, 10, "CDBOXSIZE", layout::spec<BOXSIZEFS>, "Box Size"},
    {12, 11, "CDBASEQTY", spec<NUMERIC4>, "Scheme Qty."},
    {13, 12, "CDFREEQTY", spec<NUMERIC3>, "Scheme Free Qty."},
    {14, 13, "CDDISCOUNT", layout::spec<STDISCOUNTFS>, "Discount"},
    {15, 14, "CDDISCTPR", layout::spec<STDISCTPRFS>, "Net Discount"},
    {16, 15, "CDDISCTYPE", spec<CHARACTER1>, "Discount Type"},
    {17, 16, "CDSDISCTYP", spec<CHARACTER1>, "Scheme Disc Type"},
    {18, 17, "CDSDISCOUN", spec<NUMERIC7_2>, "Scheme Discount"},
    {19, 18, "CDLOTDISC", spec<NUMERIC8_2>, "Lot Discount"},
    {20, 19, "CDAMOUNT", note_amount, "Amount"},
    {21, 20, "CDPRICE", note_amount, "Price"},
    {22, 21, "CDLESSBY", spec<NUMERIC9_2>, "Less By"},
    {23, 22, "CDTXSEQNO", spec<CHARACTER7>, "Tax Type"},
    {24, 23, "CDTXMETHOD", spec<CHARACTER1>, "Tax Calculation Method"},
    {25, 24, "CDPOSTAC", spec<CHARACTER7>, "Posting A/c"},
    {26, 25, "CDTAXAC", spec<CHARACTER7>, "Tax A/c"},
    {27, 26, "CDEXPIRY", spec<DATEFS>, "Expiry Date"},
    {28, 27, "CDMRP", spec<NUMERIC10_2>, "M.R.P."},
    {29, 28, "CDREMARKS", spec<CHARACTER40>, "Remarks"},
    {30, 30, "CDPHSSR", spec<CHARACTER1>, "Conv.Ent.Series"},
    {31, 29, "CDPHSEQNO", spec<NUMERIC6>, "Converted Entry No."},
    {32, 31, "CDSTOCKIST", spec<CHARACTER7>, "Party Code"},
    {33, 32, "CDSICMSR", spec<CHARACTER1>, "Adjusted Entry Sr."},
    {34, 34, "CDSICMSERI", spec<CHARACTER1>, "Ent.series"},
    {35, 33, "CDSICMNO", spec<NUMERIC6>, "Adjusted Entry Seqno."},
    {36, 35, "CDRTTYPE", spec<CHARACTER1>, "Use Rate"},
    {37, 36, "CDEXTDON", spec<NUMERIC9_2>, "Ex Duty/Amt.For TD"},
    {38, 37, "CDTPR", spec<NUMERIC6_2>, "Tax Paid Recovery"},
    {39, 38, "CDREFINVNO", spec<CHARACTER20>, "Ref. Inv. No"},
    {40, 39, "CDREFINVDT", spec<DATEFS>, "Ref.Inv.Date"},
    {41, 40, "CDLOCCODE", spec<CHARACTER2>, "Location"},
    {42, 42, "CDRTNFLAG", spec<LOGICALFS>, "Rtn Flag"},
    {43, 43, "CDLOTNO", spec<NUMERIC15>, "BarCode"},
};

const Column kHeaderColumns[] = {
    {1, 1, "CHSERIES", spec<CHARACTER1>, "Series"},
    {2, 2, "CHSEQNO", spec<NUMERIC6>, "Entry No."},
    {3, 3, "CHDATE", spec<DATEFS>, "Entry Date"},
    {4, 4, "CHREFNO", spec<CHARACTER20>, "Reference No."},
    {5, 5, "CHPOSTING", spec<LOGICALFS>, "Posting in A/c"},
    {6, 6, "CHADJ", spec<LOGICALFS>, "Adjustment in Invoice"},
    {7, 7, "CHREFDATE", spec<DATEFS>, "Reference Date"},
    {8, 8, "CHREPLDATE", spec<DATEFS>, "Replacement Date"},
    {9, 9, "CHSTOCKIST", spec<CHARACTER7>, "Customer Code"},
    {10, 10, "CHSICMSR", spec<CHARACTER1>, "Adjusted Invoice Series"},
    {11, 11, "CHSICMNO", spec<NUMERIC6>, "Adjusted Invoice No."},
    {12, 12, "CHNETAMT", spec<NUMERIC10_2>, "Net Amount"},
    {13, 13, "CHREPLBAL", spec<NUMERIC10_2>, "Repl.Diff.Amt."},
    {14, 14, "CHPHSEQNO", spec<NUMERIC6>, "Challan Entry No."},
    {15, 15, "CHRTTYPE", spec<CHARACTER1>, "Use Rate"},
    {16, 16, "CHGRNO", spec<CHARACTER20>, "Gr. No"},
    {17, 17, "CHGRDATE", spec<DATEFS>, "Gr. Date"},
    {18, 18, "CHTRANS", spec<CHARACTER30>, "Transport"},
    {19, 19, "CHPMNAME", spec<CHARACTER10>, "Purchase Method "},
    {20, 20, "CHURCODE", spec<CHARACTER5>, "User CODE"},
    {21, 21, "CHTIME", spec<CHARACTER5>, "Time"},
    {22, 22, "CHPRINTED", spec<LOGICALFS>, "Printed"},
    {23, 24, "CHLOCCODE", spec<CHARACTER2>, "Location"},
    {24, 25, "CHSSR", spec<CHARACTER1>, "Series"},
    {25, 26, "CHCASES", spec<NUMERIC5>, "Cases"},
    {26, 27, "CHLOOSECS", spec<NUMERIC3>, "Loose Cases"},
    {27, 28, "CHREMARK", spec<CHARACTER255>, "Remark"},
    {28, 23, "CHTXSEQNO", spec<CHARACTER7>, "Tax Type"},
    {29, 29, "CHSICMSERI", spec<CHARACTER1>, "Adjusted Invoice S.Series"},
    {30, 30, "CHPHSSR", spec<CHARACTER1>, "Challan Ent. Series"},
};

template <std::size_t N>
Array in_order(const Column (&columns)[N], bool supplier_order) {
  std::vector<const Column*> sorted;
  for (const Column& c : columns) sorted.push_back(&c);
  std::sort(sorted.begin(), sorted.end(), [supplier_order](const Column* a, const Column* b) {
    return supplier_order ? a->supplier_pos < b->supplier_pos : a->customer_pos < b->customer_pos;
  });
  Array out;
  for (const Column* c : sorted)
    out.add(field_row(c->name, c->spec(), c->caption ? std::string(c->caption) : layout::remark_caption()));
  return out;
}

Array line_tags(const char* bag, const std::string& p) {
  return index_file(bag, {tag_row((p + "NO").c_str(), "CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")"),
                          plain_tag_row((p + "DT").c_str(), "CDPDCODE+DTOS(CDDATE)"),
                          tag_row((p + "SINO").c_str(), "CDSICMSR+CDSICMSERI+PADL(CDSICMNO,6,\"0\")"),
                          tag_row((p + "ST").c_str(), "CDSTOCKIST+CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")")});
}

Array header_tags(const char* bag, const char* no, const char* st, const char* dt) {
  return index_file(bag, {tag_row(no, "CHSERIES+CHSSR+PADL(CHSEQNO,6,\"0\")"),
                          tag_row(st, "CHSTOCKIST+DTOS(CHDATE)"),
                          tag_row(dt, "DTOS(CHDATE)+CHSERIES+CHSSR+STR(CHSEQNO,6)")});
}

// A one-character code as the tables hold it.
std::string code1(std::string_view s) { return s.empty() ? std::string(" ") : std::string(s.substr(0, 1)); }


}  // namespace

Array note_line_fields(bool supplier_order) { return in_order(kLineColumns, supplier_order); }
Array note_header_fields(bool supplier_order) { return in_order(kHeaderColumns, supplier_order); }

std::string note_key(std::string_view series, std::string_view sub_series, long number) {
  std::string n = std::to_string(number);
  if (n.size() < 6) n.insert(0, 6 - n.size(), '0');
  return code1(series) + code1(sub_series) + n;
}

// ============================================================ the classes

const rt::ClassInfo& CD2EXPORT::klass() {
  static const rt::ClassInfo c = table_class<CD2EXPORT>("CD2EXPORT");
  return c;
}
Array CD2EXPORT::FIELDDESC() const { return note_line_fields(true); }
Array CD2EXPORT::INDEXLIST() const { return line_tags("CR2DTLEx.CDX", "CD2_"); }

const rt::ClassInfo& CDEXPORT::klass() {
  static const rt::ClassInfo c = table_class<CDEXPORT>("CDEXPORT").method(
      "ALLCRDRNOARRAYOFINVOICE", [](rt::Object& o, std::span<const Usual> a) {
        auto arg_text = [&a](std::size_t i) { return i < a.size() ? text_of(a[i]) : std::string(); };
        const Usual n = a.size() > 1 ? a[1] : Usual();
        Array out;
        // A number that is no whole number adjusts nothing.
        if (n.is_number() && n.as_double() == std::floor(n.as_double()))
          for (const std::string& k :
               static_cast<CDEXPORT&>(o).ALLCRDRNOARRAYOFINVOICE(arg_text(0), static_cast<long>(n.as_long()),
                                                                 arg_text(2)))
            out.add(Usual(k));
        return Usual(out);
      });
  return c;
}
Array CDEXPORT::FIELDDESC() const { return note_line_fields(false); }
Array CDEXPORT::INDEXLIST() const { return line_tags("CRDRDTLEX.CDX", "CD_"); }

std::vector<std::string> CDEXPORT::ALLCRDRNOARRAYOFINVOICE(std::string_view series, long number,
                                                           std::string_view sub_series) {
  std::vector<std::string> out;
  if (!USED() || number < -99999 || number > 999999) return out;
  const std::string sr = code1(series), ssr = code1(sub_series);
  util::PreservedServer keep(*this);
  if (!SETORDER(Usual("CD_SINO"))) return out;
  const std::string key = note_key(sr, ssr, number);
  SEEK(Usual(key));
  auto field_text = [this](const char* f) { return text_of(FIELDGET(Usual(Symbol(f)))); };
  while (!EOF_() && field_text("CDSICMSR") == sr && field_text("CDSICMSERI") == ssr &&
         FIELDGET(Usual(Symbol("CDSICMNO"))).as_double() == static_cast<double>(number)) {
    const Usual seq = FIELDGET(Usual(Symbol("CDSEQNO")));
    const std::string note = note_key(field_text("CDSERIES"), field_text("CDSSR"), static_cast<long>(seq.as_long()));
    if (std::find(out.begin(), out.end(), note) == out.end()) out.push_back(note);
    SKIP(1);
  }
  return out;
}

const rt::ClassInfo& CH2EXPORT::klass() {
  static const rt::ClassInfo c = table_class<CH2EXPORT>("CH2EXPORT");
  return c;
}
Array CH2EXPORT::FIELDDESC() const { return note_header_fields(true); }
Array CH2EXPORT::INDEXLIST() const { return header_tags("CR2HDREX.CDX", "Ch2_no", "Ch2_st", "Ch2_dt"); }

const rt::ClassInfo& CHEXPORT::klass() {
  static const rt::ClassInfo c = table_class<CHEXPORT>("CHEXPORT");
  return c;
}
Array CHEXPORT::FIELDDESC() const { return note_header_fields(false); }
Array CHEXPORT::INDEXLIST() const { return header_tags("CRDRHDREX.CDX", "CH_NO", "CH_ST", "CH_DT"); }

}  // namespace quim::data::inventory
