// The collection receipts of a date range, one receipt voucher each: a
// party entry (with its bills) per receipt line, the rebate and interest
// entries where the line has them, and the cash entry of the header.
#include <vector>

#include "accounting/interchange/tallyledger.h"
#include "accounting/interchange/tallywriters.h"
#include "accounting/postingtools.h"
#include "data/accounting/grledger.h"
#include "data/inventory/parties/receipts.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

using rt::Usual;

namespace {

struct Bill {
  std::string series;  // RD2BILLSR as stored
  double number = 0;   // RD2BILLNO
  std::string voucher, item;
  double received = 0, rebate = 0, interest = 0;
};

struct ReceiptLine {
  std::string type, series, customer;
  double number = 0, received = 0, rebate = 0, interest = 0;
};

std::string name_of(const TallyAccounts& accounts, std::string_view code) {
  const TallyAccount* a = accounts.find(code);
  return a ? master_name(a->name) : std::string();
}

std::string zero_padded(double n, std::size_t width) { return util::pad_left(tally_number(n), width, '0'); }

std::string trimmed_tran(double v, const char* picture) { return util::trim(util::TRAN(Usual(v), picture)); }

void entry(TallyFile& f, const std::string& ledger, const char* positive, double amount,
           const std::vector<std::string>& allocations = {}) {
  f.line("  <ALLLEDGERENTRIES.LIST>");
  f.line("   <REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>");
  f.line(std::string("   <ISDEEMEDPOSITIVE>") + positive + "</ISDEEMEDPOSITIVE>");
  f.line("   <LEDGERFROMITEM>No</LEDGERFROMITEM>");
  f.line("   <LEDGERNAME>" + tally_text(ledger) + "</LEDGERNAME>");
  f.line("   <AMOUNT>" + tally_amount(amount) + "</AMOUNT>");
  for (const std::string& l : allocations) f.line(l);
  f.line("  </ALLLEDGERENTRIES.LIST>");
}

}  // namespace

