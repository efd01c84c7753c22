// The invoice postings of one series: each run of ledger lines of one
// number within the range becomes a voucher with its party, one entry per
// line, a bill allocation on the first entry and, for sales and purchases,
// the footer of user-defined fields.
#include <vector>

#include "accounting/interchange/tallyledger.h"
#include "accounting/interchange/tallywriters.h"
#include "accounting/postingtools.h"
#include "data/accounting/grledger.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

using rt::Usual;

namespace {

void udf_list(TallyFile& f, const char* field, int open_indent, int value_indent, const std::string& value) {
  const std::string name(field);
  const std::string desc = "\"`" + name + "`\"";
  f.line(std::string(static_cast<std::size_t>(open_indent), ' ') + "<UDF:" + name + ".LIST DESC=" + desc +
         " ISLIST=\"YES\">");
  f.line(std::string(static_cast<std::size_t>(value_indent), ' ') + "<UDF:" + name + " DESC=" + desc + ">" + value +
         "</UDF:" + name + ">");
  f.line("   </UDF:" + name + ".LIST>");
}

std::string right3(double n) {
  std::string digits = tally_number(n);
  return digits.size() >= 3 ? digits : std::string(3 - digits.size(), ' ') + digits;
}

void write_invoice(TallyFile& f, const std::vector<LedgerLine>& lines, const TallySettings& settings,
                   const TallyAccounts& accounts) {
  const LedgerLine& first = lines.front();
  const std::string type = GETVHNAME(first.series), prefix = RTNVREMOTEID(first.series);
  const bool sales = type == "Sales", purchase = type == "Purchase", trade = sales || purchase;
  const std::string n6 = padded_number(first.number, 6);
  const std::string n8 = util::pad_left(first.number, 8, '0');
  if (settings.status) settings.status("Export Sales Voucher " + first.series + n6);

  const TallyAccount* party_account = accounts.find(first.account);
  std::string party = party_account ? ledger_name(party_account->name) : std::string();
  const bool cash = same_code(first.account, settings.cash);
  if (cash && sales) party = "Cash Sales";
  if (cash && purchase) party = "Cash Purchase";
  const double credit_days = party_account ? party_account->credit_days : 0;

  const std::string reference = util::trim(first.reference);
  const std::string number_value = tally_number(util::read_number(util::trim(first.number)));
  std::string voucher_number;
  if (purchase)
    voucher_number = number_value;
  else if (sales && reference.empty())
    voucher_number = first.number;
  else
    voucher_number = tally_number(util::RVAL(reference));

  STARTTALLYMSG(f);
  f.line("<VOUCHER REMOTEID=\"" + tally_text(prefix + first.series + n8) + "\" VCHTYPE= \"" + without_blanks(type) +
         "\" ACTION=\"Create\">");
  if (party_account && party_account->has_address && !util::is_blank(party_account->address1)) {
    const auto part = [](const std::string& s) { return util::CHKSPLCHAR(util::trim(s)); };
    f.line("  <ADDRESS.LIST>");
    f.line("   <ADDRESS>" +
           tally_text(part(party_account->address1) + " " + part(party_account->address2) + " " +
                      part(party_account->address3)) +
           "</ADDRESS>");
    f.line("  </ADDRESS.LIST>");
  }
  f.line("  <ISOPTIONAL>No</ISOPTIONAL>");
  f.line("  <USEFORGAINLOSS>No</USEFORGAINLOSS>");
  f.line("  <USEFORCOMPOUND>No</USEFORCOMPOUND>");
  f.line("  <NARRATION>" + tally_text(type + " Invoice No." + first.series + "-" + first.number) + "</NARRATION>");
  f.line("  <VOUCHERTYPENAME>" + type + "</VOUCHERTYPENAME>");
  f.line("  <DATE>" + tally_date(first.date) + "</DATE>");
  f.line("  <EFFECTIVEDATE>" + tally_date(first.date) + "</EFFECTIVEDATE>");
  f.line("  <ISCANCELLED>No</ISCANCELLED>");
  f.line("  <USETRACKINGNUMBER>No</USETRACKINGNUMBER>");
  f.line("  <ISPOSTDATED>No</ISPOSTDATED>");
  f.line(purchase ? "  <ISINVOICE>Yes</ISINVOICE>" : "  <ISINVOICE>No</ISINVOICE>");
  f.line("  <DIFFACTUALQTY>No</DIFFACTUALQTY>");
  f.line("  <VOUCHERNUMBER>" + tally_text(voucher_number) + "</VOUCHERNUMBER>");
  f.line("  <PARTYNAME>" + tally_text(party) + "</PARTYNAME>");
  f.line("  <PARTYLEDGERNAME>" + tally_text(party) + "</PARTYLEDGERNAME>");
  f.line("  <ASPAYSLIP>No</ASPAYSLIP>");
  f.line("  <GUID>" + tally_text(prefix + n8) + "</GUID>");
  f.line("  <ALTERID>" + tally_text(reference.empty() ? number_value : reference) + "</ALTERID>");

  bool first_entry = true;
  for (const LedgerLine& l : lines) {
    const TallyAccount* a = accounts.find(l.account);
    std::string name = a ? ledger_name(a->name) : std::string();
    if (same_code(l.account, settings.cash) && sales) name = "Cash Sales";
    if (same_code(l.account, settings.cash) && purchase) name = "Cash Purchase";
    const double amount = money::round(l.amount, 2);
    f.line(" <ALLLEDGERENTRIES.LIST>");
    f.line("  <REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>");
    if (amount < 0) f.line("  <ISDEEMEDPOSITIVE>Yes</ISDEEMEDPOSITIVE>");
    if (amount > 0) f.line("  <ISDEEMEDPOSITIVE>No</ISDEEMEDPOSITIVE>");
    f.line("  <LEDGERFROMITEM>No</LEDGERFROMITEM>");
    if (trade)
      f.line(" <TAXCLASSIFICATIONNAME>" + tally_text(a && a->has_address ? util::trim(a->desc) : std::string()) +
             "</TAXCLASSIFICATIONNAME>");
    f.line("  <LEDGERNAME>" + tally_text(name) + "</LEDGERNAME>");
    f.line("  <AMOUNT>" + tally_amount(amount) + "</AMOUNT>");
    if (first_entry) {
      const std::string two = l.series.substr(0, 2);
      const bool against = two == "Rc" || two == "RC" || two == "DP" || two == "PY" || two == "WD";
      f.line("  <BILLALLOCATIONS.LIST>");
      f.line("   <NAME>" + tally_text(l.series + l.number) + "</NAME>");
      f.line(against ? "   <BILLTYPE>Agst Ref</BILLTYPE>" : "   <BILLTYPE>New Ref</BILLTYPE>");
      f.line("   <BILLCREDITPERIOD>" + tally_number(a ? a->credit_days : 0) + " Days</BILLCREDITPERIOD>");
      f.line("   <AMOUNT>" + tally_amount(amount) + "</AMOUNT>");
      f.line("  </BILLALLOCATIONS.LIST>");
      first_entry = false;
    }
    f.line(" </ALLLEDGERENTRIES.LIST>");
  }
  if (trade) WRITETRNFOOTER(f, party, credit_days, first.date, settings);
  f.line("</VOUCHER>");
  ENDTALLYMSG(f);
}

}  // namespace

