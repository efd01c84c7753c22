#include "data/inventory/stock/cstock.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

bool in(std::string_view letter, std::string_view set) {
  return letter.size() == 1 && set.find(letter[0]) != std::string_view::npos;
}

// The direction of a pair: -1 issue, 1 receipt, 0 neither.
int direction(std::string_view letter, std::string_view sub) {
  const bool m = sub == "M";
  const bool pass = in(sub, "Peb");
  if (in(letter, "PQKRrZ")) return 1;
  if (in(letter, "CDIHY")) return -1;
  if (in(letter, "TtMm")) return m ? 1 : pass ? 0 : -1;
  if (in(letter, "oiNn")) return m ? -1 : pass ? 0 : 1;
  if (letter == "S") return in(sub, "Sx") ? -1 : 0;
  if (letter == "U") return sub == "+" ? 1 : sub == "-" ? -1 : 0;
  return 0;
}

// A one-character field as the rules compare it (an empty text stays
// empty; trailing blanks of a wider text do not count).
std::string one(const Usual& v) { return util::rtrim(text_of(v)); }

bool high_first(const std::string& text, unsigned char from) {
  return !text.empty() && static_cast<unsigned char>(text[0]) >= from;
}

}  // namespace

bool is_issue_kind(std::string_view letter, std::string_view sub_kind) { return direction(letter, sub_kind) < 0; }
bool is_receipt_kind(std::string_view letter, std::string_view sub_kind) { return direction(letter, sub_kind) > 0; }

std::string transaction_type_name(std::string_view letter, std::string_view sub) {
  const bool m = sub == "M";
  const char* name = "";
  if (letter == "P") name = "Purchase";
  else if (letter == "Q") name = "Cash Purch";
  else if (letter == "K") name = "Purc.Chln";
  else if (in(letter, "Tt")) name = "PurcReturn";
  else if (in(letter, "Mm")) name = m ? "Repl.Rcpt" : "Purc.Ret.";
  else if (in(letter, "Rr")) name = "SaleReturn";
  else if (in(letter, "oi")) name = "SaleRet(W)";
  else if (in(letter, "Nn")) name = m ? "Repl.Issue" : "Sale Ret.";
  else if (letter == "C") name = "Cash Sale";
  else if (letter == "S") name = "Sale";
  else if (letter == "U") name = sub == "+" ? "Surplus" : sub == "-" ? "Shortage" : "";
  else if (letter == "D") name = "Hold";
  else if (letter == "I") name = "WholeSale";
  else if (letter == "H") name = "Sale Chln";
  else if (letter == "Y") name = "Prod In";
  else if (letter == "Z") name = "Prod Out";
  return desc::pad(name, 10);
}

const rt::ClassInfo& C_STOCK::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> C_STOCK& { return static_cast<C_STOCK&>(o); };
  auto num = [](auto f) { return [f](rt::Object& o) { return Usual(f(static_cast<C_STOCK&>(o))); }; };
  static const rt::ClassInfo c =
      table_class<C_STOCK>("C_STOCK")
          .ivar(
              "CUSTTBL", [self](rt::Object& o) { return self(o).CUSTTBL; },
              [self](rt::Object& o, const Usual& v) { self(o).CUSTTBL = v; })
          .ivar(
              "SUPTBL", [self](rt::Object& o) { return self(o).SUPTBL; },
              [self](rt::Object& o, const Usual& v) { self(o).SUPTBL = v; })
          .access("DECIMALTOTQTY", num([](C_STOCK& s) { return s.DECIMALTOTQTY(); }))
          .access("CHARGEQTYFACTOR", num([](C_STOCK& s) { return s.CHARGEQTYFACTOR(); }))
          .access("CHARGEQTY", num([](C_STOCK& s) { return s.CHARGEQTY(); }))
          .access("FREEQTYFACTOR", num([](C_STOCK& s) { return s.FREEQTYFACTOR(); }))
          .access("FREEQTY", num([](C_STOCK& s) { return s.FREEQTY(); }))
          .access("INTQTY1", num([](C_STOCK& s) { return static_cast<long long>(s.INTQTY1()); }))
          .access("INTQTY2", num([](C_STOCK& s) { return static_cast<long long>(s.INTQTY2()); }))
          .access("STAMOUNT", num([](C_STOCK& s) { return s.STAMOUNT(); }))
          .access("TRANTYPE", num([](C_STOCK& s) { return s.TRANTYPE(); }))
          .access("STSTOCKISTNAME", num([](C_STOCK& s) { return s.STSTOCKISTNAME(); }))
          .method("ISISSUESR",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).ISISSUESR(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1))));
                  })
          .method("ISRECEIPTSR",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).ISRECEIPTSR(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1))));
                  })
          .method("SEEKOSEQNO", [self](rt::Object& o, Args a) {
            const Usual n = rt::arg(a, 1);
            const long number = n.is_number() ? static_cast<long>(n.as_double())
                                              : std::atol(util::trim(text_of(n)).c_str());
            return Usual(self(o).SEEKOSEQNO(text_of(rt::arg(a, 0)), number, text_of(rt::arg(a, 2))));
          });
  return c;
}

