#include "data/inventory/parties/receipts.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/exports/exportlayout.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::data::inventory {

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
      field_row<NUMERIC6>("RHSEQNO", "Entry No."),          field_row<DATEFS>("RHDATE", "Date"),
      field_row<CHARACTER5>("RHSPCODE", "Sales Person"),    field_row<CHARACTER7>("RHCASHAC", "Cash A/c"),
      field_row<CHARACTER7>("RHREBATEAC", "Rebate A/c"),    field_row<CHARACTER7>("RHINTRAC", "Interest A/c"),
      field_row<NUMERIC10_2>("RHTOTAMT", "Total Amount"),   field_row<NUMERIC10_2>("RHREBATAMT", "Rebate Amt."),
      field_row<NUMERIC10_2>("RHINTRAMT", "Interest Amt."), field_row<CHARACTER15>("RHSTATION", "Station"),
      field_row<CHARACTER5>("RHURCODE", "User Code"),       field_row<CHARACTER5>("RHTIME", "Time"),
      field_row<LOGICALFS>("RHPRINTED", "Printed"),
  };
}

Array RCHDR::INDEXLIST() const {
  return index_file("RCHDR.CDX", {tag_row("RH_NO", "RHSEQNO"),
                                          tag_row("RH_DT", "DTOS(RHDATE)+STR(RHSEQNO,6)")});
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
      field_row<NUMERIC6>("RD1SEQNO", "Entry No."),
      field_row<CHARACTER1>("RD1TYPE", "Category"),
      field_row<CHARACTER1>("RD1SR", "Series"),
      field_row<NUMERIC5>("RD1RCPTNO", "Rcpt. No."),
      field_row<CHARACTER7>("RD1CUCODE", "Customer Code"),
      field_row<NUMERIC10_2>("RD1AMTRECD", "Amt. Recd."),
      field_row<NUMERIC8_2>("RD1REBATE", "Rebate"),
      field_row<NUMERIC8_2>("RD1INTR", "Interest"),
      field_row<CHARACTER10>("RD1CHQNO", "Cheque No."),
      field_row<DATEFS>("RD1CHQDT", "Cheque Date"),
      field_row<CHARACTER30>("RD1BANK", "Bank Name"),
      field_row<CHARACTER255>("RD1REMARK", "Remark"),
  };
}

Array RCDTL1::INDEXLIST() const {
  return index_file("RCDTL1.CDX", {tag_row("RD1_NO", "RD1SEQNO"),
                                           tag_row("RD1_SR", "RD1SR+PADL(RD1RCPTNO,5,\"0\")")});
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
      field_row<NUMERIC6>("RD2SEQNO", "Entry No."),         field_row<CHARACTER1>("RD2SR", "Series"),
      field_row<NUMERIC5>("RD2RCPTNO", "Rcpt. No."),        field_row<CHARACTER3>("RD2BILLSR", "Bill Series"),
      field_row<NUMERIC6>("RD2BILLNO", "Bill No."),         field_row<CHARACTER6>("RD2GLVHNO", "Voucher No."),
      field_row<CHARACTER2>("RD2GLISNO", "Seq. No."),       field_row<NUMERIC10_2>("RD2DUEAMT", "Due Amount"),
      field_row<NUMERIC10_2>("RD2AMTRECD", "Recd. Amount"), field_row<NUMERIC8_2>("RD2REBATE", "Rebate"),
      field_row<NUMERIC8_2>("RD2INTR", "Interest"),
  };
}

Array RCDTL2::INDEXLIST() const {
  return index_file("RCDTL2.CDX", {tag_row("Rd2_sr", "RD2SR+padl(RD2RCPTNO,5,\"0\")")});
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
      field_row<NUMERIC6>("BLNO", "No."),
      field_row<DATEFS>("BLDATE", "Date"),
      field_row<CHARACTER10>("BLREFNO", "Ref. No."),
      field_row<DATEFS>("BLREFDT", "Ref. Date"),
      field_row<CHARACTER10>("BLORDNO", "Order no."),
      field_row<CHARACTER7>("BLSTOCKIST", "Stockist Code"),
      field_row<CHARACTER60>("BLINVNO", "Inv. No."),
      field_row<CHARACTER10>("BLCHEQUENO", "Cheque No."),
      field_row<DATEFS>("BLCHEQUEDT", "Cheque Date"),
      field_row<NUMERIC10_2>("BLAMOUNT", "Amount"),
      field_row<NUMERIC6>("BLCASES", "Cases"),
      field_row<NUMERIC5>("BLLOOSECS", "Loose Cases"),
  };
}

Array BANKLET::INDEXLIST() const {
  return index_file("BANKLET.CDX", {tag_row("BL_NO", "BLNO"),
                                            tag_row("BL_CD", "DTOS(BLDATE)+BLORDNO+BLSTOCKIST")});
}

}  // namespace quim::data::inventory