bool WRITETRNFOOTER(TallyFile& file, std::string_view party, double credit_days, rt::Date date,
                    const TallySettings& settings) {
  const std::string when = util::DTWORDS(date);
  udf_list(file, "BUYERNAME", 1, 3, tally_text(util::trim(util::CHKSPLCHAR(settings.company))));
  udf_list(file, "BUYERSSALESTAXNO", 3, 3, tally_text(util::trim(settings.company_taxno)));
  udf_list(file, "DUEDATEOFPYMT", 3, 5, right3(credit_days) + " Days");
  udf_list(file, "DATETIMEOFINVOICE", 3, 5, when);
  udf_list(file, "DATETIMEOFREMOVAL", 3, 5, when);
  udf_list(file, "BASEPARTYNAME", 3, 5, tally_text(util::trim(util::CHKSPLCHAR(party))));
  return true;
}

long EXPORTTRANS(TallyFile& file, std::string_view series, const TallySettings& settings,
                          const TallyAccounts& accounts) {
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_DT", data::Access::ReadOnly, true));
  require_table(ledger, "general ledger (GRLEDGER.DBF)");
  if (!ledger) return 0;
  util::NotificationPause quiet(*ledger);
  const LedgerReader r(*ledger);
  const std::string code(series);
  long written = 0;
  ledger->SEEK(Usual(code + tally_date(settings.from)), Usual(true));
  while (!ledger->EOF_()) {
    const LedgerLine first = r.line();
    if (first.series != code || settings.upto < first.date) break;
    std::vector<LedgerLine> lines;
    while (!ledger->EOF_()) {
      LedgerLine l = r.line();
      if (l.series != code || l.number != first.number || settings.upto < l.date) break;
      lines.push_back(std::move(l));
      ledger->SKIP();
    }
    write_invoice(file, lines, settings, accounts);
    ++written;
  }
  return written;
}

}  // namespace quim::accounting::interchange
