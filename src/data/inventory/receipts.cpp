#include "data/inventory/receipts.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/exportlayout.h"
#include "data/inventory/heldalone.h"
#include "data/inventory/masterdesc.h"
#include "data/inventory/stockrules.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::data::inventory {

using layout::field;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string zero_padded(double n, std::size_t width) {
  std::string s = std::to_string(static_cast<long long>(n));
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

}  // namespace

std::string widened_bill_series(std::string_view series, std::string_view sales_series,
                                std::string_view return_series) {
  const std::string s = util::trim(series);
  if (s.size() != 2) return {};
  const std::string listed = s + "\\";
  if (sales_series.find(listed) != std::string_view::npos) return s + s[1];
  if (return_series.find(listed) != std::string_view::npos) return s + "A";
  return {};
}

// ============================================================ RCHDR

const rt::ClassInfo& RCHDR::klass() {
  static const rt::ClassInfo c = table_class<RCHDR>("RCHDR");
  return c;
}

Array RCHDR::FIELDDESC() const {
  return Array{
      field<NUMERIC6>("RHSEQNO", "Entry No."),          field<DATEFS>("RHDATE", "Date"),
      field<CHARACTER5>("RHSPCODE", "Sales Person"),    field<CHARACTER7>("RHCASHAC", "Cash A/c"),
      field<CHARACTER7>("RHREBATEAC", "Rebate A/c"),    field<CHARACTER7>("RHINTRAC", "Interest A/c"),
      field<NUMERIC10_2>("RHTOTAMT", "Total Amount"),   field<NUMERIC10_2>("RHREBATAMT", "Rebate Amt."),
      field<NUMERIC10_2>("RHINTRAMT", "Interest Amt."), field<CHARACTER15>("RHSTATION", "Station"),
      field<CHARACTER5>("RHURCODE", "User Code"),       field<CHARACTER5>("RHTIME", "Time"),
      field<LOGICALFS>("RHPRINTED", "Printed"),
  };
}

Array RCHDR::INDEXLIST() const {
  return layout::index_list("RCHDR.CDX", {layout::tag("RH_NO", "RHSEQNO", true),
                                          layout::tag("RH_DT", "DTOS(RHDATE)+STR(RHSEQNO,6)", true)});
}

// ============================================================ RCDTL1

const rt::ClassInfo& RCDTL1::klass() {
  auto self = [](rt::Object& o) -> RCDTL1& { return static_cast<RCDTL1&>(o); };
  static const rt::ClassInfo c =
      table_class<RCDTL1>("RCDTL1")
          .access("AMTCREDIT", [self](rt::Object& o) { return Usual(self(o).AMTCREDIT()); })
          .access("CRAMTTOAC", [self](rt::Object& o) { return Usual(self(o).CRAMTTOAC()); })
          .access("RCPTNO", [self](rt::Object& o) { return Usual(self(o).RCPTNO()); });
  return c;
}

Array RCDTL1::FIELDDESC() const {
  return Array{
      field<NUMERIC6>("RD1SEQNO", "Entry No."),
      field<CHARACTER1>("RD1TYPE", "Category"),
      field<CHARACTER1>("RD1SR", "Series"),
      field<NUMERIC5>("RD1RCPTNO", "Rcpt. No."),
      field<CHARACTER7>("RD1CUCODE", "Customer Code"),
      field<NUMERIC10_2>("RD1AMTRECD", "Amt. Recd."),
      field<NUMERIC8_2>("RD1REBATE", "Rebate"),
      field<NUMERIC8_2>("RD1INTR", "Interest"),
      field<CHARACTER10>("RD1CHQNO", "Cheque No."),
      field<DATEFS>("RD1CHQDT", "Cheque Date"),
      field<CHARACTER30>("RD1BANK", "Bank Name"),
      field<CHARACTER255>("RD1REMARK", "Remark"),
  };
}

Array RCDTL1::INDEXLIST() const {
  return layout::index_list("RCDTL1.CDX", {layout::tag("RD1_NO", "RD1SEQNO", true),
                                           layout::tag("RD1_SR", "RD1SR+PADL(RD1RCPTNO,5,\"0\")", true)});
}

double RCDTL1::AMTCREDIT() {
  return num(*this, "RD1AMTRECD") - num(*this, "RD1INTR") + num(*this, "RD1REBATE");
}
double RCDTL1::CRAMTTOAC() {
  return num(*this, "RD1AMTRECD") + num(*this, "RD1REBATE") - num(*this, "RD1INTR");
}
std::string RCDTL1::RCPTNO() {
  return text_of(FIELDGET(Usual("RD1SR"))) + "-" + zero_padded(num(*this, "RD1RCPTNO"), 6);
}

