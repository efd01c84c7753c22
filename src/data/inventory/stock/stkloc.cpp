#include "data/inventory/stock/stkloc.h"

#include <algorithm>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/stockrules.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

// PADL(ALLTRIM(field), w) with the checked batch-number width.
std::string batch_key(const char* field) {
  return std::string("PADL(ALLTRIM(") + field + ")," + std::to_string(desc::batch_width()) + ")";
}

}  // namespace

// ---- stock per location ---------------------------------------------------------------------

const rt::ClassInfo& STKLOC::klass() {
  static const rt::ClassInfo c = table_class<STKLOC>("STKLOC", PDBFSERVER::klass());
  return c;
}

Array STKLOC::FIELDDESC() const {
  return Array{
      field_row("LCPDCODE", make_ref<CHARACTER12>(), "PdCode"),
      field_row("LCBHNO", make_ref<BNOWIDTHFS>(), "BatchNo"),
      field_row("LCLOCCODE", make_ref<CHARACTER2>(), "Location"),
      field_row("OPQTY", make_ref<QTYWIDTHFS>(3), "OpQty"),
      field_row("OPFRQTY", make_ref<NUMERICFS>(12, 4), "Op FreeQty"),
      field_row("OPQTY2", make_ref<QTYWIDTHFS>(2), "OpQty2"),
      field_row("CURQTY", make_ref<QTYWIDTHFS>(3), "CurQty"),
      field_row("CURFRQTY", make_ref<NUMERICFS>(12, 4), "CurFreeQty"),
      field_row("CURQTY2", make_ref<QTYWIDTHFS>(), "CurQty2"),
      field_row("LCBHMRP", make_ref<RATEFS>(), "Batch MRP"),
      field_row("LCBBOXSIZE", make_ref<BOXSIZEFS>(), "Boxsize"),
      field_row("LCBHEXPIRY", make_ref<DATEFSYY>(), "Expiry Date"),
  };
}

Array STKLOC::INDEXLIST() const {
  const std::string pd = "LCPDCODE+" + batch_key("LCBHNO");
  const std::string lc = "LCLOCCODE+" + pd;
  return Array{
      Usual(Array{"STKLOC.CDX", "",
                  Usual(Array{plain_tag_row("STK_PD", pd.c_str()), plain_tag_row("STK_LC", lc.c_str())})})};
}

// ---- transfer headers -----------------------------------------------------------------------

const rt::ClassInfo& STTFHDR::klass() {
  auto self = [](rt::Object& o) -> STTFHDR& { return static_cast<STTFHDR&>(o); };
  static const rt::ClassInfo c =
      table_class<STTFHDR>("STTFHDR", PDBFSERVER::klass())
          .ivar(
              "OLOCATION", [self](rt::Object& o) { return self(o).OLOCATION.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).OLOCATION.attach(v); })
          .access("LOCNAME", [self](rt::Object& o) { return Usual(self(o).LOCNAME()); });
  return c;
}

Array STTFHDR::FIELDDESC() const {
  return Array{
      field_row("TOSERIES", make_ref<CHARACTER1>(), "To Series"),
      field_row("TOSEQNO", make_ref<NUMERIC6>(), "SeqNo"),
      field_row("TODATE", make_ref<DATEFSYY>(), "Date"),
      field_row("TOLOCCODE", make_ref<CHARACTER2>(), "Location Code"),
      field_row("TOREMARK", make_ref<CHARACTER255>(), "Remark"),
  };
}

Array STTFHDR::INDEXLIST() const {
  return Array{
      Usual(Array{"STTFHDR.CDX", "", Usual(Array{tag_row("STK_TO", "TOSERIES+PadL(TOSEQNO,6,\"0\")")})})};
}

std::string STTFHDR::LOCNAME() const {
  return OLOCATION.seek_text(const_cast<STTFHDR&>(*this).FIELDGET(Usual("TOLOCCODE")), "LOCNAME", 50);
}

std::int64_t STTFHDR::add_transfer(rt::Date date, std::string_view location, std::string_view remark) {
  return append_numbered(*this, "TOSEQNO", "Adding a stock transfer", [&] {
    FIELDPUT(Usual("TOSERIES"), Usual(default_series()));
    FIELDPUT(Usual("TODATE"), Usual(date));
    FIELDPUT(Usual("TOLOCCODE"), Usual(std::string(location)));
    FIELDPUT(Usual("TOREMARK"), Usual(std::string(remark)));
  });
}

// ---- transfer lines -------------------------------------------------------------------------

const rt::ClassInfo& STTFDTL::klass() {
  auto self = [](rt::Object& o) -> STTFDTL& { return static_cast<STTFDTL&>(o); };
  static const rt::ClassInfo c =
      table_class<STTFDTL>("STTFDTL", PDBFSERVER::klass())
          .ivar(
              "OLOCATION", [self](rt::Object& o) { return self(o).OLOCATION.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).OLOCATION.attach(v); })
          .ivar(
              "OPRODUCT", [self](rt::Object& o) { return self(o).OPRODUCT.value(); },
              [self](rt::Object& o, const Usual& v) { self(o).OPRODUCT.attach(v); })
          .access("STKPRODNAME", [self](rt::Object& o) { return Usual(self(o).STKPRODNAME()); })
          .access("STKPACKING", [self](rt::Object& o) { return Usual(self(o).STKPACKING()); })
          .access("LOCNAME", [self](rt::Object& o) { return Usual(self(o).LOCNAME()); });
  return c;
}

