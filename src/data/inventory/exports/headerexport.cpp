#include "data/inventory/exports/headerexport.h"

#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"

namespace quim::data::inventory {

using layout::spec;
using rt::Array;
using rt::Symbol;
using rt::Usual;

double combined_discount(double d0, double d1, double d2) {
  double r = d0;
  r = r + (100 - r) * d1 / 100;
  r = r + (100 - r) * d2 / 100;
  return r;
}

double header_discount(DBFSERVER& s) {
  if (!s.USED() || s.EOF_()) return 0;
  auto value = [&s](const char* name) {
    const Usual v = s.FIELDGET(Usual(Symbol(name)));
    return v.is_number() ? v.as_double() : 0.0;
  };
  return combined_discount(value("SIDISCOUNT"), value("SIDISC1"), value("SIDISC2"));
}

Array invoice_header_fields(const std::string& prefix, bool posting) {
  struct Column {
    const char* symbol;
    rt::Ref<FIELDSPEC> (*spec)();
    const char* caption;
  };
  static const Column columns[] = {
      {"SILOCCODE", spec<CHARACTER2>, "Location"},
      {"SISERIES", spec<CHARACTER1>, "Series"},
      {"SINO", spec<NUMERIC6>, "Invoice No."},
      {"SIDATE", spec<DATEFS>, "Invoice Date"},
      {"SICASHCR", spec<CHARACTER1>, "Cash/Credit Bill"},
      {"SIORDERNO", spec<CHARACTER10>, "Order No."},
      {"SIORDATE", spec<DATEFS>, "Order Date"},
      {"SIORDRCPTD", spec<DATEFS>, "Order Rcpt. Date"},
      {"SIBANK", spec<CHARACTER30>, "Bank Name"},
      {"SIDRAFTNO", spec<CHARACTER10>, "Draft No."},
      {"SIDRAFTDAT", spec<DATEFS>, "Draft Date"},
      {"SITRANS", spec<CHARACTER30>, "Transport"},
      {"SIMTRNO", spec<CHARACTER20>, "LR No."},
      {"SIMTRDATE", spec<DATEFS>, "LR Date"},
      {"SISTOCKIST", spec<CHARACTER7>, "Customer Code"},
      {"SICASES", spec<NUMERIC5>, "Cases"},
      {"SILOOSECS", spec<NUMERIC3>, "Loose Cases"},
      {"SINETAMT", spec<NUMERIC12_2>, "Net Amount"},
      {"SIFREIGHT", spec<NUMERIC10_2>, "Freight"},
      {"SIOCTROI", spec<NUMERIC8_2>, "Octroi"},
      {"SIDISCOUNT", spec<NUMERIC8_4>, "Discount"},
      {"SIDISC1", spec<NUMERIC6_2>, "Discount 1"},
      {"SIDISC2", spec<NUMERIC5_2>, "Discount 2"},
      {"SIDUEDATE", spec<DATEFS>, "Due Date"},
      {"SITXSEQNO", spec<CHARACTER7>, "Tax Type"},
      {"SIOTHADJ", spec<NUMERIC10_2>, "Other Adjustment"},
      {"SISPCODE", spec<CHARACTER5>, "Sales Person Code"},
      {"SIPERMITNO", spec<CHARACTER20>, "Permit No."},
      {"SICASHAMT", spec<NUMERIC12_2>, "Cash Amount"},
      {"SIDISCTPR", spec<NUMERIC7_4>, "Discount"},
      {"SICASHDT", spec<DATEFS>, "Cash Date"},
      {"SICDISCRT", spec<NUMERIC6_2>, "Cash Discount"},
      {"SICDISCON", spec<NUMERIC12_2>, "Cash Disc. On"},
      {"SIURCODE", spec<CHARACTER5>, "User Code"},
      {"SITIME", spec<CHARACTER5>, "Time"},
      {"SIPRINTED", spec<LOGICALFS>, "Printed"},
      {"SIDDNO", spec<CHARACTER10>, "D.D.No."},
      {"SIDDDT", spec<DATEFS>, "D.D.Dt."},
      {"SIDDBANK", spec<CHARACTER30>, "D.D.Bank Name"},
      {"SIPOSTING", spec<LOGICALFS>, "Posting in A/c"},
      {"SICRDRSR", spec<CHARACTER1>, "CR DR SR"},
      {"SICRDRNO", spec<NUMERIC6>, "CR DR NO"},
  };
  Array out;
  for (const Column& c : columns) {
    const std::string symbol = c.symbol;
    if (symbol == "SIPOSTING" && !posting) continue;
    out.add(field_row(c.symbol, prefix + symbol.substr(2), c.spec(), c.caption));
  }
  return out;
}

Array purchase_header_fields(bool posting) {
  Array out{field_row<NUMERIC6>("PISEQNO", "Entry No."),
            field_row<DATEFS>("PIDATE", "Date"),
            field_row<CHARACTER20>("PIINVNO", "Bill No."),
            field_row<DATEFS>("PIINVDATE", "Bill Date"),
            field_row<CHARACTER7>("PISPCD", "Stockist Code"),
            field_row<LOGICALFS>("PICASH", "Mode of Payment"),
            field_row<NUMERIC10_2>("PINETAMT", "Net Amount"),
            field_row<NUMERIC10_2>("PITAXAMT", "Tax Amount"),
            field_row<NUMERIC9_2>("PIFREIGHT", "Freight"),
            field_row<NUMERIC7_3>("PIDISCOUNT", "Discount"),
            field_row<NUMERIC9_2>("PIOTHADJ", "Other Adjustment"),
            field_row<DATEFS>("PIDUEDATE", "Due Date"),
            field_row<CHARACTER10>("PIPACKNO", "Challan No."),
            field_row<DATEFS>("PIPACKDATE", "Challan Date"),
            field_row<CHARACTER10>("PIORDNO", "Order No."),
            field_row<DATEFS>("PIORDDT", "Order Date"),
            field_row<CHARACTER20>("PIGRNO", "GR No."),
            field_row<DATEFS>("PIGRDATE", "GR Date"),
            field_row<NUMERIC5>("PICASES", "Cases"),
            field_row<NUMERIC3>("PILOOSECS", "Loose Cases"),
            field_row<CHARACTER10>("PIPMNAME", "Purchase Method"),
            field_row<CHARACTER20>("PIPERMITNO", "Permit No."),
            field_row<CHARACTER1>("PICRDRSR", "Cr Dr Note Sr."),
            field_row<NUMERIC6>("PICRDRNO", "Cr Dr Note No")};
  if (posting) out.add(field_row<LOGICALFS>("PIPOSTING", "Posting in A/c"));
  for (Usual f : {field_row<CHARACTER5>("PIURCODE", "User CODE"), field_row<CHARACTER5>("PITIME", "Time"),
                  field_row<LOGICALFS>("PIPRINTED", "Printed"), field_row<CHARACTER30>("PITRANS", "Transport"),
                  field_row<CHARACTER7>("PITXSEQNO", "Tax Type"), field_row<CHARACTER2>("PILOCCODE", "Location"),
                  field_row<CHARACTER1>("PISERIES", "Series")})
    out.add(f);
  return out;
}

namespace {

// The three tags of a purchase-side copy.
Array purchase_tags(const char* bag, const char* no, const char* dt, const char* sup) {
  return index_file(bag, {tag_row(no, "PISERIES+PadL(PISEQNO,6,'0')"),
                          tag_row(dt, "DTOS(PIDATE)+PISERIES+STR(PISEQNO,6)"),
                          tag_row(sup, "PISPCD+PADL(UPPER(ALLTRIM(PIINVNO)),20,'0')")});
}

// The three tags of a sales-side copy.
Array sales_tags(const char* bag, const char* no, const char* st, const char* dt) {
  return index_file(bag, {tag_row(no, "SISERIES+PadL(SINO,6,'0')"), tag_row(st, "SISTOCKIST+DTOS(SIDATE)"),
                          tag_row(dt, "DTOS(SIDATE)+SISERIES+STR(SINO,6)")});
}

template <class T>
rt::ClassInfo with_discount(const char* name) {
  return table_class<T>(name).access("SIHDRDISC",
                                     [](rt::Object& o) { return Usual(static_cast<T&>(o).SIHDRDISC()); });
}

}  // namespace

const rt::ClassInfo& PEXPORT::klass() {
  static const rt::ClassInfo c = table_class<PEXPORT>("PEXPORT");
  return c;
}
Array PEXPORT::FIELDDESC() const { return purchase_header_fields(false); }
Array PEXPORT::INDEXLIST() const { return purchase_tags("PIHDREX.CDX", "PI_NO", "PI_DT", "PI_SUP"); }

const rt::ClassInfo& TIEXPORT::klass() {
  static const rt::ClassInfo c = table_class<TIEXPORT>("TIEXPORT");
  return c;
}
Array TIEXPORT::FIELDDESC() const { return purchase_header_fields(true); }
Array TIEXPORT::INDEXLIST() const { return purchase_tags("TIHDREX.CDX", "TI_NO", "TI_DT", "TI_SUP"); }

const rt::ClassInfo& S2EXPORT::klass() {
  static const rt::ClassInfo c = with_discount<S2EXPORT>("S2EXPORT");
  return c;
}
Array S2EXPORT::FIELDDESC() const { return invoice_header_fields("SI", false); }
Array S2EXPORT::INDEXLIST() const { return sales_tags("SI2HDREX.CDX", "S2_NO", "S2_ST", "S2_DT"); }

const rt::ClassInfo& SIEXPORT::klass() {
  static const rt::ClassInfo c = with_discount<SIEXPORT>("SIEXPORT");
  return c;
}
Array SIEXPORT::FIELDDESC() const { return invoice_header_fields("SI", false); }
Array SIEXPORT::INDEXLIST() const { return sales_tags("SIHDREX.CDX", "SI_NO", "SI_ST", "SI_DT"); }

const rt::ClassInfo& TOEXPORT::klass() {
  static const rt::ClassInfo c = with_discount<TOEXPORT>("TOEXPORT");
  return c;
}
Array TOEXPORT::FIELDDESC() const { return invoice_header_fields("SI", true); }
Array TOEXPORT::INDEXLIST() const { return sales_tags("TOHDR.CDX", "TO_NO", "TO_ST", "TO_DT"); }

}  // namespace quim::data::inventory