Array C_STOCK::FIELDDESC() const {
  return Array{
      field_row("STSR", make_ref<CHARACTER1>(), "Series"),
      field_row("STSEQSR", make_ref<CHARACTER1>(), "Series"),
      field_row("STSEQNO", make_ref<NUMERIC6>(), "Seq.No."),
      field_row("STDATE", make_ref<DATEFS>(), "Date"),
      field_row("STOSEQNO", make_ref<CHARACTER8>(), "P.O.No./Challan No."),
      field_row("PDCD", make_ref<CHARACTER12>(), "Product Code"),
      field_row("BHNO", make_ref<BNOWIDTHFS>(), "Batch No."),
      field_row("RATE", make_ref<RATEFS9>(), "Rate"),
      field_row("STEXTDON", make_ref<NUMERIC11_4>(), "Challan No./NetAmt for TD"),
      field_row("STQTYOUT", make_ref<NUMERIC7>(), "Order Qty."),
      field_row("TOTQTY1", make_ref<NUMERIC7>(), "Charged Qty. "),
      field_row("STFREEQTY", make_ref<NUMERIC8_2>(), "Free Qty."),
      field_row("SCHBASEQTY", make_ref<NUMERIC7_2>(), "Scheme Base Qty"),
      field_row("SCHFREEQTY", make_ref<NUMERIC7_2>(), "Scheme Free Qty"),
      field_row("STREPLQTY", make_ref<NUMERIC5>(), "Repl. Qty."),
      field_row("TXCD", make_ref<CHARACTER7>(), "Tax Type"),
      field_row("STBOXSIZE", make_ref<NUMERIC4>(), "Box Size"),
      field_row("DISCRT", make_ref<NUMERIC5_2>(), "Net Discount"),
      field_row("NETDISCRT", make_ref<NUMERIC5_2>(), "Discount"),
      field_row("DISCTYPE", make_ref<CHARACTER1>(), "Discount Type"),
      field_row("SDISCTYPE", make_ref<CHARACTER1>(), "Scheme Disc Type"),
      field_row("SDISCRT", make_ref<NUMERIC7_2>(), "Scheme Discount"),
      field_row("LOTDISC", make_ref<NUMERIC8_2>(), "Lot Discount"),
      field_row("PART", make_ref<CHARACTER50>(), "Part"),
      field_row("STCARGO", make_ref<CHARACTER50>(), "Cargo"),
      field_row("STSTOCKIST", make_ref<CHARACTER7>(), "Stockist Code"),
      field_row("STMRP", make_ref<RATEFS>(), "M.R.P."),
      field_row("STLOCCODE", make_ref<CHARACTER2>(), "Location"),
      field_row("TOTQTY2", make_ref<NUMERIC4>(), "Qty2"),
      field_row("CONVFACTOR", make_ref<NUMERIC4>(), "Conversion Factor"),
      field_row("STISEQNO", make_ref<CHARACTER2>(), "Sequence No."),
      field_row("STISEQSR", make_ref<CHARACTER1>(), "Sequence Series"),
      field_row("EXPIRY", make_ref<DATEFS>(), "Expiry"),
      field_row("TPR", make_ref<NUMERIC7_2>(), "TPR"),
      field_row("NETRT", make_ref<RATEFS9>(), "Net Rate"),
      field_row("NETRTINCTX", make_ref<LOGICALFS>(), "Rate Includes Tax"),
      field_row("LT", make_ref<CHARACTER1>(), "Local Tax"),
      field_row("LTRT", make_ref<NUMERIC5_2>(), "Local Tax Rate"),
      field_row("CDISCBASIS", make_ref<CHARACTER1>(), "Discount Basis"),
      field_row("NDISCBASIS", make_ref<NUMERIC7_2>(), "Discount Basis Value"),
      field_row("LOTNO", make_ref<NUMERIC15>(), "BarCode"),
  };
}

Array C_STOCK::INDEXLIST() const {
  return Array{Usual(Array{
      "C_STOCK.CDX", "",
      Usual(Array{tag_row("St_no", "STSR+STSEQSR+PadL(STSEQNO,6,\"0\")+STISEQNO"),
                  tag_row("St_pb", "PDCD+BHNO+STSR+DTOS(STDATE)"), tag_row("St_dt", "PDCD+DTOS(STDATE)"),
                  tag_row("St_Lc", "STLOCCODE+PDCD+BHNO"), tag_row("St_St", "STSTOCKIST+PDCD+DTOS(STDATE)"),
                  tag_row("ST_IS", "STISEQSR"), plain_tag_row("ST_TX", "PADR(ALLTRIM(TXCD),7)")})})};
}

// ---- the current line ----------------------------------------------------------------