// ============================================================ RCDTL2

const rt::ClassInfo& RCDTL2::klass() {
  static const rt::ClassInfo c = table_class<RCDTL2>("RCDTL2").access(
      "BILLNO", [](rt::Object& o) { return Usual(static_cast<RCDTL2&>(o).BILLNO()); });
  return c;
}

Array RCDTL2::FIELDDESC() const {
  return Array{
      field<NUMERIC6>("RD2SEQNO", "Entry No."),         field<CHARACTER1>("RD2SR", "Series"),
      field<NUMERIC5>("RD2RCPTNO", "Rcpt. No."),        field<CHARACTER3>("RD2BILLSR", "Bill Series"),
      field<NUMERIC6>("RD2BILLNO", "Bill No."),         field<CHARACTER6>("RD2GLVHNO", "Voucher No."),
      field<CHARACTER2>("RD2GLISNO", "Seq. No."),       field<NUMERIC10_2>("RD2DUEAMT", "Due Amount"),
      field<NUMERIC10_2>("RD2AMTRECD", "Recd. Amount"), field<NUMERIC8_2>("RD2REBATE", "Rebate"),
      field<NUMERIC8_2>("RD2INTR", "Interest"),
  };
}

Array RCDTL2::INDEXLIST() const {
  return layout::index_list("RCDTL2.CDX", {layout::tag("Rd2_sr", "RD2SR+padl(RD2RCPTNO,5,\"0\")", true)});
}

std::string RCDTL2::BILLNO() {
  const double bill = num(*this, "RD2BILLNO");
  const std::string number = bill == 0 ? text_of(FIELDGET(Usual("RD2GLVHNO"))) : zero_padded(bill, 6);
  return text_of(FIELDGET(Usual("RD2BILLSR"))) + "-" + number;
}

bool RCDTL2::POSTCHANGE(const Usual& old_structure, const Usual&) {
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Receipt bill lines: " + full_name() +
             " could not be had exclusively; the bill series are not widened");
    return false;
  }
  SETORDER(Usual(0));
  desc::status("Updating Receipt Please Wait....");
  bool all = true;
  if (desc::field_width(old_structure, "RD2BILLSR") == 2) {
    const std::string sales = text_of(global_setting(Symbol("TRANSERIES")));
    const std::string returns = text_of(global_setting(Symbol("TRANRETSR")));
    for (GOTOP(); !EOF_(); SKIP()) {
      const std::string wide = widened_bill_series(text_of(FIELDGET(Usual("RD2BILLSR"))), sales, returns);
      if (wide.empty()) continue;
      all &= write_row(
          *this, [&] { FIELDPUT(Usual("RD2BILLSR"), Usual(wide)); },
          "Widening the bill series of the receipts");
    }
  }
  desc::status("");
  return all;
}

// ============================================================ BANKLET

const rt::ClassInfo& BANKLET::klass() {
  static const rt::ClassInfo c = table_class<BANKLET>("BANKLET");
  return c;
}

Array BANKLET::FIELDDESC() const {
  return Array{
      field<NUMERIC6>("BLNO", "No."),
      field<DATEFS>("BLDATE", "Date"),
      field<CHARACTER10>("BLREFNO", "Ref. No."),
      field<DATEFS>("BLREFDT", "Ref. Date"),
      field<CHARACTER10>("BLORDNO", "Order no."),
      field<CHARACTER7>("BLSTOCKIST", "Stockist Code"),
      field<CHARACTER60>("BLINVNO", "Inv. No."),
      field<CHARACTER10>("BLCHEQUENO", "Cheque No."),
      field<DATEFS>("BLCHEQUEDT", "Cheque Date"),
      field<NUMERIC10_2>("BLAMOUNT", "Amount"),
      field<NUMERIC6>("BLCASES", "Cases"),
      field<NUMERIC5>("BLLOOSECS", "Loose Cases"),
  };
}

Array BANKLET::INDEXLIST() const {
  return layout::index_list("BANKLET.CDX", {layout::tag("BL_NO", "BLNO", true),
                                            layout::tag("BL_CD", "DTOS(BLDATE)+BLORDNO+BLSTOCKIST", true)});
}

}  // namespace quim::data::inventory