Array STTFDTL::FIELDDESC() const {
  return Array{
      field_row("STKSERIES", make_ref<CHARACTER1>(), "Series"),
      field_row("STKSEQNO", make_ref<NUMERIC6>(), "SeqNo"),
      field_row("STKDATE", make_ref<DATEFSYY>(), "Date"),
      field_row("STKLOCCODE", make_ref<CHARACTER2>(), "ToLocation"),
      field_row("STKPDCODE", make_ref<CHARACTER12>(), "Product Code"),
      field_row("STKBHNO", make_ref<BNOWIDTHFS>(), "BatchNo"),
      field_row("STKTRNQTY", make_ref<QTYWIDTHFS>(), "Transfer Qty"),
      field_row("STKTRNQTY2", make_ref<QTYWIDTHFS>(), "Transfer Qty2"),
      field_row("STKBHMRP", make_ref<RATEFS>(), "Batch MRP"),
      field_row("STKBOXSIZE", make_ref<BOXSIZEFS>(), "BoxSize"),
      field_row("CONVFACTOR", make_ref<NUMERIC8_3>(), "Conversion Factor"),
      field_row("STKREMARK", make_ref<CHARACTER255>(), "Remark"),
      field_row("STKFRLOCCD", make_ref<CHARACTER2>(), "FromLoc"),
  };
}

Array STTFDTL::INDEXLIST() const {
  const std::string pb = "STKPDCODE+" + batch_key("STKBHNO");
  return Array{
      Usual(Array{"STTFDTL.CDX", "",
                  Usual(Array{plain_tag_row("STK_NO", "STKSERIES+PADL(STKSEQNO,6,\"0\")"),
                              plain_tag_row("STK_PB", pb.c_str()), plain_tag_row("STK_LC", "STKFRLOCCD")})})};
}

std::string STTFDTL::STKPRODNAME() const {
  return OPRODUCT.seek_text(const_cast<STTFDTL&>(*this).FIELDGET(Usual("STKPDCODE")), "PDNAME", 40);
}

std::string STTFDTL::STKPACKING() {
  auto* p = dynamic_cast<PRODUCT*>(OPRODUCT.get());
  if (!p) return std::string(10, ' ');
  const Usual code = FIELDGET(Usual("STKPDCODE"));
  p->SEEK(code);
  std::string packing;
  return p->GETPACKSIZE(packing, number_of(FIELDGET(Usual("STKBOXSIZE"))), text_of(code));
}

std::string STTFDTL::LOCNAME() const {
  return OLOCATION.seek_text(const_cast<STTFDTL&>(*this).FIELDGET(Usual("STKLOCCODE")), "LOCNAME", 50);
}

// ---- transaction list -----------------------------------------------------------------------

const rt::ClassInfo& TTRAN::klass() {
  auto self = [](rt::Object& o) -> TTRAN& { return static_cast<TTRAN&>(o); };
  static const rt::ClassInfo c =
      table_class<TTRAN>("TTRAN", PDBFSERVER::klass()).method("APPENDINTRAN", [self](rt::Object& o, Args a) {
        return Usual(self(o).APPENDINTRAN(logic_of(rt::arg(a, 0)), rt::arg(a, 1), rt::arg(a, 2),
                                          rt::arg(a, 3), rt::arg(a, 4), rt::arg(a, 5), rt::arg(a, 6),
                                          rt::arg(a, 7)));
      });
  return c;
}

Array TTRAN::FIELDDESC() const {
  return Array{
      field_row("SRNO", make_ref<NUMERIC6>(), "SrNo"),
      field_row("TRANSR", make_ref<CHARACTER2>(), "TranSr"),
      field_row("TRANNAME", make_ref<CHARACTER40>(), "PartyName"),
      field_row("TRANNO", make_ref<NUMERIC6>(), "Seqno"),
      field_row("PARTYCD", "PARYTCD", make_ref<CHARACTER7>(), "PartyCode"),
      field_row("PARTYNAME", "PARYTNAME", make_ref<CHARACTER40>(), "PartyName"),
      field_row("AMOUNT", make_ref<NUMERIC13_2>(), "Amount"),
  };
}

Array TTRAN::INDEXLIST() const {
  return Array{Usual(
      Array{"TTRAN.CDX", "", Usual(Array{tag_row("TTR_NO", "PadL(SRNO,6,'0')+TRANSR+PadL(TRANNO,6,'0')")})})};
}

bool TTRAN::APPENDINTRAN(bool append, const Usual& number, const Usual& series, const Usual& name,
                         const Usual& transaction, const Usual& party_code, const Usual& party_name,
                         const Usual& amount) {
  if (append && !APPEND()) {
    log_line("Adding to the transaction list: no row could be added to " + full_name());
    return false;
  }
  FIELDPUT(Usual("SRNO"), number);
  FIELDPUT(Usual("TRANSR"), series);
  FIELDPUT(Usual("TRANNAME"), name);
  FIELDPUT(Usual("TRANNO"), transaction);
  FIELDPUT(Usual("PARTYCD"), party_code);
  FIELDPUT(Usual("PARTYNAME"), party_name);
  FIELDPUT(Usual("AMOUNT"), amount);
  return true;
}

}  // namespace quim::data::inventory