double C_STOCK::DECIMALTOTQTY() {
  return number_of(FIELDGET(Usual("TOTQTY1"))) +
         util::ADVDIV(number_of(FIELDGET(Usual("TOTQTY2"))), number_of(FIELDGET(Usual("CONVFACTOR"))));
}

double C_STOCK::CHARGEQTYFACTOR() {
  const double base = number_of(FIELDGET(Usual("SCHBASEQTY")));
  const double free = number_of(FIELDGET(Usual("SCHFREEQTY")));
  return base > 0 || free > 0 ? util::ADVDIV(base, base + free) : 1.0;
}

double C_STOCK::CHARGEQTY() { return DECIMALTOTQTY() * CHARGEQTYFACTOR(); }

double C_STOCK::FREEQTYFACTOR() {
  const double base = number_of(FIELDGET(Usual("SCHBASEQTY")));
  const double free = number_of(FIELDGET(Usual("SCHFREEQTY")));
  return free > 0 ? util::ADVDIV(free, free + base) : 0.0;
}

double C_STOCK::FREEQTY() { return DECIMALTOTQTY() - CHARGEQTY(); }
long C_STOCK::INTQTY1() { return static_cast<long>(number_of(FIELDGET(Usual("TOTQTY1")))); }
long C_STOCK::INTQTY2() { return static_cast<long>(number_of(FIELDGET(Usual("TOTQTY2")))); }

double C_STOCK::STAMOUNT() { return rt::round_half_away(DECIMALTOTQTY() * number_of(FIELDGET(Usual("NETRT"))), 2); }

std::string C_STOCK::TRANTYPE() {
  return transaction_type_name(one(FIELDGET(Usual("STSR"))), one(FIELDGET(Usual("STISEQSR"))));
}

bool C_STOCK::ISISSUESR(std::string_view letter, std::string_view sub_kind) {
  if (letter.empty()) return is_issue_kind(one(FIELDGET(Usual("STSR"))), one(FIELDGET(Usual("STISEQSR"))));
  return is_issue_kind(letter, sub_kind);
}

bool C_STOCK::ISRECEIPTSR(std::string_view letter, std::string_view sub_kind) {
  if (letter.empty()) return is_receipt_kind(one(FIELDGET(Usual("STSR"))), one(FIELDGET(Usual("STISEQSR"))));
  return is_receipt_kind(letter, sub_kind);
}

// ---- walks ---------------------------------------------------------------------------

bool C_STOCK::CALCQTY(std::string_view product, std::string_view batch, rt::Date before, double& whole,
                      double& loose) {
  const std::string code = util::rtrim(util::trim(product));
  const std::string wanted_batch = util::rtrim(batch);
  double in_whole = 0, in_loose = 0;
  SEEK(Usual(desc::pad(code, 12)), Usual(true));
  for (; !EOF_(); SKIP()) {
    if (util::rtrim(text_of(FIELDGET(Usual("PDCD")))) != code) break;
    const Usual date = FIELDGET(Usual("STDATE"));
    if (!before.empty() && !(date.is_date() && date.as_date() < before)) break;
    const std::string letter = one(FIELDGET(Usual("STSR")));
    const std::string sub = one(FIELDGET(Usual("STISEQSR")));
    if (high_first(text_of(FIELDGET(Usual("STSEQSR"))), 128) && sub != "M") continue;
    if (!wanted_batch.empty() && util::rtrim(text_of(FIELDGET(Usual("BHNO")))) != wanted_batch) continue;
    const bool marked_order = high_first(text_of(FIELDGET(Usual("STOSEQNO"))), 128);
    const double q1 = number_of(FIELDGET(Usual("TOTQTY1")));
    const double q2 = number_of(FIELDGET(Usual("TOTQTY2")));
    if (is_receipt_kind(letter, sub)) {
      if (letter == "P" && marked_order) continue;
      in_whole += q1;
      in_loose += q2;
    } else if (is_issue_kind(letter, sub)) {
      if (letter == "I" && marked_order) continue;
      in_whole -= q1;
      in_loose -= q2;
    }
  }
  whole += in_whole;
  loose += in_loose;
  return true;
}

bool C_STOCK::SEEKOSEQNO(std::string_view letter, long number, std::string_view order_number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  SEEK(Usual(std::string(letter) + " " + digits));
  for (; !EOF_(); SKIP()) {
    // The document's lines: its letter, no document series, its number.
    if (one(FIELDGET(Usual("STSR"))) != util::rtrim(letter)) break;
    if (!util::trim(text_of(FIELDGET(Usual("STSEQSR")))).empty()) break;
    if (static_cast<long>(number_of(FIELDGET(Usual("STSEQNO")))) != number) break;
    if (util::rtrim(text_of(FIELDGET(Usual("STOSEQNO")))) == util::rtrim(order_number)) return true;
  }
  return false;
}

}  // namespace quim::data::inventory