ReceiptExport EXPTALLYRECEIPT(rt::Date from, rt::Date upto, TallyFile& f, const TallySettings& settings,
                              const TallyAccounts& accounts) {
  ReceiptExport out;
  data::OpenedTable<data::inventory::RCHDR> headers(open_in("RH_DT", data::Access::ReadOnly, true));
  require_table(headers, "receipt header table (RCHDR.DBF)");
  data::OpenedTable<data::inventory::RCDTL1> lines(open_in("RD1_NO", data::Access::ReadOnly, true));
  require_table(lines, "receipt line table (RCDTL1.DBF)");
  data::OpenedTable<data::inventory::RCDTL2> bills(open_in("RD2_SR", data::Access::ReadOnly, true));
  require_table(bills, "receipt bill table (RCDTL2.DBF)");
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_SR", data::Access::ReadOnly, true));
  require_table(ledger, "general ledger (GRLEDGER.DBF)");
  if (!headers) return out;
  util::NotificationPause quiet(*headers);

  const FieldReader hr(*headers, {"RHSEQNO", "RHDATE", "RHCASHAC", "RHREBATEAC", "RHINTRAC", "RHTOTAMT"});
  std::optional<FieldReader> lr, br;
  if (lines)
    lr.emplace(*lines, std::initializer_list<const char*>{"RD1SEQNO", "RD1TYPE", "RD1SR", "RD1RCPTNO", "RD1CUCODE",
                                                          "RD1AMTRECD", "RD1REBATE", "RD1INTR"});
  if (bills)
    br.emplace(*bills, std::initializer_list<const char*>{"RD2SR", "RD2RCPTNO", "RD2BILLSR", "RD2BILLNO", "RD2GLVHNO",
                                                          "RD2GLISNO", "RD2AMTRECD", "RD2REBATE", "RD2INTR"});
  std::optional<LedgerReader> gl;
  if (ledger) gl.emplace(*ledger);

  // The lines of an entry, and the bills of a line (categories "B" and "S").
  const auto lines_of = [&](double entry_no) {
    std::vector<ReceiptLine> got;
    if (!lines || !lines->SEEK(Usual(entry_no), Usual(false))) return got;
    for (; !lines->EOF_() && lr->number(0) == entry_no; lines->SKIP()) {
      ReceiptLine l;
      l.type = util::trim(lr->text(1));
      l.series = lr->text(2);
      l.number = lr->number(3);
      l.customer = lr->text(4);
      l.received = lr->number(5);
      l.rebate = lr->number(6);
      l.interest = lr->number(7);
      got.push_back(std::move(l));
    }
    return got;
  };
  const auto bills_of = [&](const ReceiptLine& l) {
    std::vector<Bill> got;
    if (!bills || (l.type != "B" && l.type != "S")) return got;
    if (!bills->SEEK(Usual(l.series + zero_padded(l.number, 5)), Usual(false))) return got;
    for (; !bills->EOF_() && br->text(0) == l.series && br->number(1) == l.number; bills->SKIP()) {
      Bill b;
      b.series = br->text(2);
      b.number = br->number(3);
      b.voucher = br->text(4);
      b.item = br->text(5);
      b.received = br->number(6);
      b.rebate = br->number(7);
      b.interest = br->number(8);
      got.push_back(std::move(b));
    }
    return got;
  };
  // The bill's number as the narration gives it: its own, or for a bill
  // whose ledger line is an opening bill (voucher number starting with a
  // blank, or no line at all) the end of that line's narration.
  const auto bill_reference = [&](const Bill& b) {
    std::string number = zero_padded(b.number, 6);
    bool opening = true;
    std::string narration;
    if (ledger && ledger->SEEK(Usual(b.series + b.voucher + b.item), Usual(false))) {
      const LedgerLine line = gl->line();
      opening = line.number.empty() || line.number[0] == ' ';
      if (opening) narration = util::rtrim(ledger->GETNARRATION(line.series, line.number, line.item, false));
    }
    if (opening) number = narration.size() > 6 ? narration.substr(narration.size() - 6) : narration;
    return b.series + "-" + number;
  };

  for (headers->SEEK(Usual(tally_date(from)), Usual(true)); !headers->EOF_(); headers->SKIP()) {
    const rt::Date date = hr.date(1);
    if (upto < date) break;
    const double entry_no = hr.number(0);
    const std::string number = tally_number(entry_no);
    const std::string id = kReceiptPrefix + zero_padded(entry_no, 8);
    const std::vector<ReceiptLine> rows = lines_of(entry_no);
    if (rows.empty()) out.without_lines.push_back(static_cast<long>(entry_no));

    std::string narration;
    if (!rows.empty()) {
      for (const Bill& b : bills_of(rows.front())) {
        const std::string interest = b.interest != 0 ? " Int.:" + trimmed_tran(b.interest, "999999.99") + " " : "";
        const std::string rebate = b.rebate != 0 ? " Rebate:" + trimmed_tran(b.rebate, "999999.99") + " " : "";
        narration += bill_reference(b) + interest + " " + rebate;
      }
    }
    STARTTALLYMSG(f);
    f.line(" <VOUCHER REMOTEID=\"" + id + "\" VCHTYPE=\"Receipt\" ACTION=\"Create\">");
    f.line("  <ISOPTIONAL>No</ISOPTIONAL>");
    f.line("  <USEFORGAINLOSS>No</USEFORGAINLOSS>");
    f.line("  <USEFORCOMPOUND>No</USEFORCOMPOUND>");
    f.line("  <VOUCHERTYPENAME>Receipt</VOUCHERTYPENAME>");
    f.line("  <DATE>" + tally_date(date) + "</DATE>");
    f.line("  <EFFECTIVEDATE>" + tally_date(date) + "</EFFECTIVEDATE>");
    f.line("  <ISCANCELLED>No</ISCANCELLED>");
    f.line("  <USETRACKINGNUMBER>No</USETRACKINGNUMBER>");
    f.line("  <ISPOSTDATED>No</ISPOSTDATED>");
    f.line("  <ISINVOICE>No</ISINVOICE>");
    f.line("  <DIFFACTUALQTY>No</DIFFACTUALQTY>");
    f.line("  <VOUCHERNUMBER>" + number + "</VOUCHERNUMBER>");
    f.line("  <PARTYLEDGERNAME>" +
           tally_text(rows.empty() ? std::string() : name_of(accounts, rows.front().customer)) +
           "</PARTYLEDGERNAME>");
    f.line("  <NARRATION>Received amount against " + tally_text(narration) + "</NARRATION>");
    f.line("  <ASPAYSLIP>No</ASPAYSLIP>");
    f.line("  <GUID>" + id + "</GUID>");
    f.line("  <ALTERID>" + number + "</ALTERID>");
    for (const ReceiptLine& l : rows) {
      const TallyAccount* customer = accounts.find(l.customer);
      std::vector<std::string> allocations;
      for (const Bill& b : bills_of(l)) {
        allocations.push_back("     <BILLALLOCATIONS.LIST>");
        allocations.push_back("       <NAME>" + tally_text(b.series + "-" + zero_padded(b.number, 6)) + "</NAME>");
        allocations.push_back("       <BILLTYPE>Agst Ref</BILLTYPE>");
        allocations.push_back("       <BILLCREDITPERIOD>" +
                              util::TRAN(Usual(customer ? customer->credit_days : 0.0), "999") +
                              "</BILLCREDITPERIOD>");
        allocations.push_back("       <AMOUNT>" + util::TRAN(Usual(b.received < 0 ? -b.received : b.received),
                                                               "9999999.99") +
                              "</AMOUNT>");
        allocations.push_back("     </BILLALLOCATIONS.LIST>");
      }
      entry(f, name_of(accounts, l.customer), "No", l.received + l.rebate - l.interest, allocations);
      if (l.rebate != 0) entry(f, name_of(accounts, hr.text(3)), "YES", -l.rebate);
      if (l.interest != 0) entry(f, name_of(accounts, hr.text(4)), "No", l.interest);
    }
    entry(f, name_of(accounts, hr.text(2)), "Yes", -hr.number(5));
    f.line(" </VOUCHER>");
    ENDTALLYMSG(f);
    ++out.written;
  }
  return out;
}

}  // namespace quim::accounting::interchange
