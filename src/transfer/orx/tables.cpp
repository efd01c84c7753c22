#include "transfer/orx/tables.h"

#include <algorithm>

#include "data/fieldspecs.h"

namespace quim::transfer {

using data::inventory::field_row;
using data::inventory::index_file;
using data::inventory::tag_row;
using data::inventory::text_of;
using rt::Array;
using namespace quim::data;

namespace {

// The transfer files carry no captions of their own: the field name is one.
template <class Spec>
rt::Usual row(const char* name) {
  return field_row<Spec>(name, name);
}

}  // namespace

const rt::ClassInfo& ORXSST::klass() {
  static const rt::ClassInfo c = table_class<ORXSST>("ORXSST");
  return c;
}

Array ORXSST::FIELDDESC() const {
  return Array{row<CHARACTER4>("STK_CODE"),    row<CHARACTER10>("CUST_CODE"), row<CHARACTER12>("PROD_CODE"),
               row<DATEFS>("TRAN_DATE"),       row<CHARACTER10>("INV_NUM"),   row<CHARACTER15>("BATCH_NUM"),
               row<CHARACTER6>("EXP_DATE"),    row<NUMERIC10_2>("QTY"),       row<NUMERIC10_2>("FREE_UNITS"),
               row<NUMERIC2>("DISCOUNTS"),     row<NUMERIC8_2>("SALE_PRICE"), row<NUMERIC6_2>("SALE_TAX"),
               row<CHARACTER2>("TRAN_TYPE")};
}

Array ORXSST::INDEXLIST() const { return Array(); }

const rt::ClassInfo& ORXSPD::klass() {
  static const rt::ClassInfo c = table_class<ORXSPD>("ORXSPD");
  return c;
}

Array ORXSPD::FIELDDESC() const {
  return Array{row<CHARACTER4>("STK_CODE"),   row<CHARACTER10>("COMP_CODE"), row<CHARACTER50>("COMP_NAME"),
               row<CHARACTER12>("PROD_CODE"), row<CHARACTER50>("PROD_NAME"), row<CHARACTER50>("PACK_NAME"),
               row<NUMERIC8_2>("PRICE")};
}

Array ORXSPD::INDEXLIST() const { return index_file("ORXSPD.CDX", {tag_row("PROD_CD", "PROD_CODE")}); }

const rt::ClassInfo& ORXSCU::klass() {
  static const rt::ClassInfo c = table_class<ORXSCU>("ORXSCU");
  return c;
}

Array ORXSCU::FIELDDESC() const {
  return Array{row<CHARACTER4>("STK_CODE"),  row<CHARACTER10>("CUST_CODE"), row<CHARACTER30>("CUST_NAME"),
               row<CHARACTER50>("CUST_ADD"), row<CHARACTER50>("CUST_ADD1"), row<CHARACTER40>("CUST_ADD2"),
               row<CHARACTER30>("CITY"),     row<CHARACTER30>("STATE"),     row<CHARACTER10>("ZIP"),
               row<CHARACTER15>("TEL")};
}

Array ORXSCU::INDEXLIST() const { return index_file("ORXSCU.CDX", {tag_row("CUST_CD", "CUST_CODE")}); }

const rt::ClassInfo& ORXPST::klass() {
  static const rt::ClassInfo c = table_class<ORXPST>("ORXPST");
  return c;
}

Array ORXPST::FIELDDESC() const {
  return Array{row<CHARACTER10>("STKCODE"),  row<CHARACTER1>("SOURCE"),   row<CHARACTER12>("PRODCD"),
               row<DATEFS>("TRANDATE"),      row<CHARACTER20>("BILLNO"),  row<BNOWIDTHFS>("BATCHNO"),
               row<CHARACTER1>("TRANTYPE"),  row<NUMERIC5>("UNITS"),      row<NUMERIC8_2>("PRICE"),
               row<CHARACTER10>("REMARKS")};
}

Array ORXPST::INDEXLIST() const { return Array(); }

const rt::ClassInfo& ORXPPD::klass() {
  static const rt::ClassInfo c = table_class<ORXPPD>("ORXPPD");
  return c;
}

Array ORXPPD::FIELDDESC() const {
  return Array{row<CHARACTER10>("STKCODE"), row<CHARACTER30>("SOURCECD"), row<CHARACTER12>("PRODCD"),
               row<CHARACTER41>("PRODDESC"), row<CHARACTER10>("REMARKS")};
}

Array ORXPPD::INDEXLIST() const { return index_file("ORXPPD.CDX", {tag_row("PD_CD", "PRODCD")}); }

namespace {

// SubStr of a text padded with blanks to its full width.
std::string part(const std::string& s, std::size_t from, std::size_t n) {
  std::string out = from < s.size() ? s.substr(from, n) : std::string();
  out.resize(n, ' ');
  return out;
}

}  // namespace

std::string ORXPPD::PRODDESC() {
  const std::string code = text_of(FIELDGET(rt::Usual(rt::Symbol("PRODCD"))));
  const std::string desc = text_of(FIELDGET(rt::Usual(rt::Symbol("PRODDESC"))));
  return part(code, 0, 5) + "-" + part(desc, 0, 20) + " " + part(desc, 31, 9);
}

rt::Usual ORXPPD::no_ivar_get(rt::Symbol name) {
  if (name == rt::Symbol("PRODDESC")) return rt::Usual(PRODDESC());
  return DBFSERVER::no_ivar_get(name);
}

const rt::ClassInfo& ORXPRICE::klass() {
  static const rt::ClassInfo c = table_class<ORXPRICE>("ORXPRICE");
  return c;
}

Array ORXPRICE::FIELDDESC() const {
  return Array{row<CHARACTER4>("STK_CODE"),   row<CHARACTER20>("INV_NO"),     row<DATEFS>("INV_DATE"),
               row<CHARACTER12>("PROD_CODE"), row<CHARACTER50>("PROD_NAME"),  row<CHARACTER50>("PACK_SIZE"),
               row<CHARACTER50>("COMP_NAME"), row<CHARACTER10>("COMP_CODE"),  row<CHARACTER20>("BATCHNUM"),
               row<DATEFS>("EXPDATE"),        row<NUMERIC8_2>("PTS"),
               field_row("PTRS", "PTR", rt::Ref<FIELDSPEC>(rt::make_ref<NUMERIC8_2>()), "PTR"),
               row<NUMERIC8_2>("MRP"),        row<CHARACTER1>("MRP_INCVAT"),  row<CHARACTER1>("PTR_INCVAT"),
               row<NUMERIC8_2>("VAT_VALUE")};
}

Array ORXPRICE::INDEXLIST() const { return index_file("ORXPRICE.CDX", {tag_row("PD_CD", "PROD_CODE")}); }

const rt::ClassInfo& ORXRMRP::klass() {
  static const rt::ClassInfo c = table_class<ORXRMRP>("ORXRMRP");
  return c;
}

Array ORXRMRP::FIELDDESC() const {
  return Array{row<CHARACTER4>("RET_CODE"),   row<CHARACTER12>("PROD_CODE"), row<CHARACTER50>("PROD_NAME"),
               row<CHARACTER50>("PACK_NAME"), row<CHARACTER10>("COMP_CODE"), row<CHARACTER50>("COMP_NAME"),
               row<CHARACTER20>("BATCH_NUM"), row<DATEFS>("EXP_DATE"),       row<NUMERIC10_2>("PUR_QTY"),
               row<NUMERIC10_2>("FREE_QTY"),  row<NUMERIC8_2>("PTR"),        row<CHARACTER1>("PTR_INCVAT"),
               row<NUMERIC8_2>("VAT_VALUE"),  row<NUMERIC8_2>("MRP"),        row<CHARACTER1>("MRP_INCVAT"),
               row<NUMERIC8_2>("MRP_VALUE")};
}

Array ORXRMRP::INDEXLIST() const { return index_file("ORXRMRP.CDX", {tag_row("PD_CD", "PROD_CODE")}); }

void register_transfer_tables() {
  rt::register_class(ORXSST::klass());
  rt::register_class(ORXSPD::klass());
  rt::register_class(ORXSCU::klass());
  rt::register_class(ORXPST::klass());
  rt::register_class(ORXPPD::klass());
  rt::register_class(ORXPRICE::klass());
  rt::register_class(ORXRMRP::klass());
}

}  // namespace quim::transfer
